#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The daily safety copy of a year's archive. Before the first write of a day into "<yyyy>.tav", the archive is
// copied to "backup/<yyyy>_<yyyy-mm-dd>.tav" in the same folder; the copies of the last 30 days are kept (a copy made
// on one day is removed 30 days later, so that what was erased from an archive is gone from its copies too), within a
// total size for the whole folder. Today's copy existing is what tells that the day's first write has
// already been made, by this program or by another copy sharing the folder, before or after a restart.

inline constexpr int CopieConservate = 30;

// The room the copies may take, and the room they must leave.
struct LimitiCopie {
    // Every copy in backup/ together, of every year: beyond it the oldest copies go first (never the one just
    // made).
    qint64 totale = qint64(4) << 30;
    // Free room left on the disk after a copy besides the archive's size again, so that the saves that follow it
    // never find the disk full because of it.
    qint64 margine = qint64(16) << 20;
};

struct EsitoCopia {
    bool copiata = false;          // this call made today's copy
    std::optional<QString> errore; // why the copy could not be made, in Italian; the write goes on all the same
    int codice = 0;                // the system's error behind it, when there is one
};

// "<folder of the archive>/backup/", ending with '/'.
QString CartellaCopie(const QString& percorsoArchivio);
// The copy of the archive made on `giorno`.
QString PercorsoCopia(const QString& percorsoArchivio, const QDate& giorno);

// Makes today's copy unless it exists. The copy is taken under a shared lock on the whole archive, so that no
// booking is caught half written and no workstation writes into the archive meanwhile; whether today's copy exists
// is asked again under that lock. It is written into a temporary file of the program's private folder, flushed to
// the disk and only then given its name in backup/, which it takes only while no file has that name: when two
// workstations make the day's first copy at once, the first complete one stays. Nothing in backup/ is followed
// through a link: a link at backup/ or at today's name is a copy that cannot be made. A copy that would leave less
// free room than the archive's size again plus the margin is not made. A year whose archive does not exist yet has
// nothing to copy. Before copying, what an interrupted copy or export left behind is removed; after it, the oldest
// copies beyond the limits.
EsitoCopia CopiaDelGiorno(const QString& percorsoArchivio, const QDate& oggi, const LimitiCopie& limiti = {});

// Removes the copies of the data folder's backup/ made 30 days or more before `oggi`, and the oldest beyond the total
// size: what the next copy would remove, for the days on which nothing is written.
void EliminaCopieScadute(const QString& cartellaDati, const QDate& oggi);

// The warning for a copy that could not be made: the fixed text and the reason.
QString AvvisoCopiaNonRiuscita(const EsitoCopia& esito);
