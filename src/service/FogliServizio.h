#pragma once

#include "service/ElencoServizio.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <memory>
#include <optional>

class Clock;
class Report;

// The two printed sheets of a service, on A4 landscape: "Foglio di sala", the board's list with the telephone and
// the e-mail (sixty bookings on one page), the covers per quarter of an hour and the intolerances at its foot; and
// "Foglio cucina", the intolerances first, then the list without telephone and e-mail. Intolerances are in bold.
enum class Foglio { Sala, Cucina };

std::unique_ptr<Report> PreparaFoglio(Foglio foglio, const QDate& data, std::optional<Pasto> pasto,
                                      const QList<PrenotazioneServizio>& prenotazioni, const QDateTime& adesso,
                                      const Clock& clock);
