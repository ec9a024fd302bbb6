#include "files/Cartella.h"

#include "files/FileSistema.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

Cartella::~Cartella() {
    if (m_fd >= 0)
        ::close(m_fd);
}

Cartella::Cartella(Cartella&& altra) noexcept
    : m_fd(std::exchange(altra.m_fd, -1)), m_percorso(std::move(altra.m_percorso)), m_stato(altra.m_stato) {}

Cartella& Cartella::operator=(Cartella&& altra) noexcept {
    if (this != &altra) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(altra.m_fd, -1);
        m_percorso = std::move(altra.m_percorso);
        m_stato = altra.m_stato;
    }
    return *this;
}

bool Cartella::adotta(int fd, const QString& percorso) {
    struct stat st;
    const int codice = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (codice != 0) {
        ::close(fd);
        errno = codice;
        return false;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    m_stato = st;
    m_percorso = percorso.endsWith(u'/') ? percorso : percorso + u'/';
    return true;
}

bool Cartella::apri(const QString& percorso) {
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 && adotta(fd, percorso);
}

bool Cartella::apriSotto(const Cartella& genitore, const QByteArray& nome, mode_t modo) {
    const int flag = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(genitore.fd(), nome.constData(), flag);
    // A folder two workstations make at the same moment may be missing for a moment to one of them through a network
    // client (GlusterFS answers ENOENT or ESTALE): the making is tried again a few times.
    for (int tentativo = 0; fd < 0 && errno == ENOENT && modo != 0; ++tentativo) {
        const auto ancora = [&tentativo] {
            if ((errno != ENOENT && errno != ESTALE) || tentativo >= 5)
                return false;
            ::usleep(static_cast<useconds_t>(20000 * (tentativo + 1)));
            errno = ENOENT;
            return true;
        };
        if (::mkdirat(genitore.fd(), nome.constData(), 0700) != 0 && errno != EEXIST) {
            if (ancora())
                continue;
            return false;
        }
        fd = ::openat(genitore.fd(), nome.constData(), flag);
        if (fd < 0) {
            if (ancora())
                continue;
            break;
        }
        // Made here just now (or by another workstation at the same moment, which sets the same mode).
        if (!ImpostaModo(fd, modo)) {
            const int codice = errno;
            ::close(fd);
            errno = codice;
            return false;
        }
    }
    // Neither a link there (ELOOP) nor a file (ENOTDIR) is followed or used.
    if (fd < 0) {
        struct stat st;
        if (errno == ENOTDIR && ::fstatat(genitore.fd(), nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            errno = ELOOP;
        return false;
    }
    return adotta(fd, genitore.percorsoDi(nome));
}

QString Cartella::percorsoDi(const QByteArray& nome) const {
    return m_percorso + QFile::decodeName(nome);
}

QByteArray Cartella::percorsoStabile(const QByteArray& nome) const {
    return "/proc/self/fd/" + QByteArray::number(m_fd) + '/' + nome;
}

bool Cartella::sincronizza() const {
    return ::fsync(m_fd) == 0;
}

QList<QByteArray> Cartella::nomi() const {
    QList<QByteArray> trovati;
    // A descriptor of its own: reading a folder moves its position.
    const int lettura = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lettura < 0)
        return trovati;
    DIR* dir = ::fdopendir(lettura);
    if (!dir) {
        ::close(lettura);
        return trovati;
    }
    while (const dirent* voce = ::readdir(dir)) {
        const QByteArray nome(voce->d_name);
        if (nome != "." && nome != "..")
            trovati.append(nome);
    }
    ::closedir(dir);
    return trovati;
}
