#include "common/CelleCompatte.h"

#include <QRandomGenerator>
#include <cstring>

namespace {

constexpr size_t kBlocco = 1 << 20;
constexpr qsizetype kPasso = 32; // rows between two marks

// A cell is kept in its row as its length (up to LunghezzaMassima) and its bytes, or as a reference to its column's
// texts: one of the four bytes kRiferimentoCorto.. with one more byte for the first 1024 texts, kRiferimentoLungo and
// two bytes for the others.
constexpr unsigned char kRiferimentoCorto = CelleCompatte::LunghezzaMassima + 1;
constexpr unsigned char kRiferimentoLungo = 255;
static_assert(kRiferimentoCorto + 4 == kRiferimentoLungo);

// Texts kept per column: enough for the dates of a year, the times of a day, the states, the waiters, the amounts
// most often paid. Shorter texts than kMinimo cost no more in the row than a reference would.
constexpr int kVociMassime = 4096;
constexpr size_t kPostiIniziali = 16; // the hash table's first slots; it doubles as texts come
constexpr qsizetype kMinimo = 3;
constexpr size_t kPezzo = 64 * 1024; // the texts of a column are kept in pieces of this size
// Once a column's texts are full, it keeps being looked up only while at least one lookup in eight finds its text.
constexpr quint32 kProva = 4096;

// The largest row: its number's difference and every cell at its longest.
constexpr size_t kRigaMassima = 10 + CelleCompatte::MassimoColonne * (CelleCompatte::LunghezzaMassima + 1);

// A quick hash of a short text, eight bytes at a time; `seme` differs from table to table.
inline quint64 hash(QByteArrayView v, quint64 seme) {
    const char* p = v.data();
    qsizetype n = v.size();
    quint64 h = seme ^ quint64(n);
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9u;
        h ^= h >> 31;
    }
    quint64 w = 0;
    if (n > 0)
        std::memcpy(&w, p, size_t(n));
    h = (h ^ w) * 0x94D049BB133111EBu;
    return h ^ (h >> 29);
}

// Two short texts compared in place, eight bytes at a time.
inline bool uguali(QByteArrayView a, QByteArrayView b) {
    qsizetype n = a.size();
    if (n != b.size())
        return false;
    const char* p = a.data();
    const char* q = b.data();
    for (; n >= 8; p += 8, q += 8, n -= 8) {
        quint64 x;
        quint64 y;
        std::memcpy(&x, p, 8);
        std::memcpy(&y, q, 8);
        if (x != y)
            return false;
    }
    for (; n > 0; --n) {
        if (*p++ != *q++)
            return false;
    }
    return true;
}

quint64 zigzag(qint64 v) {
    return (quint64(v) << 1) ^ quint64(v >> 63);
}
qint64 dazigzag(quint64 v) {
    return qint64(v >> 1) ^ -qint64(v & 1);
}

} // namespace

struct CelleCompatte::Colonna {
    std::vector<QByteArrayView> voci;           // each text once, in the pieces below
    std::vector<std::unique_ptr<char[]>> pezzi; // the texts' bytes, in pieces that never move
    size_t usati = kPezzo;                      // the bytes taken in the last piece
    std::vector<quint16> posti;                 // open addressing over `voci`: the text's index + 1, 0 for a free slot
    quint64 seme = 0;                           // the hash's seed, so that no archive can be made to collide on purpose
    int ultima = -1;                            // the text of the row before, tried first
    quint32 ricerche = 0;                       // lookups and hits since the texts were full
    quint32 trovate = 0;
    bool spenta = false; // the column's texts proved not to recur: the rest of the column goes in the rows

    // The index of `v` among the texts, adding it when there is room; -1 when it is to be kept in the row.
    int indice(QByteArrayView v) {
        if (v.size() < kMinimo || spenta)
            return -1;
        if (ultima >= 0 && uguali(voci[size_t(ultima)], v))
            return conta(ultima);
        if (posti.empty()) {
            posti.assign(kPostiIniziali, 0);
            seme = QRandomGenerator::global()->generate64();
        }
        size_t i = posto(v);
        while (posti[i] != 0) {
            const int trovata = posti[i] - 1;
            if (uguali(voci[size_t(trovata)], v))
                return conta(ultima = trovata);
            i = (i + 1) & (posti.size() - 1);
        }
        if (voci.size() >= size_t(kVociMassime))
            return conta(-1);
        if (usati + size_t(v.size()) > kPezzo) {
            pezzi.emplace_back(new char[kPezzo]);
            usati = 0;
        }
        char* testo = pezzi.back().get() + usati;
        std::memcpy(testo, v.data(), size_t(v.size()));
        usati += size_t(v.size());
        voci.emplace_back(testo, v.size());
        posti[i] = quint16(voci.size());
        // At most half the slots taken: the table grows with its texts, so that a column of a few texts (the states,
        // the times) keeps a table small enough to stay in the processor's cache.
        if (voci.size() * 2 > posti.size())
            ingrandisci();
        return ultima = int(voci.size() - 1);
    }

private:
    size_t posto(QByteArrayView v) const { return size_t(hash(v, seme)) & (posti.size() - 1); }

    void ingrandisci() {
        posti.assign(posti.size() * 2, 0);
        for (size_t k = 0; k < voci.size(); ++k) {
            size_t i = posto(voci[k]);
            while (posti[i] != 0)
                i = (i + 1) & (posti.size() - 1);
            posti[i] = quint16(k + 1);
        }
    }

    int conta(int trovata) {
        if (voci.size() < size_t(kVociMassime))
            return trovata;
        ++ricerche;
        trovate += trovata >= 0;
        if (ricerche == kProva) {
            spenta = trovate * 8 < ricerche;
            ricerche = trovate = 0;
        }
        return trovata;
    }
};

CelleCompatte::CelleCompatte(int colonne, quint32 ricorrenti)
    : m_colonne(qBound(1, colonne, MassimoColonne)), m_ricorrenti(ricorrenti) {
    m_dizionari.resize(size_t(m_colonne));
}
CelleCompatte::CelleCompatte(CelleCompatte&&) noexcept = default;
CelleCompatte& CelleCompatte::operator=(CelleCompatte&&) noexcept = default;
CelleCompatte::~CelleCompatte() = default;

void CelleCompatte::clear() {
    *this = CelleCompatte(m_colonne, m_ricorrenti);
}

void CelleCompatte::aggiungi(const QByteArrayView* celle, qint64 numero) {
    unsigned char riga[kRigaMassima];
    unsigned char* p = riga;
    // The difference taken modulo 2^64, so that any two numbers have one.
    for (quint64 d = zigzag(qint64(quint64(numero) - quint64(m_ultimoNumero)));; d >>= 7) {
        if (d < 0x80) {
            *p++ = static_cast<unsigned char>(d);
            break;
        }
        *p++ = static_cast<unsigned char>(d | 0x80);
    }
    for (int c = 0; c < m_colonne; ++c) {
        const QByteArrayView v = celle[c].first(qMin(celle[c].size(), LunghezzaMassima));
        const int indice = m_ricorrenti >> c & 1 ? m_dizionari[size_t(c)].indice(v) : -1;
        if (indice < 0) {
            *p++ = static_cast<unsigned char>(v.size());
            if (!v.isEmpty())
                std::memcpy(p, v.data(), size_t(v.size()));
            p += v.size();
        } else if (indice < 1024) {
            *p++ = static_cast<unsigned char>(kRiferimentoCorto + (indice >> 8));
            *p++ = static_cast<unsigned char>(indice & 0xFF);
        } else {
            *p++ = kRiferimentoLungo;
            *p++ = static_cast<unsigned char>(indice & 0xFF);
            *p++ = static_cast<unsigned char>(indice >> 8);
        }
    }
    const size_t n = size_t(p - riga);
    // A row never spans two blocks: one that does not fit begins the next block.
    if (m_blocchi.empty() || m_usati.back() + n > kBlocco) {
        m_blocchi.emplace_back(new char[kBlocco]);
        m_usati.push_back(0);
    }
    if (m_righe % kPasso == 0)
        m_segni.push_back({quint32(m_blocchi.size() - 1), m_usati.back(), m_ultimoNumero});
    std::memcpy(m_blocchi.back().get() + m_usati.back(), riga, n);
    m_usati.back() += quint32(n);
    m_ultimoNumero = numero;
    ++m_righe;
}

size_t CelleCompatte::decodifica(size_t blocco, size_t posto, qint64& numero, Riga* riga) const {
    const auto* p = reinterpret_cast<const unsigned char*>(m_blocchi[blocco].get()) + posto;
    const unsigned char* const inizio = p;
    quint64 d = 0;
    for (int spostamento = 0;; spostamento += 7) {
        const unsigned char b = *p++;
        d |= quint64(b & 0x7F) << spostamento;
        if (b < 0x80)
            break;
    }
    numero = qint64(quint64(numero) + quint64(dazigzag(d)));
    if (riga)
        riga->numero = numero;
    for (int c = 0; c < m_colonne; ++c) {
        const unsigned char t = *p++;
        if (t <= LunghezzaMassima) {
            if (riga)
                riga->celle[size_t(c)] = QByteArrayView(reinterpret_cast<const char*>(p), t);
            p += t;
            continue;
        }
        int indice;
        if (t == kRiferimentoLungo) {
            indice = p[0] | p[1] << 8;
            p += 2;
        } else {
            indice = (t - kRiferimentoCorto) << 8 | p[0];
            p += 1;
        }
        if (riga)
            riga->celle[size_t(c)] = m_dizionari[size_t(c)].voci[size_t(indice)];
    }
    return posto + size_t(p - inizio);
}

qint64 CelleCompatte::byteOccupati() const {
    qint64 n = qint64(m_segni.size() * sizeof(Segno));
    for (quint32 usati : m_usati)
        n += usati;
    for (const Colonna& c : m_dizionari) {
        n += qint64(c.posti.size() * sizeof(quint16) + c.voci.size() * sizeof(QByteArrayView));
        for (const QByteArrayView& v : c.voci)
            n += v.size();
    }
    return n;
}

CelleCompatte::Riga CelleCompatte::riga(qsizetype i) const {
    if (i < 0 || i >= m_righe)
        return {};
    return Lettore(*this, i).riga();
}

CelleCompatte::Lettore::Lettore(const CelleCompatte& tabella, qsizetype da)
    : m_tabella(&tabella), m_indice(qMax<qsizetype>(da, 0)) {
    if (fine())
        return;
    const Segno& segno = tabella.m_segni[size_t(m_indice / kPasso)];
    m_blocco = segno.blocco;
    m_posto = segno.posto;
    m_numero = segno.numeroPrima;
    for (qsizetype salta = m_indice % kPasso; salta > 0; --salta) {
        m_posto = tabella.decodifica(m_blocco, m_posto, m_numero, nullptr);
        if (m_posto == tabella.m_usati[m_blocco]) {
            ++m_blocco;
            m_posto = 0;
        }
    }
    leggi();
}

void CelleCompatte::Lettore::leggi() {
    m_posto = m_tabella->decodifica(m_blocco, m_posto, m_numero, &m_riga);
    if (m_posto == m_tabella->m_usati[m_blocco]) {
        ++m_blocco;
        m_posto = 0;
    }
}

void CelleCompatte::Lettore::avanza() {
    ++m_indice;
    if (!fine())
        leggi();
}
