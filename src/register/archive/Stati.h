#pragma once

#include "register/archive/Scheda.h"

#include <QString>
#include <QStringList>

// The states of a booking. A booking is taken ("Da confermare", "Confermata"), the guests came ("Arrivata") or did
// not ("Non presentata"), or it was called off ("Annullata"). A state is read trimmed, letter case ignored; a text
// that is none of these (written by hand in another program) counts as a booking still to come.
enum class Stato { DaConfermare, Confermata, Arrivata, NonPresentata, Annullata, Altro };

// The states the register offers, in the order of its list.
const QStringList& StatiPrenotazione();
// The text of a state as it is stored; empty for Altro.
QString TestoStato(Stato stato);

Stato StatoDi(QStringView testo);
Stato StatoDi(const TScheda& scheda);

// Whether the booking holds its tables and counts its covers: every state but "Annullata" and "Non presentata".
bool OccupaTavolo(Stato stato);
bool OccupaTavolo(const TScheda& scheda);
