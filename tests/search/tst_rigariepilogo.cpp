/*
 * Tests the fixed-width summary line built from a booking, the compact list that keeps those lines
 * with archive positions, the count sentence, the case-insensitive substring test, and the
 * find-next search over a list of lines. Records are built either with setField or by writing raw
 * field bytes with setRaw, so blanks, control bytes and wrong length bytes are covered too. Column
 * offsets follow from the labels and widths: the fixed part is 141 characters, and the amount
 * closes the line unpadded. The find tests trace how the selection and the remembered last text
 * move from call to call, and check that the string-list and compact-list overloads agree.
 */
#include "common/Helpers.h"
#include "register/archive/Archivio.h"
#include "search/RigaRiepilogo.h"
#include "support/Faults.h"

#include <QTest>

Q_DECLARE_METATYPE(TScheda)

namespace {

// Writes a field's bytes exactly as given (blanks included), as another writer may have left them.
void setRaw(TScheda& s, TScheda::Campo c, const QByteArray& bytes, int lengthByte = -1) {
    // A field is stored at its layout offset as a length byte followed by up to maxChars character
    // bytes. The copy is bounded by maxChars, but the length byte is written as given, so a length
    // larger than the field's room can be stored.
    char* base = s.data() + TScheda::Disposizione[c].offset;
    base[0] = static_cast<char>(lengthByte < 0 ? bytes.size() : lengthByte);
    std::memcpy(base + 1, bytes.constData(), qMin<qsizetype>(bytes.size(), TScheda::Disposizione[c].maxChars));
}

// Sets only the seven fields the summary line shows, in column order.
TScheda booking(const QString& data, const QString& ora, const QString& cliente, const QString& tel,
                const QString& persone, const QString& stato, const QString& totale) {
    TScheda s;
    s.setField(TScheda::DataRit, data);
    s.setField(TScheda::OraRit, ora);
    s.setField(TScheda::Cliente, cliente);
    s.setField(TScheda::Recapito, tel);
    s.setField(TScheda::Persone, persone);
    s.setField(TScheda::Stato, stato);
    s.setField(TScheda::Totale, totale);
    return s;
}

QString spaces(int n) {
    return QString(n, u' ');
}

// Reads records in order until the archive reports its end or a read fails. A failed read ends the
// list, so a fragment at the tail is not returned. The close result is ignored because only the
// records read matter.
QList<TScheda> readAll(const QString& path) {
    TArchivio a;
    QList<TScheda> out;
    if (!a.Apri(path))
        return out;
    while (!a.Fine()) {
        TScheda s;
        if (!a.LeggiSeguente(s))
            break;
        out.append(s);
    }
    (void)a.Chiudi();
    return out;
}

} // namespace

class TestRigaRiepilogo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void line_data();
    void line();
    void columnsStartWhereTheyShould();
    void hiddenFieldsGiveEqualLines();
    void linesOfAnotherWriter();
    void compactListAcrossBlocks();
    void countLine();
    void contains_data();
    void contains();
    void find_data();
    void find();
    void repeatedFindsWalkTheMatches();
    void findOnEmptyListChangesNothing();
    void findOnCompactListAgrees_data();
    void findOnCompactListAgrees();
};

void TestRigaRiepilogo::line_data() {
    QTest::addColumn<TScheda>("scheda");
    QTest::addColumn<QString>("expected");

    // Labels and padded columns add up to 141 characters, with the customer at 39, the phone at 76
    // and the state at 117; the amount column is empty.
    const QString emptyLine = QLatin1String("Data: ") + spaces(10) + QLatin1String("  Ora: ") + spaces(5) +
                              QLatin1String("  Cliente: ") + spaces(30) + QLatin1String("  Tel. ") + spaces(18) +
                              QLatin1String("  Persone: ") + spaces(3) + QLatin1String("  Stato: ") + spaces(15) +
                              QStringLiteral("  Tot. € ");
    QTest::newRow("empty record") << TScheda() << emptyLine;

    TScheda blanks;
    // The blanks stored around the name are dropped: the column shows "Rossi Mario" padded to 30
    // characters.
    setRaw(blanks, TScheda::Cliente, " Rossi Mario ");
    QString withCustomer = emptyLine;
    withCustomer.replace(39, 30, QLatin1String("Rossi Mario") + spaces(19));
    QTest::newRow("blanks around the customer") << blanks << withCustomer;

    TScheda amount;
    amount.setField(TScheda::Totale, QStringLiteral("1250,00"));
    // The amount is appended after its label without padding, so the line grows by the amount's
    // length.
    QTest::newRow("amount closes the line") << amount << emptyLine + QLatin1String("1250,00");

    // 45 characters, longer than the 30-character customer column; the phone and state texts
    // likewise exceed their widths of 18 and 15.
    const QString name45 = QStringLiteral("Bartolomeo Alessandro Giovanni Maria Rossetti");
    QCOMPARE(name45.size(), 45);
    TScheda longName;
    longName.setField(TScheda::Cliente, name45);
    longName.setField(TScheda::Recapito, QStringLiteral("+39 06 1234 5678 interno 12"));
    longName.setField(TScheda::Stato, QStringLiteral("Da confermare ancora"));
    QString cut = emptyLine;
    cut.replace(39, 30, name45.left(30));
    cut.replace(76, 18, QStringLiteral("+39 06 1234 5678 i"));
    cut.replace(117, 15, QStringLiteral("Da confermare a"));
    QTest::newRow("long texts are cut at their width") << longName << cut;

    // A foreign or damaged archive may hold control characters inside a field: a line break shows as a pilcrow, any
    // other as a blank, one character for one, so that nothing after it is hidden and the columns keep their places.
    TScheda controls;
    setRaw(controls, TScheda::Cliente, "Rossi\r\nMario\rAnna\nSara");
    // The NUL is appended separately because a literal would end there. The tab, the NUL and the
    // 0x81 byte each show as one blank, so the 10 bytes still fill 10 columns.
    setRaw(controls, TScheda::Recapito, QByteArray("06\t555") + '\0' + "1\x81" + "2");
    setRaw(controls, TScheda::Totale, "12,50\x7f");
    // The DEL after the amount becomes a trailing blank, which stays because the amount is not
    // padded.
    QString marked = emptyLine + QStringLiteral("12,50 ");
    // Worked example: "Rossi\r\nMario" shows as "Rossi¶ Mario", the CR LF pair giving a pilcrow
    // and a blank, and a lone CR or LF gives a pilcrow. The 22 characters are padded with 8 blanks
    // to 30.
    marked.replace(39, 30, QStringLiteral("Rossi\u00B6 Mario\u00B6Anna\u00B6Sara") + spaces(8));
    marked.replace(76, 18, QStringLiteral("06 555 1 2") + spaces(8));
    QTest::newRow("control characters are shown") << controls << marked;

    QTest::newRow("full booking") << booking(QStringLiteral("07/03/2024"), QStringLiteral("20:30"),
                                             QStringLiteral("Caffè Èlite"), QStringLiteral("06 555 123"),
                                             QStringLiteral("12"), QStringLiteral("Confermata"),
                                             QStringLiteral("85,50"))
                                  << QStringLiteral("Data: 07/03/2024  Ora: 20:30  Cliente: Caffè Èlite") + spaces(19) +
                                         QStringLiteral("  Tel. 06 555 123") + spaces(8) +
                                         QStringLiteral("  Persone: 12   Stato: Confermata") + spaces(5) +
                                         QStringLiteral("  Tot. € 85,50");
}

void TestRigaRiepilogo::line() {
    QFETCH(TScheda, scheda);
    QFETCH(QString, expected);
    const QString line = RigaRiepilogo(scheda);
    QCOMPARE(line, expected);
    // The fixed part never changes length, so the line is LunghezzaFissaRiga plus the amount's
    // length; for the empty record that is the 141 characters of emptyLine.
    QCOMPARE(line.size(), LunghezzaFissaRiga + scheda.field(TScheda::Totale).size());
    // A list keeps the line compactly and gives it back the same, with its booking's position.
    RigheRiepilogo righe;
    // A first entry makes the checked line the second one stored, at index 1, with its own
    // position 42.
    righe.aggiungi(TScheda(), 7);
    righe.aggiungi(scheda, 42);
    QCOMPARE(righe.riga(1), expected);
    QCOMPARE(righe.posizione(1), qint64(42));
}

void TestRigaRiepilogo::columnsStartWhereTheyShould() {
    // Every column filled to its width with a distinct letter, so that a shifted column shows.
    const QString line =
        RigaRiepilogo(booking(QString(10, u'd'), QString(5, u'o'), QString(30, u'c'), QString(18, u't'),
                              QString(3, u'p'), QString(15, u's'), QString(15, u'9')));
    // 141 fixed characters plus the 15-character amount.
    QCOMPARE(line.size(), 156);
    // Each start is the previous start plus the previous piece's length, e.g. "  Cliente: " at 28
    // plus 11 gives 39.
    const struct {
        int at;
        QString piece;
    } pieces[] = {{0, QStringLiteral("Data: ")},       {6, QString(10, u'd')},
                  {16, QStringLiteral("  Ora: ")},     {23, QString(5, u'o')},
                  {28, QStringLiteral("  Cliente: ")}, {39, QString(30, u'c')},
                  {69, QStringLiteral("  Tel. ")},     {76, QString(18, u't')},
                  {94, QStringLiteral("  Persone: ")}, {105, QString(3, u'p')},
                  {108, QStringLiteral("  Stato: ")},  {117, QString(15, u's')},
                  {132, QStringLiteral("  Tot. € ")},  {141, QString(15, u'9')}};
    for (const auto& p : pieces)
        QCOMPARE(line.mid(p.at, p.piece.size()), p.piece);
}

// Menu, Tavoli, Note, Email and OraRic, and customer text past 30 characters, must leave the line
// unchanged.
void TestRigaRiepilogo::hiddenFieldsGiveEqualLines() {
    TScheda a = booking(QStringLiteral("07/03/2024"), QStringLiteral("20:30"),
                        QStringLiteral("Rossi Mario Giuseppe Alessandro Primo"), QStringLiteral("333"),
                        QStringLiteral("4"), QStringLiteral("Confermata"), QStringLiteral("10,00"));
    TScheda b = a;
    b.setField(TScheda::Menu, QStringLiteral("Cena"));
    b.setField(TScheda::Tavoli, QStringLiteral("12"));
    b.setField(TScheda::Note, QStringLiteral("compleanno"));
    b.setField(TScheda::Email, QStringLiteral("rossi@esempio.it"));
    b.setField(TScheda::OraRic, QStringLiteral("23:00"));
    b.setField(TScheda::Cliente, QStringLiteral("Rossi Mario Giuseppe Alessandro Secondo")); // differs after 30
    // The records really differ, so the equal lines cannot come from equal records.
    QVERIFY(!(a == b));
    QCOMPARE(RigaRiepilogo(b), RigaRiepilogo(a));
}

void TestRigaRiepilogo::linesOfAnotherWriter() {
    // The fixtures were written by another program: Windows-1252 bytes, 0xAA filling, a damaged length byte.
    const QList<TScheda> good = readAll(testDataPath(QStringLiteral("fixtures/2024.tav")));
    QCOMPARE(good.size(), 3);
    // Worked example: "Cliente 1 Caffè" is 15 characters padded with 15 blanks, so the è is
    // decoded from the file's byte and none of the filling after the text appears.
    QCOMPARE(RigaRiepilogo(good.at(0)), QStringLiteral("Data: 02/02/2024  Ora: 01:01  Cliente: Cliente 1 Caffè") +
                                            spaces(15) + QStringLiteral("  Tel. 061000001") + spaces(9) +
                                            QStringLiteral("  Persone: 2    Stato: Confermata") + spaces(5) +
                                            QStringLiteral("  Tot. € 11,50"));

    const QList<TScheda> damaged = readAll(testDataPath(QStringLiteral("fixtures/damaged.tav")));
    // The damaged fixture still yields three whole records.
    QCOMPARE(damaged.size(), 3);
    // Booking 3's customer reads as its whole room; the line shows the first 30 characters of it.
    const QString line = RigaRiepilogo(damaged.at(2));
    // The 15 filling bytes after the name appear as U+00AA characters and fill the rest of the
    // 30-character column.
    QCOMPARE(line.mid(39, 30), QStringLiteral("Cliente 3 Caffè") + QString(15, QChar(0xAA)));
    // The next label still starts at 69, so the over-long field is cut instead of pushing the
    // later columns along.
    QCOMPARE(line.mid(69, 7), QStringLiteral("  Tel. "));
}

// A whole year's list spans many storage blocks: every line and position comes back as it went in.
void TestRigaRiepilogo::compactListAcrossBlocks() {
    RigheRiepilogo righe;
    QList<TScheda> schede;
    for (int i = 0; i < 30000; ++i) {
        // Lengths vary, so that lines end at every place of a block.
        const TScheda s =
            booking(QStringLiteral("%1/03/2024").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), QStringLiteral("20:30"),
                    QStringLiteral("Cliente %1 ").arg(i) + QString(i % 23, u'x'), QString::number(i),
                    QString::number(i % 13), QStringLiteral("Confermata"), QStringLiteral("%1,50").arg(i));
        schede << s;
        // Positions are one-based, as in the archive.
        righe.aggiungi(s, i + 1);
    }
    QCOMPARE(righe.size(), schede.size());
    for (int i = 0; i < schede.size(); ++i) {
        // Stops at the first differing index and names it.
        if (righe.riga(i) != RigaRiepilogo(schede.at(i)) || righe.posizione(i) != i + 1)
            QFAIL(qPrintable(QStringLiteral("line %1 differs").arg(i)));
    }
    // After clear the list is empty, and reading index 0 gives an empty string.
    righe.clear();
    QVERIFY(righe.isEmpty());
    QCOMPARE(righe.riga(0), QString());
}

void TestRigaRiepilogo::countLine() {
    // The count is written in plain digits with no grouping, for 0 as for 100000.
    QCOMPARE(RigaConteggio(0), QStringLiteral("Il presente riepilogo contiene 0 schede."));
    QCOMPARE(RigaConteggio(100000), QStringLiteral("Il presente riepilogo contiene 100000 schede."));
}

// Contiene folds the case of unaccented letters only, keeps the blanks of the search text, and
// finds nothing for an empty search.
void TestRigaRiepilogo::contains_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("expected");
    QTest::newRow("upper-case text") << QStringLiteral("Cliente: ROSSI") << QStringLiteral("rossi") << true;
    QTest::newRow("upper-case search") << QStringLiteral("Rossi Mario") << QStringLiteral("MARIO") << true;
    QTest::newRow("accented letters are not folded") << QStringLiteral("CAFFÈ") << QStringLiteral("caffè") << false;
    QTest::newRow("same accented letter") << QStringLiteral("Caffè") << QStringLiteral("CAFFè") << true;
    // "rossi " needs a blank after "rossi", which "Rossini" lacks.
    QTest::newRow("trailing blank is kept") << QStringLiteral("Rossini") << QStringLiteral("rossi ") << false;
    QTest::newRow("trailing blank matches a blank")
        << QStringLiteral("Rossi Mario") << QStringLiteral("rossi ") << true;
    QTest::newRow("empty search") << QStringLiteral("Rossi") << QString() << false;
    QTest::newRow("search longer than text") << QStringLiteral("Ro") << QStringLiteral("Ros") << false;
    QTest::newRow("match at the very end") << QStringLiteral("Tot. € 12,50") << QStringLiteral("€ 12,50") << true;
}

void TestRigaRiepilogo::contains() {
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(bool, expected);
    QCOMPARE(Contiene(text, search), expected);
}

namespace {
// Ten lines; "rossi" occurs on lines 2, 5 and 9 in different cases, "bianchi" on line 4 only.
QStringList tenLines() {
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("Cliente: Verdi %1").arg(i);
    lines[2] = QStringLiteral("Cliente: ROSSI Anna");
    lines[5] = QStringLiteral("Cliente: Rossi Mario");
    lines[9] = QStringLiteral("Cliente: rossi   ");
    lines[4] = QStringLiteral("Cliente: Bianchi");
    // "Rossini" contains "rossi" but not "rossi ", so the trimmed and untrimmed texts stop at
    // different lines.
    lines[7] = QStringLiteral("Cliente: Rossini");
    return lines;
}
} // namespace

void TestRigaRiepilogo::find_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("expected"); // -1: the selection stays as it is
    QTest::addColumn<QString>("newLast");

    const QStringList ten = tenLines();
    const QString rossi = QStringLiteral("rossi ");
    QTest::newRow("new text starts from the top")
        << ten << 7 << QStringLiteral("ROSSI") << QString() << 2 << QStringLiteral("rossi");
    QTest::newRow("new text found on line 0")
        << ten << 6 << QStringLiteral("verdi 0") << QStringLiteral("rossi") << 0 << QStringLiteral("verdi 0");
    // Worked example: selection 2 and "Rossi" equal to last, so the search starts at 3 and stops
    // at "Rossi Mario" on 5.
    QTest::newRow("same text moves below the selection")
        << ten << 2 << QStringLiteral("Rossi") << rossi.trimmed() << 5 << QStringLiteral("rossi");
    QTest::newRow("same text wraps to the top")
        << ten << 9 << QStringLiteral("rossi") << QStringLiteral("rossi") << 2 << QStringLiteral("rossi");
    // From selection 6 the search starts at 7, where "Rossini" already contains "rossi".
    QTest::newRow("manual selection is the new start")
        << ten << 6 << QStringLiteral("rossi") << QStringLiteral("rossi") << 7 << QStringLiteral("rossi");
    QTest::newRow("untrimmed text skips Rossini") << ten << 5 << rossi << rossi << 9 << rossi;
    // The only match is found again after the search wraps round to it.
    QTest::newRow("single match found again")
        << ten << 4 << QStringLiteral("bianchi") << QStringLiteral("bianchi") << 4 << QStringLiteral("bianchi");
    QTest::newRow("single match, new text")
        << ten << -1 << QStringLiteral("BIANCHI") << QString() << 4 << QStringLiteral("bianchi");
    QTest::newRow("no match keeps the selection")
        << ten << 6 << QStringLiteral("neri") << QString() << -1 << QStringLiteral("neri");
    QTest::newRow("no match selects line 0 when none")
        << ten << -1 << QStringLiteral("neri") << QStringLiteral("neri") << 0 << QStringLiteral("neri");
    QTest::newRow("empty text, no selection") << ten << -1 << QString() << QString() << 0 << QString();
    QTest::newRow("empty text keeps the selection")
        << ten << 3 << QString() << QStringLiteral("rossi") << -1 << QString();
    QTest::newRow("one line that does not match")
        << QStringList{QStringLiteral("Verdi")} << -1 << QStringLiteral("rossi") << QString() << 0
        << QStringLiteral("rossi");
    // "è" matches only itself, not "È", so the second line is chosen.
    QTest::newRow("accented letters differ") << QStringList{QStringLiteral("È"), QStringLiteral("è")} << -1
                                             << QStringLiteral("è") << QString() << 1 << QStringLiteral("è");
}

void TestRigaRiepilogo::find() {
    QFETCH(QStringList, lines);
    QFETCH(int, selected);
    QFETCH(QString, text);
    QFETCH(QString, last);
    QFETCH(int, expected);
    QFETCH(QString, newLast);
    QString ultima = last;
    const EsitoTrova esito =
        TrovaInLista(lines, selected < 0 ? std::nullopt : std::optional<qsizetype>(selected), text, ultima);
    QCOMPARE(esito.selezione, expected < 0 ? std::nullopt : std::optional<qsizetype>(expected));
    QCOMPARE(ultima, newLast);
}

void TestRigaRiepilogo::repeatedFindsWalkTheMatches() {
    const QStringList lines = tenLines();
    QString ultima;
    // The first press is a new text, so selection 7 is ignored and the walk starts from the top;
    // later presses repeat the text and wrap after 9.
    std::optional<qsizetype> sel = 7;
    QList<qsizetype> visited;
    for (int press = 0; press < 5; ++press) {
        sel = TrovaInLista(lines, sel, QStringLiteral("rossi "), ultima).selezione;
        QVERIFY(sel.has_value());
        visited << *sel;
    }
    QCOMPARE(visited, (QList<qsizetype>{2, 5, 9, 2, 5}));
}

void TestRigaRiepilogo::findOnEmptyListChangesNothing() {
    QString ultima = QStringLiteral("rossi");
    QVERIFY(!TrovaInLista(QStringList(), std::nullopt, QStringLiteral("bianchi"), ultima).selezione.has_value());
    QCOMPARE(ultima, QStringLiteral("rossi"));
}

void TestRigaRiepilogo::findOnCompactListAgrees_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("customer in another case") << QStringLiteral("ROSSI");
    QTest::newRow("untrimmed text") << QStringLiteral("rossi ");
    QTest::newRow("across a label") << QStringLiteral("ossi   tel. 06");
    QTest::newRow("accented letter as stored") << QStringLiteral("CAFFè");
    QTest::newRow("accented letters are not folded") << QStringLiteral("caffÈ");
    QTest::newRow("euro sign and amount") << QStringLiteral("€ 12,50");
    QTest::newRow("only on the last line") << QStringLiteral("zanzibar");
    QTest::newRow("nowhere") << QStringLiteral("neri");
    QTest::newRow("outside the code page") << QStringLiteral("\u0131");
    QTest::newRow("empty") << QString();
}

// The compact list finds exactly what the same lines, built, give: from every selection, as a new and a repeated text.
void TestRigaRiepilogo::findOnCompactListAgrees() {
    QFETCH(QString, text);
    const TScheda schede[] = {
        booking(QStringLiteral("07/03/2024"), QStringLiteral("20:30"), QStringLiteral("Rossi Mario"),
                QStringLiteral("06 555"), QStringLiteral("4"), QStringLiteral("Confermata"), QStringLiteral("12,50")),
        booking(QStringLiteral("08/03/2024"), QStringLiteral("13:00"), QStringLiteral("Caffè Èlite"),
                QStringLiteral("333"), QStringLiteral("2"), QStringLiteral("Annullata"), QStringLiteral("0,00")),
        booking(QStringLiteral("09/03/2024"), QStringLiteral("21:00"), QStringLiteral("ROSSINI"), QString(),
                QStringLiteral("10"), QStringLiteral("Da confermare"), QStringLiteral("12,50")),
        booking(QStringLiteral("10/03/2024"), QStringLiteral("20:00"), QStringLiteral("Zanzibar"),
                QStringLiteral("06 1"), QStringLiteral("1"), QStringLiteral("Confermata"), QStringLiteral("7,00")),
    };
    // Added without positions, since only the lines matter here.
    RigheRiepilogo compatte;
    for (const TScheda& s : schede)
        compatte.aggiungi(s);
    // The compact list's lines, rebuilt as plain strings, give the reference answer.
    const QStringList costruite = compatte.testi();
    for (int selected = -1; selected < costruite.size(); ++selected) {
        const auto sel = selected < 0 ? std::nullopt : std::optional<qsizetype>(selected);
        // An empty last makes the text new; its lower-cased form, as a previous call would store
        // it, makes the text a repeated one.
        for (const QString& last : {QString(), LowerCased(text)}) {
            QString ultimaCompatte = last;
            QString ultimaCostruite = last;
            const auto attesa = TrovaInLista(costruite, sel, text, ultimaCostruite).selezione;
            QCOMPARE(TrovaInLista(compatte, sel, text, ultimaCompatte).selezione, attesa);
            // Both overloads must also leave the same remembered text.
            QCOMPARE(ultimaCompatte, ultimaCostruite);
        }
    }
}

QTEST_GUILESS_MAIN(TestRigaRiepilogo)
#include "tst_rigariepilogo.moc"
