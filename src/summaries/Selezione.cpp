/*
 * Matches the archive's bookings against a day, a month or an interval of one year and builds the
 * summary from those that pass. The factories convert the calendar's texts once into the archive's
 * code page, so each record's stored bytes are compared without decoding; an interval turns its
 * ends into dates instead. prova runs the period tests, sets the title that the record gives, then
 * tests the year of its booking date. CaricaRiepilogo reads the archive in order through prova,
 * lists and counts the kept bookings and sums their amounts, stopping at the first failure or on
 * request. The text helpers format the total, the count line and the printed lines.
 */
#include "summaries/Selezione.h"

#include "common/Cp1252.h"
#include "common/Helpers.h"
#include "register/archive/Archivio.h"
#include "search/RigaRiepilogo.h"

namespace {

// The calendar's text as the archive would hold it; none when the code page cannot hold it, since no stored
// field can then be equal to it.
std::optional<QByteArray> comeInArchivio(const QString& text) {
    const QString t = Trimmed(text);
    // E.g. a month typed with a character outside CP1252 gives no bytes, and every record is then
    // discarded.
    if (!Cp1252::canEncode(t))
        return std::nullopt;
    return Cp1252::encode(t);
}

// Strips bytes up to 0x20 (blanks and control bytes) at both ends, e.g. " 2024 " becomes "2024";
// an all-blank view becomes empty.
QByteArrayView trimmedBytes(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 0x20)
        --end;
    return bytes.sliced(begin, end - begin);
}

// The year of a "dd/mm/yyyy" text: its characters 7 to 10 (fewer when the text is shorter), trimmed.
QByteArrayView annoDiData(QByteArrayView data) {
    // E.g. "05/03/2024" (10 bytes) gives "2024"; "05/03/24" (8 bytes) gives "24"; six bytes or
    // fewer give an empty view.
    if (data.size() <= 6)
        return {};
    return trimmedBytes(data.sliced(6, qMin<qsizetype>(4, data.size() - 6)));
}

} // namespace

Selezione Selezione::Giorno(const QString& giorno, const QString& mese, const QString& anno) {
    Selezione s(Tipo::Giorno);
    s.m_giorno = comeInArchivio(giorno);
    s.m_mese = comeInArchivio(mese);
    s.m_anno = comeInArchivio(anno);
    return s;
}

Selezione Selezione::Mese(const QString& mese, const QString& anno) {
    Selezione s(Tipo::Mese);
    s.m_mese = comeInArchivio(mese);
    s.m_anno = comeInArchivio(anno);
    return s;
}

Selezione Selezione::Intervallo(const QString& giornoInizio, const QString& meseInizio, const QString& giornoFine,
                                const QString& meseFine, const QString& anno) {
    Selezione s(Tipo::Intervallo);
    // The year stays as bytes for the final year test; the ends are kept as text for the title and
    // as dates for the range tests.
    s.m_anno = comeInArchivio(anno);
    const QString a = Trimmed(anno);
    // E.g. day " 5", month "03", year "2024" give "5/03/2024"; the text is built even when it is
    // not a date, and the failed conversion shows only in prova.
    s.m_inizioTesto = Trimmed(giornoInizio) + u'/' + Trimmed(meseInizio) + u'/' + a;
    s.m_fineTesto = Trimmed(giornoFine) + u'/' + Trimmed(meseFine) + u'/' + a;
    s.m_inizio = ToDate(s.m_inizioTesto);
    s.m_fine = ToDate(s.m_fineTesto);
    return s;
}

QString Selezione::titoloIniziale() const {
    switch (m_tipo) {
    case Tipo::Giorno:
        return QStringLiteral("Prenotazioni del giorno.");
    case Tipo::Mese:
        return QStringLiteral("Prenotazioni del mese.");
    case Tipo::Intervallo:
        break;
    }
    return QStringLiteral("Prenotazioni per intervallo di tempo.");
}

bool Selezione::uguale(QByteArrayView stored, const std::optional<QByteArray>& wanted) {
    // A wanted value that could not be encoded matches no stored field.
    return wanted && stored == QByteArrayView(*wanted);
}

bool Selezione::annoDataUguale(const TScheda& scheda) const {
    return uguale(annoDiData(scheda.rawField(TScheda::DataRit)), m_anno);
}

Selezione::Esito Selezione::prova(const TScheda& scheda, QString& titolo) const {
    switch (m_tipo) {
    case Tipo::Giorno:
        if (!uguale(scheda.rawField(TScheda::GiornoRit), m_giorno) ||
            !uguale(scheda.rawField(TScheda::MeseRit), m_mese) || !uguale(scheda.rawField(TScheda::AnnoRit), m_anno))
            return Esito::Scartata;
        // The title is set before the year test at the end, so a record discarded there still
        // leaves its title.
        titolo = QLatin1String("Prenotazioni del giorno ") + scheda.field(TScheda::DataRit) + u'.';
        break;
    case Tipo::Mese:
        if (!uguale(scheda.rawField(TScheda::MeseRit), m_mese) || !uguale(scheda.rawField(TScheda::AnnoRit), m_anno))
            return Esito::Scartata;
        // The month is shown in lower case, e.g. "Marzo" gives "Prenotazioni del mese di marzo.".
        titolo = QLatin1String("Prenotazioni del mese di ") + LowerCased(scheda.field(TScheda::MeseRit)) + u'.';
        break;
    case Tipo::Intervallo: {
        // The ends count as converted with each record, the start first: an end that is not a date stops the
        // loading at the first record that needs it.
        if (!m_inizio)
            return Esito::Errore;
        const auto data = ToDate(scheda.field(TScheda::DataRit));
        if (!data)
            return Esito::Errore;
        // A record before the start is discarded without looking at the end, so a bad end date
        // stops the loading only at a record on or after the start.
        if (*m_inizio > *data)
            return Esito::Scartata;
        if (!m_fine)
            return Esito::Errore;
        if (*m_fine < *data)
            return Esito::Scartata;
        titolo = QLatin1String("Prenotazioni dal ") + m_inizioTesto + QLatin1String(" al ") + m_fineTesto + u'.';
        break;
    }
    }
    // Every kind ends here: the year in the booking date must also equal the calendar year, e.g.
    // DataRit "15/03/2024" passes for "2024".
    return annoDataUguale(scheda) ? Esito::Elencata : Esito::Scartata;
}

Riepilogo CaricaRiepilogo(const QString& percorso, const Selezione& selezione, std::stop_token ferma) {
    Riepilogo r;
    TArchivio archivio;
    // An archive that cannot be opened gives an empty, incomplete summary.
    if (!archivio.Apri(percorso))
        return r;
    while (!archivio.Fine()) {
        // The stop request is checked once per record, before it is read.
        if (ferma.stop_requested())
            return r;
        const TScheda* scheda = archivio.LeggiSeguenteVista();
        if (!scheda)
            return r;
        const Selezione::Esito esito = selezione.prova(*scheda, r.titolo);
        // An unconvertible date ends the loading with what was gathered, marked incomplete.
        if (esito == Selezione::Esito::Errore)
            return r;
        if (esito == Selezione::Esito::Scartata)
            continue;
        // The line is listed before its amount is read, so a booking whose amount is not a number stays listed.
        r.righe.aggiungi(*scheda);
        r.coperti.aggiungi(*scheda);
        const auto importo = ToAmount(scheda->field(TScheda::Totale));
        // A bad amount stops with its line and covers already counted but not summed, so sommate
        // can be one less than the lines.
        if (!importo)
            return r;
        r.somma += *importo;
        // sommate lets TestoTotale tell "nothing summed" from a sum of zero.
        ++r.sommate;
    }
    // Nothing was written, so a failure to close loses nothing.
    (void)archivio.Chiudi();
    // Only a loop that reached the archive's end marks the summary complete.
    r.completo = true;
    return r;
}

QString TestoTotale(const Riepilogo& r) {
    // E.g. no summed lines give "0,00", also when the loading stopped.
    const QString corrente = r.sommate == 0 ? QStringLiteral("0,00") : FormatGeneral(r.somma);
    if (!r.completo)
        return corrente;
    // The sum is read back from its general text, so the shown total is the value that text stands
    // for; a text that does not read as an amount falls back to the raw sum.
    const double valore = ToAmount(corrente).value_or(r.somma);
    return QStringLiteral("\u20AC ") + FormatAmount(valore, 4);
}

QString RigaConteggioPrenotazioni(qsizetype n) {
    // E.g. 3 gives "Il presente riepilogo contiene 3 prenotazioni.".
    return QLatin1String("Il presente riepilogo contiene ") + QString::number(n) + QLatin1String(" prenotazioni.");
}

QString TitoloStampaRiepilogo(const QString& titolo) {
    return QLatin1String("Tipologia riepilogo: ") + Trimmed(titolo);
}

QStringList RigheStampaRiepilogo(const QStringList& righe, const QString& totale) {
    QStringList out = righe;
    out.append(QString(26, u'-'));
    // E.g. the total "€ 20,00" prints as "TOTALE:       € 20,00" below the rule.
    out.append(QLatin1String("TOTALE:       ") + Trimmed(totale));
    return out;
}
