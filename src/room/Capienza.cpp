/*
 * Counts the covers of the bookings that hold tables, per meal and per quarter of an hour of
 * arrival. These counts feed the question asked before a save and the month's fill figures.
 * SommaCoperti sums a day's other bookings around one booking, and DomandaCapienza compares those
 * sums plus the booking's own persons with the room's limits. LeggiRiempimento reads a year's
 * archive record by record and adds each booking of the month to its day and meal.
 */
#include "room/Capienza.h"

#include "common/Helpers.h"
#include "register/archive/Archivio.h"
#include "register/archive/Stati.h"

#include <QDate>
#include <QStringList>

namespace {

// Minutes from midnight of the booking's arrival; none without one ("00:00").
std::optional<int> arrivo(const TScheda& scheda) {
    const std::optional<int> minuti = MinutiDi(scheda.field(TScheda::OraRit));
    // Midnight counts as no arrival, so a booking at "00:00" is left out of every quarter.
    if (!minuti || *minuti == 0)
        return std::nullopt;
    return minuti;
}

// The quarter of an hour the booking arrives in, counted from midnight.
std::optional<int> quartoDi(const TScheda& scheda) {
    const std::optional<int> minuti = arrivo(scheda);
    // 19:40 is 1180 minutes, quarter 78; every arrival from 19:30 to 19:44 shares it.
    return minuti ? std::optional<int>(*minuti / 15) : std::nullopt;
}

QString hhmm(int minuti) {
    return QStringLiteral("%1:%2").arg(minuti / 60, 2, 10, QLatin1Char('0')).arg(minuti % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

CopertiAccanto SommaCoperti(const QList<TScheda>& giornata, const TScheda& scheda) {
    CopertiAccanto accanto;
    const Pasto pasto = PastoDi(scheda.field(TScheda::Menu));
    const std::optional<int> quarto = quartoDi(scheda);
    // An engaged quarter total, even 0, marks a booking with an arrival; DomandaCapienza checks
    // the quarter only then.
    if (quarto)
        accanto.quarto = 0;
    for (const TScheda& altra : giornata) {
        if (!OccupaTavolo(altra))
            continue;
        const qint64 persone = PersoneDi(altra);
        if (PastoDi(altra.field(TScheda::Menu)) == pasto)
            accanto.pasto += persone;
        // Another booking without an arrival has no quarter, so it never matches.
        if (quarto && quartoDi(altra) == quarto)
            *accanto.quarto += persone;
    }
    return accanto;
}

QString DomandaCapienza(const ImpostazioniSala& sala, const TScheda& scheda, const CopertiAccanto& accanto) {
    const qint64 persone = PersoneDi(scheda);
    // A booking that holds no table, or has no persons, asks nothing.
    if (!OccupaTavolo(scheda) || persone == 0)
        return {};
    QStringList righe;
    // With a meal limit of 80, 72 covers already booked and 10 persons, 82 passes 80 and the line
    // names 82 and 72.
    if (sala.copertiPasto && accanto.pasto + persone > *sala.copertiPasto) {
        // A menu whose meal has no name is shown as typed, trimmed.
        const QString nome = NomePasto(PastoDi(scheda.field(TScheda::Menu)));
        righe << QStringLiteral("- %1 del %2: %3 coperti con questa prenotazione, %4 senza; il massimo per pasto è %5")
                     .arg(nome.isEmpty() ? Trimmed(scheda.field(TScheda::Menu)) : nome, scheda.field(TScheda::DataRit))
                     .arg(accanto.pasto + persone)
                     .arg(accanto.pasto)
                     .arg(*sala.copertiPasto);
    }
    if (sala.copertiQuarto && accanto.quarto && *accanto.quarto + persone > *sala.copertiQuarto) {
        // Start of the arrival's quarter: 19:40 is 1180 minutes, which gives 1170, so the line
        // names 19:30 to 19:44.
        const int inizio = *arrivo(scheda) / 15 * 15;
        righe << QStringLiteral("- arrivi dalle %1 alle %2: %3 nuovi coperti con questa prenotazione, %4 senza; il "
                                "massimo per quarto d'ora è %5")
                     .arg(hhmm(inizio), hhmm(inizio + 14))
                     .arg(*accanto.quarto + persone)
                     .arg(*accanto.quarto)
                     .arg(*sala.copertiQuarto);
    }
    if (righe.isEmpty())
        return {};
    // The lines are joined with CR LF line ends and end in the question whether to save anyway.
    return QStringLiteral("Attenzione: con questa prenotazione si supera la capienza indicata nelle impostazioni "
                          "della sala:\r\n") +
           righe.join(QStringLiteral(";\r\n")) + QStringLiteral(".\r\n\r\nSi vuole salvare comunque la scheda?");
}

RiempimentoMese LeggiRiempimento(const QString& percorso, int anno, int mese) {
    RiempimentoMese riempimento;
    const QDate primo(anno, mese, 1);
    // An impossible month is not an archive failure: letto is set, with no days and no error.
    if (!primo.isValid()) {
        riempimento.letto = true;
        return riempimento;
    }
    // Each day starts at zero covers for every meal.
    riempimento.giorni.resize(primo.daysInMonth(), CopertiPasti{});
    // The booking date as the register stores it, "dd/mm/yyyy": the month's bookings end with "/mm/yyyy".
    const QByteArray coda =
        QStringLiteral("/%1/%2").arg(mese, 2, 10, QLatin1Char('0')).arg(anno, 4, 10, QLatin1Char('0')).toLatin1();
    TArchivio archivio;
    // A failed open keeps letto false and hands back the archive's error.
    if (!archivio.Apri(percorso)) {
        riempimento.errore = archivio.errore();
        return riempimento;
    }
    while (!archivio.Fine()) {
        const TScheda* scheda = archivio.LeggiSeguenteVista();
        // A failed read stops the month with the error and letto false, after closing the archive.
        if (!scheda) {
            riempimento.errore = archivio.errore();
            (void)archivio.Chiudi();
            return riempimento;
        }
        const QByteArrayView data = scheda->rawField(TScheda::DataRit);
        // Only ten-byte dates of this month and year, from bookings that hold tables, count; the
        // raw bytes are compared without decoding.
        if (data.size() != 10 || !data.endsWith(coda) || !OccupaTavolo(*scheda))
            continue;
        bool ok = false;
        // The day is read from the first two characters; a day outside the month, such as 31 in a
        // 30-day month, is skipped.
        const int giorno = data.first(2).toByteArray().toInt(&ok);
        if (!ok || giorno < 1 || giorno > riempimento.giorni.size())
            continue;
        riempimento.giorni[giorno - 1][static_cast<std::size_t>(PastoDi(scheda->field(TScheda::Menu)))] +=
            PersoneDi(*scheda);
    }
    (void)archivio.Chiudi();
    riempimento.letto = true;
    return riempimento;
}

bool OltreCapienza(qint64 coperti, const std::optional<int>& massimo) {
    // With no limit set, the covers are never beyond it; reaching the limit exactly is not beyond.
    return massimo && coperti > *massimo;
}

QString TestoRiempimento(qint64 coperti, const std::optional<int>& massimo) {
    // With a limit of 80, 80 gives "80" and 84 gives "84 !".
    return QString::number(coperti) + (OltreCapienza(coperti, massimo) ? QStringLiteral(" !") : QString());
}
