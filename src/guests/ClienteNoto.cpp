/*
 * Builds a returning guest's profile from earlier bookings, then turns it into the register's line
 * and into fields to copy into the form. CercaClienteNoto reads each archive in turn, feeds every
 * booking that ConfrontoCliente matches to RiassuntoCliente::aggiungi, and asks for risultato once
 * at the end. The counts accumulate in m_cliente, while each Raccolta merges texts regardless of
 * letter case and keeps their latest date. TestoClienteNoto and DatiClienteDaCopiare only read the
 * finished ClienteNoto.
 */
#include "guests/ClienteNoto.h"

#include "common/Helpers.h"
#include "guests/ConfrontoCliente.h"
#include "register/archive/Archivio.h"
#include "register/archive/Stati.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// A date against none: a booking without a valid date is older than any dated one.
bool piuRecente(const std::optional<QDate>& a, const std::optional<QDate>& b) {
    // Two undated values, or two equal dates, are neither more recent than the other.
    return a && (!b || *a > *b);
}

QString data(const std::optional<QDate>& d) {
    return d ? FormatDate(*d) : QString();
}

// Each item is followed by its date in parentheses when it has one; an empty list reads "nessuna".
QString elenco(const QList<VoceCliente>& voci) {
    if (voci.isEmpty())
        return QStringLiteral("nessuna");
    QStringList testi;
    for (const VoceCliente& v : voci)
        testi << (v.data ? v.testo + QStringLiteral(" (") + data(v.data) + u')' : v.testo);
    return testi.join(QStringLiteral(", "));
}

// The form's text with every recorded item it lacks added after it; nullopt when it lacks none.
std::optional<QString> unione(const QString& modulo, const QList<VoceCliente>& registrate,
                              QStringList (*voci)(const QString&)) {
    // Texts are compared case-folded. Each added text joins presenti, so duplicates within the
    // recorded list are dropped too. Example: the form "glutine" with recorded "Glutine" and
    // "lattosio" gives "glutine, lattosio".
    QStringList presenti;
    for (const QString& v : voci(modulo))
        presenti << v.toCaseFolded();
    QStringList mancanti;
    for (const VoceCliente& v : registrate) {
        const QString piegata = v.testo.toCaseFolded();
        if (!presenti.contains(piegata)) {
            presenti << piegata;
            mancanti << v.testo;
        }
    }
    if (mancanti.isEmpty())
        return std::nullopt;
    const QString aggiunte = mancanti.join(QStringLiteral(", "));
    return Trimmed(modulo).isEmpty() ? aggiunte : Trimmed(modulo) + QStringLiteral(", ") + aggiunte;
}

} // namespace

void RiassuntoCliente::Raccolta::aggiungi(const QString& testo, const std::optional<QDate>& data) {
    // Example: "Rossi" with an earlier date, then "ROSSI" with a later one, leave one entry
    // spelled "ROSSI" with the later date. An undated text after a dated one changes nothing. An
    // entry's position in voci never moves.
    const QString chiave = testo.toCaseFolded();
    const auto it = indice.constFind(chiave);
    if (it == indice.constEnd()) {
        indice.insert(chiave, voci.size());
        voci.append({testo, data});
        return;
    }
    // The latest booking's spelling; of two with one date (or none), the later stored.
    VoceCliente& v = voci[*it];
    if (!piuRecente(v.data, data)) {
        v.testo = testo;
        v.data = data;
    }
}

QList<VoceCliente> RiassuntoCliente::Raccolta::ordinate() const {
    QList<VoceCliente> out = voci;
    // stable_sort keeps first-seen order among equal dates, and undated items go last.
    std::stable_sort(out.begin(), out.end(),
                     [](const VoceCliente& a, const VoceCliente& b) { return piuRecente(a.data, b.data); });
    return out;
}

void RiassuntoCliente::aggiungi(const TScheda& scheda) {
    // Every booking counts before any test, so a cancelled or undated one still adds to
    // prenotazioni.
    ++m_cliente.prenotazioni;
    const std::optional<QDate> quando = ToDate(scheda.field(TScheda::DataRit));
    for (const auto& [raccolta, campo] : {std::pair{&m_nomi, TScheda::Cliente}, std::pair{&m_email, TScheda::Email}}) {
        const QString testo = scheda.field(campo);
        // Empty names and addresses are skipped. Intolerances and preferences are split into items
        // by VociIntolleranze and VociPreferenze.
        if (!testo.isEmpty())
            raccolta->aggiungi(testo, quando);
    }
    for (const QString& v : VociIntolleranze(scheda.field(TScheda::Intolleranze)))
        m_intolleranze.aggiungi(v, quando);
    for (const QString& v : VociPreferenze(scheda.field(TScheda::Preferenze)))
        m_preferenze.aggiungi(v, quando);

    // Checked in this order. Cancelled and missed bookings are never visits. A dated booking
    // before today, or one marked arrived whatever its date, is a visit. Any other dated booking
    // is a candidate for the next booking, and the earliest is kept.
    const Stato stato = StatoDi(scheda);
    if (stato == Stato::Annullata) {
        ++m_cliente.annullate;
    } else if (stato == Stato::NonPresentata) {
        ++m_cliente.nonPresentate;
    } else if (quando && (*quando < m_oggi || stato == Stato::Arrivata)) {
        ++m_cliente.visite;
        if (piuRecente(quando, m_cliente.ultimaVisita))
            m_cliente.ultimaVisita = quando;
    } else if (quando && (!m_cliente.prossima || *quando < *m_cliente.prossima)) {
        m_cliente.prossima = quando;
    }
}

ClienteNoto RiassuntoCliente::risultato() const {
    // Counts come as gathered; texts come out newest first.
    ClienteNoto c = m_cliente;
    for (const VoceCliente& v : m_nomi.ordinate())
        c.nomi << v.testo;
    for (const VoceCliente& v : m_email.ordinate())
        c.email << v.testo;
    c.intolleranze = m_intolleranze.ordinate();
    c.preferenze = m_preferenze.ordinate();
    return c;
}

std::optional<ClienteNoto> CercaClienteNoto(const QList<ArchivioCliente>& archivi, const QString& recapito,
                                            const QString& email, const QDate& oggi) {
    const ConfrontoCliente confronto(recapito, email);
    // Without a usable key, as ConfrontoCliente::valido decides, no archive is opened.
    if (!confronto.valido())
        return std::nullopt;
    RiassuntoCliente riassunto(oggi);
    qsizetype trovate = 0;
    for (const ArchivioCliente& a : archivi) {
        // Checked before Apri, so a missing archive is never handed to it.
        if (!QFileInfo(a.percorso).isFile())
            continue;
        TArchivio archivio;
        if (!archivio.Apri(a.percorso))
            continue;
        while (!archivio.Fine()) {
            const TScheda* s = archivio.LeggiSeguenteVista();
            // A null record ends this archive early; the archive is still closed and the next one
            // read.
            if (!s)
                break;
            // Posizione, taken after the read, is compared with esclusa to skip the form's own
            // booking.
            if (archivio.Posizione() == a.esclusa || !confronto.corrisponde(*s))
                continue;
            riassunto.aggiungi(*s);
            ++trovate;
        }
        (void)archivio.Chiudi();
    }
    if (trovate == 0)
        return std::nullopt;
    return riassunto.risultato();
}

QString TestoClienteNoto(const ClienteNoto& c) {
    QString testo;
    if (c.nomi.isEmpty())
        testo = QStringLiteral("Cliente già noto (senza nome)");
    else if (c.nomi.size() == 1)
        testo = QStringLiteral("Cliente già noto: ") + c.nomi.first();
    else
        testo = QStringLiteral("Cliente già noto con nomi diversi: ") + c.nomi.join(QStringLiteral(" / "));
    // Example: two names and 3 bookings give "Cliente già noto con nomi diversi: A / B, 3
    // prenotazioni. Intolleranze: …". The last-visit part appears only when there was a visit.
    testo += QStringLiteral(", ") + QString::number(c.prenotazioni) +
             (c.prenotazioni == 1 ? QStringLiteral(" prenotazione. ") : QStringLiteral(" prenotazioni. "));
    testo += QStringLiteral("Intolleranze: ") + elenco(c.intolleranze) + QStringLiteral(". Preferenze: ") +
             elenco(c.preferenze) + QStringLiteral(". Visite: ") + QString::number(c.visite);
    if (c.ultimaVisita)
        testo += QStringLiteral(", l'ultima il ") + data(c.ultimaVisita);
    testo += QStringLiteral("; annullate: ") + QString::number(c.annullate) + QStringLiteral("; non presentate: ") +
             QString::number(c.nonPresentate) + QStringLiteral(". Prossima prenotazione: ") +
             (c.prossima ? data(c.prossima) : QStringLiteral("nessuna")) + u'.';
    return testo;
}

QList<QPair<TScheda::Campo, QString>> DatiClienteDaCopiare(const ClienteNoto& cliente, const TScheda& modulo) {
    QList<QPair<TScheda::Campo, QString>> dati;
    if (const auto t = unione(modulo.field(TScheda::Intolleranze), cliente.intolleranze, &VociIntolleranze))
        dati.append({TScheda::Intolleranze, *t});
    if (const auto t = unione(modulo.field(TScheda::Preferenze), cliente.preferenze, &VociPreferenze))
        dati.append({TScheda::Preferenze, *t});
    // A name or an address is taken only when the bookings agree on it: of two, one may be a stranger's. Nor is an
    // address taken for a form whose name none of the bookings holds: a mistyped telephone finds a stranger.
    const QString nome = modulo.field(TScheda::Cliente);
    // True for a form with no name, or when some recorded name equals the form's name regardless
    // of letter case.
    bool stessoNome = nome.isEmpty();
    for (const QString& n : cliente.nomi)
        stessoNome = stessoNome || n.compare(nome, Qt::CaseInsensitive) == 0;
    // The name is copied only into a form without one, and only when the bookings hold exactly one
    // name.
    if (nome.isEmpty() && cliente.nomi.size() == 1)
        dati.append({TScheda::Cliente, cliente.nomi.first()});
    // Example: a form named "Bianchi", with bookings holding only "Rossi" and one address, gets no
    // address.
    if (modulo.field(TScheda::Email).isEmpty() && cliente.email.size() == 1 && stessoNome)
        dati.append({TScheda::Email, cliente.email.first()});
    return dati;
}
