#include "export/ArchivioProva.h"
#include "export/EsportaExcel.h"
#include "export/TabellaEsportazione.h"
#include "support/Faults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The file around the data rows, piece by piece.
QByteArray testa() {
    QByteArray out = "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                     "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns=\"http://www.w3.org/TR/REC-html40\">"
                     "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                     "<!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
                     "<x:Name>Prenotazioni Tavoli</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane>"
                     "<x:Number>1</x:Number><x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
                     "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
                     "<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet>"
                     "</x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head><body><table x:str><tr>";
    const QList<QPair<QByteArray, int>> intestazioni = {{"Giorno arrivo", 150},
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
                                                        {"Totale pagato", 200}};
    for (const auto& [testo, larghezza] : intestazioni)
        out += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(larghezza) +
               " sdnum=\"1040;0;@\">" + testo + "</td>";
    return out + "</tr>";
}

const QByteArray kCoda = "</table></body></html>";

QByteArray riga(const QByteArrayList& celle) {
    Q_ASSERT(celle.size() == TabellaEsportazione::NumeroColonne);
    QByteArray out = "<tr>";
    for (const QByteArray& c : celle)
        out += "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">" + c + "</td>";
    return out + "</tr>";
}

QByteArray rigaVuota() {
    return riga(QByteArrayList(TabellaEsportazione::NumeroColonne));
}

} // namespace

class TestEsportaExcel final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exactBytesOfSmallArchive();
    void emptyOrMissingArchiveGivesTenEmptyRows_data();
    void emptyOrMissingArchiveGivesTenEmptyRows();
    void unreadableArchiveKeepsTenEmptyRows();
    void loadsArchiveOfAnotherWriter_data();
    void loadsArchiveOfAnotherWriter();
    void typedCellIsWrittenTrimmedAndEscaped_data();
    void typedCellIsWrittenTrimmedAndEscaped();
    void storedTextHtmlWouldLoseIsReferenced_data();
    void storedTextHtmlWouldLoseIsReferenced();
    void fileWithEveryAwkwardCharacterIsWellFormedHtml();
    void failedWriteKeepsPreviousFile_data();
    void failedWriteKeepsPreviousFile();
};

void TestEsportaExcel::exactBytesOfSmallArchive() {
    QTemporaryDir dir;
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QVERIFY(scriviArchivio(
        archivio, {{{TScheda::DataRit, QStringLiteral("07/03/2024")},
                    {TScheda::OraRit, QStringLiteral("20:30")},
                    {TScheda::Stato, QStringLiteral("Confermata")},
                    {TScheda::Cliente, QStringLiteral("  A<B> & figli ")},
                    {TScheda::Recapito, QStringLiteral("0612345678")},
                    {TScheda::Persone, QStringLiteral("007")},
                    {TScheda::Menu, QStringLiteral("Cena")},
                    {TScheda::Email, QStringLiteral("a@b.it")},
                    {TScheda::Segnalazioni, QStringLiteral("=1+1")},
                    {TScheda::Intolleranze, QStringLiteral("riga uno\r\nriga due")},
                    {TScheda::Preferenze, QStringLiteral("Caffè però")},
                    {TScheda::Tavoli, QStringLiteral("3, 4")},
                    {TScheda::Cameriere, QStringLiteral("Luca")},
                    {TScheda::Note, QStringLiteral("prezzo € 30 — “ok”")},
                    {TScheda::OraRic, QStringLiteral("22:15")},
                    {TScheda::Totale, QStringLiteral("11,50")},
                    // Fields the file leaves out.
                    {TScheda::GiornoRit, QStringLiteral("07")},
                    {TScheda::MeseRit, QStringLiteral("Marzo")}},
                   {{TScheda::Cliente, QStringLiteral("Secondo")}, {TScheda::Cameriere, QStringLiteral("Rita")}}}));
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    QCOMPARE(tabella.righe(), 2);
    // A character the archive cannot hold can only arrive by typing into the grid.
    tabella.modifica(1, 12, QStringLiteral(" Жанна 😀 "));

    const QString file = dir.filePath(QStringLiteral("Prenotazioni_Tavoli.xls"));
    QString errore;
    QVERIFY2(EsportaExcel(tabella, file, &errore), qPrintable(errore));

    const QByteArray expected = testa() +
                                riga({"07/03/2024", "20:30", "Confermata", "A&lt;B&gt; &amp; figli", "0612345678",
                                      "007", "Cena", "a@b.it", "=1+1", "riga uno&#13;&#10;riga due", "Caff\xE8 per\xF2",
                                      "3, 4", "Luca", "prezzo \x80 30 \x97 \x93ok\x94", "22:15", "11,50"}) +
                                riga({"", "", "", "Secondo", "", "", "", "", "", "", "", "",
                                      "&#1046;&#1072;&#1085;&#1085;&#1072; &#128512;", "", "", ""}) +
                                kCoda;
    const QByteArray actual = leggi(file);
    QCOMPARE(actual, expected);
    QVERIFY(!actual.contains('\n') && !actual.contains('\r'));
}

void TestEsportaExcel::emptyOrMissingArchiveGivesTenEmptyRows_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("empty archive") << true;
    QTest::newRow("missing archive") << false;
}

void TestEsportaExcel::emptyOrMissingArchiveGivesTenEmptyRows() {
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString archivio = dir.filePath(QStringLiteral("2025.tav"));
    if (exists)
        QVERIFY(scrivi(archivio, {}));

    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    QCOMPARE(tabella.righe(), 10);
    QCOMPARE(tabella.righeLette(), 0);
    QVERIFY(QFile::exists(archivio));
    QCOMPARE(QFileInfo(archivio).size(), 0);

    const QString file = dir.filePath(QStringLiteral("out.xls"));
    QVERIFY(EsportaExcel(tabella, file));
    QByteArray expected = testa();
    for (int i = 0; i < 10; ++i)
        expected += rigaVuota();
    QCOMPARE(leggi(file), expected + kCoda);
}

void TestEsportaExcel::unreadableArchiveKeepsTenEmptyRows() {
    QTemporaryDir dir;
    // A folder where the archive should be cannot be opened as one.
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QVERIFY(QDir().mkdir(archivio));
    TabellaEsportazione tabella;
    QString errore;
    QVERIFY(!tabella.carica(archivio, &errore));
    QVERIFY(!errore.isEmpty());
    QCOMPARE(tabella.righe(), 10);
    QCOMPARE(tabella.testo(0, 3), QString());
}

void TestEsportaExcel::loadsArchiveOfAnotherWriter_data() {
    QTest::addColumn<QString>("archivio");
    QTest::newRow("sound") << QStringLiteral("fixtures/2024.tav");
    QTest::newRow("damaged lengths and trailing fragment") << QStringLiteral("fixtures/damaged.tav");
}

void TestEsportaExcel::loadsArchiveOfAnotherWriter() {
    QFETCH(QString, archivio);
    QFile elenco(testDataPath(QStringLiteral("fixtures/2024.txt")));
    QVERIFY(elenco.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(elenco.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(righe.size(), 3);

    QTemporaryDir dir;
    const QString copia = dir.filePath(QStringLiteral("2024.tav"));
    QVERIFY(QFile::copy(testDataPath(archivio), copia));
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(copia));
    QCOMPARE(tabella.righe(), 3);
    QCOMPARE(tabella.righeLette(), 3);
    const bool damaged = archivio.contains(QLatin1String("damaged"));
    for (int r = 0; r < 3; ++r) {
        const QStringList campi = righe[r].split(u'|');
        QCOMPARE(campi.size(), TScheda::NumeroCampi);
        for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c) {
            QString expected = campi[TabellaEsportazione::Campi[c]];
            // The damaged length of booking 3's customer reaches to the end of its room.
            if (damaged && r == 2 && TabellaEsportazione::Campi[c] == TScheda::Cliente)
                expected += QString(35, QChar(0xAA));
            QCOMPARE(tabella.testo(r, c), expected);
        }
    }
}

void TestEsportaExcel::typedCellIsWrittenTrimmedAndEscaped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("plain, trimmed") << QStringLiteral("  Rossi\t") << QByteArray("Rossi");
    QTest::newRow("euro and accents") << QStringLiteral("€ è à ù") << QByteArray("\x80 \xE8 \xE0 \xF9");
    QTest::newRow("markup") << QStringLiteral("<b>&amp;</b>") << QByteArray("&lt;b&gt;&amp;amp;&lt;/b&gt;");
    QTest::newRow("outside the code page") << QStringLiteral("Ł ∑") << QByteArray("&#321; &#8721;");
    QTest::newRow("beyond 16 bits") << QStringLiteral("a😀b") << QByteArray("a&#128512;b");
    QTest::newRow("inner line break") << QStringLiteral("a\nb") << QByteArray("a&#10;b");
    QTest::newRow("run of blanks, tab") << QStringLiteral("Rossi   Mario\tx")
                                        << QByteArray("Rossi &#32;&#32;Mario&#9;x");
    QTest::newRow("control characters") << QStringLiteral("a\u0001b\u0000c\u0081d") << QByteArray("a&#65533;bc&#129;d");
    QTest::newRow("emptied") << QString() << QByteArray();
}

void TestEsportaExcel::typedCellIsWrittenTrimmedAndEscaped() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QVERIFY(scriviArchivio(
        archivio, {{{TScheda::Cliente, QStringLiteral("Bianchi")}, {TScheda::Cameriere, QStringLiteral("Luca")}}}));
    const QByteArray archivioPrima = leggi(archivio);
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    tabella.modifica(0, 3, typed);
    QCOMPARE(tabella.testo(0, 3), typed);
    QCOMPARE(tabella.testo(0, 12), QStringLiteral("Luca"));

    const QString file = dir.filePath(QStringLiteral("out.xls"));
    QVERIFY(EsportaExcel(tabella, file));
    QByteArrayList celle(TabellaEsportazione::NumeroColonne);
    celle[3] = written;
    celle[12] = "Luca";
    QCOMPARE(leggi(file), testa() + riga(celle) + kCoda);
    QCOMPARE(leggi(archivio), archivioPrima);
}

void TestEsportaExcel::storedTextHtmlWouldLoseIsReferenced_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("single blanks stay as they are") << QStringLiteral("06 1234 567") << QByteArray("06 1234 567");
    QTest::newRow("runs of blanks") << QStringLiteral("Rossi   Mario, 06  1234 567")
                                    << QByteArray("Rossi &#32;&#32;Mario, 06 &#32;1234 567");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("a&#9;b");
    QTest::newRow("blank beside a tab") << QStringLiteral("a \t b") << QByteArray("a &#9; b");
    QTest::newRow("NUL is left out") << QStringLiteral("a\u0000b") << QByteArray("ab");
    QTest::newRow("other controls") << QStringLiteral("a\u0001b\u000Bc\u001Bd\u001Fe")
                                    << QByteArray("a&#65533;b&#65533;c&#65533;d&#65533;e");
    QTest::newRow("bytes Windows-1252 leaves undefined")
        << QStringLiteral("a\u0081b\u008Dc\u008Fd\u0090e\u009Df") << QByteArray("a&#129;b&#141;c&#143;d&#144;e&#157;f");
    QTest::newRow("DEL and defined high bytes stay bytes") << QStringLiteral("a\u007Fb€c")
                                                           << QByteArray("a\x7F"
                                                                         "b\x80"
                                                                         "c");
}

void TestEsportaExcel::storedTextHtmlWouldLoseIsReferenced() {
    QFETCH(QString, stored);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QVERIFY(scriviArchivio(archivio, {{{TScheda::Note, stored}}}));
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    QCOMPARE(tabella.testo(0, 13), stored);

    const QString file = dir.filePath(QStringLiteral("out.xls"));
    QVERIFY(EsportaExcel(tabella, file));
    QByteArrayList celle(TabellaEsportazione::NumeroColonne);
    celle[13] = written;
    QCOMPARE(leggi(file), testa() + riga(celle) + kCoda);
}

void TestEsportaExcel::fileWithEveryAwkwardCharacterIsWellFormedHtml() {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint not found: install libxml2-utils");
    QTemporaryDir dir;
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QString ognuno;
    for (char16_t c = 0; c < 0x20; ++c)
        ognuno += QStringLiteral("x") + QChar(c);
    for (char16_t c : {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D})
        ognuno += QStringLiteral("x") + QChar(c);
    QVERIFY(scriviArchivio(archivio, {{{TScheda::Note, ognuno + QStringLiteral("x")},
                                       {TScheda::Cliente, QStringLiteral("A<B> & Co.  x")}}}));
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    tabella.modifica(0, 12, ognuno + QStringLiteral("x"));
    const QString file = dir.filePath(QStringLiteral("out.xls"));
    QVERIFY(EsportaExcel(tabella, file));

    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(xmllint, {QStringLiteral("--html"), QStringLiteral("--noout"), file});
    QVERIFY(lint.waitForFinished(60000));
    // xmllint reports what it rejects on its error output but exits with 0 all the same.
    QCOMPARE(QString::fromLocal8Bit(lint.readAll()), QString());
    QCOMPARE(lint.exitCode(), 0);
}

void TestEsportaExcel::failedWriteKeepsPreviousFile_data() {
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("file size limit") << false;
    QTest::newRow("read-only folder, unprivileged") << true;
}

void TestEsportaExcel::failedWriteKeepsPreviousFile() {
    QFETCH(bool, readOnlyFolder);
    QTemporaryDir dir;
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QList<Campi> schede;
    for (int i = 0; i < 200; ++i)
        schede.append({{TScheda::Cliente, QStringLiteral("Cliente %1").arg(i)}});
    QVERIFY(scriviArchivio(archivio, schede));
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));

    const QString folder = dir.filePath(QStringLiteral("programma"));
    QVERIFY(QDir().mkdir(folder));
    const QString file = PercorsoEsportazione(folder + u'/');
    QCOMPARE(file, folder + QStringLiteral("/Prenotazioni_Tavoli.xls"));
    const QByteArray previous = "the previous export, whole";
    QVERIFY(scrivi(file, previous));
    if (readOnlyFolder)
        QVERIFY(makeReadOnlyFolderForNobody(folder));

    const int result = runInChild([&] {
        if (readOnlyFolder && !dropPrivileges())
            return 2;
        std::optional<FileSizeLimit> limit;
        if (!readOnlyFolder)
            limit.emplace(16 * 1024);
        QString errore;
        if (EsportaExcel(tabella, file, &errore))
            return 1;
        return errore.isEmpty() ? 3 : 0;
    });
    QCOMPARE(result, 0);
    QCOMPARE(leggi(file), previous);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Prenotazioni_Tavoli.xls")});
}

QTEST_GUILESS_MAIN(TestEsportaExcel)
#include "tst_esportaexcel.moc"
