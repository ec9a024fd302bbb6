#include "export/EsportaXlsx.h"

#include "common/Cp1252.h"
#include "common/Helpers.h"
#include "common/NumeriC.h"
#include "export/ValoreCella.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/statvfs.h>
#include <xlsxwriter.h>
#include <zlib.h>

namespace {

constexpr char kNomeFoglio[] = "Prenotazioni Tavoli";
constexpr char kVoceFoglio[] = "xl/worksheets/sheet1.xml";
constexpr char kFineFoglio[] = "</worksheet>";
constexpr char kFineRiga[] = "</row>";

// The UTF-8 form of each Windows-1252 byte from 0x80 up.
struct TabellaUtf8 {
    std::array<std::array<char, 4>, 128> sequenze{};
    std::array<unsigned char, 128> lunghezze{};

    TabellaUtf8() {
        for (int b = 0x80; b < 0x100; ++b) {
            const QByteArray u = QString(QChar(Cp1252::charOf(static_cast<unsigned char>(b)))).toUtf8();
            std::memcpy(sequenze[b - 0x80].data(), u.constData(), static_cast<size_t>(u.size()));
            lunghezze[b - 0x80] = static_cast<unsigned char>(u.size());
        }
    }
};

bool esadecimale(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The text of one cell as libxlsxwriter takes it: UTF-8 ending with a zero byte (so without NUL), built in one
// buffer kept across cells. The library escapes the markup and writes control characters as _xHHHH_, but it leaves two
// things to its caller: a text that itself looks like such an escape, which every reader of the format would decode
// (its underscore is written as _x005F_, as Excel does), and the two characters U+FFFE and U+FFFF, which XML cannot
// hold at all (written as escapes too).
class TestoCella final {
public:
    const char* daGrezzo(QByteArrayView grezzo) {
        static const TabellaUtf8 utf8;
        m_testo.clear();
        bool sottolineato = false;
        const char* p = grezzo.data();
        const char* const end = p + grezzo.size();
        while (p < end) {
            const char* q = p;
            while (q < end && static_cast<unsigned char>(*q) < 0x80)
                ++q;
            m_testo.append(p, static_cast<size_t>(q - p));
            sottolineato = sottolineato || std::memchr(p, '_', static_cast<size_t>(q - p)) != nullptr;
            if (q == end)
                break;
            const size_t i = static_cast<unsigned char>(*q) - 0x80;
            m_testo.append(utf8.sequenze[i].data(), utf8.lunghezze[i]);
            p = q + 1;
        }
        togliNul();
        aCapo();
        if (sottolineato)
            escape();
        return m_testo.c_str();
    }

    const char* daTesto(const QString& testo) {
        const QByteArray u = Trimmed(testo).toUtf8();
        m_testo.assign(u.constData(), static_cast<size_t>(u.size()));
        togliNul();
        aCapo();
        escape();
        return m_testo.c_str();
    }

    bool vuoto() const { return m_testo.empty(); }
    // The text holds a line break: its cell wraps, so that the break shows.
    bool suPiuRighe() const { return m_piuRighe; }

private:
    // A line break stored as CR LF, or as a lone CR, becomes the LF that the format means by a line break: the
    // library would write the CR as the escape _x000D_, which some readers show as it is and others drop.
    void aCapo() {
        if (std::memchr(m_testo.data(), '\r', m_testo.size())) {
            std::string::size_type scritto = 0;
            for (std::string::size_type i = 0; i < m_testo.size(); ++i) {
                if (m_testo[i] != '\r')
                    m_testo[scritto++] = m_testo[i];
                else if (i + 1 >= m_testo.size() || m_testo[i + 1] != '\n')
                    m_testo[scritto++] = '\n';
            }
            m_testo.resize(scritto);
        }
        m_piuRighe = std::memchr(m_testo.data(), '\n', m_testo.size()) != nullptr;
    }

    // The library takes C strings: a NUL would cut the text short, so it is left out, as the .xls leaves it out.
    void togliNul() {
        if (std::memchr(m_testo.data(), 0, m_testo.size()))
            m_testo.erase(std::remove(m_testo.begin(), m_testo.end(), '\0'), m_testo.end());
    }

    void escape() {
        m_escape.clear();
        const size_t n = m_testo.size();
        for (size_t i = 0; i < n; ++i) {
            const char c = m_testo[i];
            if (c == '_' && i + 6 < n && m_testo[i + 1] == 'x' && esadecimale(m_testo[i + 2]) &&
                esadecimale(m_testo[i + 3]) && esadecimale(m_testo[i + 4]) && esadecimale(m_testo[i + 5]) &&
                m_testo[i + 6] == '_') {
                m_escape += "_x005F";
            } else if (c == '\xEF' && i + 2 < n && m_testo[i + 1] == '\xBF' &&
                       (m_testo[i + 2] == '\xBE' || m_testo[i + 2] == '\xBF')) {
                m_escape += m_testo[i + 2] == '\xBE' ? "_xFFFE_" : "_xFFFF_";
                i += 2;
                continue;
            }
            m_escape += c;
        }
        m_testo.swap(m_escape);
    }

    std::string m_testo;
    std::string m_escape;
    bool m_piuRighe = false;
};

// The library reports a failed system call by its own code; the error number it leaves says why.
int codiceDi(lxw_error e) {
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return ENOMEM;
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return errno != 0 ? errno : EIO;
    default:
        return EIO;
    }
}

// The library does not always notice a full disk while it packs the workbook: a write into its zip is buffered and
// lost when the file is closed, and the finished file is then found incomplete, with no reason given. At its height
// the packing holds the sheet a second time besides the zip; a failure without a reason that leaves less room on the
// disk than that, once the library's own temporaries are gone, was for lack of room.
int motivoDelPacchetto(int codice, int lettura, qint64 foglio) {
    struct statvfs disco;
    if (codice == EIO && lettura >= 0 && ::fstatvfs(lettura, &disco) == 0 &&
        static_cast<qint64>(disco.f_bavail) * static_cast<qint64>(disco.f_frsize) < foglio + (qint64(1) << 20))
        return ENOSPC;
    return codice;
}

// Releases a workbook that will not be written. The library leaves the sheet's temporary file open when a workbook
// is freed without being closed, so it is closed here.
void abbandona(lxw_workbook* libro, lxw_worksheet* foglio) {
    if (foglio && foglio->optimize_tmpfile) {
        std::fclose(foglio->optimize_tmpfile);
        foglio->optimize_tmpfile = nullptr;
    }
    lxw_workbook_free(libro);
}

quint16 le16(const unsigned char* p) {
    return static_cast<quint16>(p[0] | p[1] << 8);
}
quint32 le32(const unsigned char* p) {
    return static_cast<quint32>(p[0]) | static_cast<quint32>(p[1]) << 8 | static_cast<quint32>(p[2]) << 16 |
           static_cast<quint32>(p[3]) << 24;
}

// libxlsxwriter does not notice when a write to its temporary files fails (a full disk, a file size limit): it
// packs whatever reached them and reports success. So the sheet is read back from the finished file: it must
// inflate whole to the size the archive records, end the way a sheet ends and hold every row that was written.
bool verificaFoglio(const QString& percorso, int lettura, qint64 righeAttese) {
    // What is wrong, for whoever reads this; the caller only learns that the file is incomplete.
    auto guasto = [](const char* /*perche*/) { return false; };
    QFile file(percorso);
    if (lettura >= 0 ? !file.open(lettura, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
                     : !file.open(QIODevice::ReadOnly))
        return guasto("cannot be read back");

    // The end of the central directory: the file has no comment, so it is the last 22 bytes.
    const qint64 dimensione = file.size();
    if (dimensione < 22 || !file.seek(dimensione - 22))
        return guasto("no central directory");
    const QByteArray fine = file.read(22);
    const auto* f = reinterpret_cast<const unsigned char*>(fine.constData());
    if (fine.size() != 22 || le32(f) != 0x06054b50)
        return guasto("no central directory");
    const quint32 dimensioneIndice = le32(f + 12);
    const quint32 inizioIndice = le32(f + 16);
    if (!file.seek(inizioIndice))
        return guasto("bad central directory");
    const QByteArray indice = file.read(dimensioneIndice);
    if (indice.size() != static_cast<qsizetype>(dimensioneIndice))
        return guasto("bad central directory");

    qint64 compresso = -1;
    qint64 espanso = -1;
    qint64 intestazioneLocale = -1;
    for (qsizetype i = 0; i + 46 <= indice.size();) {
        const auto* e = reinterpret_cast<const unsigned char*>(indice.constData() + i);
        if (le32(e) != 0x02014b50)
            return guasto("bad central directory");
        const quint16 nome = le16(e + 28);
        if (QByteArrayView(indice.constData() + i + 46, qMin<qsizetype>(nome, indice.size() - i - 46)) ==
                QByteArrayView(kVoceFoglio) &&
            le16(e + 10) == Z_DEFLATED) {
            compresso = le32(e + 20);
            espanso = le32(e + 24);
            intestazioneLocale = le32(e + 42);
        }
        i += 46 + nome + le16(e + 30) + le16(e + 32);
    }
    if (intestazioneLocale < 0 || !file.seek(intestazioneLocale))
        return guasto("no sheet");
    const QByteArray locale = file.read(30);
    const auto* l = reinterpret_cast<const unsigned char*>(locale.constData());
    if (locale.size() != 30 || le32(l) != 0x04034b50 ||
        !file.seek(intestazioneLocale + 30 + le16(l + 26) + le16(l + 28)))
        return guasto("no sheet");

    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return guasto("cannot inflate");
    constexpr qint64 kBlocco = 256 * 1024;
    std::unique_ptr<char[]> entrata(new char[kBlocco]);
    std::unique_ptr<char[]> uscita(new char[kBlocco]);
    qint64 daLeggere = compresso;
    qint64 prodotti = 0;
    qint64 righe = 0;
    // The last bytes produced, so that a row end split between two blocks is counted and the sheet's end seen.
    std::string coda;
    int stato = Z_OK;
    while (stato != Z_STREAM_END) {
        if (z.avail_in == 0) {
            const qint64 n = file.read(entrata.get(), qMin(kBlocco, daLeggere));
            if (n <= 0)
                break;
            daLeggere -= n;
            z.next_in = reinterpret_cast<Bytef*>(entrata.get());
            z.avail_in = static_cast<uInt>(n);
        }
        z.next_out = reinterpret_cast<Bytef*>(uscita.get());
        z.avail_out = static_cast<uInt>(kBlocco);
        stato = inflate(&z, Z_NO_FLUSH);
        if (stato != Z_OK && stato != Z_STREAM_END)
            break;
        const size_t n = static_cast<size_t>(kBlocco) - z.avail_out;
        if (n == 0)
            continue;
        prodotti += static_cast<qint64>(n);
        const std::string_view blocco(uscita.get(), n);
        // A row end across the boundary lies within the last five bytes before it and the first five after it.
        constexpr size_t kPonte = sizeof kFineRiga - 2;
        const std::string ponte =
            coda.substr(coda.size() > kPonte ? coda.size() - kPonte : 0) + std::string(blocco.substr(0, kPonte));
        for (size_t at = ponte.find(kFineRiga); at != std::string::npos; at = ponte.find(kFineRiga, at + 1))
            ++righe;
        for (size_t at = blocco.find(kFineRiga); at != std::string_view::npos; at = blocco.find(kFineRiga, at + 1))
            ++righe;
        coda.append(blocco.substr(n > 16 ? n - 16 : 0));
        if (coda.size() > 16)
            coda.erase(0, coda.size() - 16);
    }
    inflateEnd(&z);
    if (stato != Z_STREAM_END || prodotti != espanso)
        return guasto("the sheet is incomplete");
    if (coda.size() < sizeof kFineFoglio - 1 ||
        coda.compare(coda.size() - (sizeof kFineFoglio - 1), std::string::npos, kFineFoglio) != 0)
        return guasto("the sheet is incomplete");
    if (righe != righeAttese)
        return guasto("rows are missing from the sheet");
    return true;
}

} // namespace

QString PercorsoEsportazioneXlsx(const QString& programFolder) {
    return programFolder + QStringView(NomeFileEsportazioneXlsx);
}

bool EsportaXlsx(const TabellaEsportazione& tabella, const QString& percorso, const LarghezzeColonne& larghezze,
                 int* codice, int lettura, const AvanzamentoEsportazione& avanzamento) {
    auto fallito = [&](int c) {
        if (codice)
            *codice = c;
        return false;
    };
    // The library writes the widths and margins with printf: with the user's decimal comma they would be numbers
    // no reader accepts.
    const NumeriAllaC numeri;
    // The header takes the first of the sheet's rows.
    if (tabella.righe() >= LXW_ROW_MAX)
        return fallito(EFBIG);

    const QByteArray nome = QFile::encodeName(percorso);
    QByteArray cartella = QFile::encodeName(QFileInfo(percorso).absolutePath());
    lxw_workbook_options opzioni{};
    opzioni.constant_memory = LXW_TRUE;
    // The program folder, known to be writable and with room for the file itself, rather than a system temporary
    // folder that may live in memory.
    opzioni.tmpdir = cartella.data();
    errno = 0;
    lxw_workbook* libro = workbook_new_opt(nome.constData(), &opzioni);
    if (!libro)
        return fallito(codiceDi(LXW_ERROR_CREATING_TMPFILE));
    lxw_worksheet* foglio = workbook_add_worksheet(libro, kNomeFoglio);
    if (!foglio) {
        const int c = codiceDi(LXW_ERROR_CREATING_TMPFILE);
        abbandona(libro, nullptr);
        return fallito(c);
    }

    // Text, so that what a user types later into any cell of these columns stays text too.
    // Text is Excel's built-in number format 49, "@".
    constexpr uint8_t kFormatoTesto = 49;
    lxw_format* testo = workbook_add_format(libro);
    format_set_num_format_index(testo, kFormatoTesto);
    lxw_format* titolo = workbook_add_format(libro);
    format_set_num_format_index(titolo, kFormatoTesto);
    format_set_bold(titolo);
    lxw_format* testoSuPiuRighe = workbook_add_format(libro);
    format_set_num_format_index(testoSuPiuRighe, kFormatoTesto);
    format_set_text_wrap(testoSuPiuRighe);
    // The persons, the amounts and the dates are numbers, which a sum adds up: whole numbers (Excel's built-in format
    // 1, "0"), euros with two decimals (the format an Italian Excel writes), dates as the program writes them.
    lxw_format* intero = workbook_add_format(libro);
    format_set_num_format_index(intero, 1);
    lxw_format* importo = workbook_add_format(libro);
    format_set_num_format(importo, "[$\xE2\x82\xAC-410] #,##0.00");
    lxw_format* data = workbook_add_format(libro);
    format_set_num_format(data, "dd/mm/yyyy");
    std::array<ValoreCella::Genere, TabellaEsportazione::NumeroColonne> generi{};
    std::array<lxw_format*, TabellaEsportazione::NumeroColonne> formati{};
    for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c) {
        generi[size_t(c)] = ValoreCella::DellaColonna(c);
        switch (generi[size_t(c)]) {
        case ValoreCella::Genere::Intero:
            formati[size_t(c)] = intero;
            break;
        case ValoreCella::Genere::Importo:
            formati[size_t(c)] = importo;
            break;
        case ValoreCella::Genere::Data:
            formati[size_t(c)] = data;
            break;
        case ValoreCella::Genere::Testo:
            formati[size_t(c)] = testo;
            break;
        }
    }

    lxw_error e = LXW_NO_ERROR;
    for (int c = 0; c < TabellaEsportazione::NumeroColonne && !e; ++c)
        e = worksheet_set_column_pixels(foglio, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                        static_cast<uint32_t>(qMax(0, larghezze[static_cast<size_t>(c)])),
                                        formati[size_t(c)]);
    worksheet_freeze_panes(foglio, 1, 0);
    if (!e)
        e = worksheet_autofilter(foglio, 0, 0, static_cast<lxw_row_t>(tabella.righe()),
                                 TabellaEsportazione::NumeroColonne - 1);
    for (int c = 0; c < TabellaEsportazione::NumeroColonne && !e; ++c)
        e = worksheet_write_string(foglio, 0, static_cast<lxw_col_t>(c), TabellaEsportazione::Intestazioni[c], titolo);

    // A row with no text at all is not written: the sheet holds only the rows with some text.
    qint64 righeScritte = 1;
    TestoCella cella;
    const bool modifiche = tabella.haModifiche();
    bool fermata = false;
    for (auto riga = tabella.lettore(); !riga.fine() && !e; riga.avanza()) {
        if (avanzamento && !avanzamento(FaseEsportazione::FileXlsx, riga.riga(), tabella.righe())) {
            fermata = true;
            break;
        }
        bool scritta = false;
        for (int colonna = 0; colonna < TabellaEsportazione::NumeroColonne && !e; ++colonna) {
            const QString* typed = modifiche ? riga.modificato(colonna) : nullptr;
            const auto r = static_cast<lxw_row_t>(riga.riga() + 1);
            const auto c = static_cast<lxw_col_t>(colonna);
            if (const ValoreCella::Genere genere = generi[size_t(colonna)]; genere != ValoreCella::Genere::Testo) {
                const QByteArray scritto = typed ? typed->toUtf8() : QByteArray();
                const QByteArrayView valore = typed ? QByteArrayView(scritto) : riga.grezzo(colonna);
                if (genere == ValoreCella::Genere::Data) {
                    if (const auto giorno = ValoreCella::Data(valore)) {
                        lxw_datetime dt{giorno->year(), giorno->month(), giorno->day(), 0, 0, 0};
                        e = worksheet_write_datetime(foglio, r, c, &dt, data);
                        scritta = true;
                        continue;
                    }
                } else if (const auto numero = ValoreCella::Numero(valore, genere)) {
                    e = worksheet_write_number(foglio, r, c, *numero, formati[size_t(colonna)]);
                    scritta = true;
                    continue;
                }
            }
            const char* t = typed ? cella.daTesto(*typed) : cella.daGrezzo(riga.grezzo(colonna));
            if (cella.vuoto())
                continue;
            e = worksheet_write_string(foglio, r, c, t, cella.suPiuRighe() ? testoSuPiuRighe : testo);
            scritta = true;
        }
        righeScritte += scritta;
    }
    // Packing and reading back take a while and cannot say how far they are; asked to stop meanwhile, the work stops
    // once they are over.
    fermata = fermata || (avanzamento && !avanzamento(FaseEsportazione::CompletamentoXlsx, 0, 0));
    if (fermata) {
        abbandona(libro, foglio);
        return fallito(ECANCELED);
    }
    // The library does not look at the writes into the sheet's temporary file; what it has kept back is written now,
    // and a write that failed (a full disk, a size limit) says why.
    if (!e && foglio->optimize_tmpfile &&
        (std::fflush(foglio->optimize_tmpfile) != 0 || std::ferror(foglio->optimize_tmpfile))) {
        const int c = errno != 0 ? errno : EIO;
        abbandona(libro, foglio);
        return fallito(c);
    }
    if (e) {
        const int c = codiceDi(e);
        abbandona(libro, foglio);
        return fallito(c);
    }
    const qint64 foglioScritto = foglio->optimize_tmpfile ? std::ftell(foglio->optimize_tmpfile) : 0;
    errno = 0;
    e = workbook_close(libro);
    if (e)
        return fallito(motivoDelPacchetto(codiceDi(e), lettura, foglioScritto));
    if (!verificaFoglio(percorso, lettura, righeScritte))
        return fallito(motivoDelPacchetto(EIO, lettura, foglioScritto));
    if (avanzamento && !avanzamento(FaseEsportazione::CompletamentoXlsx, 1, 0))
        return fallito(ECANCELED);
    return true;
}
