#pragma once

#include <QString>

// What First, Previous, Next and Last do, given the shown position and the number of bookings in the archive.
enum class ComandoNavigazione { Primo, Indietro, Avanti, Ultimo };

struct PassoNavigazione {
    qint64 leggi = 0;             // the record to read and show; 0 when none
    bool messaggio = false;       // the archive holds no booking: say so
    bool svuotaPosizione = false; // the shown position becomes empty
};

// posizione: the text of the position slot (blank for a booking not yet stored); numero: the archive's bookings.
PassoNavigazione Naviga(ComandoNavigazione comando, const QString& posizione, qint64 numero);
