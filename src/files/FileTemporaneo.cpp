#include "files/FileTemporaneo.h"

#include "files/FileSistema.h"
#include "files/PuntiDiProva.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kFine[] = ".tmp";
constexpr int kCifre = 6;

bool stessoFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool rinominaSenzaSostituire(int da, const char* nome, int a, const char* destinazione) {
    if (::renameat2(da, nome, a, destinazione, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system with neither hard links nor a rename that refuses to replace: a short window remains in which
    // another workstation's copy made at the same moment could be replaced by this one.
    struct stat st;
    if (::fstatat(a, destinazione, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && ::renameat(da, nome, a, destinazione) == 0;
}

// Whether the file still has a name, as the server knows it: a network client may remember a name another
// workstation has removed. Where the server cannot be asked, the name seen is all there is to go by.
bool haNomeSulServer(int fd) {
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_NLINK, &sx) != 0 || !(sx.stx_mask & STATX_NLINK))
        return true;
    return sx.stx_nlink > 0;
}

} // namespace

FileTemporaneo::~FileTemporaneo() {
    // Removed while still held, so that no tidying up can take the name for one left behind meanwhile.
    if (!m_nome.isEmpty())
        ::unlinkat(m_cartella->fd(), m_nome.constData(), 0);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileTemporaneo::crea(const Cartella& cartella, const QByteArray& base, mode_t modo) {
    m_cartella = &cartella;
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QByteArray nome =
            base + '.' +
            QByteArray::number(QRandomGenerator::global()->bounded(1 << (4 * kCifre)), 16).rightJustified(kCifre, '0') +
            kFine;
        const int fd =
            ::openat(cartella.fd(), nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo & 0777);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        PuntoDiProva("temporaneo creato", nome);
        if (!ImpostaModo(fd, modo)) {
            const int codice = errno;
            ::unlinkat(cartella.fd(), nome.constData(), 0);
            ::close(fd);
            errno = codice;
            return false;
        }
        // Nobody but a tidying up can hold a lock on a file just made: one that found the file between its creation
        // and this lock took it for one left behind and is removing it (on a network folder this workstation may
        // still see the name for a while after), so another is made.
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            const int codice = errno;
            ::close(fd);
            if (codice == EAGAIN || codice == EACCES)
                continue;
            ::unlinkat(cartella.fd(), nome.constData(), 0);
            errno = codice;
            return false;
        }
        // A tidying up that took the lock and let it go before this one was asked for has removed the name.
        struct stat mio;
        struct stat trovato;
        if (::fstat(fd, &mio) != 0 || ::fstatat(cartella.fd(), nome.constData(), &trovato, AT_SYMLINK_NOFOLLOW) != 0 ||
            !stessoFile(mio, trovato) || !haNomeSulServer(fd)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_nome = nome;
        return true;
    }
    errno = EEXIST;
    return false;
}

bool FileTemporaneo::sincronizza() const {
    return ::fsync(m_fd) == 0;
}

bool FileTemporaneo::sostituisci(const Cartella& dove, const QByteArray& destinazione) {
    if (::renameat(m_cartella->fd(), m_nome.constData(), dove.fd(), destinazione.constData()) != 0)
        return false;
    m_nome.clear();
    return true;
}

bool FileTemporaneo::pubblica(const Cartella& dove, const QByteArray& destinazione) {
    if (::linkat(m_cartella->fd(), m_nome.constData(), dove.fd(), destinazione.constData(), 0) == 0) {
        ::unlinkat(m_cartella->fd(), m_nome.constData(), 0);
        m_nome.clear();
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK)
        return false;
    if (!rinominaSenzaSostituire(m_cartella->fd(), m_nome.constData(), dove.fd(), destinazione.constData()))
        return false;
    m_nome.clear();
    return true;
}

bool NomeTemporaneo(QByteArrayView nome, const QList<QByteArray>& basi) {
    constexpr qsizetype coda = 1 + kCifre + sizeof kFine - 1;
    if (nome.size() <= coda || !nome.endsWith(kFine))
        return false;
    const QByteArrayView base = nome.first(nome.size() - coda);
    const QByteArrayView cifre = nome.sliced(base.size() + 1, kCifre);
    if (nome[base.size()] != '.')
        return false;
    for (char c : cifre)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    if (basi.isEmpty())
        return true;
    for (const QByteArray& b : basi)
        if (base == b)
            return true;
    return false;
}

void RimuoviTemporaneiAbbandonati(const Cartella& cartella, const QList<QByteArray>& basi) {
    for (const QByteArray& nome : cartella.nomi()) {
        if (!NomeTemporaneo(nome, basi))
            continue;
        const int fd =
            ::openat(cartella.fd(), nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        // Held by nobody (its writer holds an exclusive lock until it is done with it): the lock taken here
        // stays until the name is gone, so that a writer just starting with it finds it held and makes another.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_OFD_SETLK, &fl) == 0) {
            struct stat ancora;
            if (::fstatat(cartella.fd(), nome.constData(), &ancora, AT_SYMLINK_NOFOLLOW) == 0 && stessoFile(st, ancora))
                ::unlinkat(cartella.fd(), nome.constData(), 0);
        }
        ::close(fd);
    }
}
