#pragma once

#include "common/CelleCompatte.h"
#include "export/AvanzamentoEsportazione.h"
#include "register/archive/Scheda.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <array>

// The rows of the export grid: for every booking the sixteen texts that become its spreadsheet row.
// The stored texts stay as their trimmed Windows-1252 bytes, kept compactly (a column's recurring texts once) and
// decoded only when shown; what the user types into a cell is kept beside them, as text, and never reaches the
// archive. The rows are loaded once and then only read, from any thread.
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

    // The columns whose texts recur from booking to booking: all but the customer's name, telephone and e-mail.
    static constexpr quint32 ColonneRicorrenti = ~(1u << 3 | 1u << 4 | 1u << 7);
    static_assert(Campi[3] == TScheda::Cliente && Campi[4] == TScheda::Recapito && Campi[7] == TScheda::Email);

    // Ten empty rows, as the grid starts.
    TabellaEsportazione();

    // Fills the rows from the archive at `percorso`, opened through TArchivio (a missing file is created empty).
    // An empty archive leaves the ten empty rows. When opening or reading fails, or `avanzamento` asks to stop, the
    // rows read so far stay (the ten empty rows when none was read) and the result is false; `errore` then says why.
    bool carica(const QString& percorso, QString* errore = nullptr, const AvanzamentoEsportazione& avanzamento = {});

    // Fills the rows from the given bookings, in their order (the ten empty rows when there are none).
    void carica(const QList<TScheda>& schede);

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
    // The stored text of the cell: trimmed Windows-1252 bytes. Reading every row this way is slow: see Lettore.
    QByteArrayView grezzo(qint64 riga, int colonna) const;

    // Reads the rows in order, as the writers do.
    class Lettore {
    public:
        explicit Lettore(const TabellaEsportazione& tabella) : m_tabella(tabella), m_celle(tabella.m_celle.lettore()) {}
        bool fine() const { return m_riga >= m_tabella.righe(); }
        qint64 riga() const { return m_riga; }
        QByteArrayView grezzo(int colonna) const {
            return m_riga < m_tabella.m_lette && colonna >= 0 && colonna < NumeroColonne
                       ? m_celle.riga().celle[size_t(colonna)]
                       : QByteArrayView();
        }
        const QString* modificato(int colonna) const { return m_tabella.modificato(m_riga, colonna); }
        void avanza() {
            ++m_riga;
            if (m_riga < m_tabella.m_lette)
                m_celle.avanza();
        }

    private:
        const TabellaEsportazione& m_tabella;
        qint64 m_riga = 0;
        CelleCompatte::Lettore m_celle;
    };
    Lettore lettore() const { return Lettore(*this); }

private:
    static qint64 chiave(qint64 riga, int colonna) { return riga * NumeroColonne + colonna; }

    qint64 m_righe = RigheIniziali;
    qint64 m_lette = 0;
    CelleCompatte m_celle{NumeroColonne, ColonneRicorrenti};
    QHash<qint64, QString> m_modifiche;
};
