#pragma once

#include "register/archive/Stati.h"
#include "room/OrarioPasti.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One booking as the service board lists it.
struct PrenotazioneServizio {
    qint64 posizione = 0;      // in the year's archive
    QString ora;               // the arrival time as stored
    std::optional<int> arrivo; // minutes from midnight; none without an arrival time ("00:00")
    QString cliente, recapito, email, menu, tavoli, intolleranze, cameriere;
    QString richieste; // the customer's requests and the notes, " · " between them
    qint64 persone = 0;
    QString stato; // as stored
    Stato tipoStato = Stato::Altro;

    friend bool operator==(const PrenotazioneServizio&, const PrenotazioneServizio&) = default;
};

// The bookings of one date and meal, read from the year's archive in one pass.
struct Servizio {
    bool letto = false; // false: the archive could not be read (errore says why)
    QString errore;
    QList<PrenotazioneServizio> prenotazioni; // in the board's order
};

// Reads the archive (created empty when missing, as by every reader) for the bookings of `data` whose meal is
// `pasto` by its first word (PastoDi; none: every meal), each read under the archive's shared lock, and puts them
// in the board's order. A plain function of its inputs: it touches no window.
Servizio CaricaServizio(const QString& percorso, const QDate& data, std::optional<Pasto> pasto);

// The board's order: by arrival time (none first, as "00:00"), then by position in the archive; the cancelled
// bookings after all the others, in the same order among themselves.
void OrdinaServizio(QList<PrenotazioneServizio>& prenotazioni);

// A booking still expected ("Confermata" or "Da confermare") of today is late once its arrival time is more than
// this many minutes past.
inline constexpr int MinutiRitardo = 15;
bool InRitardo(const PrenotazioneServizio& p, const QDate& data, const QDateTime& adesso);

// The state as the board and the sheets show it: the stored text, and " · in ritardo" for a late booking, so that a
// late booking is told by a word and not by a colour alone.
QString TestoStatoServizio(const PrenotazioneServizio& p, const QDate& data, const QDateTime& adesso);

// "Cena di sabato 14/12/2024", "Servizio di sabato 14/12/2024" for every meal.
QString TitoloServizio(const QDate& data, std::optional<Pasto> pasto);

// The booking the register opens for guests who come without one: today's date, arrival now, the meal, state
// "Arrivata", everything else as a new booking has it.
TScheda SchedaSenzaPrenotazione(const QDateTime& adesso, Pasto pasto);
