#pragma once

#include <QString>
#include <sys/types.h>

// The few file-system steps that the archive, its daily copies and the export share.

// Takes (F_RDLCK, F_WRLCK) or releases (F_UNLCK) an open-file-description lock on `length` bytes from `start`
// (length 0: to the end of the file, however it grows), waiting for other holders; false with errno set.
bool BloccaByte(int fd, short tipo, off_t start, off_t length);

// Makes the names created or renamed in `cartella` durable; false when the folder cannot be flushed (some network
// file systems do not allow it).
bool SincronizzaCartella(const QString& cartella);
