#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <memory>
#include <vector>

// Rows of byte cells kept compactly, for lists as long as a whole year of bookings. The rows follow one another in
// blocks of 1 MiB that never move once written. In the columns whose texts recur (a date, a time, a state, a waiter,
// a remark made on many bookings) each text is kept once and each row refers to it; any other text is kept in the
// row, after its length. Each row may carry a number (its booking's position), kept as its difference from the
// number of the row before, so rising positions cost one byte. A row is reached from the nearest of the marks kept
// every 32 rows, so a list costs about its texts and no fixed index per row.
//
// Rows are only appended. Views handed out stay valid until the table is cleared or destroyed; they are not disturbed
// by later rows.
class CelleCompatte final {
public:
    static constexpr int MassimoColonne = 16;
    // The longest cell: the longest field of a booking.
    static constexpr qsizetype LunghezzaMassima = 250;

    struct Riga {
        std::array<QByteArrayView, MassimoColonne> celle{};
        qint64 numero = 0;
    };

    // Reads the rows in order from a given row, each as it is reached.
    class Lettore {
    public:
        Lettore(const CelleCompatte& tabella, qsizetype da);
        bool fine() const { return m_indice >= m_tabella->size(); }
        qsizetype indice() const { return m_indice; }
        // The current row; not to be asked at the end.
        const Riga& riga() const { return m_riga; }
        void avanza();

    private:
        void leggi();

        const CelleCompatte* m_tabella;
        qsizetype m_indice;
        size_t m_blocco = 0;
        size_t m_posto = 0;
        qint64 m_numero = 0;
        Riga m_riga;
    };

    // `ricorrenti` has a bit set for each column whose texts are likely to recur (bit 0: the first column); the other
    // columns, such as names and telephone numbers, keep every text in its row without looking for it first.
    explicit CelleCompatte(int colonne, quint32 ricorrenti = ~0u);
    CelleCompatte(CelleCompatte&&) noexcept;
    CelleCompatte& operator=(CelleCompatte&&) noexcept;
    ~CelleCompatte();

    int colonne() const { return m_colonne; }
    qsizetype size() const { return m_righe; }
    bool isEmpty() const { return m_righe == 0; }
    void clear();

    // Appends a row of colonne() cells, each cut to LunghezzaMassima bytes, with its number.
    void aggiungi(const QByteArrayView* celle, qint64 numero = 0);
    // The row at `i` (0 <= i < size()).
    Riga riga(qsizetype i) const;
    Lettore lettore(qsizetype da = 0) const { return Lettore(*this, da); }
    // The bytes the rows and their columns' texts take.
    qint64 byteOccupati() const;

private:
    struct Colonna;
    struct Segno {
        quint32 blocco;
        quint32 posto;
        qint64 numeroPrima; // the number of the row before the marked one
    };
    void scriviRiga(const char* dati, size_t n);
    // Decodes the row at (blocco, posto) into `riga` (when not null) and returns where the next row begins.
    size_t decodifica(size_t blocco, size_t posto, qint64& numero, Riga* riga) const;

    int m_colonne;
    quint32 m_ricorrenti;
    qsizetype m_righe = 0;
    qint64 m_ultimoNumero = 0;
    std::vector<std::unique_ptr<char[]>> m_blocchi;
    std::vector<quint32> m_usati; // the bytes written into each block
    std::vector<Segno> m_segni;
    std::vector<Colonna> m_dizionari;
};
