/*
 * Fills the export rows either from an archive file, read one record at a time, or from bookings
 * already in memory. Each cell is answered from its typed edit when there is one, otherwise by
 * decoding its stored bytes. Rows beyond righeLette have no stored bytes and read as empty. Edits
 * are kept in a hash keyed by row * 16 + column, and each load clears that hash.
 */
#include "export/TabellaEsportazione.h"

#include "common/Cp1252.h"
#include "register/archive/Archivio.h"

TabellaEsportazione::TabellaEsportazione() = default;

bool TabellaEsportazione::carica(const QString& percorso, QString* errore, const AvanzamentoEsportazione& avanzamento) {
    // Reset to the ten empty rows first, so every early return leaves that state.
    m_righe = RigheIniziali;
    m_lette = 0;
    m_celle.clear();
    m_modifiche.clear();
    TArchivio archivio;
    // Used for every failure before reading starts: it records the archive's error, closes the
    // archive while ignoring the result, and yields false.
    auto fallito = [&] {
        if (errore)
            *errore = archivio.errore();
        (void)archivio.Chiudi();
        return false;
    };
    if (!archivio.Apri(percorso))
        return fallito();
    const auto numero = archivio.NumeroSchede();
    if (!numero)
        return fallito();
    if (*numero == 0)
        return archivio.Chiudi() || fallito();

    bool ok = true;
    QString motivo;
    // Built locally and moved into the members only at the end, so a failure before any row is
    // read leaves the state reset above.
    CelleCompatte celle(NumeroColonne, ColonneRicorrenti);
    std::array<QByteArrayView, NumeroColonne> campi;
    while (!archivio.Fine()) {
        // Progress is reported before each record as (rows so far, total); a false answer stops
        // the load.
        if (avanzamento && !avanzamento(FaseEsportazione::Caricamento, celle.size(), *numero)) {
            motivo = QStringLiteral("loading stopped");
            ok = false;
            break;
        }
        const TScheda* scheda = archivio.LeggiSeguenteVista();
        if (!scheda) {
            motivo = archivio.errore();
            ok = false;
            break;
        }
        for (int c = 0; c < NumeroColonne; ++c)
            campi[size_t(c)] = scheda->rawField(Campi[size_t(c)]);
        celle.aggiungi(campi.data());
    }
    // A close failure is reported only when reading itself succeeded, so an earlier reading error
    // keeps its reason.
    if (!archivio.Chiudi() && ok) {
        motivo = archivio.errore();
        ok = false;
    }
    if (!ok && errore)
        *errore = motivo;
    // On success there is one last report with the full count, for example (120, 120).
    if (ok && avanzamento)
        (void)avanzamento(FaseEsportazione::Caricamento, celle.size(), *numero);
    // When no row was read, because of a stop or a failure on the first record, the ten empty rows
    // stay.
    if (celle.isEmpty())
        return ok;
    m_righe = celle.size();
    m_lette = celle.size();
    m_celle = std::move(celle);
    return ok;
}

void TabellaEsportazione::carica(const QList<TScheda>& schede) {
    m_modifiche.clear();
    m_celle.clear();
    std::array<QByteArrayView, NumeroColonne> campi;
    for (const TScheda& scheda : schede) {
        for (int c = 0; c < NumeroColonne; ++c)
            campi[size_t(c)] = scheda.rawField(Campi[size_t(c)]);
        m_celle.aggiungi(campi.data());
    }
    m_lette = m_celle.size();
    // As with a file, no bookings leaves ten empty rows.
    m_righe = m_lette > 0 ? m_lette : RigheIniziali;
}

QByteArrayView TabellaEsportazione::grezzo(qint64 riga, int colonna) const {
    // Placeholder rows and columns out of range read as an empty view.
    if (riga < 0 || riga >= m_lette || colonna < 0 || colonna >= NumeroColonne)
        return {};
    // A view into the kept row: its bytes stay where they are for as long as the rows.
    return m_celle.riga(riga).celle[size_t(colonna)];
}

const QString* TabellaEsportazione::modificato(qint64 riga, int colonna) const {
    // Skips the hash lookup when nothing has been typed.
    if (m_modifiche.isEmpty())
        return nullptr;
    const auto it = m_modifiche.constFind(chiave(riga, colonna));
    return it == m_modifiche.constEnd() ? nullptr : &it.value();
}

QString TabellaEsportazione::testo(qint64 riga, int colonna) const {
    if (const QString* typed = modificato(riga, colonna))
        return *typed;
    return Cp1252::decode(grezzo(riga, colonna));
}

void TabellaEsportazione::modifica(qint64 riga, int colonna, const QString& testo) {
    // An edit can go to any of the righe() rows, including placeholder rows such as row 9 of an
    // empty table; a cell out of range is dropped without notice.
    if (riga < 0 || riga >= m_righe || colonna < 0 || colonna >= NumeroColonne)
        return;
    // A second edit of the same cell replaces the first one.
    m_modifiche.insert(chiave(riga, colonna), testo);
}
