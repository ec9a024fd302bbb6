#include "register/archive/CopiaSicurezza.h"

#include "files/Cartella.h"
#include "files/CartellaPrivata.h"
#include "files/FileNellaCartella.h"
#include "files/FileSistema.h"
#include "files/FileTemporaneo.h"
#include "files/MotivoErrore.h"
#include "files/PuntiDiProva.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr size_t kBlocco = 1 << 20;
constexpr char kCartella[] = "backup";
// A temporary copy of an earlier version, written under a hidden name in backup/ itself: one an hour old belongs
// to no copy still being written.
constexpr qint64 kEtaTemporaneiVecchi = 3600;

EsitoCopia fallita(const QString& cosa, const QString& percorso, int err) {
    EsitoCopia e;
    e.errore = RigaErrore(cosa, percorso, err);
    e.codice = err;
    return e;
}

enum class StatoCopia { Fatta, Mancante, Altro };

// Today's copy: a file (made), nothing, or something else at its name (a link, a folder), which is never used.
StatoCopia statoCopia(const Cartella& copie, const QByteArray& nome, int& codice) {
    struct stat st;
    if (::fstatat(copie.fd(), nome.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        codice = errno;
        return codice == ENOENT ? StatoCopia::Mancante : StatoCopia::Altro;
    }
    if (S_ISREG(st.st_mode))
        return StatoCopia::Fatta;
    codice = S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
    return StatoCopia::Altro;
}

// What to answer when a file already has the day's copy's name: done when it is the copy (only a complete copy ever
// takes the name), a failure naming it when it is anything else (a link planted there); nothing when the name is
// free.
std::optional<EsitoCopia> copiaAlSuoPosto(const Cartella& copie, const QByteArray& nome, const QString& finale) {
    int codice = 0;
    switch (statoCopia(copie, nome, codice)) {
    case StatoCopia::Fatta:
        return EsitoCopia{};
    case StatoCopia::Altro:
        return fallita(QStringLiteral("Impossibile scrivere la copia"), finale, codice);
    case StatoCopia::Mancante:
        break;
    }
    return std::nullopt;
}

// Copies the first `lunghezza` bytes of `da` (the archive's length as the server has it) into `a`, reading past
// what a network client may still believe the end is; errno tells why when it fails, `letturaFallita` whether the
// archive could not be read (rather than the copy written).
bool copia(int da, int a, off_t lunghezza, bool locale, bool& letturaFallita) {
    const std::unique_ptr<char[]> blocco(new char[kBlocco]);
    for (off_t fatto = 0; fatto < lunghezza;) {
        const auto quanti = static_cast<size_t>(std::min<off_t>(kBlocco, lunghezza - fatto));
        const qint64 letti = LeggiAggiornato(da, blocco.get(), quanti, fatto, locale, static_cast<qint64>(quanti));
        letturaFallita = letti != static_cast<qint64>(quanti);
        if (letti >= 0 && letturaFallita)
            errno = EIO;
        if (letturaFallita)
            return false;
        if (!ScriviTutto(a, blocco.get(), quanti))
            return false;
        fatto += static_cast<off_t>(quanti);
    }
    return true;
}

struct Voce {
    QByteArray nome;
    QString anno;
    QString giorno; // yyyy-mm-dd, which sorts as the days do
    qint64 dimensione;
};

// The names in backup/ that match, with their file's status (links and folders left out).
template <class Fn> void perOgniFile(const Cartella& cartella, const QRegularExpression& modello, Fn&& fn) {
    for (const QByteArray& nome : cartella.nomi()) {
        const QRegularExpressionMatch m = modello.match(QFile::decodeName(nome));
        struct stat st;
        if (m.hasMatch() && ::fstatat(cartella.fd(), nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            fn(nome, m, st);
    }
}

void rimuoviTemporaneiVecchi(const Cartella& copie) {
    static const QRegularExpression modello(QStringLiteral("^\\.\\d{4}_\\d{4}-\\d{2}-\\d{2}\\.tav\\.[A-Za-z0-9]{6}$"));
    const qint64 ora = QDateTime::currentSecsSinceEpoch();
    perOgniFile(copie, modello, [&](const QByteArray& nome, const QRegularExpressionMatch&, const struct stat& st) {
        if (ora - st.st_mtime > kEtaTemporaneiVecchi)
            ::unlinkat(copie.fd(), nome.constData(), 0);
    });
}

// Keeps the copies of the last 30 days, and of those the 30 most recent of each year, then removes the oldest copies
// of every year while all of them together exceed the total allowed; the copy just made always stays. A copy that
// cannot be removed stays; the next copy tries again.
void sfoltisci(const Cartella& copie, const QByteArray& appenaFatta, const LimitiCopie& limiti, const QDate& oggi) {
    static const QRegularExpression modello(QStringLiteral("^(\\d{4})_(\\d{4}-\\d{2}-\\d{2})\\.tav$"));
    QList<Voce> voci;
    perOgniFile(copie, modello, [&](const QByteArray& nome, const QRegularExpressionMatch& m, const struct stat& st) {
        voci.append({nome, m.captured(1), m.captured(2), static_cast<qint64>(st.st_size)});
    });
    // Newest first; within a year the 30 newest stay.
    std::sort(voci.begin(), voci.end(), [](const Voce& a, const Voce& b) {
        return a.giorno != b.giorno ? a.giorno > b.giorno : a.anno > b.anno;
    });
    QHash<QString, int> perAnno;
    QList<Voce> restano;
    qint64 totale = 0;
    const QString scaduta = oggi.addDays(-CopieConservate).toString(Qt::ISODate);
    for (const Voce& v : voci) {
        if (++perAnno[v.anno] > CopieConservate || (v.giorno <= scaduta && v.nome != appenaFatta)) {
            ::unlinkat(copie.fd(), v.nome.constData(), 0);
            continue;
        }
        restano.append(v);
        totale += v.dimensione;
    }
    for (qsizetype i = restano.size() - 1; i >= 0 && totale > limiti.totale; --i) {
        const Voce& v = restano.at(i);
        if (v.nome != appenaFatta && ::unlinkat(copie.fd(), v.nome.constData(), 0) == 0)
            totale -= v.dimensione;
    }
}

QString megabyte(qint64 byte, bool perEccesso) {
    constexpr qint64 kMB = 1024 * 1024;
    return QString::number(perEccesso ? (byte + kMB - 1) / kMB : byte / kMB) + QStringLiteral(" MB");
}

} // namespace

QString CartellaCopie(const QString& percorsoArchivio) {
    return QFileInfo(percorsoArchivio).absolutePath() + QStringLiteral("/backup/");
}

QString PercorsoCopia(const QString& percorsoArchivio, const QDate& giorno) {
    return CartellaCopie(percorsoArchivio) + QFileInfo(percorsoArchivio).completeBaseName() + u'_' +
           giorno.toString(Qt::ISODate) + QStringLiteral(".tav");
}

namespace {

EsitoCopia copiaDelGiornoUnaVolta(const QString& percorsoArchivio, const QDate& oggi, const LimitiCopie& limiti) {
    const QFileInfo info(percorsoArchivio);
    const QString finale = PercorsoCopia(percorsoArchivio, oggi);
    const QByteArray nomeCopia = QFile::encodeName(QFileInfo(finale).fileName());
    const QString scrivere = QStringLiteral("Impossibile scrivere la copia");

    // A folder that does not exist holds no archive to copy (the save itself will say that it cannot reach it).
    Cartella dati;
    if (!dati.apri(info.absolutePath()))
        return errno == ENOENT ? EsitoCopia{}
                               : fallita(QStringLiteral("Impossibile aprire la cartella"), info.absolutePath(), errno);
    int codice = 0;
    {
        // Most saves find the day's copy made.
        Cartella copie;
        if (copie.apriSotto(dati, kCartella)) {
            if (const auto esito = copiaAlSuoPosto(copie, nomeCopia, finale))
                return *esito;
        } else if (errno != ENOENT) {
            codice = errno;
            return fallita(QStringLiteral("Impossibile usare la cartella"), CartellaCopie(percorsoArchivio), codice);
        }
    }

    // Only the archive itself is copied: a link at its name, a FIFO or a second name of a file elsewhere is refused,
    // never read (its content would be published in backup/, or the read wait for ever).
    FileNellaCartella archivio;
    if (!archivio.apri(dati, QFile::encodeName(info.fileName())))
        return errno == ENOENT ? EsitoCopia{}
                               : fallita(QStringLiteral("Impossibile leggere l'archivio"), percorsoArchivio, errno);
    PuntoDiProva("copia: prima del blocco");
    const struct stat& st = archivio.stato();
    if (!BloccaByte(archivio.fd(), F_RDLCK, 0, 0))
        return fallita(QStringLiteral("Impossibile leggere l'archivio"), percorsoArchivio, errno);
    // On a network folder the client may still hold an older length than the server's: the copy takes the server's,
    // so that another workstation's latest bookings are in it.
    const bool locale = SuDiscoLocale(archivio.fd());
    std::optional<off_t> lunghezza = LunghezzaAggiornata(archivio.fd(), locale);
    if (!lunghezza)
        return fallita(QStringLiteral("Impossibile leggere l'archivio"), percorsoArchivio, errno);
    if (!locale)
        lunghezza = FineDelFile(archivio.fd(), *lunghezza);

    const ModiNuovi modi = ModiPerCartella(dati.stato());
    Cartella copie;
    if (!copie.apriSotto(dati, kCartella, modi.cartella)) {
        codice = errno;
        return fallita(QStringLiteral("Impossibile creare la cartella"), CartellaCopie(percorsoArchivio), codice);
    }
    // Another workstation may have made it since the look above; under the lock no write can follow it unseen.
    if (const auto esito = copiaAlSuoPosto(copie, nomeCopia, finale))
        return *esito;

    struct statvfs disco;
    if (::fstatvfs(copie.fd(), &disco) == 0) {
        const qint64 libero = static_cast<qint64>(disco.f_bavail) * static_cast<qint64>(disco.f_frsize);
        const qint64 serve = 2 * static_cast<qint64>(*lunghezza) + limiti.margine;
        if (libero < serve) {
            EsitoCopia e;
            e.errore = QStringLiteral("Copia ") + QDir::toNativeSeparators(finale) +
                       QStringLiteral(" non eseguita per non riempire il disco: ci sono ") + megabyte(libero, false) +
                       QStringLiteral(" liberi e ne servono ") + megabyte(serve, true) +
                       QStringLiteral(", per la copia e per i salvataggi che la seguono.");
            return e;
        }
    }

    (void)RiordinaCartellaPrivata(dati);
    rimuoviTemporaneiVecchi(copie);
    Cartella privata;
    if (!ApriCartellaPrivata(dati, privata, true)) {
        EsitoCopia e;
        e.errore = RigaCartellaPrivata(dati, errno);
        return e;
    }
    // What fails from here on while another workstation makes the day's copy at the same moment costs nothing once
    // that copy is in place: only a complete copy ever takes the name.
    const auto senzaCopia = [&](const QString& cosa, const QString& percorso, int perche) {
        return copiaAlSuoPosto(copie, nomeCopia, finale).value_or(fallita(cosa, percorso, perche));
    };
    // No more open than the archive, and nothing for other accounts.
    FileTemporaneo temporanea;
    bool letturaFallita = false;
    if (!temporanea.crea(privata, nomeCopia, st.st_mode & modi.file))
        return senzaCopia(scrivere, finale, errno);
    if (!copia(archivio.fd(), temporanea.fd(), *lunghezza, locale, letturaFallita))
        return letturaFallita ? senzaCopia(QStringLiteral("Impossibile leggere l'archivio"), percorsoArchivio, errno)
                              : senzaCopia(scrivere, finale, errno);
    if (!temporanea.sincronizza())
        return senzaCopia(scrivere, finale, errno);
    PuntoDiProva("copia scritta");
    // Another workstation's copy, complete, may have taken the name first: it is the day's copy.
    if (!temporanea.pubblica(copie, nomeCopia))
        return senzaCopia(scrivere, finale, errno);
    (void)copie.sincronizza();
    sfoltisci(copie, nomeCopia, limiti, oggi);
    EsitoCopia fatta;
    fatta.copiata = true;
    return fatta;
}

} // namespace

EsitoCopia CopiaDelGiorno(const QString& percorsoArchivio, const QDate& oggi, const LimitiCopie& limiti) {
    // Two workstations making the day's first copy at once on GlusterFS may see each other's new names as stale
    // for a moment (ESTALE): the copy is tried again a few times before it is reported.
    for (int tentativo = 0;; ++tentativo) {
        EsitoCopia esito = copiaDelGiornoUnaVolta(percorsoArchivio, oggi, limiti);
        if (!esito.errore || esito.codice != ESTALE || tentativo >= 3)
            return esito;
        ::usleep(static_cast<useconds_t>(50000 * (tentativo + 1)));
    }
}

void EliminaCopieScadute(const QString& cartellaDati, const QDate& oggi) {
    Cartella dati;
    Cartella copie;
    if (dati.apri(cartellaDati) && copie.apriSotto(dati, kCartella))
        sfoltisci(copie, {}, LimitiCopie{}, oggi);
}

QString AvvisoCopiaNonRiuscita(const EsitoCopia& esito) {
    return QStringLiteral("Attenzione: non è stato possibile creare la copia di sicurezza giornaliera "
                          "dell'archivio.") +
           QStringLiteral("\r\n\r\n") + esito.errore.value_or(QString());
}
