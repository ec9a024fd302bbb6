#pragma once

#include "guests/ConfrontoCliente.h"
#include "guests/PrenotazioniCliente.h"
#include "guests/Riscritture.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Erasing a guest from the register while keeping the accounts: the guest's bookings stay, with their dates, meal,
// times, persons, tables, state, waiter and amount, so that every summary, total and export gives what it gave; what
// tells who the guest was or what the guest needed goes.

inline const QString NomeClienteAnonimo = QStringLiteral("Cliente anonimo");

// Changes one booking in place: the name becomes "Cliente anonimo"; telephone, e-mail, requests, intolerances,
// preferences and notes are emptied. False when it was so already.
bool AnonimizzaScheda(TScheda& scheda);

// Anonymises the bookings found for the guest of `chiave` in the folder's yearly archives. Each booking is read
// afresh under its lock and changed only if it still belongs to that guest (another workstation may have changed it
// since it was listed), after the day's copy of its archive.
EsitoRiscritture AnonimizzaPrenotazioni(const QString& cartella, const QList<PrenotazioneCliente>& prenotazioni,
                                        const ChiaveCliente& chiave, const QDate& oggi);

// The answer after an anonymisation: how many bookings changed, and until when the day's copies in backup/ still
// hold what was erased (they are removed CopieConservate days after they were made).
QString EsitoAnonimizzazione(const EsitoRiscritture& esito, const QString& cartellaCopie, const QDate& oggi);

// The year's workbooks exported into the data folder are files of the user's, which the program never rewrites
// unasked: when there are any, they still hold what was erased until the year is exported again. None without them.
std::optional<QString> AvvisoFileEsportati(const QString& cartellaDati);
