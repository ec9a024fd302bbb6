// The export's pair of files: the workbook's sheet as written, and a failure at any step leaving the previous pair
// whole.
#include "export/ArchivioProva.h"
#include "export/EsportaExcel.h"
#include "export/EsportaFogli.h"
#include "export/TabellaEsportazione.h"
#include "files/CartellaPrivata.h"
#include "support/Faults.h"
#include "support/Guasti.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <sys/stat.h>

namespace {

constexpr LarghezzeColonne kLarghezze = {150, 150, 180, 250, 200, 120, 200, 250,
                                         300, 300, 300, 250, 250, 300, 150, 150};

// One part of a workbook, through unzip.
QByteArray parte(const QString& xlsx, const QString& nome) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, nome});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return "<unzip failed>";
    return unzip.readAllStandardOutput();
}

// A folder's names, the program's private folder apart: once an export has ended that holds its lock at most.
QStringList contenutoCartella(const QString& cartella) {
    QStringList nomi = nomiIn(cartella);
    const QString privata = QString::fromLatin1(NomeCartellaPrivata());
    QStringList dentro = nomiIn(cartella + u'/' + privata);
    dentro.removeAll(QStringLiteral("blocco"));
    if (nomi.removeAll(privata) && !dentro.isEmpty())
        nomi.append(QStringLiteral("<temporanei: ") + dentro.join(u' ') + u'>');
    return nomi;
}

} // namespace

class TestEsportaFogli final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sheetHasItsLayoutAndCells();
    void textsThatLookLikeEscapesAreEscaped_data();
    void textsThatLookLikeEscapesAreEscaped();
    void lineBreaksAreOneLineFeedInAWrappingCell_data();
    void lineBreaksAreOneLineFeedInAWrappingCell();
    void replacedFileKeepsItsPermissions();
    void failedWriteKeepsPreviousPair_data();
    void failedWriteKeepsPreviousPair();
    void workbookThatCannotTakeItsPlacePutsBackPreviousXls_data();
    void workbookThatCannotTakeItsPlacePutsBackPreviousXls();
};

void TestEsportaFogli::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip not found: install unzip to read the workbook's parts");
}

void TestEsportaFogli::sheetHasItsLayoutAndCells() {
    QTemporaryDir dir;
    const QString cartella = dir.path() + u'/';
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QVERIFY(scriviArchivio(archivio, {{{TScheda::DataRit, QStringLiteral("07/03/2024")},
                                       {TScheda::Persone, QStringLiteral("007")},
                                       {TScheda::Totale, QStringLiteral("11,50")}},
                                      {},
                                      {{TScheda::Cliente, QStringLiteral("Bianchi")}}}));
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    QString errore;
    QVERIFY2(EsportaFogli(tabella, cartella, kLarghezze, &errore), qPrintable(errore));
    QCOMPARE(contenutoCartella(dir.path()),
             QStringList({QStringLiteral("2024.tav"), QStringLiteral("Prenotazioni_Tavoli.xls"),
                          QStringLiteral("Prenotazioni_Tavoli.xlsx")}));
    QCOMPARE(nomiIn(dir.filePath(QString::fromLatin1(NomeCartellaPrivata()))), QStringList{QStringLiteral("blocco")});
    // The .xls is the one EsportaExcel writes alone.
    QVERIFY(EsportaExcel(tabella, dir.filePath(QStringLiteral("solo.xls"))));
    QCOMPARE(leggi(PercorsoEsportazione(cartella)), leggi(dir.filePath(QStringLiteral("solo.xls"))));

    const QString xlsx = PercorsoEsportazioneXlsx(cartella);
    QVERIFY(parte(xlsx, QStringLiteral("xl/workbook.xml")).contains("<sheet name=\"Prenotazioni Tavoli\""));
    const QByteArray foglio = parte(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY2(foglio.contains("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"),
             foglio.constData());
    // The filter covers the header and the three rows, the empty one too.
    QVERIFY(foglio.contains("<autoFilter ref=\"A1:P4\"/>"));
    // A column as wide as in the grid: Excel's default font (Calibri 11) has 7-pixel digits, and the file records
    // the width with its padding, so 150 pixels are 150 / 7 (in 256ths); every column formatted as text but the
    // date's (A), the persons' (F) and the amount's (P), each with a style of its own.
    const QRegularExpression colonna(QStringLiteral("<col min=\"(\\d+)\" max=\"\\1\" width=\"([0-9.]+)\" "
                                                    "style=\"(\\d+)\" customWidth=\"1\"/>"));
    auto colonne = colonna.globalMatch(QString::fromUtf8(foglio));
    int c = 0;
    QString stileTesto;
    QStringList stiliColonne;
    while (colonne.hasNext()) {
        const auto m = colonne.next();
        QCOMPARE(m.captured(1).toInt(), c + 1);
        QCOMPARE(m.captured(2).toDouble(), std::floor(kLarghezze[static_cast<size_t>(c)] / 7.0 * 256) / 256);
        stiliColonne << m.captured(3);
        ++c;
    }
    QCOMPARE(c, 16);
    stileTesto = stiliColonne.at(1);
    const QString stileData = stiliColonne.at(0);
    const QString stilePersone = stiliColonne.at(5);
    const QString stileImporto = stiliColonne.at(15);
    for (int k = 0; k < 16; ++k)
        if (k != 0 && k != 5 && k != 15)
            QCOMPARE(stiliColonne.at(k), stileTesto);
    QCOMPARE(QSet<QString>({stileTesto, stileData, stilePersone, stileImporto}).size(), 4);
    // Numbers with a point whatever the locale (the suite runs under it_IT, whose C library writes a comma): a
    // reader takes "0,3" for no number at all and drops the widths.
    QVERIFY2(foglio.contains("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                             "header=\"0.3\" footer=\"0.3\"/>"),
             foglio.constData());
    const auto conVirgola = QRegularExpression(QStringLiteral("=\"-?[0-9]+,[0-9]+\"")).match(QString::fromUtf8(foglio));
    QVERIFY2(!conVirgola.hasMatch(), qPrintable(conVirgola.captured()));

    // The header in its own style, the data in the columns' style: texts inline strings, the date, the persons and
    // the amount numbers (a date is its day's number since 1900).
    const QRegularExpression cella(QStringLiteral(
        "<c r=\"([A-P]\\d+)\" s=\"(\\d+)\"(?: t=\"inlineStr\"><is><t>([^<]*)</t></is>|><v>([^<]*)</v>)</c>"));
    QMap<QString, QPair<QString, QString>> celle;
    for (auto m = cella.globalMatch(QString::fromUtf8(foglio)); m.hasNext();) {
        const auto c = m.next();
        celle.insert(c.captured(1), {c.captured(2), c.captured(3) + c.captured(4)});
    }
    QCOMPARE(foglio.count("<c "), celle.size());
    QCOMPARE(celle.size(), 16 + 3 + 1);
    const QString stileTitolo = celle.value(QStringLiteral("A1")).first;
    for (int c = 0; c < 16; ++c) {
        const QString dove = QChar(u'A' + c) + QStringLiteral("1");
        QCOMPARE(celle.value(dove), qMakePair(stileTitolo, QString::fromUtf8(TabellaEsportazione::Intestazioni[c])));
    }
    QCOMPARE(celle.value(QStringLiteral("A2")), qMakePair(stileData, QStringLiteral("45358")));
    QCOMPARE(celle.value(QStringLiteral("F2")), qMakePair(stilePersone, QStringLiteral("7")));
    QCOMPARE(celle.value(QStringLiteral("P2")), qMakePair(stileImporto, QStringLiteral("11.5")));
    QCOMPARE(celle.value(QStringLiteral("D4")), qMakePair(stileTesto, QStringLiteral("Bianchi")));

    // Both styles have the text format (built-in number format 49, "@"); the header's has a bold font.
    const QString stili = QString::fromUtf8(parte(xlsx, QStringLiteral("xl/styles.xml")));
    auto elementi = [&](const QString& gruppo, const QString& elemento) {
        const QString dentro = stili.section(u'<' + gruppo, 1).section(QStringLiteral("</") + gruppo, 0, 0);
        QStringList out;
        for (auto m = QRegularExpression(u'<' + elemento + QStringLiteral("[ >/].*?(/>|</") + elemento +
                                         QStringLiteral(">)"))
                          .globalMatch(dentro);
             m.hasNext();)
            out.append(m.next().captured(0));
        return out;
    };
    const QStringList xf = elementi(QStringLiteral("cellXfs"), QStringLiteral("xf"));
    const QStringList fonts = elementi(QStringLiteral("fonts"), QStringLiteral("font"));
    auto formato = [&](const QString& stile) { return xf.value(stile.toInt()); };
    auto grassetto = [&](const QString& stile) {
        const auto m = QRegularExpression(QStringLiteral("fontId=\"(\\d+)\"")).match(formato(stile));
        return fonts.value(m.captured(1).toInt()).contains(QStringLiteral("<b/>"));
    };
    QVERIFY2(formato(stileTesto).contains(QStringLiteral("numFmtId=\"49\"")), qPrintable(stili));
    QVERIFY2(formato(stilePersone).contains(QStringLiteral("numFmtId=\"1\"")), qPrintable(stili));
    QVERIFY2(formato(stileTitolo).contains(QStringLiteral("numFmtId=\"49\"")), qPrintable(stili));
    QVERIFY(grassetto(stileTitolo));
    QVERIFY(!grassetto(stileTesto));
}

void TestEsportaFogli::textsThatLookLikeEscapesAreEscaped_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    // Every reader decodes _xHHHH_, so a text holding one literally has its underscore escaped.
    QTest::newRow("escape-like text") << QStringLiteral("a_x0041_b_X0041_c_x00e9_") << QString()
                                      << QByteArray("a_x005F_x0041_b_X0041_c_x005F_x00e9_");
    QTest::newRow("almost an escape") << QStringLiteral("_x004_ _x00411 x_") << QString()
                                      << QByteArray("_x004_ _x00411 x_");
    QTest::newRow("control characters") << QStringLiteral("a\u0001b\tc\u001Fd") << QString()
                                        << QByteArray("a_x0001_b\tc_x001F_d");
    // The library takes C strings: a NUL would end the text there.
    QTest::newRow("NUL left out") << QStringLiteral("a\u0000b\u0000c") << QString() << QByteArray("abc");
    QTest::newRow("typed NUL left out") << QString() << QStringLiteral("a\u0000b") << QByteArray("ab");
    QTest::newRow("typed escape-like text") << QString() << QStringLiteral("  _x0041_ ") << QByteArray("_x005F_x0041_");
    // XML cannot hold these two at all; raw, they end LibreOffice's reading of the sheet.
    QTest::newRow("typed U+FFFE and U+FFFF")
        << QString() << QStringLiteral("a\uFFFEb\uFFFFc") << QByteArray("a_xFFFE_b_xFFFF_c");
    QTest::newRow("euro, accents, beyond Windows-1252")
        << QString() << QStringLiteral("€ è Ł 😀") << QByteArray("\xE2\x82\xAC \xC3\xA8 \xC5\x81 \xF0\x9F\x98\x80");
}

void TestEsportaFogli::textsThatLookLikeEscapesAreEscaped() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QVERIFY(scriviArchivio(archivio, {{{TScheda::Cliente, stored.isEmpty() ? QStringLiteral("x") : stored}}}));
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    if (!typed.isNull())
        tabella.modifica(0, 3, typed);
    QVERIFY(EsportaFogli(tabella, dir.path() + u'/', kLarghezze));
    const QByteArray foglio =
        parte(dir.filePath(QStringLiteral("Prenotazioni_Tavoli.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray cella = "t=\"inlineStr\"><is><t>" + written + "</t></is></c></row>";
    QVERIFY2(foglio.contains(cella), foglio.mid(foglio.indexOf("<row r=\"2\""), 300).constData());
}

void TestEsportaFogli::lineBreaksAreOneLineFeedInAWrappingCell_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("CR LF") << QStringLiteral("uno\r\ndue\r\ntre") << QString() << QByteArray("uno\ndue\ntre");
    QTest::newRow("a lone CR") << QStringLiteral("uno\rdue") << QString() << QByteArray("uno\ndue");
    QTest::newRow("a lone LF") << QStringLiteral("uno\ndue") << QString() << QByteArray("uno\ndue");
    QTest::newRow("CR CR LF, LF CR") << QStringLiteral("a\r\r\nb\n\rc") << QString() << QByteArray("a\n\nb\n\nc");
    QTest::newRow("typed CR LF") << QString() << QStringLiteral("uno\r\ndue") << QByteArray("uno\ndue");
}

// A stored line break (CR LF, or a lone CR or LF) is the one line feed by which the format breaks a line, in a cell
// that wraps so that the break shows; the CR never reaches the sheet (written as _x000D_, readers disagree on it).
void TestEsportaFogli::lineBreaksAreOneLineFeedInAWrappingCell() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QVERIFY(scriviArchivio(archivio, {{{TScheda::Cliente, stored.isEmpty() ? QStringLiteral("x") : stored},
                                       {TScheda::Note, QStringLiteral("una riga")}}}));
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    if (!typed.isNull())
        tabella.modifica(0, 3, typed);
    QVERIFY(EsportaFogli(tabella, dir.path() + u'/', kLarghezze));
    const QString xlsx = dir.filePath(QStringLiteral("Prenotazioni_Tavoli.xlsx"));
    const QString foglio = QString::fromUtf8(parte(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QVERIFY(!foglio.contains(QStringLiteral("_x000D_")));
    const auto cella = [&](const QString& dove) {
        return QRegularExpression(QStringLiteral("<c r=\"") + dove +
                                  QStringLiteral("\" s=\"(\\d+)\" t=\"inlineStr\"><is><t[^>]*>([^<]*)</t></is></c>"))
            .match(foglio);
    };
    const auto cliente = cella(QStringLiteral("D2"));
    QVERIFY2(cliente.hasMatch(), qPrintable(foglio));
    QCOMPARE(cliente.captured(2).toUtf8(), written);
    const auto nota = cella(QStringLiteral("N2"));
    QVERIFY(nota.hasMatch());

    // The cell with the break wraps and stays text; a cell of one line does not wrap.
    const QString stili = QString::fromUtf8(parte(xlsx, QStringLiteral("xl/styles.xml")));
    QStringList xf;
    const QString celle = stili.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
    for (auto m = QRegularExpression(QStringLiteral("<xf [^>]*?(/>|>.*?</xf>)")).globalMatch(celle); m.hasNext();)
        xf << m.next().captured(0);
    const QString suPiuRighe = xf.value(cliente.captured(1).toInt());
    QVERIFY2(suPiuRighe.contains(QStringLiteral("wrapText=\"1\"")), qPrintable(stili));
    QVERIFY2(suPiuRighe.contains(QStringLiteral("numFmtId=\"49\"")), qPrintable(stili));
    QVERIFY2(!xf.value(nota.captured(1).toInt()).contains(QStringLiteral("wrapText")), qPrintable(stili));
}

void TestEsportaFogli::replacedFileKeepsItsPermissions() {
    QTemporaryDir dir;
    const QString cartella = dir.path() + u'/';
    TabellaEsportazione tabella;
    QVERIFY(scrivi(PercorsoEsportazione(cartella), "previous"));
    QVERIFY(QFile::setPermissions(PercorsoEsportazione(cartella),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const mode_t umaskPrima = ::umask(022);
    const bool ok = EsportaFogli(tabella, cartella, kLarghezze);
    ::umask(umaskPrima);
    QVERIFY(ok);
    QCOMPARE(modoDi(PercorsoEsportazione(cartella)), 0640);
    // A new file is for its owner alone, whatever the umask.
    QCOMPARE(modoDi(PercorsoEsportazioneXlsx(cartella)), 0600);
}

// A write that fails says which file and why, and leaves the previous pair whole and no temporary behind.
void TestEsportaFogli::failedWriteKeepsPreviousPair_data() {
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("schede"); // "vuote", "euro", "casuali"
    QTest::addColumn<QString>("fallisce");
    QTest::addColumn<QString>("motivo");
    const QString limite = QStringLiteral("il file supera la dimensione massima consentita.");
    const QString pieno = QStringLiteral("il disco è pieno.");
    // Mostly empty rows: the .xls, which writes every empty cell, is far larger than the workbook's sheet.
    QTest::newRow(".xls beyond a size limit")
        << QStringLiteral("limite") << QStringLiteral("vuote") << QStringLiteral("Prenotazioni_Tavoli.xls:") << limite;
    // Long notes of euro signs: one byte each in the .xls, three in the sheet. The .xls fits; the sheet does not,
    // which libxlsxwriter itself does not notice.
    QTest::newRow("workbook's sheet beyond a size limit")
        << QStringLiteral("limite") << QStringLiteral("euro") << QStringLiteral("Prenotazioni_Tavoli.xlsx:") << limite;
    QTest::newRow("full disk") << QStringLiteral("disco") << QStringLiteral("vuote")
                               << QStringLiteral("Prenotazioni_Tavoli.xls:") << pieno;
    // Room for the .xls and the sheet, not for packing them: letters at random barely shrink in the zip, which the
    // library fills through a buffer and closes without looking.
    QTest::newRow("full disk while the workbook is packed") << QStringLiteral("pacchetto") << QStringLiteral("casuali")
                                                            << QStringLiteral("Prenotazioni_Tavoli.xlsx:") << pieno;
    QTest::newRow("folder the user may not write")
        << QStringLiteral("utente") << QStringLiteral("vuote") << QStringLiteral("cartella")
        << QStringLiteral("mancano i privilegi di accesso.");
}

void TestEsportaFogli::failedWriteKeepsPreviousPair() {
    QFETCH(QString, guasto);
    QFETCH(QString, schede);
    QFETCH(QString, fallisce);
    QFETCH(QString, motivo);
    if (guasto == QLatin1String("utente") && geteuid() != 0)
        QSKIP("needs root to drop to the unprivileged user");
    QTemporaryDir dir;
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QList<Campi> campi;
    const QString euro(250, QChar(0x20AC));
    for (int i = 0; i < (schede == QLatin1String("casuali") ? 300 : 100); ++i) {
        if (schede == QLatin1String("euro")) {
            campi.append({{TScheda::Menu, euro},
                          {TScheda::Segnalazioni, euro},
                          {TScheda::Intolleranze, euro},
                          {TScheda::Preferenze, euro},
                          {TScheda::Tavoli, euro},
                          {TScheda::Note, euro}});
        } else if (schede == QLatin1String("casuali")) {
            QString lettere;
            for (int k = 0; k < 240; ++k)
                lettere += QChar(u'a' + QRandomGenerator::global()->bounded(26));
            campi.append({{TScheda::Note, lettere}, {TScheda::Segnalazioni, lettere.left(120)}});
        } else {
            campi.append({{TScheda::Cliente, QStringLiteral("Cliente %1").arg(i)}});
        }
    }
    QVERIFY(scriviArchivio(archivio, campi));
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    // The sizes of a whole export.
    const QString misura = dir.filePath(QStringLiteral("misura/"));
    QVERIFY(QDir().mkpath(misura) && EsportaFogli(tabella, misura, kLarghezze));
    const qint64 dimensioneXls = QFileInfo(PercorsoEsportazione(misura)).size();
    const qint64 dimensioneXlsx = QFileInfo(PercorsoEsportazioneXlsx(misura)).size();
    const qint64 dimensioneFoglio =
        parte(PercorsoEsportazioneXlsx(misura), QStringLiteral("xl/worksheets/sheet1.xml")).size();

    const QString cartella = dir.filePath(QStringLiteral("programma/"));
    std::unique_ptr<DiscoPiccolo> disco;
    if (guasto == QLatin1String("disco") || guasto == QLatin1String("pacchetto")) {
        disco = std::make_unique<DiscoPiccolo>(cartella, 4 << 20);
        if (!disco->attivo())
            QSKIP("needs root to mount a small tmpfs");
    }
    QVERIFY(QDir().mkpath(cartella));
    QVERIFY(scrivi(PercorsoEsportazione(cartella), "previous .xls"));
    QVERIFY(scrivi(PercorsoEsportazioneXlsx(cartella), "previous .xlsx"));
    if (disco)
        QVERIFY(disco->riempi(QStringLiteral("pieno"), guasto == QLatin1String("disco")
                                                           ? dimensioneXls / 2
                                                           : dimensioneXls + dimensioneFoglio + dimensioneXlsx / 2));
    if (guasto == QLatin1String("utente"))
        QVERIFY(makeReadOnlyFolderForNobody(cartella));
    const QStringList prima = contenutoCartella(cartella);

    const QString errori = dir.filePath(QStringLiteral("errore.txt"));
    QVERIFY(scrivi(errori, {}));
    QVERIFY(QFile::setPermissions(errori, QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther));
    QVERIFY(apriAgliAltri(dir.path(), 0711));
    const int result = runInChild([&] {
        if (guasto == QLatin1String("utente") && !dropPrivileges())
            return 10;
        std::unique_ptr<FileSizeLimit> limit;
        if (guasto == QLatin1String("limite"))
            limit = std::make_unique<FileSizeLimit>(schede == QLatin1String("euro") ? dimensioneXls + 4096
                                                                                    : dimensioneXls / 2);
        QString errore;
        const bool ok = EsportaFogli(tabella, cartella, kLarghezze, &errore);
        QFile f(errori);
        if (!f.open(QIODevice::WriteOnly) || f.write(errore.toUtf8()) < 0)
            return 11;
        return ok ? 1 : 0;
    });
    QCOMPARE(result, 0);
    const QString errore = QString::fromUtf8(leggi(errori));
    QVERIFY2(errore.startsWith(QStringLiteral("Impossibile ")) && errore.contains(fallisce) &&
                 errore.endsWith(u' ' + motivo),
             qPrintable(errore));
    QCOMPARE(leggi(PercorsoEsportazione(cartella)), QByteArray("previous .xls"));
    QCOMPARE(leggi(PercorsoEsportazioneXlsx(cartella)), QByteArray("previous .xlsx"));
    QCOMPARE(contenutoCartella(cartella), prima);
}

void TestEsportaFogli::workbookThatCannotTakeItsPlacePutsBackPreviousXls_data() {
    QTest::addColumn<bool>("previousXls");
    QTest::newRow("previous .xls put back") << true;
    QTest::newRow("no previous .xls: the new one removed") << false;
}

void TestEsportaFogli::workbookThatCannotTakeItsPlacePutsBackPreviousXls() {
    QFETCH(bool, previousXls);
    QTemporaryDir dir;
    const QString cartella = dir.path() + u'/';
    TabellaEsportazione tabella;
    if (previousXls)
        QVERIFY(scrivi(PercorsoEsportazione(cartella), "previous .xls"));
    // A folder in the workbook's place, with something in it, cannot be replaced by a file.
    QVERIFY(QDir().mkpath(PercorsoEsportazioneXlsx(cartella) + QStringLiteral("/dentro")));
    const QStringList prima = contenutoCartella(dir.path());

    QString errore;
    QVERIFY(!EsportaFogli(tabella, cartella, kLarghezze, &errore));
    QCOMPARE(errore, QStringLiteral("Impossibile sostituire il file ") + PercorsoEsportazioneXlsx(cartella) +
                         QStringLiteral(": al suo posto c'è una cartella."));
    QCOMPARE(contenutoCartella(dir.path()), prima);
    if (previousXls)
        QCOMPARE(leggi(PercorsoEsportazione(cartella)), QByteArray("previous .xls"));
}

QTEST_GUILESS_MAIN(TestEsportaFogli)
#include "tst_esportafogli.moc"
