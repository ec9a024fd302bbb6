/*
 * Test helpers that cause real faults: a child process killed at a named test point, a small tmpfs
 * that can be filled, a file lock held by another process, and entries of unusual kinds planted by
 * the unprivileged user. Small readers give a folder's names, file modes and contents for
 * comparison afterwards. The helpers that mount, change owners or drop privileges only do so when
 * the process has the rights for it.
 */
#include "support/Guasti.h"

#include "files/CartellaPrivata.h"
#include "files/PuntiDiProva.h"
#include "support/Faults.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Only the child sets the test hook, which kills itself when the named point is reached with the
// given detail, or with any detail when none is given; true only when the child died by SIGKILL,
// so a run of fn that ends normally means the point was never hit.
bool uccisoIn(const char* punto, const QByteArray& dettaglio, const std::function<void()>& fn) {
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const QByteArray atteso(punto);
        ImpostaGancioProva([atteso, dettaglio](const char* p, const QByteArray& d) {
            if (atteso == p && (dettaglio.isEmpty() || dettaglio == d))
                ::raise(SIGKILL);
        });
        fn();
        _exit(0);
    }
    int stato = 0;
    while (waitpid(pid, &stato, 0) < 0) {
    }
    return WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL;
}

DiscoPiccolo::DiscoPiccolo(const QString& cartella, qint64 byte) : m_cartella(cartella) {
    QDir().mkpath(cartella);
    const QByteArray opzioni = "size=" + QByteArray::number(byte) + ",mode=0777";
    // Mounting needs root; without it m_attivo stays false and the destructor does not unmount.
    m_attivo = ::mount("tmpfs", QFile::encodeName(cartella).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       opzioni.constData()) == 0;
}

DiscoPiccolo::~DiscoPiccolo() {
    if (m_attivo)
        ::umount2(QFile::encodeName(m_cartella).constData(), MNT_DETACH);
}

bool DiscoPiccolo::riempi(const QString& nome, qint64 resto) const {
    struct statvfs sv;
    if (::statvfs(QFile::encodeName(m_cartella).constData(), &sv) != 0)
        return false;
    // Free space for an unprivileged writer is f_bavail blocks of f_frsize bytes.
    const qint64 libero = static_cast<qint64>(sv.f_bavail) * static_cast<qint64>(sv.f_frsize);
    QFile f(m_cartella + u'/' + nome);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray blocco(4096, 'x');
    // Writes whole 4096-byte blocks while one more fits in libero - resto, so resto plus less than
    // one block stays free: 100000 free with resto 0 writes 24 blocks, 98304 bytes, leaving 1696.
    for (qint64 scritti = 0; scritti + blocco.size() <= libero - resto; scritti += blocco.size())
        if (f.write(blocco) != blocco.size())
            return false;
    return f.flush();
}

bool apriAgliAltri(const QString& cartella, mode_t modo) {
    QDir d(cartella);
    while (d.cdUp() && d.absolutePath() != QDir::rootPath()) {
        const QByteArray sopra = QFile::encodeName(d.absolutePath());
        struct stat st;
        if (::stat(sopra.constData(), &st) == 0 && (st.st_mode & 0011) != 0011)
            ::chmod(sopra.constData(), (st.st_mode & 07777) | 0011);
    }
    return ::chmod(QFile::encodeName(cartella).constData(), modo) == 0;
}

QStringList nomiIn(const QString& cartella) {
    // Sorted by name, with hidden and system entries but without "." and "..".
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

int modoDi(const QString& percorso) {
    struct stat st;
    // lstat reports the mode of a symbolic link itself, not its target; -1 when the path does not
    // exist.
    return ::lstat(QFile::encodeName(percorso).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QStringList temporaneiIn(const QString& cartellaDati) {
    QStringList nomi = nomiIn(QDir(cartellaDati).filePath(QString::fromLatin1(NomeCartellaPrivata())));
    // The "blocco" entry is dropped so only other leftovers of the private folder remain.
    nomi.removeAll(QStringLiteral("blocco"));
    return nomi;
}

bool attendiFile(const QString& percorso) {
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(percorso)) {
        // Polls every 200 microseconds and gives up after 30 seconds.
        if (t.elapsed() > 30000)
            return false;
        QThread::usleep(200);
    }
    return true;
}

pid_t bloccoDiUnAltroProcesso(const QString& percorso, short tipo, int ms, const QByteArray& coda) {
    int pronto[2];
    if (::pipe(pronto) != 0)
        return -1;
    const QByteArray nome = QFile::encodeName(percorso);
    // A write lock or a tail to append needs the file open for reading and writing.
    const int modo = tipo == F_WRLCK || !coda.isEmpty() ? O_RDWR : O_RDONLY;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only what is safe in the child of a process with threads: system calls on data made before the fork.
        const int fd = ::open(nome.constData(), modo | O_NOFOLLOW | O_CLOEXEC);
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = tipo;
        fl.l_whence = SEEK_SET;
        // The zeroed range locks the whole file and F_OFD_SETLKW waits until the lock is granted;
        // exit 1 when the file cannot be opened or locked.
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLKW, &fl) != 0)
            ::_exit(1);
        (void)!::write(pronto[1], "x", 1);
        ::usleep(static_cast<useconds_t>(ms) * 1000);
        // After holding the lock for ms milliseconds the child appends coda at the end and syncs
        // it, exiting 2 when any step fails.
        if (!coda.isEmpty() &&
            (::lseek(fd, 0, SEEK_END) < 0 ||
             ::write(fd, coda.constData(), size_t(coda.size())) != ssize_t(coda.size()) || ::fdatasync(fd) != 0))
            ::_exit(2);
        ::_exit(0);
    }
    ::close(pronto[1]);
    char c;
    // The parent waits for the child's byte, so it returns only once the lock is held; a child
    // that exits first ends the read with no byte and -1 is returned.
    const bool ok = pid > 0 && ::read(pronto[0], &c, 1) == 1;
    ::close(pronto[0]);
    return ok ? pid : -1;
}

QMap<QString, QByteArray> fileIn(const QString& cartella) {
    QMap<QString, QByteArray> out;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        QFile f(percorso);
        // Keys are paths relative to cartella, each starting with "/"; a file that cannot be
        // opened maps to empty contents.
        out.insert(percorso.mid(cartella.size()), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return out;
}

bool piantaDaUnAltroAccount(const QString& percorso, Piantato cosa, const QString& bersaglio) {
    const QByteArray nome = QFile::encodeName(percorso);
    const QByteArray verso = QFile::encodeName(bersaglio);
    const auto pianta = [&] {
        ::unlink(nome.constData());
        switch (cosa) {
        case Piantato::Collegamento:
            return ::symlink(verso.constData(), nome.constData()) == 0;
        case Piantato::CollegamentoFisico:
            return ::link(verso.constData(), nome.constData()) == 0;
        case Piantato::Fifo:
            return ::mkfifo(nome.constData(), 0666) == 0;
        case Piantato::Cartella:
            return ::mkdir(nome.constData(), 0777) == 0;
        case Piantato::Socket: {
            // The socket's name stays once its process has ended.
            sockaddr_un indirizzo{};
            indirizzo.sun_family = AF_UNIX;
            // The path and its terminating zero must fit in sun_path.
            if (size_t(nome.size()) >= sizeof indirizzo.sun_path)
                return false;
            std::memcpy(indirizzo.sun_path, nome.constData(), size_t(nome.size()));
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            return s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) == 0;
        }
        }
        return false;
    };
    // Runs in a forked child that, when started as root, becomes the unprivileged user, so the
    // entry belongs to another account; true only when both the switch and the planting succeed.
    return runInChild([&] { return dropPrivileges() && pianta() ? 0 : 1; }) == 0;
}
