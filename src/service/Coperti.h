#pragma once

#include "register/archive/Scheda.h"
#include "room/OrarioPasti.h"

#include <QString>

// The covers the kitchen prepares: the persons of the bookings that hold their tables (neither cancelled nor
// not presented), summed by the meal its text names first ("Cena 2° turno" is a dinner); other meals
// together as "Altro".
struct Coperti {
    qint64 colazione = 0;
    qint64 pranzo = 0;
    qint64 cena = 0;
    qint64 altro = 0;
    bool conAltro = false; // a booking of another meal was counted, even of no persons

    void aggiungi(const TScheda& scheda);
};

// "Coperti: Colazione n · Pranzo n · Cena n", and " · Altro n" when another meal was booked.
QString TestoCoperti(const Coperti& coperti);
