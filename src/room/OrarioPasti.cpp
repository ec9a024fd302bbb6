/*
 * Turns a booking's texts into the numbers the room works with: the kind of meal from the meal
 * text, minutes from midnight from "hh:mm" texts, and the stretch of time a booking holds its
 * tables. An end time, or else the length of the meal from the given DurataPasti, closes that
 * stretch, and TestoOrario writes it back as clock times.
 */
#include "room/OrarioPasti.h"

#include "common/Helpers.h"

namespace {

constexpr int kGiorno = 24 * 60;

QString hhmm(int minuti) {
    // An end past midnight lies beyond a day; folding it back gives the clock time. Example: an
    // end of 1545 minutes (25:45) gives 105, written "01:45".
    minuti %= kGiorno;
    return QStringLiteral("%1:%2").arg(minuti / 60, 2, 10, QLatin1Char('0')).arg(minuti % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

Pasto PastoDi(QStringView menu) {
    const QString testo = Trimmed(menu);
    qsizetype fine = 0;
    // Only the leading letters make the word, so "cena 2° turno" yields "cena". A text starting
    // with a digit yields an empty word, which matches none of the three names and so gives Altro.
    while (fine < testo.size() && testo.at(fine).isLetter())
        ++fine;
    const QStringView parola = QStringView(testo).first(fine);
    for (const Pasto p : {Pasto::Colazione, Pasto::Pranzo, Pasto::Cena})
        if (parola.compare(NomePasto(p), Qt::CaseInsensitive) == 0)
            return p;
    return Pasto::Altro;
}

QString NomePasto(Pasto pasto) {
    switch (pasto) {
    case Pasto::Colazione:
        return QStringLiteral("Colazione");
    case Pasto::Pranzo:
        return QStringLiteral("Pranzo");
    case Pasto::Cena:
        return QStringLiteral("Cena");
    case Pasto::Altro:
        break;
    }
    return {};
}

Pasto PastoDellOra(const QTime& ora) {
    if (ora < QTime(11, 0))
        return Pasto::Colazione;
    return ora < QTime(17, 0) ? Pasto::Pranzo : Pasto::Cena;
}

int DurataPasti::minuti(Pasto pasto) const {
    switch (pasto) {
    case Pasto::Colazione:
        return colazione;
    case Pasto::Pranzo:
        return pranzo;
    case Pasto::Cena:
        return cena;
    case Pasto::Altro:
        break;
    }
    return altro;
}

qint64 PersoneDi(const TScheda& scheda) {
    bool ok = false;
    const qint64 n = Trimmed(scheda.field(TScheda::Persone)).toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

std::optional<int> MinutiDi(QStringView ora) {
    const QString t = Trimmed(ora);
    // Gives the digit's value, or -1 for any other character, so that a single test below refuses
    // the text.
    const auto cifra = [&t](int i) { return t.at(i) >= u'0' && t.at(i) <= u'9' ? t.at(i).unicode() - u'0' : -1; };
    if (t.size() != 5 || t.at(2) != u':' || cifra(0) < 0 || cifra(1) < 0 || cifra(3) < 0 || cifra(4) < 0)
        return std::nullopt;
    const int ore = cifra(0) * 10 + cifra(1);
    const int minuti = cifra(3) * 10 + cifra(4);
    if (ore > 23 || minuti > 59)
        return std::nullopt;
    return ore * 60 + minuti;
}

std::optional<int> MinutiArrivo(QStringView ora) {
    const std::optional<int> minuti = MinutiDi(ora);
    // Zero is refused because "00:00" is what the register holds until a time is picked.
    return minuti && *minuti != 0 ? minuti : std::nullopt;
}

std::optional<Orario> OrarioDi(const TScheda& scheda, const DurataPasti& durate) {
    const std::optional<int> arrivo = MinutiArrivo(scheda.field(TScheda::OraRit));
    if (!arrivo)
        return std::nullopt;
    Orario orario{*arrivo, 0};
    const std::optional<int> fine = MinutiDi(scheda.field(TScheda::OraRic));
    // An end equal to the arrival, or "00:00", counts as no end. An earlier end is taken as past
    // midnight: arrival 22:00 (1320) with end 01:00 (60) gives 60 + 1440 = 1500.
    if (fine && *fine != 0 && *fine != *arrivo)
        orario.fine = *fine > *arrivo ? *fine : *fine + kGiorno;
    else
        orario.fine = *arrivo + durate.minuti(PastoDi(scheda.field(TScheda::Menu)));
    return orario;
}

QString TestoOrario(const Orario& orario) {
    return hhmm(orario.inizio) + u'\u2013' + hhmm(orario.fine);
}
