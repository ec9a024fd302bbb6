#pragma once

#include "register/archive/Scheda.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// The bookings of one date that hold their tables and count their covers (neither cancelled nor not presented), as
// the free tables and the capacity need them.
struct Giornata {
    bool letta = false; // false: the archive could not be read (errore says why)
    QString errore;
    QList<TScheda> prenotazioni; // in the archive's order
    QList<qint64> posizioni;     // the position of each in the archive
};

// Reads the year's archive (created empty when missing, as by every reader) for the bookings of the booking date
// `data` ("dd/mm/yyyy") that hold their tables, leaving out the one at `escludi` (0: none), the booking being saved
// or looked at.
Giornata LeggiGiornata(const QString& percorso, QByteArrayView data, qint64 escludi);
