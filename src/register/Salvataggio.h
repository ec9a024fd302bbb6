#pragma once

#include "register/archive/Scheda.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

// The window-free rules of the booking form: what a field keeps when it is left, the save checks, the built
// date and time slots, and the names of the controls that hold each record field.

// The controls (by objectName) that show and collect each record field, in the record's field order.
const std::array<QString, TScheda::NumeroCampi>& ControlliScheda();

// What a field keeps when the cursor leaves it.
QString UscitaGiorno(const QString& text);  // "01".."31" as typed, otherwise empty
QString UscitaMese(const QString& text);    // a capitalised month name (case sensitive), otherwise empty
QString UscitaOre(const QString& text);     // "00".."23", otherwise empty
QString UscitaMinuti(const QString& text);  // "00".."59", otherwise empty
QString UscitaPersone(const QString& text); // blank becomes "0"
QString UscitaTotale(const QString& text);  // the amount with two decimals, "0,00" when it is not a number

// The form's texts that Save reads, as typed (the checks trim them).
struct ModuloSalvataggio {
    QString giornoRit, meseRit, annoRit, oreRit, minutiRit;
    QString cliente, recapito;
    QString oreRic, minutiRic;
};

enum class BoxSalvataggio { Avviso, Semplice };

struct ErroreSalvataggio {
    QString controllo; // objectName of the control that takes the focus
    QString messaggio;
    BoxSalvataggio box = BoxSalvataggio::Avviso;
};

// The outcome of the checks of Save. The built texts are set from the step that builds them onwards, so a save
// stopped by the month or date check still carries the times (and, after the month check, the booking date).
struct EsitoSalvataggio {
    std::optional<ErroreSalvataggio> errore;
    std::optional<QString> oraRit, oraRic;
    std::optional<QString> dataRit;
};

// The thirteen field checks in order, then the times, the month check, the booking date and its existence.
EsitoSalvataggio ControllaSalvataggio(const ModuloSalvataggio& modulo);

// The defaults Save fills into empty fields: persons "0", total "0,00", state "Confermata". Each returns the
// field's new text.
QString PredefinitoPersone(const QString& text);
QString PredefinitoTotale(const QString& text);
QString PredefinitoStato(const QString& text);

// The date the form's day, month name and year name (each trimmed); none while they name no day.
std::optional<QDate> DataModulo(const QString& giorno, const QString& mese, const QString& anno);
