/*
 * Empties the intolerances of bookings older than a set number of months in the folder's yearly
 * archives, with the once-a-day gate of UnaVoltaAlGiorno around the run. ApplicaConservazione
 * first scans each archive, collecting the positions of expired bookings, then passes them to
 * RiscriviPrenotazioni, whose callback checks each record again before clearing it.
 * ConservazioneDelGiorno removes expired daily copies on every call, and only then, when a period
 * is set, runs the clearing. AvvisoConservazione merges the gate's error and the run's errors into
 * one warning text.
 */
#include "guests/Conservazione.h"

#include "common/Helpers.h"
#include "guests/PrenotazioniCliente.h"
#include "guests/RegistroTrattamenti.h"
#include "register/archive/Archivio.h"
#include "register/archive/CopiaSicurezza.h"
#include "room/FileSala.h"

#include <QDateTime>

bool IntolleranzeScadute(const QDate& data, int mesi, const QDate& oggi) {
    // The comparison is strict: with mesi 1, a booking of the 10th keeps its intolerances through
    // the 10th of the next month and loses them from the 11th. An invalid date never expires.
    return data.isValid() && data.addMonths(mesi) < oggi;
}

EsitoRiscritture ApplicaConservazione(const QString& cartella, int mesi, const QDate& oggi, std::stop_token ferma) {
    const auto scadute = [&](const TScheda& s) {
        // The raw field is checked before any date is parsed, so bookings with no intolerances
        // cost no conversion and are never rewritten.
        if (s.rawField(TScheda::Intolleranze).isEmpty())
            return false;
        const std::optional<QDate> data = ToDate(s.field(TScheda::DataRit));
        return data && IntolleranzeScadute(*data, mesi, oggi);
    };
    EsitoRiscritture esito;
    for (const ArchivioAnnuale& a : ArchiviAnnuali(cartella)) {
        if (ferma.stop_requested())
            break;
        // A year whose every day is still within the period holds nothing to empty.
        if (!IntolleranzeScadute(QDate(a.anno, 1, 1), mesi, oggi))
            continue;
        QList<qint64> posizioni;
        TArchivio archivio;
        // A failing archive is recorded in the errors and skipped; the remaining years still run.
        if (!archivio.Apri(a.percorso)) {
            esito.errori << archivio.errore();
            continue;
        }
        bool letto = true;
        while (!archivio.Fine()) {
            const TScheda* s = archivio.LeggiSeguenteVista();
            if (!s) {
                letto = false;
                break;
            }
            if (scadute(*s))
                posizioni << archivio.Posizione();
        }
        // When the scan stops early on a read failure, the positions already collected are still
        // rewritten below.
        if (!archivio.Chiudi() || !letto)
            esito.errori << archivio.errore();
        RiscriviPrenotazioni(
            a.percorso, posizioni,
            [&](TScheda& s) {
                // The record is tested again at rewrite time because it may have changed since the
                // scan; returning false leaves it unwritten.
                if (!scadute(s))
                    return false;
                s.setField(TScheda::Intolleranze, QString());
                return true;
            },
            oggi, esito, ferma);
    }
    return esito;
}

std::optional<EsitoRiscritture> ConservazioneDelGiorno(const QString& cartella, std::optional<int> mesi,
                                                       const QDateTime& adesso, QString* errore,
                                                       std::stop_token ferma) {
    // Expired copies are removed even when no period is set, and before the daily gate.
    EliminaCopieScadute(cartella, adesso.date());
    if (!mesi)
        return std::nullopt;
    // esito stays nullopt unless the callback runs, which is how callers tell that nothing was run
    // today.
    std::optional<EsitoRiscritture> esito;
    (void)UnaVoltaAlGiorno(
        cartella, Trattamento::Conservazione, adesso,
        [&] {
            esito = ApplicaConservazione(cartella, *mesi, adesso.date(), ferma);
            return esito->scritte;
        },
        errore);
    return esito;
}

std::optional<int> MesiConservazione(const QString& cartellaDati) {
    const SalaLetta sala = LeggiSala(cartellaDati);
    // Settings that cannot be read give nullopt, the same as keeping the intolerances for ever.
    return sala.letta() ? sala.sala.conservaIntolleranze : std::nullopt;
}

std::optional<QString> AvvisoConservazione(const std::optional<EsitoRiscritture>& esito, const QString& errore) {
    QStringList motivi;
    if (!errore.isEmpty())
        motivi << errore;
    if (esito)
        motivi << esito->errori;
    // With no errors, the result is the copy warning alone, if there is one.
    if (motivi.isEmpty())
        return esito && esito->avvisoCopia ? esito->avvisoCopia : std::nullopt;
    QString testo = QStringLiteral("Attenzione: non è stato possibile cancellare tutte le intolleranze oltre il "
                                   "periodo di conservazione.\r\n\r\n") +
                    motivi.join(QStringLiteral("\r\n"));
    if (esito && esito->avvisoCopia)
        testo += QStringLiteral("\r\n\r\n") + *esito->avvisoCopia;
    return testo;
}
