#pragma once

#include "register/archive/Scheda.h"

#include <QString>
#include <QTime>
#include <optional>

// The meals the register offers; any other meal text is a meal of its own ("Brunch").
enum class Pasto { Colazione, Pranzo, Cena, Altro };

// The meal a booking's meal text names by its first word, letter case ignored: "Cena" and "cena 2° turno" are dinners,
// "Cenacolo" and "Brunch" other meals.
Pasto PastoDi(QStringView menu);
// "Colazione", "Pranzo", "Cena"; empty for another meal.
QString NomePasto(Pasto pasto);
// The meal being served at a time of day: breakfast before 11:00, lunch before 17:00, dinner after.
Pasto PastoDellOra(const QTime& ora);

// How long a meal holds its tables when its booking gives no end, in minutes. The room's settings may replace it.
struct DurataPasti {
    int colazione = 60;
    int pranzo = 105;
    int cena = 135;
    int altro = 120;

    int minuti(Pasto pasto) const;
    friend bool operator==(const DurataPasti&, const DurataPasti&) = default;
};

// The time a booking holds its tables, in minutes from the midnight that begins its date: an end past midnight lies
// beyond 24 hours. The end itself is free again.
struct Orario {
    int inizio = 0;
    int fine = 0;

    bool siSovrappone(const Orario& altro) const { return inizio < altro.fine && altro.inizio < fine; }
};

// The persons a booking counts: the register stores digits ("0" when not given); anything else counts none.
qint64 PersoneDi(const TScheda& scheda);

// Minutes from midnight of an "hh:mm" text (blanks around allowed); none for anything else.
std::optional<int> MinutiDi(QStringView ora);
// An arrival time in minutes from midnight; none for "00:00", what the register holds until a time is picked, and
// for a text that is no time.
std::optional<int> MinutiArrivo(QStringView ora);

// A booking's time: from its arrival to its end-of-meal time when one is given, an end before the arrival being past
// midnight; without an end ("00:00", or the arrival itself), for the length of its meal. None without an arrival time
// ("00:00").
std::optional<Orario> OrarioDi(const TScheda& scheda, const DurataPasti& durate = {});
// "20:30–22:45"; an end past midnight is written as the clock shows it ("23:30–01:45").
QString TestoOrario(const Orario& orario);
