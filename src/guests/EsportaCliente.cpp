/*
 * Writes a guest's export files into the chosen folder under dated names, never replacing an
 * existing file. ScriviFileCliente opens the folder and has a caller-supplied writer fill a
 * temporary file there. It then flushes that file and tries the dated names in turn until one is
 * free. EsportaXlsxCliente feeds it the workbook, built first from the bookings' records.
 */
#include "guests/EsportaCliente.h"

#include "export/EsportaXlsx.h"
#include "export/TabellaEsportazione.h"
#include "files/Cartella.h"
#include "files/FileTemporaneo.h"
#include "files/MotivoErrore.h"

#include <QFile>
#include <cerrno>

namespace {

// The highest number tried, so names go up to "(1000)". When every one is taken, the error names
// the first file with EEXIST.
constexpr int kNomiProvati = 1000;

} // namespace

QString NomeFileCliente(const QDate& giorno, const QString& estensione, int numero) {
    QString nome = QStringLiteral("Dati_cliente_") + giorno.toString(Qt::ISODate);
    if (numero > 1)
        nome += QStringLiteral(" (") + QString::number(numero) + u')';
    return nome + u'.' + estensione;
}

EsitoFileCliente ScriviFileCliente(const QString& cartella, const QDate& giorno, const QString& estensione,
                                   const ScritturaFileCliente& scrivi) {
    EsitoFileCliente esito;
    Cartella dove;
    if (!dove.apri(cartella)) {
        esito.errore = RigaErrore(QStringLiteral("Impossibile aprire la cartella"), cartella, errno);
        return esito;
    }
    const QString primo = NomeFileCliente(giorno, estensione);
    const auto fallito = [&](const QString& nome, int codice) {
        esito.errore = RigaErrore(QStringLiteral("Impossibile scrivere il file"),
                                  dove.percorsoDi(QFile::encodeName(nome)), codice);
        return esito;
    };
    FileTemporaneo temporaneo;
    // The temporary name comes from the first final name. Contents are written and synced before
    // any final name is taken, so a final name never shows a half-written file.
    if (!temporaneo.crea(dove, QFile::encodeName(primo), 0600))
        return fallito(primo, errno);
    if (const int codice = scrivi(temporaneo.fd(), QFile::decodeName(dove.percorsoStabile(temporaneo.nome()))))
        return fallito(primo, codice);
    if (!temporaneo.sincronizza())
        return fallito(primo, errno);
    for (int numero = 1; numero <= kNomiProvati; ++numero) {
        const QString nome = NomeFileCliente(giorno, estensione, numero);
        if (temporaneo.pubblica(dove, QFile::encodeName(nome))) {
            (void)dove.sincronizza();
            esito.percorso = dove.percorsoDi(QFile::encodeName(nome));
            return esito;
        }
        // Only a name already taken moves on to the next number. Any other failure stops, with
        // that name in the message.
        if (errno != EEXIST)
            return fallito(nome, errno);
    }
    return fallito(primo, EEXIST);
}

EsitoFileCliente EsportaXlsxCliente(const QList<PrenotazioneCliente>& prenotazioni, const QString& cartella,
                                    const QDate& giorno) {
    QList<TScheda> schede;
    schede.reserve(prenotazioni.size());
    for (const PrenotazioneCliente& p : prenotazioni)
        schede << p.scheda;
    TabellaEsportazione tabella;
    tabella.carica(schede);
    // The columns of long texts (name, e-mail, requests, intolerances, preferences, notes) wider.
    LarghezzeColonne larghezze;
    larghezze.fill(120);
    for (const int c : {3, 7, 8, 9, 10, 13})
        larghezze[size_t(c)] = 220;
    return ScriviFileCliente(cartella, giorno, QStringLiteral("xlsx"), [&](int fd, const QString& percorso) {
        int codice = 0;
        // EsportaXlsx reports its error through `codice`. This turns it into the 0-or-error-number
        // answer the writer must give.
        return EsportaXlsx(tabella, percorso, larghezze, &codice, fd) ? 0 : codice;
    });
}
