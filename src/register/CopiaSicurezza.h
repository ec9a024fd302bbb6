#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The daily safety copy of a year's archive. Before the first write of a day into "<yyyy>.tav", the archive is
// copied to "backup/<yyyy>_<yyyy-mm-dd>.tav" in the same folder; the 30 most recent copies of each year are kept.
// Today's copy existing is what tells that the day's first write has already been made, by this program or by
// another copy sharing the folder, before or after a restart.

inline constexpr int CopieConservate = 30;

struct EsitoCopia {
    bool copiata = false;          // this call made today's copy
    std::optional<QString> errore; // why the copy could not be made, in Italian; the write goes on all the same
};

// "<folder of the archive>/backup/", ending with '/'.
QString CartellaCopie(const QString& percorsoArchivio);
// The copy of the archive made on `giorno`.
QString PercorsoCopia(const QString& percorsoArchivio, const QDate& giorno);

// Makes today's copy unless it exists: copied under a shared lock on the whole archive, so that no booking is
// caught half written, into a temporary file that is flushed to the disk and only then renamed to its final name.
// A year whose archive does not exist yet has nothing to copy. After a copy, the oldest copies of that year beyond
// the 30 most recent are removed.
EsitoCopia CopiaDelGiorno(const QString& percorsoArchivio, const QDate& oggi);

// The warning for a copy that could not be made: the fixed text and the reason.
QString AvvisoCopiaNonRiuscita(const EsitoCopia& esito);
