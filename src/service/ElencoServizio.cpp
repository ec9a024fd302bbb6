/*
 * Loads one service's bookings from a year's archive and shapes them for the board. CaricaServizio
 * reads the archive record by record, keeps those of one date and, optionally, one meal, turns
 * each into a PrenotazioneServizio with riga, and sorts them with OrdinaServizio. InRitardo and
 * TestoStatoServizio take the current moment as an argument instead of reading the clock.
 * TitoloServizio builds the heading, and SchedaSenzaPrenotazione builds a new record for guests
 * who come without a booking.
 */
#include "service/ElencoServizio.h"

#include "common/Helpers.h"
#include "register/archive/Archivio.h"
#include "service/Coperti.h"

#include <QLocale>
#include <algorithm>
#include <tuple>

namespace {

// posizione is the position the caller took from the archive; ModelloServizio finds and compares
// lines by it.
PrenotazioneServizio riga(const TScheda& s, qint64 posizione) {
    PrenotazioneServizio p;
    p.posizione = posizione;
    p.ora = s.field(TScheda::OraRit);
    p.arrivo = MinutiArrivo(p.ora);
    p.cliente = s.field(TScheda::Cliente);
    p.recapito = s.field(TScheda::Recapito);
    p.email = s.field(TScheda::Email);
    p.menu = s.field(TScheda::Menu);
    p.tavoli = s.field(TScheda::Tavoli);
    p.intolleranze = s.field(TScheda::Intolleranze);
    p.cameriere = s.field(TScheda::Cameriere);
    // Empty requests or notes are skipped: both empty give an empty text, and one filled gives it
    // alone without a separator.
    QStringList richieste;
    for (const TScheda::Campo c : {TScheda::Segnalazioni, TScheda::Note})
        if (const QString t = s.field(c); !t.isEmpty())
            richieste << t;
    p.richieste = richieste.join(QStringLiteral(" \u00B7 "));
    p.persone = PersoneDi(s);
    p.stato = s.field(TScheda::Stato);
    p.tipoStato = StatoDi(p.stato);
    return p;
}

} // namespace

Servizio CaricaServizio(const QString& percorso, const QDate& data, std::optional<Pasto> pasto) {
    Servizio servizio;
    // FormatDate's text in Latin-1 bytes, so that it can be compared byte for byte with the stored
    // field.
    const QByteArray dataRit = FormatDate(data).toLatin1();
    TArchivio archivio;
    if (!archivio.Apri(percorso)) {
        servizio.errore = archivio.errore();
        return servizio;
    }
    while (!archivio.Fine()) {
        const TScheda* s = archivio.LeggiSeguenteVista();
        // A null record means the read failed: the archive's error is returned with letto still
        // false, keeping the bookings already collected.
        if (!s) {
            servizio.errore = archivio.errore();
            (void)archivio.Chiudi();
            return servizio;
        }
        // The date's bytes first: the bookings of the other days of the year cost no decoding.
        if (s->rawField(TScheda::DataRit) != dataRit)
            continue;
        // With a meal given, only records whose menu PastoDi maps to that meal pass; without one,
        // every meal of the date is kept.
        if (pasto && PastoDi(s->field(TScheda::Menu)) != *pasto)
            continue;
        servizio.prenotazioni.append(riga(*s, archivio.Posizione()));
    }
    // Nothing was written, so a failure to close loses nothing.
    (void)archivio.Chiudi();
    OrdinaServizio(servizio.prenotazioni);
    // Reached only after the whole archive was read, so letto true means no record was lost to a
    // read error.
    servizio.letto = true;
    return servizio;
}

void OrdinaServizio(QList<PrenotazioneServizio>& prenotazioni) {
    const auto chiave = [](const PrenotazioneServizio& p) {
        // Tuples compare member by member. false sorts before true, so the bookings that are not
        // cancelled come first. A missing arrival counts as 0 minutes, and the archive position
        // breaks ties. For example, 20:00 at position 5 and 19:30 at position 9 come out as 9,
        // then 5.
        return std::tuple(p.tipoStato == Stato::Annullata, p.arrivo.value_or(0), p.posizione);
    };
    std::sort(prenotazioni.begin(), prenotazioni.end(),
              [&](const PrenotazioneServizio& a, const PrenotazioneServizio& b) { return chiave(a) < chiave(b); });
}

bool InRitardo(const PrenotazioneServizio& p, const QDate& data, const QDateTime& adesso) {
    // Only bookings still expected can be late; arrived, cancelled and any other state never are.
    if (p.tipoStato != Stato::Confermata && p.tipoStato != Stato::DaConfermare)
        return false;
    // No arrival time, or a date other than adesso's day, means not late, so bookings of other
    // days are never flagged.
    if (!p.arrivo || data != adesso.date())
        return false;
    const QTime ora = adesso.time();
    // Compares minutes since midnight. An arrival at 20:00 is 1200, so at 20:15 (1215, not more
    // than 1215) it is not late yet, and at 20:16 (1216) it is.
    return ora.hour() * 60 + ora.minute() > *p.arrivo + MinutiRitardo;
}

QString TestoStatoServizio(const PrenotazioneServizio& p, const QDate& data, const QDateTime& adesso) {
    return InRitardo(p, data, adesso) ? p.stato + QStringLiteral(" \u00B7 in ritardo") : p.stato;
}

QString TitoloServizio(const QDate& data, std::optional<Pasto> pasto) {
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // Altro has no meal name in the title, so it falls back to Servizio, as when no meal is given.
    const QString cosa = pasto && *pasto != Pasto::Altro ? NomePasto(*pasto) : QStringLiteral("Servizio");
    return cosa + QLatin1String(" di ") + italiano.dayName(data.dayOfWeek()) + u' ' + FormatDate(data);
}

TScheda SchedaSenzaPrenotazione(const QDateTime& adesso, Pasto pasto) {
    const QDate oggi = adesso.date();
    const QString anno = oggi.toString(QStringLiteral("yyyy"));
    const QString ore = adesso.toString(QStringLiteral("hh"));
    const QString minuti = adesso.toString(QStringLiteral("mm"));
    TScheda s;
    s.setField(TScheda::GiornoRit, oggi.toString(QStringLiteral("dd")));
    // QDate months run from 1 to 12, so month - 1 indexes MonthNames from zero: December takes
    // at(11).
    s.setField(TScheda::MeseRit, MonthNames().at(oggi.month() - 1));
    s.setField(TScheda::AnnoRit, anno);
    s.setField(TScheda::DataRit, FormatDate(oggi));
    s.setField(TScheda::OreRit, ore);
    s.setField(TScheda::MinutiRit, minuti);
    s.setField(TScheda::OraRit, ore + u':' + minuti);
    s.setField(TScheda::AnnoRic, anno);
    // Only the hours and minutes of the Ric time are set, both to 00, next to the year taken from
    // adesso.
    s.setField(TScheda::OreRic, QStringLiteral("00"));
    s.setField(TScheda::MinutiRic, QStringLiteral("00"));
    s.setField(TScheda::Stato, TestoStato(Stato::Arrivata));
    s.setField(TScheda::Persone, QStringLiteral("0"));
    s.setField(TScheda::Menu, NomePasto(pasto));
    s.setField(TScheda::Totale, QStringLiteral("0,00"));
    return s;
}
