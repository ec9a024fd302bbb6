#pragma once

#include "guests/Riscritture.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <stop_token>

// How long the intolerances of a booking, health data, are kept: a number of months after the booking's date, or
// for ever. Once a day the bookings past that period lose their intolerances, and nothing else.

// Whether a booking of `data` no longer keeps its intolerances on `oggi`: once the day `mesi` months after its date
// has passed (a month after 31 January is the last day of February).
bool IntolleranzeScadute(const QDate& data, int mesi, const QDate& oggi);

// Empties the intolerances of every booking of the folder's yearly archives that is past the period, each read
// afresh under its lock, after the day's copy of its archive. A booking without a valid date keeps them. Asked to
// stop, it leaves the bookings it has not reached for the next day's run.
EsitoRiscritture ApplicaConservazione(const QString& cartella, int mesi, const QDate& oggi, std::stop_token ferma = {});

// The months the room's settings keep the intolerances for; none (for ever) without settings, or with settings that
// cannot be used.
std::optional<int> MesiConservazione(const QString& cartellaDati);

// What the program does once a day at its first start: the daily copies past their days removed, and, when a period
// is set (`mesi`), the intolerances past it emptied and the run written into the record of operations, at most once
// a day for every workstation sharing the folder. nullopt when nothing was run; `errore` says what failed.
std::optional<EsitoRiscritture> ConservazioneDelGiorno(const QString& cartella, std::optional<int> mesi,
                                                       const QDateTime& adesso, QString* errore = nullptr,
                                                       std::stop_token ferma = {});

// The warning after the day's run when something could not be done; none when all went well.
std::optional<QString> AvvisoConservazione(const std::optional<EsitoRiscritture>& esito, const QString& errore);
