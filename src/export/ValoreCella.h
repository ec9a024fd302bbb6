#pragma once

#include <QByteArrayView>
#include <QDate>
#include <optional>

// What a cell of the workbook holds, read from its stored text, so that the manager can add up takings and covers:
// the persons a whole number, the amount paid a number, the booking date a date. A text that is not a valid one of
// these (a foreign archive's "due", "€ 30", "31/02/2024") stays the text it is, as does every other column.
namespace ValoreCella {

enum class Genere {
    Testo,
    Intero,  // "4", "007": digits only
    Importo, // "12,50", "1250": digits, then a decimal comma and digits
    Data,    // "07/03/2024": dd/mm/yyyy, a day that exists, from 1900 on
};

// The kind of one of the sixteen exported columns.
Genere DellaColonna(int colonna);

// The number or the date of a text, trimmed, as the archive's 8-bit bytes or UTF-8; none when it is not one.
std::optional<double> Numero(QByteArrayView testo, Genere genere);
std::optional<QDate> Data(QByteArrayView testo);

} // namespace ValoreCella
