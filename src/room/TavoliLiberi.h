#pragma once

#include "register/archive/Scheda.h"
#include "room/ImpostazioniSala.h"

#include <QList>
#include <QString>

// "Have you a table for six at 20:30?": the tables and joins of the room that seat the party and that no other
// booking holds at its time (the rule of the table check at Save: times that overlap, the same meal where a booking
// has no arrival time; cancelled and not-presented bookings hold nothing).

// The room's tables and joins free for `richiesta` (its date, arrival and end times, meal and persons) among the
// bookings of its day `giornata` that hold their tables, best fit first: the fewest seats left empty, then a single
// table before a join, then the room's order. A join is free when each of its tables is.
QList<PostoSala> ProposteTavoli(const ImpostazioniSala& sala, const QList<TScheda>& giornata, const TScheda& richiesta);

struct EsitoTavoliLiberi {
    bool letto = false; // false: the archive could not be read (errore says why)
    QString errore;
    QList<PostoSala> proposte;
};
// Reads the day of `richiesta` from the year's archive, leaving out the booking at `posizione` (0: a new one), and
// proposes its free tables.
EsitoTavoliLiberi CercaTavoliLiberi(const QString& percorso, const ImpostazioniSala& sala, const TScheda& richiesta,
                                    qint64 posizione);
