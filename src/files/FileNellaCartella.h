#pragma once

#include "files/Cartella.h"

#include <QByteArray>
#include <optional>
#include <sys/types.h>

// The one way the program opens a file by its name in a folder it works in (the data folder, backup/, its private
// folder): relative to the folder's descriptor, never through a symbolic link (O_NOFOLLOW), never waiting on a FIFO or
// a device (O_NONBLOCK, cleared once the file is known to be a plain one), and checked on the descriptor itself: a
// regular file with one name. Other accounts may write a shared data folder; what they could plant at a name is
// refused, never used: a link to a file of the user's elsewhere (a copy would publish it, a save write into it), a
// FIFO nobody writes (a read would wait for ever), a second name of a file outside the folder (a hard link: a write
// would change that file). The errno of a refusal says what was found (MotivoErrore words it): ELOOP a link, EISDIR a
// folder, ErroreFileConAltriNomi, ErroreFileFifo, ErroreFileSocket, ErroreFileDispositivo.
class FileNellaCartella final {
public:
    FileNellaCartella() = default;
    ~FileNellaCartella();
    FileNellaCartella(FileNellaCartella&& altro) noexcept;
    FileNellaCartella& operator=(FileNellaCartella&& altro) noexcept;
    FileNellaCartella(const FileNellaCartella&) = delete;
    FileNellaCartella& operator=(const FileNellaCartella&) = delete;

    // Opens the file `nome` of `cartella` for reading, or for reading and writing. False with errno set (ENOENT when
    // there is none).
    bool apri(const Cartella& cartella, const QByteArray& nome, bool scrittura = false);
    // Creates it empty, for reading and writing, only while no file has that name (EEXIST otherwise), with `modo` set
    // on the file itself whatever the umask. False with errno set.
    bool crea(const Cartella& cartella, const QByteArray& nome, mode_t modo);

    bool aperto() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The file as it was checked.
    const struct stat& stato() const { return m_stato; }
    // Hands the descriptor over to the caller, who closes it.
    int rilascia();

private:
    bool verifica(int fd);

    int m_fd = -1;
    struct stat m_stato {};
};

// Whether an error number is a refusal of what stood at a name (a link, a folder, a FIFO, a hard link...), rather than
// a failure of the disk or of the privileges.
bool NomeRifiutato(int codice);

// The whole of a small file of `cartella` (a password store, a claim, the room's settings), opened as above; nullopt
// with errno set when it cannot be read, or EFBIG when it holds more than `massimo` bytes.
std::optional<QByteArray> LeggiFilePiccolo(const Cartella& cartella, const QByteArray& nome, qint64 massimo);
// The same from a file already open, from its first byte.
std::optional<QByteArray> LeggiTutto(const FileNellaCartella& file, qint64 massimo);
