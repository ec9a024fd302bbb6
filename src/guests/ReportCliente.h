#pragma once

#include "guests/PrenotazioniCliente.h"

#include <QString>
#include <memory>

class Clock;
class Report;

// The PDF given to a guest with the guest's data: A4 portrait, a title with what was looked for, then every booking
// with its year, position and every field, long texts wrapped so that nothing is cut.
std::unique_ptr<Report> ReportDatiCliente(const QList<PrenotazioneCliente>& prenotazioni, const QString& ricerca,
                                          const Clock& clock);

// Prepares the report and writes it as a PDF into the descriptor, which stays open; 0 when done, else the error
// number.
int ScriviPdf(Report& report, int fd);
