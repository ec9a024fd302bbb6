#pragma once

#include "register/Scheda.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <array>
#include <vector>

// The rows of the export grid: for every booking the sixteen texts that become its spreadsheet row.
// The stored texts stay as their trimmed Windows-1252 bytes, packed one after another, and are decoded only when
// shown; what the user types into a cell is kept beside them and never reaches the archive.
class TabellaEsportazione final {
public:
    static constexpr int NumeroColonne = 16;
    static constexpr qint64 RigheIniziali = 10;
    // The record field behind each column, in the spreadsheet's order.
    static constexpr std::array<TScheda::Campo, NumeroColonne> Campi = {
        TScheda::DataRit,      TScheda::OraRit,       TScheda::Stato,      TScheda::Cliente,
        TScheda::Recapito,     TScheda::Persone,      TScheda::Menu,       TScheda::Email,
        TScheda::Segnalazioni, TScheda::Intolleranze, TScheda::Preferenze, TScheda::Tavoli,
        TScheda::Cameriere,    TScheda::Note,         TScheda::OraRic,     TScheda::Totale};
    // The spreadsheet's header of each column. The first reads "Giorno arrivo" although it holds the whole date.
    static constexpr std::array<const char*, NumeroColonne> Intestazioni = {"Giorno arrivo",
                                                                            "Ora arrivo",
                                                                            "Stato prenotazione",
                                                                            "Cliente",
                                                                            "Tel. preferenziale",
                                                                            "Tot. persone",
                                                                            "Pasto",
                                                                            "E-mail",
                                                                            "Segnalazioni del cliente",
                                                                            "Intolleranze alimentari",
                                                                            "Preferenze",
                                                                            "Tavoli assegnati",
                                                                            "Cameriere addetto",
                                                                            "Note",
                                                                            "Ora fine pasto",
                                                                            "Totale pagato"};

    // Ten empty rows, as the grid starts.
    TabellaEsportazione();

    // Fills the rows from the archive at `percorso`, opened through TArchivio (a missing file is created empty).
    // An empty archive leaves the ten empty rows. When opening or reading fails the rows read so far stay (the
    // ten empty rows when none was read) and the result is false; `errore` then says why.
    bool carica(const QString& percorso, QString* errore = nullptr);

    qint64 righe() const { return m_righe; }
    // Rows filled from the archive; they show their 1-based number.
    qint64 righeLette() const { return m_lette; }

    // The cell's text: what was typed into it, or else the stored text.
    QString testo(qint64 riga, int colonna) const;
    // Keeps a typed text for the cell; the archive is never touched.
    void modifica(qint64 riga, int colonna, const QString& testo);
    // Whether any cell holds a typed text.
    bool haModifiche() const { return !m_modifiche.isEmpty(); }
    // The typed text of the cell, or null when it holds the stored text.
    const QString* modificato(qint64 riga, int colonna) const;
    // The stored text of the cell: trimmed Windows-1252 bytes.
    QByteArrayView grezzo(qint64 riga, int colonna) const {
        if (riga < 0 || riga >= m_righe || colonna < 0 || colonna >= NumeroColonne)
            return {};
        const size_t i = static_cast<size_t>(chiave(riga, colonna));
        return QByteArrayView(m_testi.data() + m_inizi[i], m_inizi[i + 1] - m_inizi[i]);
    }

private:
    static qint64 chiave(qint64 riga, int colonna) { return riga * NumeroColonne + colonna; }
    void svuota(qint64 righe);

    qint64 m_righe = 0;
    qint64 m_lette = 0;
    std::vector<char> m_testi;   // every stored cell's bytes, row after row
    std::vector<qint64> m_inizi; // where each cell begins in m_testi; one more entry marks the end
    QHash<qint64, QString> m_modifiche;
};
