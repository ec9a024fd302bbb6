#pragma once

#include "register/archive/Scheda.h"

#include <QList>
#include <QString>
#include <optional>
#include <stop_token>

class TArchivio;

// Saving over a stored booking without undoing what another workstation saved into it meanwhile, and settling a save
// whose outcome a network folder left unknown.

// The fields whose stored texts differ, in the record's order.
QList<TScheda::Campo> CampiDiversi(const TScheda& a, const TScheda& b);

// Overwrites booking p of the open archive with `nuova` only while it holds what the form was loaded with: under
// the booking's write lock it is read afresh, as the server has it. It also counts as unchanged when it already holds
// `nuova`, or `tentata` (this workstation's own write whose outcome was left unknown). Otherwise nothing is written
// and `attuale` is the booking as another workstation left it.
struct EsitoSovrascrittura {
    enum class Tipo { Scritta, Cambiata, Errore };
    Tipo tipo = Tipo::Errore;
    TScheda attuale;
};
EsitoSovrascrittura SovrascriviSeInvariata(TArchivio& archivio, qint64 p, const TScheda& caricata, const TScheda& nuova,
                                           const std::optional<TScheda>& tentata = {});

// The question asked then, in the box with Sì, No and Annulla: who the booking is, each field the other workstation
// changed since the form was loaded (`caricata`) with its value before and, where this form changed it too, here;
// each field changed only here; and what each answer does.
QString DomandaSchedaModificata(const TScheda& altrui, const TScheda& caricata, const TScheda& modulo);

// Whether the booking read at a position is the one written there: the same in every field but its state, which a
// mark of the service may have changed since, from this workstation or another.
bool StessaScritta(const TScheda& letta, const TScheda& scritta);

// Whether a write whose outcome was left unknown (the network folder stopped answering before the flush was
// confirmed) is in the archive: booking `posizione` holds `scheda`, as StessaScritta tells (Presente), or not
// (Assente), or the folder still does not answer. Tried again every `attesaMs` until it answers, or until `ferma` asks
// to stop (NonRisponde).
enum class EsitoVerifica { Presente, Assente, NonRisponde, Errore };
EsitoVerifica VerificaScrittura(const QString& percorso, qint64 posizione, const TScheda& scheda, std::stop_token ferma,
                                int attesaMs = 1000);

// What the register says of a write whose outcome was unknown, once the verification ended so; `sovrascrittura` for a
// booking saved over, else a new one.
QString MessaggioVerifica(EsitoVerifica esito, bool sovrascrittura);
