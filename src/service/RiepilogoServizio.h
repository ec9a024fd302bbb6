#pragma once

#include "service/ElencoServizio.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the board sums up over the bookings it lists. "Annullata" and "Non presentata" bookings count no covers and
// need no dish.

// The covers: expected (arrived and still to come), arrived, still to come (every other state that holds a table),
// and those of the bookings not presented.
struct CopertiServizio {
    qint64 arrivati = 0;
    qint64 daArrivare = 0;
    qint64 nonPresentati = 0;
    qint64 previsti() const { return arrivati + daArrivare; }
};
CopertiServizio ContaCoperti(const QList<PrenotazioneServizio>& prenotazioni);
// "Coperti previsti 42 · arrivati 12 · da arrivare 30 · non presentati 4"
QString TestoCopertiServizio(const CopertiServizio& coperti);

// The covers that come in each quarter of an hour, by arrival time, in the order of the day; the bookings without an
// arrival time last, as one group (inizio none). Quarters nobody comes in are left out.
struct QuartoDOra {
    std::optional<int> inizio; // minutes from midnight: 0, 15, 30, 45 past an hour
    qint64 coperti = 0;
};
QList<QuartoDOra> CopertiPerQuarto(const QList<PrenotazioneServizio>& prenotazioni);
// "20:00–20:14 · 14 coperti", "senza ora · 1 coperto"
QString TestoQuarto(const QuartoDOra& quarto);
// Every quarter, " | " between them; "nessuno" when nobody is expected.
QString TestoQuarti(const QList<QuartoDOra>& quarti);

// One intolerance of the service, with the bookings that have it: a booking's text is split at "," ";" "/" "+" and
// line breaks, each part trimmed, blanks inside made single and compared case-insensitively. The tables are those
// the bookings name, each once, in their natural order; a booking without tables is named by its customer instead,
// so that nobody's intolerance is left without its guest.
struct Allergene {
    QString nome; // letter case folded: "glutine"
    int prenotazioni = 0;
    QStringList tavoli;
    QStringList senzaTavolo; // customers
};
// The most frequent first, then by name.
QList<Allergene> RiepilogoAllergeni(const QList<PrenotazioneServizio>& prenotazioni);
// "glutine 3 (tav. 4, 9, 12)", "lattosio 2 (tav. 2; Rossi Mario)"
QString TestoAllergene(const Allergene& allergene);
// Every intolerance, " · " between them; "nessuna" when there is none.
QString TestoAllergeni(const QList<Allergene>& allergeni);
