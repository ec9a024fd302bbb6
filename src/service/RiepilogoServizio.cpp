/*
 * Summarises a service for the board and the sheets. ContaCoperti splits persons by state,
 * CopertiPerQuarto groups covers by quarter of an hour of arrival, and RiepilogoAllergeni gathers
 * each intolerance with the bookings and tables it concerns. The Testo functions turn each summary
 * into the text shown. Quarters and allergens skip bookings that OccupaTavolo rejects, while
 * ContaCoperti drops only cancelled bookings and counts not presented ones separately.
 */
#include "service/RiepilogoServizio.h"

#include "guests/ConfrontoCliente.h"
#include "room/Tavoli.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace {

const QString kPunto = QStringLiteral(" \u00B7 ");

QString coperti(qint64 n) {
    // Singular only for exactly one: 1 coperto, but 0 coperti and 2 coperti.
    return QString::number(n) + (n == 1 ? QStringLiteral(" coperto") : QStringLiteral(" coperti"));
}

// Tables in the order a room is walked: the text before the number, then the number, then what follows it
// ("2", "2a", "10", "sala 1", "terrazza").
bool primaDi(const QString& a, const QString& b) {
    // The first run of digits splits the name: "sala 12b" gives ("sala ", 12, "b"). So "2" comes
    // before "10" as a number, not as text.
    static const QRegularExpression forma(QStringLiteral("^(\\D*)(\\d+)(.*)$"));
    const QRegularExpressionMatch ma = forma.match(a);
    const QRegularExpressionMatch mb = forma.match(b);
    const auto chiave = [](const QRegularExpressionMatch& m, const QString& t) {
        if (!m.hasMatch())
            return std::tuple(t, qint64(-1), QString());
        return std::tuple(m.captured(1), m.captured(2).toLongLong(), m.captured(3));
    };
    return chiave(ma, a) < chiave(mb, b);
}

QStringList parti(const QString& intolleranze) {
    QStringList out;
    for (const QString& voce : VociIntolleranze(intolleranze)) {
        // Case-folded so that "Glutine" and "glutine" are one intolerance, and repeats within a
        // booking count once; the summary shows the folded form.
        const QString nome = voce.toCaseFolded();
        if (!out.contains(nome))
            out << nome;
    }
    return out;
}

} // namespace

CopertiServizio ContaCoperti(const QList<PrenotazioneServizio>& prenotazioni) {
    CopertiServizio c;
    for (const PrenotazioneServizio& p : prenotazioni) {
        switch (p.tipoStato) {
        case Stato::Annullata:
            break;
        case Stato::NonPresentata:
            c.nonPresentati += p.persone;
            break;
        case Stato::Arrivata:
            c.arrivati += p.persone;
            break;
        // Every other state, including any the switch does not name, counts as still to arrive.
        default:
            c.daArrivare += p.persone;
        }
    }
    return c;
}

QString TestoCopertiServizio(const CopertiServizio& c) {
    return QLatin1String("Coperti previsti ") + QString::number(c.previsti()) + kPunto + QLatin1String("arrivati ") +
           QString::number(c.arrivati) + kPunto + QLatin1String("da arrivare ") + QString::number(c.daArrivare) +
           kPunto + QLatin1String("non presentati ") + QString::number(c.nonPresentati);
}

QList<QuartoDOra> CopertiPerQuarto(const QList<PrenotazioneServizio>& prenotazioni) {
    std::map<int, qint64> quarti;
    qint64 senzaOra = 0;
    bool conSenzaOra = false;
    for (const PrenotazioneServizio& p : prenotazioni) {
        if (!OccupaTavolo(p.tipoStato))
            continue;
        if (p.arrivo) {
            // Integer division rounds down to the quarter: an arrival at 1212 minutes (20:12)
            // gives 1212 / 15 = 80, and 80 × 15 = 1200 (20:00).
            quarti[*p.arrivo / 15 * 15] += p.persone;
        } else {
            senzaOra += p.persone;
            conSenzaOra = true;
        }
    }
    QList<QuartoDOra> out;
    // std::map runs through its keys in ascending order, so quarters come out earliest first, and
    // the group without a time is appended after them.
    for (const auto& [inizio, n] : quarti)
        out.append({inizio, n});
    if (conSenzaOra)
        out.append({std::nullopt, senzaOra});
    return out;
}

QString TestoQuarto(const QuartoDOra& q, std::optional<int> massimo) {
    // A quarter is given as its start through start + 14 minutes, for example 1200 to 1214, so
    // that neighbouring quarters do not overlap.
    const QString quando = q.inizio ? TestoOrario({*q.inizio, *q.inizio + 14}) : QStringLiteral("senza ora");
    QString testo = quando + kPunto + coperti(q.coperti);
    // Guests with no arrival time come in no quarter of an hour.
    if (massimo && q.inizio) {
        testo += QStringLiteral(" su ") + QString::number(*massimo);
        // Only strictly more covers than the capacity are flagged.
        if (q.coperti > *massimo)
            testo += QStringLiteral(", oltre la capienza");
    }
    return testo;
}

QString TestoQuarti(const QList<QuartoDOra>& quarti, std::optional<int> massimo) {
    QStringList testi;
    for (const QuartoDOra& q : quarti)
        testi << TestoQuarto(q, massimo);
    // With no quarters the text is nessuno.
    return testi.isEmpty() ? QStringLiteral("nessuno") : testi.join(QStringLiteral(" | "));
}

QList<Allergene> RiepilogoAllergeni(const QList<PrenotazioneServizio>& prenotazioni) {
    QList<Allergene> allergeni;
    QHash<QString, qsizetype> indice;
    for (const PrenotazioneServizio& p : prenotazioni) {
        if (!OccupaTavolo(p.tipoStato))
            continue;
        // The tables are parsed once per booking and shared by all of its intolerances.
        const QStringList tavoli = TavoliIndicati(p.tavoli);
        for (const QString& nome : parti(p.intolleranze)) {
            auto it = indice.find(nome);
            if (it == indice.end()) {
                // The hash maps each folded name to its index in allergeni, which keeps the order
                // of first appearance until the sort below.
                it = indice.insert(nome, allergeni.size());
                allergeni.append(Allergene{nome, 0, {}, {}});
            }
            Allergene& a = allergeni[*it];
            ++a.prenotazioni;
            // A booking without tables is named by its customer instead; the same customer appears
            // again for each such booking.
            if (tavoli.isEmpty())
                a.senzaTavolo << p.cliente;
            for (const QString& t : tavoli)
                if (!a.tavoli.contains(t))
                    a.tavoli << t;
        }
    }
    for (Allergene& a : allergeni)
        std::sort(a.tavoli.begin(), a.tavoli.end(), primaDi);
    // Most bookings first, and equal counts by name: "glutine" with 3 comes before "arachidi" with
    // 2, and "arachidi" with 2 before "glutine" with 2.
    std::stable_sort(allergeni.begin(), allergeni.end(), [](const Allergene& a, const Allergene& b) {
        return a.prenotazioni != b.prenotazioni ? a.prenotazioni > b.prenotazioni : a.nome < b.nome;
    });
    return allergeni;
}

QString TestoAllergene(const Allergene& a) {
    // With tables 3 and 5 and one booking without a table, the text is "glutine 2 (tav. 3, 5; ",
    // then that customer, then ")".
    QString testo = a.nome + u' ' + QString::number(a.prenotazioni);
    QStringList chi;
    if (!a.tavoli.isEmpty())
        chi << QLatin1String("tav. ") + a.tavoli.join(QStringLiteral(", "));
    chi += a.senzaTavolo;
    if (!chi.isEmpty())
        testo += QLatin1String(" (") + chi.join(QStringLiteral("; ")) + u')';
    return testo;
}

QString TestoAllergeni(const QList<Allergene>& allergeni) {
    QStringList testi;
    for (const Allergene& a : allergeni)
        testi << TestoAllergene(a);
    // With no intolerances the text is nessuna.
    return testi.isEmpty() ? QStringLiteral("nessuna") : testi.join(kPunto);
}
