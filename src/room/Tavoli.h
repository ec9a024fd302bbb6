#pragma once

#include "register/archive/Scheda.h"
#include "room/OrarioPasti.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The tables a booking's "Tavoli" text names, each once, as keys compared between bookings (letter case ignored):
// - text in parentheses is a comment: "9 (3 coperti, sala interna)" names table 9;
// - a number is a table, leading zeros aside, with the letter that follows it: "2A" and "2B" are two tables;
// - words before a number name its room, and the numbers after it stay in that room until other words come:
//   "Sala 1" and "Terrazza 1" are two tables, "Sala 1, 2" are tables 1 and 2 of the Sala;
// - "6-8" names the tables 6 to 8;
// - ",", ";", "+", "/", "&", "e" and "ed" separate tables: "2+3", "2/3", "2 e 3", "2, 3" name tables 2 and 3;
// - "tav.", "tavolo", "tavoli", "T", "n." and the like only say that a table follows: "tav. 2 e 3", "T2 / T3";
// - words with no number between two separators name one table: "Terrazza", "bancone";
// - words after a number, before the next separator, are a remark: "12 vicino alla finestra" names table 12.
// A blank text names none.
QStringList TavoliIndicati(QStringView testo);

// Whether two bookings of the same date, both holding their tables, meet: their times overlap, whatever their meal
// texts say; when either has no arrival time, they meet when they are for the same meal (trimmed, letter case
// ignored).
bool SiIncontrano(const TScheda& a, const TScheda& b, const DurataPasti& durate = {});

// Another booking that holds one of the tables at the same time.
struct TavoloGiaAssegnato {
    qint64 posizione = 0;
    QString cliente;
    QString menu;
    std::optional<Orario> orario; // none: no arrival time, met by its meal
    QString tavoli;
};

struct EsitoTavoli {
    bool letto = false; // false: the archive could not be read (errore says why)
    QString errore;
    QList<TavoloGiaAssegnato> prenotazioni;
};

// Reads the year's archive (created empty when missing, as by every reader) for the bookings, other than the one at
// `posizione` (0 for a booking not yet stored), of the same booking date that hold one of the tables of `scheda` when
// it does (SiIncontrano). A booking that holds no table (cancelled or not presented) meets none, so one being saved
// in that state is never checked.
EsitoTavoli CercaTavoliGiaAssegnati(const QString& percorso, const TScheda& scheda, qint64 posizione,
                                    const DurataPasti& durate = {});

// The question that names those bookings, each with its time, and asks whether to save anyway.
QString DomandaTavoliGiaAssegnati(const TScheda& scheda, const QList<TavoloGiaAssegnato>& prenotazioni,
                                  const DurataPasti& durate = {});
