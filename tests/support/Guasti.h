#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

// Crashes, full disks and other accounts, made real for the tests of the file handling.

// Runs fn in a forked child whose hook (PuntoDiProva) kills it with SIGKILL at the first `punto` whose detail is
// `dettaglio` (any detail when empty). True when the child died there; false when fn ran to its end.
bool uccisoIn(const char* punto, const QByteArray& dettaglio, const std::function<void()>& fn);

// A tmpfs of `byte` bytes mounted at a folder of its own (made when missing), unmounted when the object ends.
// Needs root; attivo() is false elsewhere.
class DiscoPiccolo final {
public:
    DiscoPiccolo(const QString& cartella, qint64 byte);
    ~DiscoPiccolo();
    DiscoPiccolo(const DiscoPiccolo&) = delete;
    DiscoPiccolo& operator=(const DiscoPiccolo&) = delete;
    bool attivo() const { return m_attivo; }
    // Fills the disk, leaving about `resto` bytes free, with a file named `nome`.
    bool riempi(const QString& nome, qint64 resto) const;

private:
    QString m_cartella;
    bool m_attivo = false;
};

// Gives `cartella` the mode `modo` (a folder other accounts may write, say 0777) and lets other accounts pass
// through every folder above it, keeping every other bit.
bool apriAgliAltri(const QString& cartella, mode_t modo);

// The names in a folder (hidden ones too), sorted.
QStringList nomiIn(const QString& cartella);

// Every file under the folder (hidden ones and those of subfolders too), by its path inside it, with its bytes: what
// a failed or stopped write must leave as it was.
QMap<QString, QByteArray> fileIn(const QString& cartella);

// The mode bits of a path, not following a link; -1 when it is missing.
int modoDi(const QString& percorso);

// The temporaries in the program's private folder inside the data folder `cartellaDati` (its lock file apart),
// sorted.
QStringList temporaneiIn(const QString& cartellaDati);

// Waits, up to 30 s, for a file to appear at `percorso`: a child process's sign that it reached a point.
bool attendiFile(const QString& percorso);

// What another account plants at a name of a folder it may write, so that the program would reach a file that is
// not the folder's own: a symbolic link to `bersaglio`, a second name (hard link) of it, a FIFO, a socket, a folder.
enum class Piantato { Collegamento, CollegamentoFisico, Fifo, Socket, Cartella };
// Plants it at `percorso` from a child process that runs as the unprivileged user "nobody" (as the test's own user
// when not root), replacing whatever was there. False when it could not.
bool piantaDaUnAltroAccount(const QString& percorso, Piantato cosa, const QString& bersaglio = {});

// Another workstation, as a child process: it opens `percorso` (never through a link), takes an open-file-description
// lock of `tipo` (F_RDLCK or F_WRLCK) on the whole file, and once it holds it the call returns its pid. It keeps the
// lock for `ms` milliseconds, then appends `coda` at the file's end when given, and ends (exit code 0 when all went
// well), which lets the lock go. -1 when it could not be started or could not take the lock.
pid_t bloccoDiUnAltroProcesso(const QString& percorso, short tipo, int ms, const QByteArray& coda = {});
