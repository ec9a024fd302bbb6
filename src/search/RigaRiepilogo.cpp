#include "search/RigaRiepilogo.h"

#include "common/Cp1252.h"
#include "common/Helpers.h"

#include <array>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

// The columns of the line, in order: the label before the column (Windows-1252 bytes: 0x80 is the euro sign), the
// field, the column's width. The amount closes the line, trimmed but neither padded nor cut.
struct Colonna {
    const char* etichetta;
    qsizetype lunghezzaEtichetta;
    TScheda::Campo campo;
    qsizetype larghezza; // -1: as long as the text
};
template <size_t N> constexpr Colonna colonna(const char (&etichetta)[N], TScheda::Campo campo, qsizetype larghezza) {
    return {etichetta, N - 1, campo, larghezza};
}
constexpr Colonna kColonne[] = {
    colonna("Data: ", TScheda::DataRit, 10),      colonna("  Ora: ", TScheda::OraRit, 5),
    colonna("  Cliente: ", TScheda::Cliente, 30), colonna("  Tel. ", TScheda::Recapito, 18),
    colonna("  Persone: ", TScheda::Persone, 3),  colonna("  Stato: ", TScheda::Stato, 15),
    colonna("  Tot. \x80 ", TScheda::Totale, -1),
};

constexpr int larghezzaMassima(const Colonna& c) {
    return c.larghezza < 0 ? TScheda::Disposizione[c.campo].maxChars : int(c.larghezza);
}
constexpr int lunghezzaMassima() {
    int n = 0;
    for (const Colonna& c : kColonne)
        n += larghezzaMassima(c) + int(c.lunghezzaEtichetta);
    return n;
}
constexpr int kRigaMassima = lunghezzaMassima();
static_assert(kRigaMassima == LunghezzaFissaRiga + 15);
constexpr int kNumeroColonne = int(std::size(kColonne));
static_assert(kNumeroColonne <= CelleCompatte::MassimoColonne);

// How a byte of a field is shown in the line: a line break as a pilcrow (CR LF as one pilcrow and a blank), any other
// control character as a blank, as the export grid shows them; the rest as it is. Control characters are those
// below the blank, DEL, and the five bytes the code page leaves undefined (read as C1 controls): a list would show
// them as nothing or as a box, or break the line there. One byte gives one character, so the columns stay in place.
inline char mostrato(const QByteArrayView bytes, qsizetype i) {
    constexpr char kPilcrow = '\xB6'; // the same byte in the code page as in Latin-1
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r')
        return kPilcrow;
    if (b == '\n')
        return i > 0 && bytes[i - 1] == '\r' ? ' ' : kPilcrow;
    const bool controllo = b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    return controllo ? ' ' : bytes[i];
}

// The shown columns of a record, each cut to its width and with its control characters shown, as the list keeps them.
struct Colonne {
    char testo[kRigaMassima];
    std::array<QByteArrayView, kNumeroColonne> celle;

    explicit Colonne(const TScheda& s) {
        char* p = testo;
        for (int i = 0; i < kNumeroColonne; ++i) {
            const Colonna& c = kColonne[i];
            const QByteArrayView bytes = s.rawField(c.campo);
            const qsizetype n = c.larghezza < 0 ? bytes.size() : qMin(bytes.size(), c.larghezza);
            for (qsizetype k = 0; k < n; ++k)
                p[k] = mostrato(bytes, k);
            celle[size_t(i)] = QByteArrayView(p, n);
            p += n;
        }
    }
};

// Writes the line of the columns `celle` into `out` (room for kRigaMassima); returns its length.
template <class Celle> int scriviRiga(const Celle& celle, char* out) {
    char* p = out;
    for (int i = 0; i < kNumeroColonne; ++i) {
        const Colonna& c = kColonne[i];
        std::memcpy(p, c.etichetta, size_t(c.lunghezzaEtichetta));
        p += c.lunghezzaEtichetta;
        const QByteArrayView testo = celle[size_t(i)];
        if (!testo.isEmpty())
            std::memcpy(p, testo.data(), size_t(testo.size()));
        p += testo.size();
        for (qsizetype k = testo.size(); k < c.larghezza; ++k)
            *p++ = ' ';
    }
    return int(p - out);
}

inline char16_t minuscola(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// True when `testo` holds `cercato` (already lower-cased, not empty), the letters A-Z of `testo` folded.
template <typename Char>
bool contieneMinuscolo(const Char* testo, qsizetype lunghezza, const Char* cercato, qsizetype m) {
    const qsizetype ultimo = lunghezza - m;
    const char16_t primo = char16_t(cercato[0]);
    for (qsizetype i = 0; i <= ultimo; ++i) {
        if (minuscola(char16_t(testo[i])) != primo)
            continue;
        qsizetype k = 1;
        while (k < m && minuscola(char16_t(testo[i + k])) == char16_t(cercato[k]))
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

bool contieneMinuscolo(QStringView testo, QStringView cercato) {
    return contieneMinuscolo(testo.utf16(), testo.size(), cercato.utf16(), cercato.size());
}

// Find-in-list over n lines; `contiene(i)` tells whether line i holds the lower-cased find text `q`.
template <typename Contiene>
EsitoTrova trova(qsizetype n, std::optional<qsizetype> selected, const QString& q, QString& ultimaRicerca,
                 Contiene contiene) {
    if (n == 0)
        return {};
    const bool selezionata = selected && *selected >= 0 && *selected < n;
    const qsizetype s = selezionata ? *selected : 0;
    // A new text starts from the top and tests the first line at once; the same text again starts after the
    // selected line and tests it last.
    const bool nuova = q != ultimaRicerca;
    const qsizetype start = nuova ? 0 : s;
    bool found = nuova && contiene(0);
    qsizetype i = start;
    while (!found) {
        if (++i >= n)
            i = 0;
        found = contiene(i);
        if (i == start)
            break;
    }
    ultimaRicerca = q;
    if (found)
        return {i};
    // Nothing found: line 0 when no line was selected, otherwise the selection stays and the list does not move.
    return {selezionata ? std::nullopt : std::optional<qsizetype>(0)};
}

} // namespace

QString RigaRiepilogo(const TScheda& s) {
    const Colonne colonne(s);
    char riga[kRigaMassima];
    return Cp1252::decode(QByteArrayView(riga, scriviRiga(colonne.celle, riga)));
}

// The columns whose texts recur from line to line: all but the customer's name and telephone number, which mostly
// differ and are kept in each line as they are.
constexpr quint32 colonneRicorrenti() {
    quint32 bits = 0;
    for (int i = 0; i < kNumeroColonne; ++i) {
        if (kColonne[i].campo != TScheda::Cliente && kColonne[i].campo != TScheda::Recapito)
            bits |= 1u << i;
    }
    return bits;
}

RigheRiepilogo::RigheRiepilogo() : m_celle(kNumeroColonne, colonneRicorrenti()) {}

void RigheRiepilogo::aggiungi(const TScheda& scheda, qint64 posizione) {
    const Colonne colonne(scheda);
    m_celle.aggiungi(colonne.celle.data(), posizione);
}

QString RigheRiepilogo::riga(qsizetype i) const {
    if (i < 0 || i >= size())
        return {};
    char riga[kRigaMassima];
    return Cp1252::decode(QByteArrayView(riga, scriviRiga(m_celle.riga(i).celle, riga)));
}

qint64 RigheRiepilogo::posizione(qsizetype i) const {
    return i < 0 || i >= size() ? 0 : m_celle.riga(i).numero;
}

QStringList RigheRiepilogo::testi() const {
    QStringList out;
    out.reserve(size());
    char riga[kRigaMassima];
    for (auto l = m_celle.lettore(); !l.fine(); l.avanza())
        out.append(Cp1252::decode(QByteArrayView(riga, scriviRiga(l.riga().celle, riga))));
    return out;
}

QList<qint64> RigheRiepilogo::posizioni() const {
    QList<qint64> out;
    out.reserve(size());
    for (auto l = m_celle.lettore(); !l.fine(); l.avanza())
        out.append(l.riga().numero);
    return out;
}

QString RigaConteggio(qsizetype n) {
    return QLatin1String("Il presente riepilogo contiene ") + QString::number(n) + QLatin1String(" schede.");
}

bool Contiene(QStringView text, QStringView search) {
    if (search.isEmpty())
        return false;
    return contieneMinuscolo(text, LowerCased(search));
}

EsitoTrova TrovaInLista(const QStringList& lines, std::optional<qsizetype> selected, const QString& testo,
                        QString& ultimaRicerca) {
    const QString q = LowerCased(testo);
    return trova(lines.size(), selected, q, ultimaRicerca,
                 [&](qsizetype i) { return !q.isEmpty() && contieneMinuscolo(lines.at(i), q); });
}

// The line's bytes are searched as they are: the code page maps each character to one byte and back, and the letters
// A-Z are the same bytes, so a text found in the bytes is the text found in the line.
struct TrovaRighe {
    static EsitoTrova cerca(const RigheRiepilogo& lines, std::optional<qsizetype> selected, const QString& testo,
                            QString& ultimaRicerca) {
        const QString q = LowerCased(testo);
        // A text the code page cannot hold occurs in no line.
        const bool cercabile = !q.isEmpty() && Cp1252::canEncode(q);
        const QByteArray cercato = cercabile ? Cp1252::encode(q) : QByteArray();
        const auto* ago = reinterpret_cast<const unsigned char*>(cercato.constData());
        char riga[kRigaMassima];
        // The lines are tested one after another, so they are read in order, anew only where the find wraps.
        std::optional<CelleCompatte::Lettore> lettore;
        return trova(lines.size(), selected, q, ultimaRicerca, [&](qsizetype i) {
            if (!cercabile)
                return false;
            if (lettore && lettore->indice() + 1 == i)
                lettore->avanza();
            else if (!lettore || lettore->indice() != i)
                lettore.emplace(lines.m_celle.lettore(i));
            const int n = scriviRiga(lettore->riga().celle, riga);
            return contieneMinuscolo(reinterpret_cast<const unsigned char*>(riga), n, ago, cercato.size());
        });
    }
};

EsitoTrova TrovaInLista(const RigheRiepilogo& lines, std::optional<qsizetype> selected, const QString& testo,
                        QString& ultimaRicerca) {
    return TrovaRighe::cerca(lines, selected, testo, ultimaRicerca);
}
