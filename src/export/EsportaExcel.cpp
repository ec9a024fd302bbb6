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

struct Intestazione {
    const char* testo;
    int larghezza;
};
constexpr std::array<Intestazione, TabellaEsportazione::NumeroColonne> kIntestazioni = {{
    {"Giorno arrivo", 150},
    {"Ora arrivo", 150},
    {"Stato prenotazione", 250},
    {"Cliente", 250},
    {"Tel. preferenziale", 250},
    {"Tot. persone", 180},
    {"Pasto", 250},
    {"E-mail", 280},
    {"Segnalazioni del cliente", 350},
    {"Intolleranze alimentari", 350},
    {"Preferenze", 350},
    {"Tavoli assegnati", 250},
    {"Cameriere addetto", 250},
    {"Note", 350},
    {"Ora fine pasto", 200},
    {"Totale pagato", 200},
}};

constexpr char kApriCella[] = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
constexpr char kChiudiCella[] = "</td>";
constexpr char kCoda[] = "</table></body></html>";

// Blocks small enough to stay in the processor's cache while the system copies them into the file.
constexpr size_t kBlocco = 128 * 1024;

// Bytes that a cell cannot carry as they are: the markup's own characters, and the line breaks, so that the file
// stays on one line whatever a record holds.
constexpr std::array<bool, 256> speciali() {
    std::array<bool, 256> t{};
    t['&'] = t['<'] = t['>'] = t['\r'] = t['\n'] = true;
    return t;
}
constexpr std::array<bool, 256> kSpeciale = speciali();

// Collects the file in blocks and hands each block to the file as it fills.
class Uscita final {
public:
    explicit Uscita(QSaveFile& file) : m_file(file), m_blocco(new char[kBlocco]) {}

    void scrivi(const char* data, size_t size) {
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

    // The stored bytes of a cell, already Windows-1252.
    void grezzo(QByteArrayView bytes) {
        const char* p = bytes.data();
        const char* const end = p + bytes.size();
        for (;;) {
            const char* q = p;
            while (q < end && !kSpeciale[static_cast<unsigned char>(*q)])
                ++q;
            scrivi(p, static_cast<size_t>(q - p));
            if (q == end)
                return;
            escape(static_cast<unsigned char>(*q));
            p = q + 1;
        }
    }

    // A typed text: trimmed, escaped, and what Windows-1252 cannot hold as a numeric reference.
    void testo(const QString& text) {
        const QString t = Trimmed(text);
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < t.size() && QChar::isLowSurrogate(t[i + 1].unicode())) {
                riferimento(QChar::surrogateToUcs4(c, t[i + 1].unicode()));
                ++i;
                continue;
            }
            const int b = Cp1252::byteOf(c);
            if (b < 0)
                riferimento(c);
            else if (kSpeciale[static_cast<unsigned char>(b)])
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
        switch (b) {
        case '&':
            scrivi("&amp;");
            break;
        case '<':
            scrivi("&lt;");
            break;
        case '>':
            scrivi("&gt;");
            break;
        default:
            riferimento(b);
            break;
        }
    }

    QSaveFile& m_file;
    std::unique_ptr<char[]> m_blocco;
    size_t m_usati = 0;
    bool m_fallito = false;
};

} // namespace

QString PercorsoEsportazione(const QString& programFolder) {
    return programFolder + QStringView(NomeFileEsportazione);
}

bool EsportaExcel(const TabellaEsportazione& tabella, const QString& percorso, QString* errore) {
    QSaveFile file(percorso);
    auto fallito = [&] {
        if (errore)
            *errore = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fallito();

    Uscita out(file);
    out.scrivi(kTesta);
    for (const Intestazione& h : kIntestazioni) {
        out.scrivi("<td style=\"text-align: left; font-weight: bold;\" width=");
        out.scrivi(QByteArray::number(h.larghezza));
        out.scrivi(kMarcaTesto);
        out.scrivi('>');
        out.scrivi(h.testo);
        out.scrivi(kChiudiCella);
    }
    out.scrivi("</tr>");

    const bool modifiche = tabella.haModifiche();
    for (qint64 riga = 0; riga < tabella.righe(); ++riga) {
        out.scrivi("<tr>");
        for (int colonna = 0; colonna < TabellaEsportazione::NumeroColonne; ++colonna) {
            out.scrivi(kApriCella);
            if (const QString* typed = modifiche ? tabella.modificato(riga, colonna) : nullptr)
                out.testo(*typed);
            else
                out.grezzo(tabella.grezzo(riga, colonna));
            out.scrivi(kChiudiCella);
        }
        out.scrivi("</tr>");
        if (out.fallito())
            return fallito();
    }
    out.scrivi(kCoda);
    if (!out.svuota())
        return fallito();
    if (!file.commit()) {
        if (errore)
            *errore = file.errorString();
        return false;
    }
    return true;
}
