#include "search/RigaRiepilogo.h"

#include "common/Cp1252.h"
#include "common/Helpers.h"

#include <cstring>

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
constexpr int lunghezzaMassima(bool etichette) {
    int n = 0;
    for (const Colonna& c : kColonne)
        n += larghezzaMassima(c) + (etichette ? int(c.lunghezzaEtichetta) : 1);
    return n;
}
// A packed line: the position (8 bytes), then each column's length byte and bytes.
constexpr int kPosizione = sizeof(qint64);
constexpr int kVoceMassima = kPosizione + lunghezzaMassima(false);
constexpr int kRigaMassima = lunghezzaMassima(true);
static_assert(kRigaMassima == LunghezzaFissaRiga + 15);

constexpr qsizetype kBlocco = 1 << 20;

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

// Packs the shown columns of a record into `out`; returns the bytes written.
int impacchetta(const TScheda& s, qint64 posizione, char* out) {
    std::memcpy(out, &posizione, kPosizione);
    char* p = out + kPosizione;
    for (const Colonna& c : kColonne) {
        const QByteArrayView bytes = s.rawField(c.campo);
        const qsizetype n = c.larghezza < 0 ? bytes.size() : qMin(bytes.size(), c.larghezza);
        *p++ = static_cast<char>(n);
        for (qsizetype i = 0; i < n; ++i)
            *p++ = mostrato(bytes, i);
    }
    return int(p - out);
}

// Writes the line of a packed entry into `out` (room for kRigaMassima); returns its length.
int scriviRiga(const char* voce, char* out) {
    const char* in = voce + kPosizione;
    char* p = out;
    for (const Colonna& c : kColonne) {
        std::memcpy(p, c.etichetta, c.lunghezzaEtichetta);
        p += c.lunghezzaEtichetta;
        const auto n = static_cast<unsigned char>(*in++);
        std::memcpy(p, in, n);
        in += n;
        p += n;
        for (qsizetype k = n; k < c.larghezza; ++k)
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
    char voce[kVoceMassima];
    char riga[kRigaMassima];
    impacchetta(s, 0, voce);
    return Cp1252::decode(QByteArrayView(riga, scriviRiga(voce, riga)));
}

void RigheRiepilogo::aggiungi(const TScheda& scheda, qint64 posizione) {
    char voce[kVoceMassima];
    const int n = impacchetta(scheda, posizione, voce);
    // A block is filled up to its room and never grows beyond it, so that no large copy is ever made.
    if (m_blocchi.empty() || m_blocchi.back().size() + n > kBlocco) {
        QByteArray blocco;
        blocco.reserve(kBlocco);
        m_blocchi.push_back(std::move(blocco));
    }
    QByteArray& blocco = m_blocchi.back();
    m_voci.push_back(quint64(m_blocchi.size() - 1) << 32 | quint64(blocco.size()));
    blocco.append(voce, n);
}

void RigheRiepilogo::clear() {
    m_blocchi = {};
    m_voci = {};
}

const char* RigheRiepilogo::voce(qsizetype i) const {
    const quint64 v = m_voci[size_t(i)];
    return m_blocchi[size_t(v >> 32)].constData() + (v & 0xFFFFFFFFu);
}

QString RigheRiepilogo::riga(qsizetype i) const {
    if (i < 0 || i >= size())
        return {};
    char riga[kRigaMassima];
    return Cp1252::decode(QByteArrayView(riga, scriviRiga(voce(i), riga)));
}

qint64 RigheRiepilogo::posizione(qsizetype i) const {
    if (i < 0 || i >= size())
        return 0;
    qint64 p;
    std::memcpy(&p, voce(i), kPosizione);
    return p;
}

QStringList RigheRiepilogo::testi() const {
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(riga(i));
    return out;
}

QList<qint64> RigheRiepilogo::posizioni() const {
    QList<qint64> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(posizione(i));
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
        return trova(lines.size(), selected, q, ultimaRicerca, [&](qsizetype i) {
            if (!cercabile)
                return false;
            const int n = scriviRiga(lines.voce(i), riga);
            return contieneMinuscolo(reinterpret_cast<const unsigned char*>(riga), n, ago, cercato.size());
        });
    }
};

EsitoTrova TrovaInLista(const RigheRiepilogo& lines, std::optional<qsizetype> selected, const QString& testo,
                        QString& ultimaRicerca) {
    return TrovaRighe::cerca(lines, selected, testo, ultimaRicerca);
}
