#pragma once

#include "files/Cartella.h"
#include "files/FileTemporaneo.h"

#include <QList>
#include <QString>
#include <optional>

// The program's private folder inside a data folder, ".ornelta-<uid>": one for each account, that account's alone
// (0700; 02700 in a group's folder, so that what is made there takes the folder's group). The export and the daily
// copies make their temporaries there, so that no other account can put a link or a file of its own at one of their
// names between their creation and their use, even where other accounts may write the data folder; a library that opens
// its files by name reaches them through the folder's descriptor.
QByteArray NomeCartellaPrivata();
// Opens the private folder of `dati`, making it when it is missing and `crea` is true. A folder of that name that
// is a link (ELOOP), that belongs to another account or that other accounts may write (EPERM) is refused. False
// with errno set.
bool ApriCartellaPrivata(const Cartella& dati, Cartella& privata, bool crea);
// The line of a warning for a private folder that could not be opened with the error `codice`: a folder of that name
// that another account owns is named with its owner, and what to do.
QString RigaCartellaPrivata(const Cartella& dati, int codice);

// One file of a step: a finished temporary of the private folder and its name in the data folder.
struct Spostamento {
    FileTemporaneo* nuovo;
    QByteArray destinazione;
};

// Moves the finished temporaries into place in the data folder as one step, replacing the files of those names. The
// step is first written into a journal in the private folder and flushed; the files it replaces are kept under a
// second name until it ends. A process killed between two moves leaves the journal behind, and the next one to
// tidy the folder (RiordinaCartellaPrivata: at start-up, at the next export or daily copy) finishes the step, so
// that after any crash the files in place are all of one step or all of the one before. One process at a time
// moves files in. When a move fails the moves before it are undone, the replaced files put back (where the file
// system allows a second name; a folder in the way has none): false with errno set and `fallito`, when asked, the
// name that could not be replaced.
bool SpostaInsieme(const Cartella& privata, const Cartella& dati, const QList<Spostamento>& spostamenti,
                   QByteArray* fallito = nullptr);

// Tidies what interrupted writes left in the private folder of `dati`: finishes a step that a crash cut short, then
// removes the temporaries that nobody holds. Does nothing where there is no private folder, or while another
// process is moving files in (it tidies up itself afterwards). A step whose files another program replaced since is
// not finished but dropped, so that the files in place stay all of that program's: then the answer tells the user, in
// Italian.
std::optional<QString> RiordinaCartellaPrivata(const Cartella& dati);
std::optional<QString> RiordinaCartellaPrivata(const QString& cartellaDati);
