#pragma once

#include "room/ImpostazioniSala.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The room's settings file "sala.json" in the data folder, shared by every workstation. It is read afresh at each
// use (a few hundred bytes), so a workstation sees another's change at its next action. It is replaced whole: the
// new file is written into the program's private folder, flushed, and moved over the old one in one step under a
// lock that every workstation's save takes, and only while it still holds what the saving window started from; so of
// two workstations saving at once one whole file wins and the other is told.

QString PercorsoSala(const QString& cartellaDati);

// The file as read.
struct SalaLetta {
    enum class Stato {
        Mancante,    // no file: the room is not described, and the program works as it did without one
        Letta,       // sala holds the settings
        Danneggiata, // the file cannot be read or used (motivo says why); the program goes on without it
    };
    Stato stato = Stato::Mancante;
    ImpostazioniSala sala;               // Letta; Danneggiata too when the file was read but breaks a rule of the room
    bool leggibile = false;              // Danneggiata: sala holds what the file says, to be corrected in the window
    QString motivo;                      // Danneggiata: "non è un testo JSON valido (errore al carattere 12)"
    std::optional<QByteArray> contenuto; // the bytes read; none when there was no file

    bool letta() const { return stato == Stato::Letta; }
    // The lengths of the meals: the room's when known, else the program's own.
    DurataPasti durate() const { return letta() ? sala.durate : DurataPasti{}; }
};
SalaLetta LeggiSala(const QString& cartellaDati);

// "Attenzione: il file delle impostazioni della sala /dati/sala.json non si può usare: <motivo>."
QString MessaggioSalaDanneggiata(const QString& cartellaDati, const SalaLetta& letta);

struct EsitoScritturaSala {
    enum class Esito {
        Scritta,
        Cambiata, // another workstation changed or made the file since `attesa` was read: nothing was written
        Errore,   // the file could not be written (errore is errno): nothing was written
    };
    Esito esito = Esito::Errore;
    int errore = 0;
    QByteArray contenuto; // Scritta: the bytes now in the file
};
// Replaces the file with the settings, only while it still holds `attesa` (none: while there is no file).
EsitoScritturaSala ScriviSala(const QString& cartellaDati, const ImpostazioniSala& sala,
                              const std::optional<QByteArray>& attesa);
