#include "export/EsportaExcel.h"

#include "common/Cp1252.h"
#include "common/Helpers.h"
#include "export/TabellaEsportazione.h"

#include <QSaveFile>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Excel reads x:str on the table; LibreOffice ignores it and reads the text format from sdnum on every cell.
constexpr char kTesta[] =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\">"
    "<head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<!--[if gte mso 9]><xml>"
    "<x:ExcelWorkbook>"
    "<x:ExcelWorksheets>"
    "<x:ExcelWorksheet>"
    "<x:Name>Prenotazioni Tavoli</x:Name>"
    "<x:WorksheetOptions>"
    "<x:Selected/>"
    "<x:Panes>"
    "<x:Pane>"
    "<x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow>"
    "</x:Pane>"
    "</x:Panes>"
    "<x:ProtectContents>False</x:ProtectContents>"
    "<x:ProtectObjects>False</x:ProtectObjects>"
    "<x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions>"
    "</x:ExcelWorksheet>"
    "</x:ExcelWorksheets>"
    "</x:ExcelWorkbook>"
    "</xml><![endif]-->"
    "</head>"
    "<body>"
    "<table x:str>"
    "<tr>";

constexpr char kMarcaTesto[] = " sdnum=\"1040;0;@\"";

// The width of each header cell, in the order of the columns.
constexpr std::array<int, TabellaEsportazione::NumeroColonne> kLarghezze = {150, 150, 250, 250, 250, 180, 250, 280,
                                                                            350, 350, 350, 250, 250, 350, 200, 200};

constexpr char kApriCella[] = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
constexpr char kChiudiCella[] = "</td>";
constexpr char kCoda[] = "</table></body></html>";

// Blocks small enough to stay in the processor's cache while the system copies them into the file.
constexpr size_t kBlocco = 128 * 1024;

// How a byte of a cell is written. Besides the markup's own characters and the line breaks (so that the file stays
// on one line whatever a record holds), HTML cannot carry the control characters: a tab would collapse into a
// blank, and the others are not characters of an HTML document at all, not even as references. The five bytes
// Windows-1252 leaves undefined would make the file undecodable in that code page.
enum class Classe : unsigned char {
    Testo,       // written as it is
    Markup,      // &, <, >: the named entity
    Riferimento, // CR, LF, TAB and the five undefined bytes: a numeric character reference to the same character
    Controllo,   // the other control characters: the replacement character, since HTML cannot hold them
    Nulla,       // NUL: nothing
    Spazio,      // a blank: a reference only when it follows another blank, so that a run is not collapsed
};

constexpr std::array<Classe, 256> classi() {
    std::array<Classe, 256> t{};
    for (int b = 1; b < 0x20; ++b)
        t[b] = Classe::Controllo;
    t[0] = Classe::Nulla;
    t['\t'] = t['\r'] = t['\n'] = Classe::Riferimento;
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        t[b] = Classe::Riferimento;
    t['&'] = t['<'] = t['>'] = Classe::Markup;
    t[' '] = Classe::Spazio;
    return t;
}
constexpr std::array<Classe, 256> kClasse = classi();

constexpr char32_t kSostituto = 0xFFFD;

// Collects the file in blocks and hands each block to the file as it fills.
class Uscita final {
public:
    explicit Uscita(QIODevice& file) : m_file(file), m_blocco(new char[kBlocco]) {}

    void scrivi(const char* data, size_t size) {
        // An empty cell of an empty archive has no bytes behind it at all.
        if (size == 0)
            return;
        if (size > kBlocco - m_usati) {
            svuota();
            if (size > kBlocco) {
                scriviFile(data, size);
                return;
            }
        }
        std::memcpy(m_blocco.get() + m_usati, data, size);
        m_usati += size;
    }
    void scrivi(QByteArrayView bytes) { scrivi(bytes.data(), static_cast<size_t>(bytes.size())); }
    // A literal: its length is known without counting.
    template <size_t N> void scrivi(const char (&literal)[N]) { scrivi(literal, N - 1); }
    void scrivi(char c) { scrivi(&c, 1); }

    void riferimento(char32_t codice) {
        char testo[16];
        const int n = std::snprintf(testo, sizeof testo, "&#%u;", static_cast<unsigned>(codice));
        scrivi(testo, static_cast<size_t>(n));
    }

    // The stored bytes of a cell, already Windows-1252 and trimmed.
    void grezzo(QByteArrayView bytes) {
        const char* p = bytes.data();
        const char* const end = p + bytes.size();
        while (p < end) {
            const char* q = p;
            for (;;) {
                while (q < end && kClasse[static_cast<unsigned char>(*q)] == Classe::Testo)
                    ++q;
                // A single blank goes out as it is.
                if (q < end && *q == ' ' && (q + 1 == end || q[1] != ' ')) {
                    ++q;
                    continue;
                }
                break;
            }
            scrivi(p, static_cast<size_t>(q - p));
            if (q == end)
                return;
            p = q + 1;
            if (kClasse[static_cast<unsigned char>(*q)] == Classe::Spazio) {
                // The first blank of a run as it is, every following one as a reference.
                scrivi(' ');
                while (p < end && *p == ' ') {
                    scrivi("&#32;");
                    ++p;
                }
            } else {
                escape(static_cast<unsigned char>(*q));
            }
        }
    }

    // A typed text: trimmed, escaped, and what Windows-1252 cannot hold as a numeric reference.
    void testo(const QString& text) {
        const QString t = Trimmed(text);
        bool spazio = false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            const bool eraSpazio = spazio;
            spazio = c == u' ';
            if (QChar::isHighSurrogate(c) && i + 1 < t.size() && QChar::isLowSurrogate(t[i + 1].unicode())) {
                riferimento(QChar::surrogateToUcs4(c, t[i + 1].unicode()));
                ++i;
                continue;
            }
            const int b = Cp1252::byteOf(c);
            if (b < 0)
                riferimento(c);
            else if (spazio)
                eraSpazio ? scrivi("&#32;") : scrivi(' ');
            else if (kClasse[static_cast<unsigned char>(b)] != Classe::Testo)
                escape(static_cast<unsigned char>(b));
            else
                scrivi(static_cast<char>(b));
        }
    }

    bool svuota() {
        scriviFile(m_blocco.get(), m_usati);
        m_usati = 0;
        return !m_fallito;
    }
    bool fallito() const { return m_fallito; }

private:
    void scriviFile(const char* data, size_t size) {
        if (m_fallito || size == 0)
            return;
        if (m_file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
            m_fallito = true;
    }

    void escape(unsigned char b) {
        switch (kClasse[b]) {
        case Classe::Markup:
            if (b == '&')
                scrivi("&amp;");
            else if (b == '<')
                scrivi("&lt;");
            else
                scrivi("&gt;");
            break;
        case Classe::Riferimento:
            riferimento(b);
            break;
        case Classe::Controllo:
            riferimento(kSostituto);
            break;
        default:
            break;
        }
    }

    QIODevice& m_file;
    std::unique_ptr<char[]> m_blocco;
    size_t m_usati = 0;
    bool m_fallito = false;
};

} // namespace

QString PercorsoEsportazione(const QString& programFolder) {
    return programFolder + QStringView(NomeFileEsportazione);
}

bool ScriviExcel(const TabellaEsportazione& tabella, QIODevice& file, const AvanzamentoEsportazione& avanzamento) {
    Uscita out(file);
    out.scrivi(kTesta);
    for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c) {
        out.scrivi("<td style=\"text-align: left; font-weight: bold;\" width=");
        out.scrivi(QByteArray::number(kLarghezze[static_cast<size_t>(c)]));
        out.scrivi(kMarcaTesto);
        out.scrivi('>');
        out.scrivi(QByteArrayView(TabellaEsportazione::Intestazioni[static_cast<size_t>(c)]));
        out.scrivi(kChiudiCella);
    }
    out.scrivi("</tr>");

    const bool modifiche = tabella.haModifiche();
    for (auto riga = tabella.lettore(); !riga.fine(); riga.avanza()) {
        if (avanzamento && !avanzamento(FaseEsportazione::FileXls, riga.riga(), tabella.righe()))
            return false;
        out.scrivi("<tr>");
        for (int colonna = 0; colonna < TabellaEsportazione::NumeroColonne; ++colonna) {
            out.scrivi(kApriCella);
            if (const QString* typed = modifiche ? riga.modificato(colonna) : nullptr)
                out.testo(*typed);
            else
                out.grezzo(riga.grezzo(colonna));
            out.scrivi(kChiudiCella);
        }
        out.scrivi("</tr>");
        if (out.fallito())
            return false;
    }
    out.scrivi(kCoda);
    return out.svuota();
}

bool EsportaExcel(const TabellaEsportazione& tabella, const QString& percorso, QString* errore,
                  const AvanzamentoEsportazione& avanzamento) {
    QSaveFile file(percorso);
    auto fallito = [&] {
        if (errore)
            *errore = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !ScriviExcel(tabella, file, avanzamento))
        return fallito();
    if (!file.commit()) {
        if (errore)
            *errore = file.errorString();
        return false;
    }
    return true;
}
