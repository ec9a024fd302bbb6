#include "files/FileSistema.h"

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

AttesaBlocco& attesaBlocco() {
    static AttesaBlocco avviso;
    return avviso;
}

bool provaBlocco(int fd, int comando, struct flock& fl) {
    while (fcntl(fd, comando, &fl) == -1) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

void ImpostaAttesaBlocco(AttesaBlocco avviso) {
    attesaBlocco() = std::move(avviso);
}

const AttesaBlocco& AttesaBloccoImpostata() {
    return attesaBlocco();
}

bool BloccaByte(int fd, short tipo, off_t start, off_t length) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    if (provaBlocco(fd, F_OFD_SETLK, fl))
        return true;
    if (tipo == F_UNLCK || (errno != EAGAIN && errno != EACCES))
        return false;
    const AttesaBlocco& avviso = attesaBlocco();
    if (avviso)
        avviso(true);
    const bool preso = provaBlocco(fd, F_OFD_SETLKW, fl);
    const int err = errno;
    if (avviso)
        avviso(false);
    errno = err;
    return preso;
}

bool SuDiscoLocale(int fd) {
    struct statfs sf;
    return fstatfs(fd, &sf) == 0 && TipoStatfsLocale(static_cast<unsigned long>(sf.f_type));
}

std::optional<off_t> LunghezzaAggiornata(int fd, bool locale) {
    if (!locale) {
        // Only the answer matters here: a failed flush of a descriptor that wrote nothing loses nothing, and the
        // attribute read below still reports a file that cannot be reached.
        const int err = errno;
        (void)::fdatasync(fd);
        errno = err;
        struct statx sx;
        if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &sx) == 0 && (sx.stx_mask & STATX_SIZE))
            return static_cast<off_t>(sx.stx_size);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return st.st_size;
}

off_t FineDelFile(int fd, off_t lunghezza) {
    const int err = errno;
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
    const off_t inizio = offset / pagina * pagina;
    const off_t fine = (offset + static_cast<off_t>(size) + pagina - 1) / pagina * pagina;
    (void)::posix_fadvise(fd, inizio, fine - inizio, POSIX_FADV_DONTNEED);
    if (lunghezza <= kCopiaIntera && offset < lunghezza)
        (void)::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, 1);
    errno = err;
}

qint64 LeggiAggiornato(int fd, char* data, size_t size, off_t offset, bool locale, qint64 atteso) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    for (;;) {
        if (!locale) {
            const std::optional<off_t> lunghezza = LunghezzaAggiornata(fd, false);
            if (!lunghezza)
                return -1;
            ScartaCopiaDelClient(fd, *lunghezza, offset, size);
        }
        const qint64 letti = leggiTutto(fd, data, size, offset);
        if (locale || letti < 0 || letti >= atteso || std::chrono::steady_clock::now() > limite)
            return letti;
        ::usleep(25000);
    }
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

bool SincronizzaCartella(const QString& cartella) {
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

ModiNuovi ModiPerCartella(const struct stat& cartella) {
    if (cartella.st_mode & S_ISGID)
        return {0660, 02770};
    return {0600, 0700};
}

std::optional<ModiNuovi> ModiPerCartella(const QString& cartella) {
    struct stat st;
    if (::stat(QFile::encodeName(cartella).constData(), &st) != 0)
        return std::nullopt;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return std::nullopt;
    }
    return ModiPerCartella(st);
}

bool ImpostaModo(int fd, mode_t modo) {
    if (::fchmod(fd, modo) == 0)
        return true;
    // FAT and SMB mounts without modes refuse every change of mode: there the mount's options decide.
    return errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP;
}
