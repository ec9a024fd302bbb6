#include "common/FileSistema.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool BloccaByte(int fd, short tipo, off_t start, off_t length) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    while (fcntl(fd, F_OFD_SETLKW, &fl) == -1) {
        if (errno != EINTR)
            return false;
    }
    return true;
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
