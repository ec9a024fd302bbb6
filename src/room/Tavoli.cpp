#include "room/Tavoli.h"

#include "common/Helpers.h"
#include "register/archive/Archivio.h"
#include "register/archive/Stati.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// A range longer than this is a slip of the keys ("1-100"): only its two ends are read.
constexpr int kIntervalloMassimo = 50;

bool separatore(QStringView parola) {
    return parola == u"e" || parola == u"ed";
}

// Words that only say a table follows.
bool parolaTavolo(QStringView parola) {
    static const QSet<QString> parole{
        QStringLiteral("t"),        QStringLiteral("t."),     QStringLiteral("tav"),    QStringLiteral("tav."),
        QStringLiteral("tavolo"),   QStringLiteral("tavoli"), QStringLiteral("tavola"), QStringLiteral("tavolino"),
        QStringLiteral("tavolini"), QStringLiteral("n"),      QStringLiteral("n."),     QStringLiteral("n°"),
        QStringLiteral("nr"),       QStringLiteral("nr."),    QStringLiteral("num."),
    };
    return parole.contains(parola.toString());
}

// The text without its comments: what stands in parentheses (an unclosed one runs to the end) parts what is
// around it, as a comma does.
QString senzaCommenti(QStringView testo) {
    QString fuori;
    int livello = 0;
    for (const QChar c : testo) {
        if (c == u'(' || c == u')') {
            livello = c == u'(' ? livello + 1 : qMax(0, livello - 1);
            fuori += u',';
        } else if (livello == 0) {
            fuori += c;
        }
    }
    return fuori;
}

// The key of a table number: leading zeros aside ("02" is "2", "0" stays), with its letter.
QString numeroTavolo(QStringView cifre, QStringView lettera) {
    qsizetype i = 0;
    while (i + 1 < cifre.size() && cifre[i] == u'0')
        ++i;
    return cifre.sliced(i).toString() + lettera.toString();
}

class Lettura {
public:
    void parola(const QString& p) {
        chiudiIntervallo();
        m_parole << p;
    }
    void numero(QStringView cifre, QStringView lettera) {
        if (!m_parole.isEmpty()) {
            m_sala = m_parole.join(u' ');
            m_parole.clear();
        }
        m_conNumero = true;
        const QString chiave = numeroTavolo(cifre, lettera);
        // "6-8": the tables between the two ends, in the same room.
        if (m_trattino && m_ultimo && lettera.isEmpty()) {
            const int da = *m_ultimo;
            const int a = cifre.toInt();
            if (a > da && a - da <= kIntervalloMassimo)
                for (int n = da + 1; n < a; ++n)
                    aggiungi(QString::number(n));
        }
        m_trattino = false;
        aggiungi(chiave);
        bool ok = false;
        const int n = cifre.toInt(&ok);
        m_ultimo = ok && lettera.isEmpty() ? std::optional<int>(n) : std::nullopt;
    }
    void trattino() {
        // A dash between two numbers is a range; anywhere else it parts what is around it.
        if (m_ultimo && m_parole.isEmpty())
            m_trattino = true;
        else
            separa();
    }
    void separa() {
        chiudiIntervallo();
        // Words between two separators, with no number, name a table; after a number they are a remark.
        if (!m_parole.isEmpty() && !m_conNumero) {
            aggiungiChiave(m_parole.join(u' '));
            m_sala.clear();
        }
        m_parole.clear();
        m_conNumero = false;
    }
    QStringList fine() {
        separa();
        return m_tavoli;
    }

private:
    void chiudiIntervallo() {
        m_trattino = false;
        m_ultimo.reset();
    }
    void aggiungi(const QString& numero) { aggiungiChiave(m_sala.isEmpty() ? numero : m_sala + u' ' + numero); }
    void aggiungiChiave(const QString& chiave) {
        if (!m_tavoli.contains(chiave))
            m_tavoli << chiave;
    }

    QStringList m_tavoli;
    QStringList m_parole;        // words since the last number or separator
    QString m_sala;              // the room of the numbers that follow
    bool m_conNumero = false;    // a number since the last separator
    bool m_trattino = false;     // a dash right after a number
    std::optional<int> m_ultimo; // the number just read, for a range
};

QString chiavePasto(const TScheda& scheda) {
    return Trimmed(scheda.field(TScheda::Menu)).toCaseFolded();
}

bool condivideTavolo(const QSet<QString>& tavoli, const TScheda& altra) {
    for (const QString& t : TavoliIndicati(altra.field(TScheda::Tavoli)))
        if (tavoli.contains(t))
            return true;
    return false;
}

// "20:30–22:45", or the meal when there is no arrival time.
QString quando(const std::optional<Orario>& orario, const QString& menu) {
    if (orario)
        return TestoOrario(*orario);
    return (menu.isEmpty() ? QString() : menu + u' ') + QStringLiteral("senza ora di arrivo");
}

} // namespace

QStringList TavoliIndicati(QStringView testo) {
    // Numbers with the one letter that may follow them, words (with the dots of "tav." and "n."), dashes and
    // separators; anything else (blanks, other signs) parts words and numbers.
    static const QRegularExpression elemento(
        QStringLiteral("(\\d+)(\\p{L}(?![\\p{L}\\d]))?|([\\p{L}][\\p{L}.°']*)|(-)|([,;+/&])"));
    Lettura lettura;
    const QString t = senzaCommenti(testo).toCaseFolded();
    for (auto it = elemento.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.hasCaptured(1)) {
            lettura.numero(m.capturedView(1), m.capturedView(2));
        } else if (m.hasCaptured(3)) {
            const QString p = m.captured(3);
            if (separatore(p))
                lettura.separa();
            else if (!parolaTavolo(p))
                lettura.parola(p);
        } else if (m.hasCaptured(4)) {
            lettura.trattino();
        } else {
            lettura.separa();
        }
    }
    return lettura.fine();
}

bool SiIncontrano(const TScheda& a, const TScheda& b, const DurataPasti& durate) {
    const std::optional<Orario> orarioA = OrarioDi(a, durate);
    const std::optional<Orario> orarioB = OrarioDi(b, durate);
    if (orarioA && orarioB)
        return orarioA->siSovrappone(*orarioB);
    return chiavePasto(a) == chiavePasto(b);
}

EsitoTavoli CercaTavoliGiaAssegnati(const QString& percorso, const TScheda& scheda, qint64 posizione,
                                    const DurataPasti& durate) {
    EsitoTavoli esito;
    const QStringList indicati = TavoliIndicati(scheda.field(TScheda::Tavoli));
    if (indicati.isEmpty() || !OccupaTavolo(scheda)) {
        esito.letto = true;
        return esito;
    }
    const QSet<QString> tavoli(indicati.cbegin(), indicati.cend());
    const QByteArray data = scheda.rawField(TScheda::DataRit).toByteArray();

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
        if (!OccupaTavolo(*altra) || !condivideTavolo(tavoli, *altra) || !SiIncontrano(scheda, *altra, durate))
            continue;
        esito.prenotazioni.append({archivio.Posizione(), altra->field(TScheda::Cliente), altra->field(TScheda::Menu),
                                   OrarioDi(*altra, durate), altra->field(TScheda::Tavoli)});
    }
    // Nothing was written, so a failure to close loses nothing.
    (void)archivio.Chiudi();
    esito.letto = true;
    return esito;
}

QString DomandaTavoliGiaAssegnati(const TScheda& scheda, const QList<TavoloGiaAssegnato>& prenotazioni,
                                  const DurataPasti& durate) {
    QString testo = QLatin1String("Attenzione: il giorno ") + scheda.field(TScheda::DataRit) + QLatin1String(" (") +
                    quando(OrarioDi(scheda, durate), scheda.field(TScheda::Menu)) +
                    QStringLiteral(") i tavoli indicati sono già assegnati, in tutto o in parte, a:");
    // A box fits a small screen: beyond ten bookings, their number.
    constexpr qsizetype kElencate = 10;
    for (qsizetype i = 0; i < prenotazioni.size() && i < kElencate; ++i) {
        const TavoloGiaAssegnato& p = prenotazioni.at(i);
        testo += QLatin1String("\r\n- ") + p.cliente + QLatin1String(", ") + quando(p.orario, p.menu) +
                 QLatin1String(", tavoli ") + p.tavoli;
    }
    if (const qsizetype altre = prenotazioni.size() - kElencate; altre > 0)
        testo +=
            QLatin1String("\r\n- e ") + (altre == 1 ? QStringLiteral("un'altra prenotazione")
                                                    : QString::number(altre) + QLatin1String(" altre prenotazioni"));
    testo += QLatin1String("\r\n\r\nSi vuole salvare comunque la scheda?");
    return testo;
}
