#include "room/Giornata.h"

#include "register/archive/Archivio.h"
#include "register/archive/Stati.h"

Giornata LeggiGiornata(const QString& percorso, QByteArrayView data, qint64 escludi) {
    Giornata giornata;
    TArchivio archivio;
    if (!archivio.Apri(percorso)) {
        giornata.errore = archivio.errore();
        return giornata;
    }
    while (!archivio.Fine()) {
        const TScheda* scheda = archivio.LeggiSeguenteVista();
        if (!scheda) {
            giornata.errore = archivio.errore();
            (void)archivio.Chiudi();
            return giornata;
        }
        // The date's bytes first: most bookings of a year fall on another day and cost no decoding.
        if (scheda->rawField(TScheda::DataRit) != data || archivio.Posizione() == escludi || !OccupaTavolo(*scheda))
            continue;
        giornata.prenotazioni.append(*scheda);
        giornata.posizioni.append(archivio.Posizione());
    }
    // Nothing was written, so a failure to close loses nothing.
    (void)archivio.Chiudi();
    giornata.letta = true;
    return giornata;
}
