/*
 * Marks one booking's state in the archive. The day's copy is taken first. Then the record at the
 * position is rewritten only if it still holds the listed date, time and guest. A failed copy is
 * only a warning in the result; a failed open, rewrite or close is an error.
 */
#include "service/SegnaStato.h"

#include "common/Helpers.h"
#include "register/archive/Archivio.h"
#include "register/archive/CopiaSicurezza.h"

EsitoSegno SegnaStato(const QString& percorso, qint64 posizione, Stato stato, const QDate& oggi,
                      const SegnoAtteso& atteso) {
    EsitoSegno esito;
    const EsitoCopia copia = CopiaDelGiorno(percorso, oggi);
    if (copia.errore)
        esito.avvisoCopia = AvvisoCopiaNonRiuscita(copia);
    TArchivio archivio;
    if (!archivio.Apri(percorso)) {
        esito.errore = archivio.errore();
        return esito;
    }
    const QString testo = TestoStato(stato);
    const TArchivio::Riscrittura r = archivio.Riscrivi(posizione, [&](TScheda& scheda) {
        if (Trimmed(scheda.field(TScheda::DataRit)) != Trimmed(atteso.data) ||
            Trimmed(scheda.field(TScheda::OraRit)) != Trimmed(atteso.ora) ||
            Trimmed(scheda.field(TScheda::Cliente)) != Trimmed(atteso.cliente)) {
            esito.cambiata = true;
            return false;
        }
        // Already in that state: nothing is written, yet fatto still ends true, since cambiata
        // stays false.
        if (scheda.field(TScheda::Stato) == testo)
            return false;
        scheda.setField(TScheda::Stato, testo);
        return true;
    });
    const bool chiuso = archivio.Chiudi();
    if (r == TArchivio::Riscrittura::Errore || !chiuso) {
        esito.errore = archivio.errore();
        return esito;
    }
    esito.fatto = !esito.cambiata;
    return esito;
}
