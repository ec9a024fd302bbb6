/*
 * Applies the booking form's rules without touching any window: what a field keeps when it is
 * left, the defaults that fill empty fields, and the checks run before a save. The leave filters
 * trim the text only to test it and hand back either the untouched original or an empty string.
 * ControllaSalvataggio stops at the first failing field check and names the control to focus.
 * Otherwise it builds the two time slots, turns the month name into its number and assembles the
 * day/month/year text that IsDate must accept. DataModulo builds the same kind of text and
 * converts it with ToDate.
 */
#include "register/Salvataggio.h"

#include "common/Helpers.h"

namespace {

// A two-digit text between "00"/"01" and the last item of the list, exactly as the list writes it.
bool isListNumber(const QString& text, int first, int last) {
    const auto ascii = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Only exactly two ASCII digits pass, so "7" fails even though 7 is in range, and other
    // Unicode digits are rejected.
    if (text.size() != 2 || !ascii(text.at(0)) || !ascii(text.at(1)))
        return false;
    // Worked example: "07" gives 0*10+7 = 7.
    const int value = (text.at(0).unicode() - u'0') * 10 + (text.at(1).unicode() - u'0');
    return value >= first && value <= last;
}

QString keepIfListNumber(const QString& text, int first, int last) {
    // The test uses the trimmed text but the original is returned, so " 05 " is kept with its
    // spaces.
    return isListNumber(Trimmed(text), first, last) ? text : QString();
}

// Shared opening of the thirteen missing-field messages below.
const QString kNecessario = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ");

} // namespace

const std::array<QString, TScheda::NumeroCampi>& ControlliScheda() {
    // A function-local static, built once on the first call and then shared by every caller.
    static const std::array<QString, TScheda::NumeroCampi> names = {
        QStringLiteral("txtGiornoRit"),    QStringLiteral("txtMeseRit"),    QStringLiteral("lblAnnoRit"),
        QStringLiteral("lblDataRit"),      QStringLiteral("txtOreRit"),     QStringLiteral("txtMinutiRit"),
        QStringLiteral("lblOraRit"),       QStringLiteral("txtGiornoRic"),  QStringLiteral("txtMeseRic"),
        QStringLiteral("lblAnnoRic"),      QStringLiteral("lblDataRic"),    QStringLiteral("txtOreRic"),
        QStringLiteral("txtMinutiRic"),    QStringLiteral("lblOraRic"),     QStringLiteral("txtStato"),
        QStringLiteral("txtCliente"),      QStringLiteral("txtRecapito"),   QStringLiteral("txtPersone"),
        QStringLiteral("txtMenu"),         QStringLiteral("txtEmail"),      QStringLiteral("txtSegnalazioni"),
        QStringLiteral("txtIntolleranze"), QStringLiteral("txtPreferenze"), QStringLiteral("txtTavoli"),
        QStringLiteral("txtCameriere"),    QStringLiteral("txtNote"),       QStringLiteral("txtTotale"),
    };
    return names;
}

QString UscitaGiorno(const QString& text) {
    // Any day 1..31 passes whatever the month, so "31" is kept in every month; whether the date
    // exists is checked only at save time by IsDate.
    return keepIfListNumber(text, 1, 31);
}
QString UscitaOre(const QString& text) {
    return keepIfListNumber(text, 0, 23);
}
QString UscitaMinuti(const QString& text) {
    return keepIfListNumber(text, 0, 59);
}

QString UscitaMese(const QString& text) {
    // Needs an exact, case-sensitive match of the trimmed text against MonthNames.
    return MonthNames().contains(Trimmed(text)) ? text : QString();
}

QString UscitaPersone(const QString& text) {
    // A whitespace-only entry also becomes "0"; any other text is kept untrimmed and is not
    // checked to be a number.
    return Trimmed(text).isEmpty() ? QStringLiteral("0") : text;
}

QString UscitaTotale(const QString& text) {
    // NormalizeAmount is asked for two decimals.
    return NormalizeAmount(text, 2);
}

QString PredefinitoPersone(const QString& text) {
    return Trimmed(text).isEmpty() ? QStringLiteral("0") : text;
}
QString PredefinitoTotale(const QString& text) {
    return Trimmed(text).isEmpty() ? QStringLiteral("0,00") : text;
}
QString PredefinitoStato(const QString& text) {
    return Trimmed(text).isEmpty() ? QStringLiteral("Confermata") : text;
}

EsitoSalvataggio ControllaSalvataggio(const ModuloSalvataggio& modulo) {
    const QString giorno = Trimmed(modulo.giornoRit);
    const QString mese = Trimmed(modulo.meseRit);
    const QString ore = Trimmed(modulo.oreRit);
    const QString minuti = Trimmed(modulo.minutiRit);
    const QString oreRic = Trimmed(modulo.oreRic);
    const QString minutiRic = Trimmed(modulo.minutiRic);

    struct Controllo {
        bool fallisce;
        const char* controllo;
        QString messaggio;
    };
    // Every condition is evaluated up front, but the loop reports only the first true one, so
    // order sets precedence. For example, day "5" fails the two-digit check before the month is
    // looked at. For the booking hour, an empty hour is reported before empty minutes, and both
    // before a one-digit hour.
    const Controllo controlli[] = {
        {giorno.isEmpty(), "txtGiornoRit",
         kNecessario + QStringLiteral("il giorno a cui la prenotazione si riferisce.")},
        {giorno.size() < 2, "txtGiornoRit",
         kNecessario + QStringLiteral("con due cifre il giorno a cui la prenotazione si riferisce.")},
        {mese.isEmpty(), "txtMeseRit", kNecessario + QStringLiteral("il mese a cui la prenotazione si riferisce.")},
        {ore.isEmpty(), "txtOreRit", kNecessario + QStringLiteral("l'ora a cui la prenotazione si riferisce.")},
        {minuti.isEmpty(), "txtMinutiRit",
         kNecessario + QStringLiteral("i minuti dell'ora a cui la prenotazione si riferisce.")},
        {ore.size() < 2, "txtOreRit",
         kNecessario + QStringLiteral("con due cifre l'ora a cui la prenotazione si riferisce.")},
        {minuti.size() < 2, "txtMinutiRit",
         kNecessario + QStringLiteral("con due cifre i minuti a cui la prenotazione si riferisce.")},
        {Trimmed(modulo.cliente).isEmpty(), "txtCliente", kNecessario + QStringLiteral("il nome del cliente.")},
        {Trimmed(modulo.recapito).isEmpty(), "txtRecapito",
         kNecessario + QStringLiteral("il telefono preferenziale del cliente.")},
        {oreRic.isEmpty(), "txtOreRic", kNecessario + QStringLiteral("l'ora di fine pasto.")},
        {minutiRic.isEmpty(), "txtMinutiRic", kNecessario + QStringLiteral("i minuti dell'ora di fine pasto.")},
        {oreRic.size() < 2, "txtOreRic", kNecessario + QStringLiteral("con due cifre l'ora di fine pasto.")},
        {minutiRic.size() < 2, "txtMinutiRic", kNecessario + QStringLiteral("con due cifre i minuti di fine pasto.")},
    };

    EsitoSalvataggio esito;
    for (const Controllo& c : controlli) {
        if (c.fallisce) {
            esito.errore = ErroreSalvataggio{QLatin1String(c.controllo), c.messaggio, BoxSalvataggio::Avviso};
            return esito;
        }
    }

    // Reached only when all thirteen checks pass, e.g. "09" and "30" give "09:30". These slots
    // stay set even if the month or date check fails below.
    esito.oraRit = ore + QLatin1Char(':') + minuti;
    esito.oraRic = oreRic + QLatin1Char(':') + minutiRic;

    const std::optional<QString> numeroMese = MonthNumber(mese);
    // The month can be non-empty yet not a name MonthNumber knows.
    if (!numeroMese) {
        esito.errore = ErroreSalvataggio{QStringLiteral("txtMeseRit"),
                                         QStringLiteral("Attenzione: selezionare il mese dal menu a cascata.\n\r\n\r"
                                                        "Per poter salvare la scheda è necessario indicare una data "
                                                        "valida."),
                                         BoxSalvataggio::Avviso};
        return esito;
    }

    // The year is never checked here beyond trimming. An empty or malformed year is left for
    // IsDate to reject.
    const QString data = giorno + QLatin1Char('/') + *numeroMese + QLatin1Char('/') + Trimmed(modulo.annoRit);
    esito.dataRit = data;
    if (!IsDate(data)) {
        // Unlike the other errors, this one uses the Semplice box and focuses the day field. It
        // sets no early return, so esito still carries the times and dataRit.
        esito.errore = ErroreSalvataggio{QStringLiteral("txtGiornoRit"),
                                         QStringLiteral("Attenzione: la data ") + data +
                                             QStringLiteral(" non esiste.\n\r\n\rPer poter salvare la scheda è "
                                                            "necessario indicare una data valida."),
                                         BoxSalvataggio::Semplice};
    }
    return esito;
}

// Gives nullopt when the month name is unknown. Otherwise the result is whatever ToDate makes of
// the text, without the two-digit rules of the save checks.
std::optional<QDate> DataModulo(const QString& giorno, const QString& mese, const QString& anno) {
    const std::optional<QString> numero = MonthNumber(Trimmed(mese));
    if (!numero)
        return std::nullopt;
    return ToDate(QString(Trimmed(giorno) + u'/' + *numero + u'/' + Trimmed(anno)));
}
