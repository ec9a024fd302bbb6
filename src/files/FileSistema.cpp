/*
 * Gathers the file-system steps shared by callers that may work on a local disk or a network
 * folder: byte-range locks, fresh lengths, reads and flushed writes, error sorting and modes of
 * new files. SuDiscoLocale decides the `locale` flag that the other calls take. Away from a local
 * disk, LunghezzaAggiornata gives the length that ScartaCopiaDelClient and FineDelFile start from,
 * and LeggiAggiornato chains the three before each read. Steps that may wait on another
 * workstation or on the server run inside AttendiCartella, with a line naming the file.
 */
#include "files/FileSistema.h"

#include "files/AttesaCartella.h"
#include "files/PuntiDiProva.h"
#include "files/TipoFileSistema.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// The name of the open file, for a line that says what is waited for; empty when it cannot be told.
QString nomeDi(int fd) {
    // readlink does not end the text with a zero; a result that fills the whole buffer may be cut
    // short, so it counts as unknown.
    char percorso[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), percorso, sizeof percorso);
    if (n <= 0 || n == sizeof percorso)
        return {};
    // With no '/' lastIndexOf gives -1, so mid(0) keeps the whole link text.
    const QByteArray tutto(percorso, n);
    return QFile::decodeName(tutto.mid(tutto.lastIndexOf('/') + 1));
}

QString attesaBlocco(int fd) {
    const QString nome = nomeDi(fd);
    return nome.isEmpty() ? QStringLiteral("In attesa di un file in uso su un'altra postazione...")
                          : QStringLiteral("In attesa del file %1, in uso su un'altra postazione...").arg(nome);
}

QString attesaRete(int fd) {
    const QString nome = nomeDi(fd);
    return nome.isEmpty() ? QStringLiteral("In attesa della cartella di rete...")
                          : QStringLiteral("In attesa della cartella di rete per il file %1...").arg(nome);
}

// Repeats only on EINTR; any other failure leaves errno for the caller, which BloccaByte reads to
// tell a held lock from a real error.
bool provaBlocco(int fd, int comando, struct flock& fl) {
    while (fcntl(fd, comando, &fl) == -1) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

bool BloccaByte(int fd, short tipo, off_t start, off_t length) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    if (provaBlocco(fd, F_OFD_SETLK, fl))
        return true;
    // A release never waits; only EAGAIN or EACCES, the answers for a lock held by another, lead
    // to the waiting F_OFD_SETLKW.
    if (tipo == F_UNLCK || (errno != EAGAIN && errno != EACCES))
        return false;
    bool preso = false;
    AttendiCartella(attesaBlocco(fd), [&] { preso = provaBlocco(fd, F_OFD_SETLKW, fl); });
    return preso;
}

bool SuDiscoLocale(int fd) {
    struct statfs sf;
    return fstatfs(fd, &sf) == 0 && TipoStatfsLocale(static_cast<unsigned long>(sf.f_type));
}

std::optional<off_t> LunghezzaAggiornata(int fd, bool locale) {
    if (!locale) {
        std::optional<off_t> lunghezza;
        AttendiCartella(attesaRete(fd), [&] {
            // Only the answer matters here: a failed flush of a descriptor that wrote nothing loses nothing, and the
            // attribute read below still reports a file that cannot be reached.
            const int err = errno;
            (void)::fdatasync(fd);
            errno = err;
            struct statx sx;
            if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &sx) == 0 &&
                (sx.stx_mask & STATX_SIZE))
                lunghezza = static_cast<off_t>(sx.stx_size);
        });
        if (lunghezza)
            return lunghezza;
    }
    // Reached on a local disk, or when the forced read gave no size.
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return st.st_size;
}

off_t FineDelFile(int fd, off_t lunghezza) {
    const int err = errno;
    // Example: `lunghezza` 1000 and data up to a hole at 1200 give 1200; a hole at 1000 keeps
    // 1000.
    const off_t buco = ::lseek(fd, lunghezza, SEEK_HOLE);
    errno = err;
    // ENXIO: nothing at or after `lunghezza`, which is then the end; any other failure leaves it too.
    return buco > lunghezza ? buco : lunghezza;
}

namespace {

qint64 leggiTutto(int fd, char* data, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Any bytes already read are dropped: -1 means failure, whatever came before.
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<qint64>(done);
}

} // namespace

void ScartaCopiaDelClient(int fd, off_t lunghezza, off_t offset, size_t size) {
    constexpr off_t kCopiaIntera = 1000 * 1024; // the largest file GlusterFS's quick-read may keep
    const int err = errno;
    // The kernel drops only the pages a range covers whole: the range is widened to its pages.
    const off_t pagina = ::sysconf(_SC_PAGESIZE);
    // Example with 4096-byte pages: offset 5000 and size 100 give 4096 to 8192.
    const off_t inizio = offset / pagina * pagina;
    const off_t fine = (offset + static_cast<off_t>(size) + pagina - 1) / pagina * pagina;
    (void)::posix_fadvise(fd, inizio, fine - inizio, POSIX_FADV_DONTNEED);
    // The one-byte allocation lies inside the file, so with FALLOC_FL_KEEP_SIZE the length stays
    // as it was.
    if (lunghezza <= kCopiaIntera && offset < lunghezza)
        (void)::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, 1);
    errno = err;
}

qint64 LeggiAggiornato(int fd, char* data, size_t size, off_t offset, bool locale, qint64 atteso) {
    if (locale)
        return leggiTutto(fd, data, size, offset);
    qint64 letti = -1;
    AttendiCartella(attesaRete(fd), [&] {
        // With the 25 ms pause below this allows about a hundred tries before a short read is
        // returned as it is.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
        for (;;) {
            const std::optional<off_t> lunghezza = LunghezzaAggiornata(fd, false);
            if (!lunghezza)
                return;
            ScartaCopiaDelClient(fd, *lunghezza, offset, size);
            letti = leggiTutto(fd, data, size, offset);
            if (letti < 0 || letti >= atteso || std::chrono::steady_clock::now() > limite)
                return;
            ::usleep(25000);
        }
    });
    return letti;
}

bool ScriviTutto(int fd, const char* dati, size_t quanti) {
    while (quanti > 0) {
        const ssize_t n = ::write(fd, dati, quanti);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        dati += n;
        quanti -= static_cast<size_t>(n);
    }
    return true;
}

bool ScriviSulDisco(int fd, const char* data, size_t size, off_t offset, bool locale, size_t* scritti) {
    bool ok = false;
    size_t presi = 0;
    const auto scrivi = [&] {
        for (; size > 0;) {
            const ssize_t n = ::pwrite(fd, data, size, offset);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write that takes no bytes would otherwise leave errno unset; EIO gives the
                // caller a reason.
                if (n == 0)
                    errno = EIO;
                return;
            }
            data += n;
            size -= static_cast<size_t>(n);
            offset += n;
            // Counted before the flush, so `scritti` reports accepted bytes even when fdatasync
            // then fails.
            presi += static_cast<size_t>(n);
        }
        PuntoDiProva("scritto, prima del flush");
        ok = ::fdatasync(fd) == 0;
    };
    if (locale)
        scrivi();
    else
        AttendiCartella(attesaRete(fd), scrivi);
    if (scritti)
        *scritti = presi;
    return ok;
}

bool ErroreDiRete(int codice, bool locale) {
    switch (codice) {
    case ENOTCONN: // FUSE: the client lost its server (GlusterFS: the brick is down or unreachable)
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNREFUSED:
    case ECONNRESET:
    case ECONNABORTED:
    case ENOLINK:
    case EREMOTEIO:
        return true;
    case EIO:
        return !locale;
    default:
        return false;
    }
}

ModiNuovi ModiPerCartella(const struct stat& cartella) {
    // Example: a folder in mode 02775 gives files 0660 and subfolders 02770, which keep the setgid
    // bit.
    if (cartella.st_mode & S_ISGID)
        return {0660, 02770};
    return {0600, 0700};
}

bool ImpostaModo(int fd, mode_t modo) {
    // On failure errno is still fchmod's, so a false result keeps its reason.
    if (::fchmod(fd, modo) == 0)
        return true;
    // FAT and SMB mounts without modes refuse every change of mode: there the mount's options decide.
    return errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP;
}
