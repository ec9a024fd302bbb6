#pragma once

#include "register/archive/Stati.h"

#include <QDate>
#include <QString>
#include <optional>

struct EsitoSegno {
    bool fatto = false;    // the booking holds the state now (written, or it held it already)
    bool cambiata = false; // another workstation moved the booking or gave its place to another: nothing written
    QString errore;        // why the archive could not be written
    // Why today's copy of the archive could not be made; the mark is written all the same.
    std::optional<QString> avvisoCopia;
};

// The booking as the board listed it: its date, arrival time and guest.
struct SegnoAtteso {
    QString data, ora, cliente;
};

// Marks the booking at `posizione` with `stato` and nothing else: after the day's copy of the archive, the booking is
// read afresh under its lock and only its state changed, so that whatever another workstation saved into it stays.
// A booking that no longer has the date, time or guest it was listed with (moved to another day meanwhile) is left.
EsitoSegno SegnaStato(const QString& percorso, qint64 posizione, Stato stato, const QDate& oggi,
                      const SegnoAtteso& atteso);
