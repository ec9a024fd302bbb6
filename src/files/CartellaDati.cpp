#include "files/CartellaDati.h"

#include "files/Cartella.h"
#include "files/FileSistema.h"
#include "files/PresidioCartella.h"
#include "files/TipoFileSistema.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace {

// The folder's device and inode, and the mount that holds it: a share mounted anew in its place may get the device
// number and the root inode the former one had (a FUSE or tmpfs root is always inode 1), never the same mount.
struct Identita {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    quint64 montaggio = 0; // 0 where the kernel does not tell
    bool operator==(const Identita&) const = default;
};

// What names a network share: the same server's export, mounted again at the same place, is the same folder.
struct Condivisione {
    QString tipo;
    QString sorgente;
    QString radice;
    QString puntoMontaggio;
    bool operator==(const Condivisione&) const = default;
};

struct Registrata {
    QString percorso; // cleaned, no trailing separator
    Identita identita;
    std::optional<Condivisione> condivisione; // none on a disk of this machine
    bool locale = true;
};

std::optional<Registrata>& registrata() {
    static std::optional<Registrata> r;
    return r;
}

// Of the folder at `percorso`, or with an empty path of the folder open at `fd`; nullopt with errno set when it cannot
// be examined.
std::optional<Identita> identita(const QString& percorso, int fd = AT_FDCWD) {
    // The mount's id that is never given again (Linux 6.8), else the plain one.
    constexpr unsigned kMontaggioUnico = 0x4000U;
    struct statx sx;
    if (::statx(fd, QFile::encodeName(percorso).constData(), percorso.isEmpty() ? AT_EMPTY_PATH : 0,
                STATX_INO | STATX_MNT_ID | kMontaggioUnico, &sx) != 0)
        return std::nullopt;
    Identita id;
    id.dispositivo = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    id.inode = sx.stx_ino;
    if (sx.stx_mask & (STATX_MNT_ID | kMontaggioUnico))
        id.montaggio = sx.stx_mnt_id;
    return id;
}

// The network share that holds the folder now, from the kernel's list of mounts; none on a local disk.
std::optional<Condivisione> condivisione(const QString& percorso) {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<Montaggio> m = MontaggioDi(percorso, QString::fromLocal8Bit(file.readAll()));
    struct statfs sf;
    if (!m || ::statfs(QFile::encodeName(percorso).constData(), &sf) != 0 ||
        ClassificaMontaggio(m, static_cast<unsigned long>(sf.f_type)).condivisione ==
            TipoFileSistema::Condivisione::Locale)
        return std::nullopt;
    return Condivisione{m->tipo, m->sorgente, m->radice, m->puntoMontaggio};
}

QString pulito(const QString& cartella) {
    return QDir::cleanPath(QDir(cartella).absolutePath());
}

QString nome(const QString& cartella) {
    return QDir::toNativeSeparators(QDir::cleanPath(cartella));
}

QString intestazione(const QString& cartella) {
    return QStringLiteral("Attenzione: non è possibile usare la cartella dei dati") + QStringLiteral("\n\n") +
           nome(cartella) + QStringLiteral("\n\n");
}

} // namespace

bool RegistraCartellaDati(const QString& cartella) {
    const QString percorso = pulito(cartella);
    const std::optional<Identita> id = identita(percorso);
    if (!id)
        return false;
    const std::optional<Condivisione> share = condivisione(percorso);
    registrata() = Registrata{percorso, *id, share, !share.has_value()};
    return true;
}

void DimenticaCartellaDati() {
    registrata().reset();
}

StatoCartella StatoCartellaDati(const QString& cartella) {
    std::optional<Registrata>& r = registrata();
    if (!r || pulito(cartella) != r->percorso)
        return StatoCartella::Stessa;
    const int err = errno;
    const std::optional<Identita> ora = identita(r->percorso);
    const int errIdentita = errno;
    StatoCartella stato = StatoCartella::Stessa;
    if (!ora) {
        stato = ErroreDiRete(errIdentita, r->locale) ? StatoCartella::NonRisponde : StatoCartella::Cambiata;
    } else if (*ora != r->identita) {
        // The same share mounted again where it was (after the user reconnected it) is the same folder: it is
        // recorded anew, so that its next check is as quick as the first.
        if (r->condivisione && condivisione(r->percorso) == r->condivisione)
            r->identita = *ora;
        else
            stato = StatoCartella::Cambiata;
    }
    errno = err;
    return stato;
}

bool CartellaDatiCambiata(const QString& cartella) {
    return StatoCartellaDati(cartella) == StatoCartella::Cambiata;
}

QString MessaggioGuasto(const QString& cartella, int codice, const QString& altrimenti, const QString& esito) {
    if (PresidioPerso())
        return MessaggioCartellaPersa(cartella);
    switch (StatoCartellaDati(cartella)) {
    case StatoCartella::Cambiata:
        return MessaggioCartellaCambiata(cartella);
    case StatoCartella::NonRisponde:
        return MessaggioCartellaNonRisponde(cartella, esito);
    case StatoCartella::Stessa:
        break;
    }
    // A file of the folder may fail while the folder itself still answers from the client's cache.
    const std::optional<Registrata>& r = registrata();
    const bool locale = !r || pulito(cartella) != r->percorso || r->locale;
    return ErroreDiRete(codice, locale) ? MessaggioCartellaNonRisponde(cartella, esito) : altrimenti;
}

bool CartellaDatiCambiata(const Cartella& cartella) {
    std::optional<Registrata>& r = registrata();
    if (!r || pulito(cartella.percorso()) != r->percorso)
        return false;
    const int err = errno;
    const std::optional<Identita> aperta = identita(QString(), cartella.fd());
    bool cambiata = aperta != r->identita;
    // Opened at the path where the same share was mounted again: the same folder, recorded anew.
    if (cambiata && aperta && r->condivisione && identita(r->percorso) == aperta &&
        condivisione(r->percorso) == r->condivisione) {
        r->identita = *aperta;
        cambiata = false;
    }
    errno = err;
    return cambiata;
}

QString MessaggioCartellaDati(const QString& cartella) {
    return intestazione(cartella) +
           QStringLiteral("La cartella non si può creare oppure mancano i privilegi di scrittura. Il programma "
                          "verrà chiuso.");
}

QString MessaggioCartellaCambiata(const QString& cartella) {
    return intestazione(cartella) +
           QStringLiteral("La cartella non è più quella con cui il programma è stato avviato: per esempio la "
                          "condivisione di rete è stata scollegata, oppure al suo posto ne è stata collegata "
                          "un'altra. Non è stato scritto nulla.") +
           QStringLiteral("\n\n") +
           QStringLiteral("Ricollegare la condivisione della cartella dei dati, poi riprovare: non occorre "
                          "riavviare il programma.");
}

QString MessaggioCartellaNonRisponde(const QString& cartella, const QString& esito) {
    QString testo = QStringLiteral("Attenzione: la cartella di rete non risponde.") + QStringLiteral("\n\n") +
                    nome(cartella) + QStringLiteral("\n\n") +
                    QStringLiteral("Il server della cartella dei dati, o la rete che porta ad esso, non è "
                                   "raggiungibile in questo momento.");
    if (!esito.isEmpty())
        testo += u' ' + esito;
    return testo + QStringLiteral("\n\n") +
           QStringLiteral("Riprovare quando la rete è tornata: non occorre riavviare il programma.");
}

QString MessaggioCartellaPersa(const QString& cartella) {
    return intestazione(cartella) +
           QStringLiteral("Un'altra postazione ha preso la cartella, che può usare una sola postazione alla volta: "
                          "questa postazione non ha potuto confermare in tempo di usarla ancora, per esempio perché "
                          "la rete non rispondeva. Per non scrivere sulle prenotazioni dell'altra, il programma non "
                          "la usa più. Non è stato scritto nulla.") +
           QStringLiteral("\n\n") +
           QStringLiteral("Chiudere il programma, e riavviarlo quando l'altra postazione avrà lasciato la cartella.");
}
