/*
 * Decides for each exported column whether its cells become whole numbers, amounts, dates or text,
 * and parses the stored bytes to match. The checks are strict: any text that fails them gives no
 * value, and the caller keeps it as text.
 */
#include "export/ValoreCella.h"

#include "export/TabellaEsportazione.h"

#include <QByteArray>

namespace ValoreCella {

namespace {

bool cifra(char c) {
    return c >= '0' && c <= '9';
}

QByteArrayView senzaSpazi(QByteArrayView t) {
    // Trims at both ends every byte up to and including the space, so control characters go too;
    // bytes above 0x7F are kept.
    while (!t.isEmpty() && static_cast<unsigned char>(t.front()) <= ' ')
        t = t.sliced(1);
    while (!t.isEmpty() && static_cast<unsigned char>(t.back()) <= ' ')
        t.chop(1);
    return t;
}

} // namespace

Genere DellaColonna(int colonna) {
    if (colonna < 0 || colonna >= TabellaEsportazione::NumeroColonne)
        return Genere::Testo;
    switch (TabellaEsportazione::Campi[size_t(colonna)]) {
    case TScheda::Persone:
        return Genere::Intero;
    case TScheda::Totale:
        return Genere::Importo;
    case TScheda::DataRit:
        return Genere::Data;
    default:
        return Genere::Testo;
    }
}

std::optional<double> Numero(QByteArrayView testo, Genere genere) {
    testo = senzaSpazi(testo);
    // The first and last bytes must be digits, so "12," and ",5" give no value.
    if (testo.isEmpty() || !cifra(testo.front()) || !cifra(testo.back()))
        return std::nullopt;
    QByteArray numero;
    for (char c : testo) {
        // Only for Importo, and only the first comma becomes a decimal point. "12,50" gives 12.5,
        // while in "1,2,3" the second comma counts as a non-digit and gives no value; a '.' in the
        // input always fails.
        if (c == ',' && genere == Genere::Importo && !numero.contains('.'))
            c = '.';
        else if (!cifra(c))
            return std::nullopt;
        numero += c;
    }
    // Fifteen digits at most, so that the number is the text exactly.
    if (numero.size() - numero.count('.') > 15)
        return std::nullopt;
    bool ok = false;
    const double valore = numero.toDouble(&ok);
    return ok ? std::optional<double>(valore) : std::nullopt;
}

std::optional<QDate> Data(QByteArrayView testo) {
    testo = senzaSpazi(testo);
    // The shape must be dd/mm/yyyy exactly, with slashes at positions 2 and 5.
    if (testo.size() != 10 || testo[2] != '/' || testo[5] != '/')
        return std::nullopt;
    for (qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!cifra(testo[i]))
            return std::nullopt;
    const auto numero = [&testo](qsizetype da, qsizetype n) { return testo.sliced(da, n).toByteArray().toInt(); };
    // QDate refuses days that do not exist, so "31/02/2024" becomes an invalid date and gives no
    // value.
    const QDate data(numero(6, 4), numero(3, 2), numero(0, 2));
    // A spreadsheet's dates begin in 1900.
    if (!data.isValid() || data.year() < 1900)
        return std::nullopt;
    return data;
}

} // namespace ValoreCella
