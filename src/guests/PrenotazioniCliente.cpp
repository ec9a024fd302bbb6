/*
 * Finds a guest's bookings across the yearly archives. ArchiviAnnuali lists the year files sorted
 * by year. CercaPrenotazioniCliente reads each file in that order, record by record, and keeps the
 * ones ConfrontoCliente matches, with their year and position. Progress is a running count of
 * records read over all archives, set against a total estimated from the file sizes before any
 * reading starts.
 */
#include "guests/PrenotazioniCliente.h"

#include "register/archive/Archivio.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

QList<ArchivioAnnuale> ArchiviAnnuali(const QString& cartella) {
    // The glob below also lets in names like "old.tav". This pattern keeps exactly four digits, so
    // "2026.tav" gives year 2026.
    static const QRegularExpression nome(QStringLiteral("^(\\d{4})\\.tav$"));
    QList<ArchivioAnnuale> archivi;
    const QDir dir(cartella);
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.tav")}, QDir::Files | QDir::NoSymLinks)) {
        const QRegularExpressionMatch m = nome.match(f.fileName());
        if (m.hasMatch())
            archivi.append({m.captured(1).toInt(), f.filePath()});
    }
    std::sort(archivi.begin(), archivi.end(),
              [](const ArchivioAnnuale& a, const ArchivioAnnuale& b) { return a.anno < b.anno; });
    return archivi;
}

EsitoPrenotazioniCliente CercaPrenotazioniCliente(const QString& cartella, const ChiaveCliente& chiave,
                                                  const AvanzamentoRicercaCliente& avanzamento) {
    // How often the progress is told: about twice a second at the slowest reading.
    constexpr qint64 kOgni = 8192;
    EsitoPrenotazioniCliente esito;
    const ConfrontoCliente confronto(chiave);
    // An unusable key gives an empty result, with no errors and no progress calls.
    if (!confronto.valido())
        return esito;
    const QList<ArchivioAnnuale> archivi = ArchiviAnnuali(cartella);
    qint64 totali = 0;
    for (const ArchivioAnnuale& a : archivi)
        totali += QFileInfo(a.percorso).size() / TScheda::Dimensione;
    qint64 lette = 0;
    for (const ArchivioAnnuale& a : archivi) {
        TArchivio archivio;
        // A file that cannot be opened is noted and skipped, and the later archives are still
        // read.
        if (!archivio.Apri(a.percorso)) {
            esito.errori << archivio.errore();
            continue;
        }
        bool letto = true;
        while (!esito.fermata && !archivio.Fine()) {
            const TScheda* s = archivio.LeggiSeguenteVista();
            if (!s) {
                letto = false;
                break;
            }
            if (confronto.corrisponde(*s))
                esito.prenotazioni.append({a.anno, archivio.Posizione(), *s});
            // The count runs over all archives, so the callback comes at 8192, 16384 and so on. A
            // false answer stops after the current record.
            if (++lette % kOgni == 0 && avanzamento && !avanzamento(lette, std::max(lette, totali)))
                esito.fermata = true;
        }
        // Fine() answers false for a file that cannot be measured, so a failure always shows as a failed read.
        if (!archivio.Chiudi() || !letto)
            esito.errori << archivio.errore();
        // After a stop, the archive just read has still been closed and its errors kept.
        if (esito.fermata)
            break;
    }
    return esito;
}
