/*
 * Rewrites chosen bookings of one yearly archive. First it tries the day's copy, then opens the
 * archive and hands each position to TArchivio::Riscrivi with the caller's change. Written, left
 * and failed bookings are added to a shared result, which can gather several archives.
 */
#include "guests/Riscritture.h"

#include "register/archive/Archivio.h"
#include "register/archive/CopiaSicurezza.h"

void RiscriviPrenotazioni(const QString& percorso, const QList<qint64>& posizioni,
                          const std::function<bool(TScheda&)>& cambia, const QDate& oggi, EsitoRiscritture& esito,
                          std::stop_token ferma) {
    if (posizioni.isEmpty())
        return;
    const EsitoCopia copia = CopiaDelGiorno(percorso, oggi);
    // Across archives only the first failed-copy warning is kept, and the rewrites go on either
    // way.
    if (copia.errore && !esito.avvisoCopia)
        esito.avvisoCopia = AvvisoCopiaNonRiuscita(copia);
    TArchivio archivio;
    if (!archivio.Apri(percorso)) {
        esito.errori << archivio.errore();
        return;
    }
    for (const qint64 p : posizioni) {
        // Checked only between bookings, so a stop never falls inside a rewrite.
        if (ferma.stop_requested())
            break;
        switch (archivio.Riscrivi(p, cambia)) {
        case TArchivio::Riscrittura::Scritta:
            ++esito.scritte;
            break;
        case TArchivio::Riscrittura::Lasciata:
            ++esito.lasciate;
            break;
        case TArchivio::Riscrittura::Errore:
            esito.errori << archivio.errore();
            break;
        }
    }
    if (!archivio.Chiudi())
        esito.errori << archivio.errore();
}
