#include "room/Tavoli.h"

#include "common/Helpers.h"
#include "register/archive/Archivio.h"

#include <QSet>

namespace {

// The key of a meal: trimmed, letter case ignored (any letter, not only A to Z: "Cena" and "CENA", "Caffè" and
// "CAFFÈ").
QString chiavePasto(const TScheda& scheda) {
    return Trimmed(scheda.field(TScheda::Menu)).toCaseFolded();
}

bool condivideTavolo(const QSet<QString>& tavoli, const TScheda& altra) {
    for (const QString& t : TavoliIndicati(altra.field(TScheda::Tavoli)))
        if (tavoli.contains(t))
            return true;
    return false;
}

} // namespace

QStringList TavoliIndicati(QStringView testo) {
    const auto cifra = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QStringList tavoli;
    bool cifre = false;
    for (qsizetype i = 0; i < testo.size();) {
        if (!cifra(testo[i])) {
            ++i;
            continue;
        }
        cifre = true;
        qsizetype fine = i;
        while (fine < testo.size() && cifra(testo[fine]))
            ++fine;
        // "02" and "2" are one table; "0" stays a table of its own.
        while (i + 1 < fine && testo[i] == u'0')
            ++i;
        const QString numero = testo.sliced(i, fine - i).toString();
        if (!tavoli.contains(numero))
            tavoli << numero;
        i = fine;
    }
    if (!cifre) {
        const QString nome = Trimmed(testo).toCaseFolded();
        if (!nome.isEmpty())
            tavoli << nome;
    }
    return tavoli;
}

EsitoTavoli CercaTavoliGiaAssegnati(const QString& percorso, const TScheda& scheda, qint64 posizione) {
    EsitoTavoli esito;
    const QStringList indicati = TavoliIndicati(scheda.field(TScheda::Tavoli));
    if (indicati.isEmpty() || Annullata(scheda)) {
        esito.letto = true;
        return esito;
    }
    const QSet<QString> tavoli(indicati.cbegin(), indicati.cend());
    const QByteArray data = scheda.rawField(TScheda::DataRit).toByteArray();
    const QString pasto = chiavePasto(scheda);

    TArchivio archivio;
    if (!archivio.Apri(percorso)) {
        esito.errore = archivio.errore();
        return esito;
    }
    while (!archivio.Fine()) {
        const TScheda* altra = archivio.LeggiSeguenteVista();
        if (!altra) {
            esito.errore = archivio.errore();
            (void)archivio.Chiudi();
            return esito;
        }
        // The date's bytes first: most bookings of a year fall on another day and cost no decoding.
        if (altra->rawField(TScheda::DataRit) != data || archivio.Posizione() == posizione)
            continue;
        if (Annullata(*altra) || chiavePasto(*altra) != pasto || !condivideTavolo(tavoli, *altra))
            continue;
        esito.prenotazioni.append({archivio.Posizione(), altra->field(TScheda::Cliente), altra->field(TScheda::OraRit),
                                   altra->field(TScheda::Tavoli)});
    }
    // Nothing was written, so a failure to close loses nothing.
    (void)archivio.Chiudi();
    esito.letto = true;
    return esito;
}

QString DomandaTavoliGiaAssegnati(const TScheda& scheda, const QList<TavoloGiaAssegnato>& prenotazioni) {
    const QString pasto = scheda.field(TScheda::Menu);
    QString testo = QLatin1String("Attenzione: per lo stesso pasto del giorno ") + scheda.field(TScheda::DataRit);
    if (!pasto.isEmpty())
        testo += QLatin1String(" (") + pasto + u')';
    testo += QStringLiteral(" i tavoli indicati sono già assegnati, in tutto o in parte, a:");
    // A box fits a small screen: beyond ten bookings, their number.
    constexpr qsizetype kElencate = 10;
    for (qsizetype i = 0; i < prenotazioni.size() && i < kElencate; ++i) {
        const TavoloGiaAssegnato& p = prenotazioni.at(i);
        testo += QLatin1String("\r\n- ") + p.cliente + QLatin1String(", ore ") + p.oraRit + QLatin1String(", tavoli ") +
                 p.tavoli;
    }
    if (const qsizetype altre = prenotazioni.size() - kElencate; altre > 0)
        testo +=
            QLatin1String("\r\n- e ") + (altre == 1 ? QStringLiteral("un'altra prenotazione")
                                                    : QString::number(altre) + QLatin1String(" altre prenotazioni"));
    testo += QLatin1String("\r\n\r\nSi vuole salvare comunque la scheda?");
    return testo;
}
