#pragma once

#include "register/archive/Scheda.h"
#include "room/ImpostazioniSala.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// What the kitchen can take: the covers of a meal of a day, and the new covers that arrive in a quarter of an hour,
// against the room's capacity. Covers are the persons of the bookings that hold their tables (neither cancelled nor
// not presented); a meal is told by its first word (PastoDi: "Cena 2° turno" is dinner), so a second seating counts
// with its meal.

// The covers already booked beside one booking: of its meal on its day, and arriving in its quarter of an hour (none
// without an arrival time).
struct CopertiAccanto {
    qint64 pasto = 0;
    std::optional<qint64> quarto;
};
// `giornata`: the other bookings of the booking's day that hold their tables.
CopertiAccanto SommaCoperti(const QList<TScheda>& giornata, const TScheda& scheda);

// The question the register asks before it saves a booking that takes the meal's covers or its quarter's new covers
// beyond the capacity, naming the totals with and without it; empty when there is nothing to ask (within the
// capacity, no limit set, or a booking that holds no table).
QString DomandaCapienza(const ImpostazioniSala& sala, const TScheda& scheda, const CopertiAccanto& accanto);

// The covers of each day of a month, by meal (indexed by Pasto).
using CopertiPasti = std::array<qint64, 4>;
struct RiempimentoMese {
    bool letto = false; // false: the archive could not be read (errore says why)
    QString errore;
    QList<CopertiPasti> giorni; // one per day of the month, the 1st first
};
// Reads the year's archive (created empty when missing, as by every reader) for the covers of each day of `mese`
// (1-12) of `anno`.
RiempimentoMese LeggiRiempimento(const QString& percorso, int anno, int mese);

// A day's covers of a meal against its capacity, readable without colour: "42", "84 !" beyond the capacity.
QString TestoRiempimento(qint64 coperti, const std::optional<int>& massimo);
// Whether the covers are beyond the capacity.
bool OltreCapienza(qint64 coperti, const std::optional<int>& massimo);
