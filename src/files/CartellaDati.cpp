#include "files/CartellaDati.h"

#include "files/Cartella.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The folder's device and inode, and the mount that holds it: a share mounted anew in its place may get the device
// number and the root inode the former one had (a FUSE or tmpfs root is always inode 1), never the same mount.
struct Identita {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    quint64 montaggio = 0; // 0 where the kernel does not tell
    bool operator==(const Identita&) const = default;
};

struct Registrata {
    QString percorso; // cleaned, no trailing separator
    Identita identita;
};

std::optional<Registrata>& registrata() {
    static std::optional<Registrata> r;
    return r;
}

// Of the folder at `percorso`, or with an empty path of the folder open at `fd`.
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

QString pulito(const QString& cartella) {
    return QDir::cleanPath(QDir(cartella).absolutePath());
}

QString intestazione(const QString& cartella) {
    return QStringLiteral("Attenzione: non è possibile usare la cartella dei dati") + QStringLiteral("\n\n") +
           QDir::toNativeSeparators(QDir::cleanPath(cartella)) + QStringLiteral("\n\n");
}

} // namespace

bool RegistraCartellaDati(const QString& cartella) {
    const QString percorso = pulito(cartella);
    const std::optional<Identita> id = identita(percorso);
    if (!id)
        return false;
    registrata() = Registrata{percorso, *id};
    return true;
}

void DimenticaCartellaDati() {
    registrata().reset();
}

bool CartellaDatiCambiata(const QString& cartella) {
    const std::optional<Registrata>& r = registrata();
    if (!r || pulito(cartella) != r->percorso)
        return false;
    const int err = errno;
    const std::optional<Identita> ora = identita(r->percorso);
    errno = err;
    return ora != r->identita;
}

bool CartellaDatiCambiata(const Cartella& cartella) {
    const std::optional<Registrata>& r = registrata();
    if (!r || pulito(cartella.percorso()) != r->percorso)
        return false;
    const int err = errno;
    const std::optional<Identita> aperta = identita(QString(), cartella.fd());
    errno = err;
    return aperta != r->identita;
}

QString MessaggioCartellaDati(const QString& cartella) {
    return intestazione(cartella) +
           QStringLiteral("La cartella non si può creare oppure mancano i privilegi di scrittura. Il programma "
                          "verrà chiuso.");
}

QString MessaggioCartellaCambiata(const QString& cartella) {
    return intestazione(cartella) +
           QStringLiteral("La cartella non è più quella con cui il programma è stato avviato: per esempio la "
                          "condivisione di rete è stata scollegata. Non è stato scritto nulla.") +
           QStringLiteral("\n\n") + QStringLiteral("Ricollegare la cartella, poi chiudere e riavviare il programma.");
}
