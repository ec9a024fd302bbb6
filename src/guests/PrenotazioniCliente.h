#pragma once

#include "guests/ConfrontoCliente.h"
#include "register/archive/Scheda.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Every booking of one guest in every yearly archive of the data folder: what the guest's data window lists, exports
// and anonymises.

// One yearly archive of the data folder.
struct ArchivioAnnuale {
    int anno = 0;
    QString percorso;
};
// The archives "<yyyy>.tav" in the folder, by year; none is created. Links, folders and other names are left out.
QList<ArchivioAnnuale> ArchiviAnnuali(const QString& cartella);

struct PrenotazioneCliente {
    int anno = 0;
    qint64 posizione = 0; // 1-based, in its year's archive
    TScheda scheda;
};

struct EsitoPrenotazioniCliente {
    QList<PrenotazioneCliente> prenotazioni; // by year, then by position
    QStringList errori;                      // an archive that could not be read whole: why (what it gave before stays)
    bool fermata = false;                    // stopped when asked: the archives after the stop were not read
};

// Told the bookings read so far and those of every archive together, now and then; false asks to stop.
using AvanzamentoRicercaCliente = std::function<bool(qint64 lette, qint64 totali)>;

// Reads each yearly archive once, under the shared lock of each read, and keeps the bookings that match. A plain
// function of the folder, with no window, so that it can run on a thread of its own.
EsitoPrenotazioniCliente CercaPrenotazioniCliente(const QString& cartella, const ChiaveCliente& chiave,
                                                  const AvanzamentoRicercaCliente& avanzamento = {});
