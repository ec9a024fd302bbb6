#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// The record of what was done with the guests' data, "registro_trattamenti.txt" in the data folder: one line per
// export of a guest's data, anonymisation and retention run, saying when, on which workstation, by which account,
// what and over how many bookings, and never whose. Lines are only ever added.

inline constexpr char16_t NomeRegistroTrattamenti[] = u"registro_trattamenti.txt";

enum class Trattamento { Esportazione, Anonimizzazione, Conservazione };

// "14/12/2026 21:03:05 | postazione cassa | utente mario | anonimizzazione di un cliente | 3 prenotazioni"
QString RigaTrattamento(Trattamento trattamento, qsizetype prenotazioni, const QDateTime& quando,
                        const QString& postazione, const QString& utente);

// Adds the line of an operation made now by this workstation and account. The file is reached inside the data
// folder never through a link, made with the folder's modes when missing, and the line written at its end as the
// server has it, under an exclusive lock on the whole file, then flushed to the disk. False with `errore` saying why.
bool AnnotaTrattamento(const QString& cartella, Trattamento trattamento, qsizetype prenotazioni,
                       const QDateTime& quando, QString* errore = nullptr);

// Runs `esegui` unless the record already holds a line of `trattamento` dated `adesso`'s day, and adds its line:
// under the record's lock, so that of several workstations starting at once only the first runs it. nullopt when it
// had run already today (or the record cannot be used: then `errore` says why), else the count `esegui` gave.
std::optional<qsizetype> UnaVoltaAlGiorno(const QString& cartella, Trattamento trattamento, const QDateTime& adesso,
                                          const std::function<qsizetype()>& esegui, QString* errore = nullptr);
