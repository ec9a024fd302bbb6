#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

// The few file-system steps that the archive, its daily copies and the export share.

// Takes (F_RDLCK, F_WRLCK) or releases (F_UNLCK) an open-file-description lock on `length` bytes from `start`
// (length 0: to the end of the file, however it grows), waiting for other holders; false with errno set.
// A lock held by another program (another workstation) is first tried without waiting: only when it is really
// held is it waited for, through AttendiCartella, so that the windows can show what the program waits for.
bool BloccaByte(int fd, short tipo, off_t start, off_t length);

// Whether the file lives on a disk of this machine, whose page cache and attributes are the kernel's own and
// always current. Anything else (a network file system, FUSE, an unknown type) may keep a length and data that
// another workstation has already changed.
bool SuDiscoLocale(int fd);

// The file's length as the server has it, for a file that may not be on a local disk. A network client keeps
// the length (and the data) it last saw: on GlusterFS for a second or two, even under a lock. A flush of the
// descriptor goes to the server and its answer carries the current attributes, which the client's caches take
// (and drop the pages they held when the file changed); a forced attribute read then asks for them. On a local
// disk this is the plain length. nullopt (errno set) when the file cannot be measured.
std::optional<off_t> LunghezzaAggiornata(int fd, bool locale);

// The end of the file as the server sees it (where an append goes, and how many bookings there are): the larger
// of `lunghezza` (as LunghezzaAggiornata gave it) and the first hole at or after it, which SEEK_HOLE asks of the
// server itself where the file system can (FUSE passes it to GlusterFS's bricks, NFS 4.2 to its server). A file
// system that cannot answer leaves `lunghezza`.
off_t FineDelFile(int fd, off_t lunghezza);

// Away from a local disk, drops what a network client keeps of the `size` bytes from `offset`, so that a read of them
// that follows comes from the server. A rewrite keeps the file's length, so nothing tells the client, and a lock
// and a flush do not either:
// - the kernel may keep the pages it read before (measured on GlusterFS: a booking rewritten on another workstation
//   was read old a few times in a hundred): they are dropped (posix_fadvise DONTNEED);
// - GlusterFS's client keeps every file of up to 64 KiB (1000 KiB at most, by its settings) whole in its own memory
//   and serves it from there (measured: old in 9 to 27 reads in a hundred). Only a change of the file's space made
//   through the client drops that copy: an allocation of one byte the file already has (fallocate, keeping the
//   size), which changes nothing in the file but its time of change.
// `lunghezza` is the file's length as LunghezzaAggiornata gave it. Only a descriptor open for writing can ask the
// allocation, and a failure is no matter (a file system without such a copy may not know the call).
void ScartaCopiaDelClient(int fd, off_t lunghezza, off_t offset, size_t size);

// Reads up to `size` bytes at `offset` (fewer only at the end of the file) and returns how many, -1 with errno set
// on a failed read. `atteso` of them are known to be there: an archive never shrinks, yet a network client may for a
// while answer a length older than one it gave before (GlusterFS's metadata cache, for up to its second). Away from
// a local disk the client's view is refreshed before each try, so that no page it kept from before another
// workstation's write is mixed with pages read afresh (see ScartaCopiaDelClient), and a short read is tried again until
// it gets `atteso`, for a little longer than such a cache lasts. Called under the caller's lock on those bytes.
qint64 LeggiAggiornato(int fd, char* data, size_t size, off_t offset, bool locale, qint64 atteso);

// Writes all `quanti` bytes at the descriptor's position, going on after a short write or an interruption; false with
// errno set.
bool ScriviTutto(int fd, const char* dati, size_t quanti);
inline bool ScriviTutto(int fd, const QByteArray& dati) {
    return ScriviTutto(fd, dati.constData(), static_cast<size_t>(dati.size()));
}

// Writes `size` bytes at `offset` and flushes them to the disk (fdatasync); false with errno set. Away from a local
// disk the server may be slow to answer: the write is waited for through AttendiCartella, as reads are. `scritti`,
// when given, tells how many bytes the file system took: a failure after some (a flush that a network folder left
// unanswered) may have reached the file all the same.
bool ScriviSulDisco(int fd, const char* data, size_t size, off_t offset, bool locale, size_t* scritti = nullptr);

// Whether a failure means that a network folder does not answer (its server, the server's disk or the network is
// away), as opposed to a refusal (privileges) or a folder that changed. EIO counts only away from a local disk, where
// NFS and SMB give it for a request that timed out; on a local disk it is the disk's own fault.
bool ErroreDiRete(int codice, bool locale);

// The modes of what the program creates inside a folder: nothing for other accounts. A folder whose setgid bit is
// on is a folder its owner shares with a group (new names inherit its group): there the group may read and write
// too, so that every workstation's account of that group can use what another one created.
struct ModiNuovi {
    mode_t file;     // 0600, or 0660 in a group's folder
    mode_t cartella; // 0700, or 02770 in a group's folder
};
ModiNuovi ModiPerCartella(const struct stat& cartella);

// Sets the mode of a file or folder the program has just made, whatever the umask; a file system that keeps no
// modes (one that refuses every change of mode) is no failure. False with errno set.
bool ImpostaModo(int fd, mode_t modo);
