#pragma once

#include <QString>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

// The few file-system steps that the archive, its daily copies and the export share.

// Takes (F_RDLCK, F_WRLCK) or releases (F_UNLCK) an open-file-description lock on `length` bytes from `start`
// (length 0: to the end of the file, however it grows), waiting for other holders; false with errno set.
bool BloccaByte(int fd, short tipo, off_t start, off_t length);

// Makes the names created or renamed in `cartella` durable; false when the folder cannot be flushed (some network
// file systems do not allow it).
bool SincronizzaCartella(const QString& cartella);

// The modes of what the program creates inside a folder: nothing for other accounts. A folder whose setgid bit is
// on is a folder its owner shares with a group (new names inherit its group): there the group may read and write
// too, so that every workstation's account of that group can use what another one created.
struct ModiNuovi {
    mode_t file;     // 0600, or 0660 in a group's folder
    mode_t cartella; // 0700, or 02770 in a group's folder
};
ModiNuovi ModiPerCartella(const struct stat& cartella);
// The same from the folder's path; nullopt (errno set) when the folder cannot be examined.
std::optional<ModiNuovi> ModiPerCartella(const QString& cartella);

// Sets the mode of a file or folder the program has just made, whatever the umask; a file system that keeps no
// modes (one that refuses every change of mode) is no failure. False with errno set.
bool ImpostaModo(int fd, mode_t modo);
