#pragma once

#include "guests/PrenotazioniCliente.h"

#include <QDate>
#include <QString>
#include <functional>

// The copy of a guest's data given to the guest: a workbook and a PDF of every booking, written into a folder the
// user chooses.

// "Dati_cliente_2026-12-14.xlsx"; from the second on "Dati_cliente_2026-12-14 (2).xlsx".
QString NomeFileCliente(const QDate& giorno, const QString& estensione, int numero = 1);

struct EsitoFileCliente {
    QString percorso; // the file written
    QString errore;   // why it could not be, in Italian
    bool riuscito() const { return errore.isEmpty(); }
};

// Writes into a descriptor of a new file, also reachable by `percorso`; 0 when done, else the error number.
using ScritturaFileCliente = std::function<int(int fd, const QString& percorso)>;

// Writes a new file into `cartella` under the first free name NomeFileCliente gives: under a temporary name in that
// folder first, for the user alone (it holds health data), flushed to the disk, and only then given its name, which
// it takes only while no file has it: nothing is ever replaced.
EsitoFileCliente ScriviFileCliente(const QString& cartella, const QDate& giorno, const QString& estensione,
                                   const ScritturaFileCliente& scrivi);

// The workbook: the bookings in the order given, with the sixteen columns of the year's export.
EsitoFileCliente EsportaXlsxCliente(const QList<PrenotazioneCliente>& prenotazioni, const QString& cartella,
                                    const QDate& giorno);
