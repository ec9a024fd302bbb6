/*
 * Finds the room's tables and joins free for a booking. ProposteTavoli first gathers the table
 * keys held by those of the day's other bookings that meet the request, then keeps each place
 * whose keys are all outside that set and whose seats cover the party, and orders them by best
 * fit. CercaTavoliLiberi reads the day through LeggiGiornata and hands it to ProposteTavoli; a
 * failed read returns its error and no proposals.
 */
#include "room/TavoliLiberi.h"

#include "register/archive/Stati.h"
#include "room/Giornata.h"
#include "room/Tavoli.h"

#include <QSet>
#include <algorithm>

QList<PostoSala> ProposteTavoli(const ImpostazioniSala& sala, const QList<TScheda>& giornata,
                                const TScheda& richiesta) {
    QSet<QString> occupati;
    for (const TScheda& altra : giornata)
        if (OccupaTavolo(altra) && SiIncontrano(richiesta, altra, sala.durate))
            for (const QString& chiave : TavoliIndicati(altra.field(TScheda::Tavoli)))
                occupati.insert(chiave);

    const qint64 persone = PersoneDi(richiesta);
    QList<PostoSala> proposte;
    // A join is kept only when none of its keys is held, so one held table rules out every join
    // that contains it.
    for (const PostoSala& posto : PostiSala(sala)) {
        const bool libero = std::none_of(posto.chiavi.cbegin(), posto.chiavi.cend(),
                                         [&occupati](const QString& k) { return occupati.contains(k); });
        if (libero && posto.posti >= persone)
            proposte.append(posto);
    }
    // The room's order (tables, then joins) stays among equals.
    std::stable_sort(proposte.begin(), proposte.end(), [](const PostoSala& a, const PostoSala& b) {
        // Fewest seats first, a table before a join of the same seats: a 4-seat table, a 4-seat
        // join and a 6-seat table come out in that order.
        return a.posti != b.posti ? a.posti < b.posti : !a.unione && b.unione;
    });
    return proposte;
}

EsitoTavoliLiberi CercaTavoliLiberi(const QString& percorso, const ImpostazioniSala& sala, const TScheda& richiesta,
                                    qint64 posizione) {
    EsitoTavoliLiberi esito;
    const Giornata giornata = LeggiGiornata(percorso, richiesta.rawField(TScheda::DataRit), posizione);
    if (!giornata.letta) {
        esito.errore = giornata.errore;
        return esito;
    }
    esito.letto = true;
    esito.proposte = ProposteTavoli(sala, giornata.prenotazioni, richiesta);
    return esito;
}
