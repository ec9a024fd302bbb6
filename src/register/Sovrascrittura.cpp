/*
 * Saves over a stored booking only while it still holds what the form loaded, and settles a save
 * that a network folder left unknown. SovrascriviSeInvariata passes TArchivio::Riscrivi a callback
 * that judges the record, which is read afresh under its write lock. When the callback refuses,
 * the caller gets the record as it stands in `attuale`, and DomandaSchedaModificata turns it into
 * the Sì/No/Annulla question. VerificaScrittura reopens the archive until it answers and compares
 * the written position with StessaScritta, and MessaggioVerifica words the result. CampiDiversi is
 * the field comparison that all of them share.
 */
#include "register/Sovrascrittura.h"

#include "files/FileSistema.h"
#include "register/archive/Archivio.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// What the user calls each field, as the form labels it.
QString etichetta(TScheda::Campo c) {
    // Indexed by Campo, so the entries must follow the enum's order; otherwise each label names
    // the wrong field.
    static const char* const etichette[TScheda::NumeroCampi] = {"Giorno",
                                                                "Mese",
                                                                "Anno",
                                                                "Data",
                                                                "Ore arrivo",
                                                                "Minuti arrivo",
                                                                "Ora arrivo",
                                                                "Giorno fine pasto",
                                                                "Mese fine pasto",
                                                                "Anno fine pasto",
                                                                "Data fine pasto",
                                                                "Ore fine pasto",
                                                                "Minuti fine pasto",
                                                                "Ora fine pasto",
                                                                "Stato prenotazione",
                                                                "Cliente",
                                                                "Telefono preferenziale",
                                                                "Tot. persone",
                                                                "Pasto",
                                                                "E-mail",
                                                                "Segnalazioni del cliente",
                                                                "Intolleranze alimentari",
                                                                "Preferenze",
                                                                "Tavoli assegnati",
                                                                "Cameriere addetto",
                                                                "Note",
                                                                "Totale pagato"};
    return QString::fromUtf8(etichette[c]);
}

// The fields that Save builds from the others: listed only when nothing the user sees differs.
bool costruito(TScheda::Campo c) {
    switch (c) {
    case TScheda::DataRit:
    case TScheda::OraRit:
    case TScheda::GiornoRic:
    case TScheda::MeseRic:
    case TScheda::AnnoRic:
    case TScheda::DataRic:
    case TScheda::OraRic:
        return true;
    default:
        return false;
    }
}

QString valore(const TScheda& s, TScheda::Campo c) {
    const QString testo = s.field(c);
    // An empty field reads as "(vuoto)", and any other value is wrapped in «» so leading or
    // trailing spaces show. This uses field(), the text shown to the user, while the comparisons
    // use rawField.
    return testo.isEmpty() ? QStringLiteral("(vuoto)") : QStringLiteral("«") + testo + QStringLiteral("»");
}

bool uguali(const TScheda& a, const TScheda& b) {
    return CampiDiversi(a, b).isEmpty();
}

// Waits `ms` or until a stop is asked; false when it was.
bool attendi(std::stop_token ferma, int ms) {
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock lock(m);
    return !cv.wait_for(lock, ferma, std::chrono::milliseconds(ms), [] { return false; }) && !ferma.stop_requested();
}

} // namespace

QList<TScheda::Campo> CampiDiversi(const TScheda& a, const TScheda& b) {
    QList<TScheda::Campo> diversi;
    for (int i = 0; i < TScheda::NumeroCampi; ++i) {
        const auto c = static_cast<TScheda::Campo>(i);
        // Compares raw stored text, so a difference that field() would hide still counts.
        if (a.rawField(c) != b.rawField(c))
            diversi << c;
    }
    return diversi;
}

EsitoSovrascrittura SovrascriviSeInvariata(TArchivio& archivio, qint64 p, const TScheda& caricata, const TScheda& nuova,
                                           const std::optional<TScheda>& tentata) {
    EsitoSovrascrittura esito;
    const TArchivio::Riscrittura r = archivio.Riscrivi(p, [&](TScheda& scheda) {
        // Copied before the decision, so a refused rewrite still returns the booking as another
        // workstation left it.
        esito.attuale = scheda;
        // Writing goes ahead in three cases: the record is unchanged since loading, it already
        // holds `nuova`, or it holds `tentata`, this workstation's own write whose outcome was
        // unknown. In all three, writing again undoes nobody's work. Any other content leads to
        // Lasciata, reported as Cambiata.
        if (!uguali(scheda, caricata) && !uguali(scheda, nuova) && !(tentata && uguali(scheda, *tentata)))
            return false;
        scheda = nuova;
        return true;
    });
    switch (r) {
    case TArchivio::Riscrittura::Scritta:
        esito.tipo = EsitoSovrascrittura::Tipo::Scritta;
        break;
    case TArchivio::Riscrittura::Lasciata:
        esito.tipo = EsitoSovrascrittura::Tipo::Cambiata;
        break;
    case TArchivio::Riscrittura::Errore:
        esito.tipo = EsitoSovrascrittura::Tipo::Errore;
        break;
    }
    return esito;
}

QString DomandaSchedaModificata(const TScheda& altrui, const TScheda& caricata, const TScheda& modulo) {
    QString testo =
        QStringLiteral("La scheda è stata modificata da un'altra postazione dopo che è stata aperta qui: "
                       "la prenotazione di %1 del %2, ore %3.")
            .arg(altrui.field(TScheda::Cliente), altrui.field(TScheda::DataRit), altrui.field(TScheda::OraRit));
    // The fields Save builds from others are named only when nothing the user sees differs.
    const auto visibili = [](QList<TScheda::Campo> campi) {
        // If every differing field is a built one, all are kept so the list is not empty;
        // otherwise they are dropped. For example, only DataRit and OraRit differing lists both,
        // while Cliente and DataRit differing lists only Cliente.
        if (!std::all_of(campi.cbegin(), campi.cend(), costruito))
            campi.removeIf(costruito);
        return campi;
    };
    const QList<TScheda::Campo> loro = visibili(CampiDiversi(altrui, caricata));
    testo += QStringLiteral("\n\nL'altra postazione ha cambiato:");
    for (const TScheda::Campo c : loro) {
        testo += QStringLiteral("\n- %1: %2 (era %3").arg(etichetta(c), valore(altrui, c), valore(caricata, c));
        // A field changed on both sides also shows this form's value, so the user sees all three
        // versions.
        if (modulo.rawField(c) != caricata.rawField(c))
            testo += QStringLiteral("; in questa postazione: %1").arg(valore(modulo, c));
        testo += u')';
    }
    QStringList nostri;
    for (const TScheda::Campo c : visibili(CampiDiversi(modulo, caricata))) {
        // Fields already listed under the other workstation are not repeated here.
        if (!loro.contains(c))
            nostri << QStringLiteral("\n- %1: %2 (era %3)").arg(etichetta(c), valore(modulo, c), valore(caricata, c));
    }
    if (!nostri.isEmpty())
        testo += QStringLiteral("\n\nIn questa postazione è stato cambiato:") + nostri.join(QString());
    return testo + QStringLiteral("\n\nSì: salvare la scheda com'è in questa postazione, al posto di quella "
                                  "dell'altra, le cui modifiche vanno perse.\n"
                                  "No: tenere la scheda dell'altra postazione e mostrarla qui, lasciando le modifiche "
                                  "fatte qui.\nAnnulla: tornare alla scheda senza salvare nulla.");
}

bool StessaScritta(const TScheda& letta, const TScheda& scritta) {
    // Only the state may have changed since: the service marks a booking arrived or not presented as soon as it is
    // listed. Any other difference may be another workstation's booking written at that place.
    for (int c = 0; c < TScheda::NumeroCampi; ++c) {
        const auto campo = static_cast<TScheda::Campo>(c);
        // Stato is skipped: a later mark of arrival or no-show does not make the record a
        // different booking.
        if (campo != TScheda::Stato && letta.rawField(campo) != scritta.rawField(campo))
            return false;
    }
    return true;
}

EsitoVerifica VerificaScrittura(const QString& percorso, qint64 posizione, const TScheda& scheda, std::stop_token ferma,
                                int attesaMs) {
    const bool locale = false; // a write whose outcome is unknown happened on a network folder
    for (;;) {
        // A fresh archive on each try reopens the file, so the length and record are measured as
        // the server has them now.
        TArchivio archivio;
        TScheda letta;
        std::optional<qint64> numero;
        if (archivio.Apri(percorso) && (numero = archivio.NumeroSchede())) {
            // With fewer records than `posizione`, the append never landed. For example, position
            // 12 with 11 records gives Assente.
            if (*numero < posizione) {
                (void)archivio.Chiudi();
                return EsitoVerifica::Assente;
            }
            if (archivio.Leggi(posizione, letta)) {
                (void)archivio.Chiudi();
                return StessaScritta(letta, scheda) ? EsitoVerifica::Presente : EsitoVerifica::Assente;
            }
        }
        // Read before Chiudi, whose own failure would overwrite the error number of the open or
        // read.
        const int codice = archivio.codice();
        (void)archivio.Chiudi();
        // Only errors that ErroreDiRete counts as network ones are retried; any other ends at once
        // as Errore.
        if (!ErroreDiRete(codice, locale))
            return EsitoVerifica::Errore;
        // A stop asked during the wait ends the loop with NonRisponde; otherwise the check runs
        // again after `attesaMs`.
        if (!attendi(ferma, attesaMs))
            return EsitoVerifica::NonRisponde;
    }
}

QString MessaggioVerifica(EsitoVerifica esito, bool sovrascrittura) {
    const QString prima = QStringLiteral("La cartella di rete non ha risposto per qualche momento durante il "
                                         "salvataggio. Ora risponde, e ");
    // Presente and Assente return inside the switch. NonRisponde and Errore share the closing
    // text, which says the outcome is still unknown and that the next Salva checks the archive
    // first.
    switch (esito) {
    case EsitoVerifica::Presente:
        return prima + (sovrascrittura ? QStringLiteral("le modifiche apportate alla scheda corrente risultano "
                                                        "salvate in archivio.")
                                       : QStringLiteral("la scheda corrente risulta salvata in archivio."));
    case EsitoVerifica::Assente:
        return QStringLiteral("Attenzione: ") + prima +
               (sovrascrittura ? QStringLiteral("le modifiche apportate alla scheda corrente non risultano in "
                                                "archivio: non sono state salvate.")
                               : QStringLiteral("la scheda corrente non risulta in archivio: non è stata salvata.")) +
               QStringLiteral("\n\nPremere di nuovo Salva per salvarla.");
    case EsitoVerifica::NonRisponde:
    case EsitoVerifica::Errore:
        break;
    }
    return QStringLiteral("Attenzione: la cartella di rete non risponde, e non si sa ancora se la scheda corrente è "
                          "stata salvata.\n\nLa scheda resta nel modulo: al prossimo Salva il programma controlla "
                          "prima se è già in archivio, così da non salvarla due volte.");
}
