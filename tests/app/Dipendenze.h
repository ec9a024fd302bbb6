#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What the installed program reads from the system, and whether its package's dependencies bring it.

// The files a run traced with `strace -f -s 4096 -e trace=openat,open,execve,mmap` used: the files it opened
// (a shared object only when it was mapped to run, not when a plugin folder was merely looked through) and the
// programs it started. Absolute paths only.
QStringList FileUsati(const QString& traccia);

// The packages that own each path, by one call to dpkg-query -S; a path of no package is missing. A path is also
// looked for as the file it resolves to (/lib is /usr/lib, a library name links to the library).
QHash<QString, QStringList> Proprietari(const QStringList& percorsi);

// The packages certainly installed with a package of these Depends: each dependency without alternatives, theirs
// in turn, and the essential packages with theirs. A dependency with alternatives, or on a virtual package,
// guarantees none of them.
QSet<QString> ChiusuraDipendenze(const QString& depends);
