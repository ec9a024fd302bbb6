#include "files/FileNellaCartella.h"

#include "files/FileSistema.h"
#include "files/MotivoErrore.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// What the descriptor was found to be, as an error number; 0 for a regular file with one name.
int codiceDi(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return st.st_nlink == 1 ? 0 : ErroreFileConAltriNomi;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (S_ISFIFO(st.st_mode))
        return ErroreFileFifo;
    if (S_ISSOCK(st.st_mode))
        return ErroreFileSocket;
    return ErroreFileDispositivo;
}

// A name that is a socket cannot be opened at all (ENXIO), and a link is refused before its type is known (ELOOP
// comes from O_NOFOLLOW, and the same error number from a name that simply has too many links on the way): the
// name itself tells.
int codiceDelNome(const Cartella& cartella, const QByteArray& nome, int codice) {
    struct stat st;
    if ((codice == ENXIO || codice == ELOOP) &&
        ::fstatat(cartella.fd(), nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return S_ISLNK(st.st_mode) ? ELOOP : codiceDi(st);
    return codice;
}

} // namespace

FileNellaCartella::~FileNellaCartella() {
    if (m_fd >= 0)
        ::close(m_fd);
}

FileNellaCartella::FileNellaCartella(FileNellaCartella&& altro) noexcept
    : m_fd(std::exchange(altro.m_fd, -1)), m_stato(altro.m_stato) {}

FileNellaCartella& FileNellaCartella::operator=(FileNellaCartella&& altro) noexcept {
    std::swap(m_fd, altro.m_fd);
    std::swap(m_stato, altro.m_stato);
    return *this;
}

int FileNellaCartella::rilascia() {
    return std::exchange(m_fd, -1);
}

bool FileNellaCartella::verifica(int fd) {
    struct stat st;
    int codice = ::fstat(fd, &st) != 0 ? errno : codiceDi(st);
    // Blocking again from here on: a regular file never waits, and a read must not stop short with EAGAIN on a
    // file system that passes O_NONBLOCK on.
    if (codice == 0) {
        const int flag = ::fcntl(fd, F_GETFL);
        if (flag < 0 || ::fcntl(fd, F_SETFL, flag & ~O_NONBLOCK) != 0)
            codice = errno;
    }
    if (codice != 0) {
        ::close(fd);
        errno = codice;
        return false;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    m_stato = st;
    return true;
}

bool FileNellaCartella::apri(const Cartella& cartella, const QByteArray& nome, bool scrittura) {
    const int flag = (scrittura ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd;
    do {
        fd = ::openat(cartella.fd(), nome.constData(), flag);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        errno = codiceDelNome(cartella, nome, errno);
        return false;
    }
    return verifica(fd);
}

bool FileNellaCartella::crea(const Cartella& cartella, const QByteArray& nome, mode_t modo) {
    const int fd = ::openat(cartella.fd(), nome.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, modo & 0777);
    if (fd < 0)
        return false;
    // Nothing for other accounts (the group's too in a group's folder), whatever the umask; where the mode cannot be
    // set the mount's options decide.
    if (!ImpostaModo(fd, modo)) {
        const int codice = errno;
        ::unlinkat(cartella.fd(), nome.constData(), 0);
        ::close(fd);
        errno = codice;
        return false;
    }
    return verifica(fd);
}

bool NomeRifiutato(int codice) {
    return codice == ELOOP || codice == EISDIR || codice == ErroreFileConAltriNomi || codice == ErroreFileFifo ||
           codice == ErroreFileSocket || codice == ErroreFileDispositivo;
}

std::optional<QByteArray> LeggiFilePiccolo(const Cartella& cartella, const QByteArray& nome, qint64 massimo) {
    FileNellaCartella file;
    if (!file.apri(cartella, nome))
        return std::nullopt;
    return LeggiTutto(file, massimo);
}

std::optional<QByteArray> LeggiTutto(const FileNellaCartella& file, qint64 massimo) {
    // One byte more than allowed tells a file that is too large, even one that grew since it was looked at.
    QByteArray testo(massimo + 1, Qt::Uninitialized);
    qsizetype letti = 0;
    while (letti < testo.size()) {
        const ssize_t n = ::pread(file.fd(), testo.data() + letti, static_cast<size_t>(testo.size() - letti), letti);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        letti += n;
    }
    if (letti > massimo) {
        errno = EFBIG;
        return std::nullopt;
    }
    testo.truncate(letti);
    return testo;
}
