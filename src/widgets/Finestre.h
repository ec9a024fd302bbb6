#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

class QWidget;
class TScheda;

// The long-lived windows, in the order of their creation.
enum class Finestra {
    Password,
    Avvio,
    CambiaPassword,
    Prenotazioni,
    CalendarioServizi,
    RiepAnnuale,
    RiepGiornaliero,
    RiepMensile,
    RiepIntervallo,
    Servizio,
};

// What a window may ask of the window owner: the windows reach one another only through here, so that a window
// knows this interface and the core, never another window.
class Finestre {
public:
    virtual ~Finestre() = default;

    // Passing on: shows a long-lived window in its style (maximised, or fixed and centred); the caller hides
    // itself. False when the window is not there.
    virtual bool mostra(Finestra finestra) = 0;
    // Back from the change of password: the login's field and state slot emptied, the login shown and active,
    // the focus in its field.
    virtual void riprendiLogin() = 0;

    // The register's modal windows, created for this one use over `sopra`, shown modally and destroyed. The
    // search gets its mode word in lblMemory before it is shown.
    virtual void apriRicerca(QWidget* sopra, const QString& memoria) = 0;
    virtual void apriEsportazione(QWidget* sopra) = 0;

    // The register's state that the search and the export read and write: the open year's archive path (the
    // trimmed lblFile; empty without a register), and a booking shown in its form at its position. Before the form
    // is replaced, the changes the user made in it are asked about in a box over `sopra`; false when the user
    // chose to stay, and the form is as it was.
    virtual QString percorsoArchivio() const = 0;
    virtual bool mostraScheda(QWidget* sopra, const TScheda& scheda, qint64 posizione) = 0;

    // The trimmed text of a field or state slot of the service calendar, by name; empty without a calendar.
    virtual QString campoCalendario(QStringView nome) const = 0;

    // The service board shown on a date and a meal ("Colazione", "Pranzo", "Cena"; empty: every meal); closing it
    // resumes `ritorno`. False when there is no board. The caller hides itself.
    virtual bool mostraServizio(const QDate& data, const QString& pasto, Finestra ritorno) = 0;
    // Shows a long-lived window as it was left: the register keeps its year and its form instead of asking for the
    // year again. The caller hides itself.
    virtual bool riprendi(Finestra finestra) = 0;
    // From the service board: the register shown on the archive of `anno` with the booking at `posizione` in its form
    // (0: a new booking holding the texts of `scheda`, not yet saved); closing the register comes back to the board.
    // The changes the user made in the register's form are asked about first, in a box over `sopra`; false when the
    // user chose to stay, or there is no register. The caller hides itself.
    virtual bool apriNelRegistro(QWidget* sopra, const QString& anno, const TScheda& scheda, qint64 posizione) = 0;
};
