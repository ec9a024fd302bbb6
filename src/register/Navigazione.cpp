#include "register/Navigazione.h"

#include "common/Helpers.h"

PassoNavigazione Naviga(ComandoNavigazione comando, const QString& posizione, qint64 numero) {
    const QString testo = Trimmed(posizione);
    const qint64 p = testo.isEmpty() ? 0 : testo.toLongLong();
    PassoNavigazione passo;
    switch (comando) {
    case ComandoNavigazione::Primo:
    case ComandoNavigazione::Ultimo:
        if (numero == 0)
            passo.messaggio = true;
        else
            passo.leggi = comando == ComandoNavigazione::Primo ? 1 : numero;
        break;
    case ComandoNavigazione::Avanti:
        if (numero == 0) {
            passo.svuotaPosizione = true;
            passo.messaggio = true;
        } else if (p < numero) {
            passo.leggi = p + 1;
        }
        break;
    case ComandoNavigazione::Indietro:
        // The first booking is shown: nothing to do, whatever the archive holds.
        if (testo == QLatin1String("1"))
            break;
        if (numero == 0)
            passo.messaggio = true;
        else if (testo.isEmpty() || p == 2)
            passo.leggi = 1;
        else
            passo.leggi = p - 1;
        break;
    }
    return passo;
}
