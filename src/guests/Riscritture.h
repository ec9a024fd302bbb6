#pragma once

#include "register/archive/Scheda.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stop_token>

// The bookings a change the user did not type touches (an anonymisation, the end of a retention period), each
// rewritten whole from what the archive holds at that moment, so that nothing another workstation saved is undone.

struct EsitoRiscritture {
    qsizetype scritte = 0;
    qsizetype lasciate = 0;             // found as they should be already, or no longer the ones meant
    QStringList errori;                 // the bookings or archives that could not be rewritten, and why
    std::optional<QString> avvisoCopia; // the first day's copy that could not be made (the rewrites went on)
};

// Rewrites the bookings at `posizioni` of the archive at `percorso`: the day's copy of the archive first, as for any
// write, then each booking read afresh under its lock and handed to `cambia`, which changes it in place and answers
// true to have it written, false to leave it. Adds what it did to `esito`. Asked to stop (`ferma`), it leaves the
// bookings it has not reached yet.
void RiscriviPrenotazioni(const QString& percorso, const QList<qint64>& posizioni,
                          const std::function<bool(TScheda&)>& cambia, const QDate& oggi, EsitoRiscritture& esito,
                          std::stop_token ferma = {});
