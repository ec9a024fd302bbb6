#pragma once

#include "register/archive/Scheda.h"

#include <QList>
#include <QString>
#include <QStringList>

// The tables a booking's "Tavoli" text names: every run of digits is one table number, leading zeros aside
// ("2+3", "2 e 3", "T2 / T3" name tables 2 and 3; "Tavolo 12" names 12); a text without any digit names one table
// by the whole text, letter case ignored ("Terrazza"). A blank text names none.
QStringList TavoliIndicati(QStringView testo);

// Another booking that holds one of the tables for the same date and meal.
struct TavoloGiaAssegnato {
    qint64 posizione = 0;
    QString cliente;
    QString oraRit;
    QString tavoli;
};

struct EsitoTavoli {
    bool letto = false; // false: the archive could not be read (errore says why)
    QString errore;
    QList<TavoloGiaAssegnato> prenotazioni;
};

// Reads the year's archive (created empty when missing, as by every reader) for the bookings, other than the one at
// `posizione` (0 for a booking not yet stored) and other than cancelled ones, of the same booking date and the same
// meal (trimmed, letter case ignored) that share a table with `scheda`. A cancelled booking holds no table, so one
// being saved is never checked.
EsitoTavoli CercaTavoliGiaAssegnati(const QString& percorso, const TScheda& scheda, qint64 posizione);

// The question that names those bookings and asks whether to save anyway.
QString DomandaTavoliGiaAssegnati(const TScheda& scheda, const QList<TavoloGiaAssegnato>& prenotazioni);
