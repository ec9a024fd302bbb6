/*
 * Erases a guest's identifying fields from stored bookings and builds the messages shown
 * afterwards. AnonimizzaScheda blanks one record. AnonimizzaPrenotazioni groups the listed
 * bookings by year and hands each year's archive to RiscriviPrenotazioni, with a callback that
 * checks the guest and blanks the record. EsitoAnonimizzazione and AvvisoFileEsportati turn the
 * outcome, and any exported files still present, into text.
 */
#include "guests/Anonimizzazione.h"

#include "common/Helpers.h"
#include "export/EsportaExcel.h"
#include "export/EsportaXlsx.h"
#include "register/archive/Archivio.h"
#include "register/archive/CopiaSicurezza.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

bool AnonimizzaScheda(TScheda& scheda) {
    // The whole record is compared before and after, so a booking already in anonymous form
    // reports false even though setField was called.
    const TScheda prima = scheda;
    scheda.setField(TScheda::Cliente, NomeClienteAnonimo);
    for (const TScheda::Campo c : {TScheda::Recapito, TScheda::Email, TScheda::Segnalazioni, TScheda::Intolleranze,
                                   TScheda::Preferenze, TScheda::Note})
        scheda.setField(c, QString());
    return !(scheda == prima);
}

EsitoRiscritture AnonimizzaPrenotazioni(const QString& cartella, const QList<PrenotazioneCliente>& prenotazioni,
                                        const ChiaveCliente& chiave, const QDate& oggi) {
    // QMap keeps the years in ascending order, so archives are handled oldest year first; within a
    // year, positions keep the order of the list.
    QMap<int, QList<qint64>> perAnno;
    for (const PrenotazioneCliente& p : prenotazioni)
        perAnno[p.anno].append(p.posizione);
    const ConfrontoCliente confronto(chiave);
    EsitoRiscritture esito;
    for (auto it = perAnno.cbegin(); it != perAnno.cend(); ++it)
        RiscriviPrenotazioni(
            PercorsoArchivio(cartella, QString::number(it.key())), it.value(),
            [&](TScheda& s) { return confronto.corrisponde(s) && AnonimizzaScheda(s); }, oggi, esito);
    return esito;
}

QString EsitoAnonimizzazione(const EsitoRiscritture& esito, const QString& cartellaCopie, const QDate& oggi) {
    // Singular only for exactly one; zero takes the plural, as in "Sono state rese anonime 0
    // prenotazioni."
    QString testo = esito.scritte == 1 ? QStringLiteral("È stata resa anonima 1 prenotazione.")
                                       : QStringLiteral("Sono state rese anonime ") + QString::number(esito.scritte) +
                                             QStringLiteral(" prenotazioni.");
    if (esito.lasciate > 0)
        testo += QStringLiteral(" Prenotazioni lasciate com'erano, perché già anonime o cambiate nel frattempo: ") +
                 QString::number(esito.lasciate) + u'.';
    // The date named is today plus CopieConservate days, when today's copy, the last to hold the
    // erased data, is removed.
    testo += QStringLiteral("\r\n\r\nLe copie giornaliere degli archivi nella cartella ") +
             QDir::toNativeSeparators(cartellaCopie) +
             QStringLiteral(" contengono ancora i dati precedenti fino alla loro scadenza: vengono eliminate dopo ") +
             QString::number(CopieConservate) + QStringLiteral(" giorni, l'ultima il ") +
             FormatDate(oggi.addDays(CopieConservate)) + u'.';
    if (!esito.errori.isEmpty())
        testo += QStringLiteral("\r\n\r\nAttenzione: alcune prenotazioni non sono state modificate.\r\n") +
                 esito.errori.join(QStringLiteral("\r\n"));
    return testo;
}

// Looks only for the two export file names in the data folder itself. One found gives the singular
// sentence; two are joined with " e ".
std::optional<QString> AvvisoFileEsportati(const QString& cartellaDati) {
    QStringList presenti;
    for (const QStringView nome : {QStringView(NomeFileEsportazione), QStringView(NomeFileEsportazioneXlsx)})
        if (QFileInfo::exists(QDir(cartellaDati).filePath(nome.toString())))
            presenti << nome.toString();
    if (presenti.isEmpty())
        return std::nullopt;
    const bool uno = presenti.size() == 1;
    return (uno ? QStringLiteral("Il file ") : QStringLiteral("I file ")) + presenti.join(QStringLiteral(" e ")) +
           (uno ? QStringLiteral(" esportato nella cartella dei dati contiene")
                : QStringLiteral(" esportati nella cartella dei dati contengono")) +
           QStringLiteral(" ancora i dati precedenti finché l'anno non viene esportato di nuovo.");
}
