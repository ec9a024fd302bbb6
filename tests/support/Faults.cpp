/*
 * Implements the fault helpers: a scoped limit on file size, a fork-and-wait runner returning the
 * child's exit code, a switch to the unprivileged user when running as root, and a folder that
 * user can enter but not write.
 */
#include "support/Faults.h"

#include <QDir>
#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    // SIGXFSZ is ignored so a write past the limit fails with EFBIG instead of killing the test;
    // the old handler is put back by the destructor.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    // Only the soft limit changes; the hard limit stays as it was, so the saved limits can be
    // restored.
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

int runInChild(const std::function<int()>& fn) {
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
        _exit(fn());
    int status = 0;
    // Waits again until waitpid reports the child, so an interrupted wait does not lose its
    // status.
    while (waitpid(pid, &status, 0) < 0) {
    }
    // A child ended by a signal gives -1, the same as one that could not be forked.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool dropPrivileges() {
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

bool makeReadOnlyFolderForNobody(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    const QByteArray p = QFile::encodeName(path);
    // The temporary folder above may be closed to others: let them pass through it, keeping every other bit
    // (the sticky, world-writable /tmp above stays as it is).
    QDir d(path);
    while (d.cdUp() && d.absolutePath() != QDir::rootPath()) {
        const QByteArray parent = QFile::encodeName(d.absolutePath());
        struct stat st;
        if (stat(parent.constData(), &st) == 0 && (st.st_mode & 0011) != 0011)
            chmod(parent.constData(), (st.st_mode & 07777) | 0011);
    }
    // 0555 lets everyone read and enter the folder and nobody write in it.
    return chmod(p.constData(), 0555) == 0;
}

QString testDataPath(const QString& relative) {
    return QStringLiteral(ORNELTA_TEST_DATA "/") + relative;
}
