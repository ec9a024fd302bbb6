/*
 * Tests the window that exports a year's bookings archive to Prenotazioni_Tavoli.xls and
 * Prenotazioni_Tavoli.xlsx in the program folder. Each test builds a TestServizi, gives it a year
 * archive (usually a copy of the 2024 fixture), opens TfrmExpPrenotazioni on it and drives it by
 * mouse or keys. Message boxes are answered from answers queued in order with setNextAnswer, and
 * their kind and text are kept in t.dialogs.shown. Opening the workbook is recorded in
 * t.opener.opened. The written .xls is read back as text, and righeDati turns it into rows of cell
 * bytes so exported values can be compared one by one.
 */
#include "app/Programma.h"
#include "export/ExpPrenotazioni.h"
#include "export/ModelloEsportazione.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "support/Faults.h"
#include "support/TestServizi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// The first question, asked before anything is written; the line breaks are "\r\n" pairs and the
// texts must match exactly.
const QString kDomandaEsporta = QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a "
                                               "seconda del numero di schede presenti in archivio.\r\n\r\n"
                                               "Si vuole esportare i dati adesso?");
// Asked only once both files are written; the answer decides whether the workbook is passed to the
// opener.
const QString kDomandaApri = QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                                            "Si vuole aprire il file di Excel?");
// Heads the plain box shown when writing fails; its breaks are "\n\r" pairs, and the cause is
// appended after one more pair.
const QString kErrore = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                       "Accertarsi che il file di Excel non sia già aperto.");

// Returns an empty array for a file that cannot be opened, so a missing export shows up as a
// failed comparison rather than an error.
QByteArray leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The data rows of a written file, each as its cells' texts.
QList<QByteArrayList> righeDati(const QByteArray& file) {
    // Worked example: "<tr><td a>Rossi</td><td a></td>" splits on '<' into "tr>", "td a>Rossi",
    // "/td>", "td a>", "/td>", which gives one row ["Rossi", ""]. Closing tags are ignored, and
    // only cells whose tag has attributes ("td " then text) are counted.
    QList<QByteArrayList> out;
    // Skips the header row: everything up to and including the first "</tr>" (5 characters) is
    // dropped, so only data rows remain.
    const QByteArray body = file.mid(file.indexOf("</tr>") + 5);
    // Each piece begins just after a '<', so a piece equal to "tr>" starts a new row and a piece
    // starting "td " is a cell.
    for (QByteArray riga : body.split('<')) {
        // Cells before the first row are dropped by the isEmpty check on the line after, so stray
        // cells never crash the parser.
        if (riga == "tr>")
            out.append(QByteArrayList());
        else if (riga.startsWith("td ") && !out.isEmpty())
            out.last().append(riga.mid(riga.indexOf('>') + 1));
    }
    // Cell text is kept as raw bytes, entities included, so callers can check escaping (&amp;,
    // &#13;) exactly as written.
    return out;
}

// Moves the mouse over a spot of the widget that none of its children covers.
void muoviMouse(QWidget* w) {
    // The y of -1 marks "nothing found yet"; the outer loop stops as soon as a free point sets y.
    QPoint at(-1, -1);
    // Probes every other pixel from (1,1), avoiding the border pixel; on a 5×3 widget the points
    // tried are (1,1) and (3,1).
    for (int y = 1; y < w->height() && at.y() < 0; y += 2) {
        for (int x = 1; x < w->width(); x += 2) {
            // childAt returns null only where no child covers the point, so the move reaches this
            // widget itself and its own hint, not a child's.
            if (!w->childAt(x, y)) {
                at = QPoint(x, y);
                break;
            }
        }
    }
    // Fails with the widget's name when children cover every probed point. Because QVERIFY2
    // returns from this void helper, callers check QTest::currentTestFailed afterwards.
    QVERIFY2(at.y() >= 0, qPrintable(w->objectName()));
    // A synthetic move with no buttons pressed, carrying both local and global positions, is
    // enough to trigger hover handling without a real cursor.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move at once, so the hint bar is already updated when the caller
    // reads it.
    QApplication::sendEvent(w, &move);
}

// Finds a named child of the given type, warning with the name when absent so a failed QVERIFY on
// null says which one was missing.
template <class T> T* trova(QWidget* window, const char* name) {
    auto* w = window->findChild<T*>(QLatin1String(name));
    if (!w)
        qWarning("missing %s", name);
    return w;
}

} // namespace

// Each slot creates its own TestServizi and window, so no state carries over between tests.
class TestGuiExpPrenotazioni final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gridShowsTheYearsBookings();
    void controlCharactersShowAsMarksOnlyInTheGrid();
    void emptyOrMissingArchiveShowsTenEmptyRows_data();
    void emptyOrMissingArchiveShowsTenEmptyRows();
    void typedClienteReachesFileButNotArchive();
    void questionsDecideWritingAndOpening_data();
    void questionsDecideWritingAndOpening();
    void longFolderFitsItsLine();
    void failedWriteShowsPlainBoxAndKeepsOldFile();
    void workbookColumnsAreAsWideAsTheGrids();
    void hintBar_data();
    void hintBar();
    void registerOpensItOnItsYearAndExitCloses();
    void helpOpensModallyOverTheWindow();
    void keysAlone_data();
    void keysAlone();

private:
    // Copies the 2024 fixture into the test folder, where exports are also written.
    QString copiaFixture(TestServizi& t) {
        const QString path = t.path(QStringLiteral("2024.tav"));
        // The result of the copy is not checked; a missing fixture shows up later as wrong row
        // counts.
        QFile::copy(testDataPath(QStringLiteral("fixtures/2024.tav")), path);
        // QFile::copy keeps the source's permissions, so the copy is made owner read/write;
        // otherwise a read-only fixture would stay read-only.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
};

void TestGuiExpPrenotazioni::gridShowsTheYearsBookings() {
    TestServizi t;
    // Blanks around the path check that the window trims them before opening the archive.
    TfrmExpPrenotazioni w(t.servizi, QStringLiteral("  ") + copiaFixture(t) + QStringLiteral(" "), nullptr);
    // The title starts with a space and must match exactly.
    QCOMPARE(w.windowTitle(), QStringLiteral(" Esporta archivio prenotazioni tavoli"));
    w.show();
    auto* grid = trova<QTableView>(&w, "grdRecords");
    QVERIFY(grid);
    QAbstractItemModel* m = grid->model();
    // The fixture holds three bookings; each column in the table below is checked against row
    // index 1, the second booking.
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->columnCount(), 17);

    // One expected grid column: model name (RuoloNome), header text, pixel width, whether cells
    // can be edited, and its value in the second row.
    struct Colonna {
        const char* nome;
        QString intestazione;
        int larghezza;
        bool modificabile;
        QString riga2;
    };
    const QList<Colonna> attese = {
        {"colNum", QStringLiteral("N."), 60, false, QStringLiteral("2")},
        {"colDataRit", QStringLiteral("Data arrivo"), 150, false, QStringLiteral("03/03/2024")},
        {"colOraRit", QStringLiteral("Ora arrivo"), 150, false, QStringLiteral("02:02")},
        {"colStato", QStringLiteral("Stato prenotazione"), 180, true, QStringLiteral("Da confermare")},
        {"colCliente", QStringLiteral("Cliente"), 250, true, QStringLiteral("Cliente 2 Caffè")},
        {"colRecapito", QStringLiteral("Tel. preferenziale"), 200, false, QStringLiteral("061000002")},
        {"colPersone", QStringLiteral("Tot. persone"), 120, false, QStringLiteral("3")},
        {"colMenu", QStringLiteral("Pasto"), 200, false, QStringLiteral("Cena")},
        {"colEmail", QStringLiteral("E-mail"), 250, false, QStringLiteral("c2@esempio.it")},
        {"colSegnalazioni", QStringLiteral("Segnalazioni del cliente"), 300, false,
         QStringLiteral("tavolo vicino alla finestra")},
        {"colIntolleranze", QStringLiteral("Intolleranze alimentari"), 300, false, QStringLiteral("glutine")},
        {"colPreferenze", QStringLiteral("Preferenze"), 300, false, QStringLiteral("vino rosso")},
        {"colTavoli", QStringLiteral("Tavoli assegnati"), 250, false, QStringLiteral("3")},
        {"colCameriere", QStringLiteral("Cameriere addetto"), 250, true, QStringLiteral("Luca")},
        {"colNote", QStringLiteral("Note"), 300, false, QStringLiteral("prezzo € 30")},
        {"colOraRic", QStringLiteral("Ora fine pasto"), 150, true, QStringLiteral("04:15")},
        {"colTotale", QStringLiteral("Totale pagato"), 150, false, QStringLiteral("12,50")},
    };
    // The list order is the column order, so c is also the model column index.
    for (int c = 0; c < attese.size(); ++c) {
        const Colonna& a = attese[c];
        QCOMPARE(m->headerData(c, Qt::Horizontal, ModelloEsportazione::RuoloNome).toString(), QLatin1String(a.nome));
        QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), a.intestazione);
        QCOMPARE(grid->columnWidth(c), a.larghezza);
        // Editability is read from row 0 and assumed to hold for the whole column.
        QCOMPARE(bool(m->flags(m->index(0, c)) & Qt::ItemIsEditable), a.modificabile);
        QCOMPARE(m->index(1, c).data().toString(), a.riga2);
    }
    // The N. column numbers rows from 1: index 0 shows "1" and index 2 shows "3", whatever the
    // archive stores.
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("1"));
    QCOMPARE(m->index(2, 0).data().toString(), QStringLiteral("3"));
    QCOMPARE(grid->rowHeight(0), 21);
    QVERIFY(grid->alternatingRowColors());
}

void TestGuiExpPrenotazioni::controlCharactersShowAsMarksOnlyInTheGrid() {
    TestServizi t;
    const QString archivio = t.path(QStringLiteral("2024.tav"));
    // Covers a CR LF pair, a lone CR, a lone LF, a tab, a C0 control and a C1 control, all in one
    // stored note.
    const QString nota = QStringLiteral("uno\r\ndue\rtre\nquattro\tcinque\u0001sei\u0081sette");
    {
        // The scope closes the archive before the window opens it.
        TArchivio a;
        QVERIFY(a.Apri(archivio));
        TScheda s;
        s.setField(TScheda::Note, nota);
        s.setField(TScheda::Cliente, QStringLiteral("Rossi"));
        QVERIFY(a.Accoda(s));
        QVERIFY(a.Chiudi());
    }
    TfrmExpPrenotazioni w(t.servizi, archivio, nullptr);
    w.show();
    const QModelIndex cella = w.grdRecords->model()->index(0, ModelloEsportazione::indiceColonna(u"colNote"));
    // In the display CR LF counts as one line break, so it becomes a single ¶. Lone CR and LF each
    // become ¶, and the tab and both control characters become spaces.
    QCOMPARE(cella.data(Qt::DisplayRole).toString(), QStringLiteral("uno¶due¶tre¶quattro cinque sei sette"));
    // Edit role returns the stored text unchanged, so only painting is affected.
    QCOMPARE(cella.data(Qt::EditRole).toString(), nota);
    const QModelIndex cliente = w.grdRecords->model()->index(0, ModelloEsportazione::indiceColonna(u"colCliente"));
    QCOMPARE(cliente.data(Qt::DisplayRole).toString(), QStringLiteral("Rossi"));

    // The files keep the stored text.
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    // Cell 13 of the file row is the notes: grid column 14 minus the N. column, which the file
    // does not carry.
    const auto righe = righeDati(leggi(t.path(QStringLiteral("Prenotazioni_Tavoli.xls"))));
    QCOMPARE(righe.size(), 1);
    // Line breaks and the tab are written as character references. The C0 control becomes the
    // replacement character (&#65533;), while the C1 control keeps its own code (&#129;).
    QCOMPARE(righe[0][13], QByteArray("uno&#13;&#10;due&#13;tre&#10;quattro&#9;cinque&#65533;sei&#129;sette"));
}

// The same checks run for an archive file that exists but has length zero and for one that does
// not exist yet.
void TestGuiExpPrenotazioni::emptyOrMissingArchiveShowsTenEmptyRows_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("empty") << true;
    QTest::newRow("missing") << false;
}

void TestGuiExpPrenotazioni::emptyOrMissingArchiveShowsTenEmptyRows() {
    QFETCH(bool, exists);
    TestServizi t;
    const QString archivio = t.path(QStringLiteral("2031.tav"));
    if (exists) {
        QFile f(archivio);
        // Opened for writing and closed by scope, which leaves an empty file.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    TfrmExpPrenotazioni w(t.servizi, archivio, nullptr);
    w.show();
    QAbstractItemModel* m = w.grdRecords->model();
    // With no bookings the grid shows ten blank rows, and even N. is empty.
    QCOMPARE(m->rowCount(), 10);
    QCOMPARE(m->index(0, 0).data().toString(), QString());
    // After a missing archive is shown, the file exists, so opening the window creates it.
    QVERIFY(QFile::exists(archivio));

    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    const auto righe = righeDati(leggi(t.path(QStringLiteral("Prenotazioni_Tavoli.xls"))));
    // The ten blank rows are exported too, each with 16 empty cells, one for each file column.
    QCOMPARE(righe.size(), 10);
    for (const QByteArrayList& r : righe)
        QCOMPARE(r, QByteArrayList(16));
    QVERIFY(QFile::exists(t.path(QStringLiteral("Prenotazioni_Tavoli.xlsx"))));
}

void TestGuiExpPrenotazioni::typedClienteReachesFileButNotArchive() {
    TestServizi t;
    const QString archivio = copiaFixture(t);
    const QByteArray archivioPrima = leggi(archivio);
    TfrmExpPrenotazioni w(t.servizi, archivio, nullptr);
    w.show();
    // Waiting for activation lets the key click reach the grid and open its editor.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QModelIndex cella = w.grdRecords->model()->index(1, ModelloEsportazione::indiceColonna(u"colCliente"));
    // Row 1, Cliente column: the second booking, one of the columns the window lets the user edit.
    w.grdRecords->setCurrentIndex(cella);
    w.grdRecords->setFocus();
    // Typing into the cell starts editing; the export is asked for while the cell is still being typed into.
    QTest::keyClick(w.grdRecords, 'V');
    // The first key opened a line editor and put the focus in it; a null here means the cell did
    // not enter editing.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    // Ampersand and angle brackets check the file's escaping; the trailing blank checks it is
    // kept.
    QTest::keyClicks(editor, QStringLiteral("erdi & <Figli> "));
    t.dialogs.setNextAnswer(BoxAnswer::Yes);
    t.dialogs.setNextAnswer(BoxAnswer::No);
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);

    const auto righe = righeDati(leggi(t.path(QStringLiteral("Prenotazioni_Tavoli.xls"))));
    QCOMPARE(righe.size(), 3);
    // File column 3 is Cliente (grid column 4 less N.). The open editor's text was committed
    // before writing, and &, < and > are escaped.
    QCOMPARE(righe[1][3], QByteArray("Verdi &amp; &lt;Figli&gt;"));
    QCOMPARE(righe[0][3], QByteArray("Cliente 1 Caff\xE8"));
    QCOMPARE(righe[1][13], QByteArray("prezzo \x80 30"));
    // The model keeps the text with its trailing blank, as typed.
    QCOMPARE(cella.data().toString(), QStringLiteral("Verdi & <Figli> "));
    // Byte for byte comparison: editing in the grid never writes back to the archive.
    QCOMPARE(leggi(archivio), archivioPrima);
    // The second answer was No, so nothing was opened.
    QVERIFY(t.opener.opened.isEmpty());

    // A second export from the same window writes the same rows again, edit included.
    QFile::remove(t.path(QStringLiteral("Prenotazioni_Tavoli.xls")));
    // No answers are queued for this export.
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    QCOMPARE(righeDati(leggi(t.path(QStringLiteral("Prenotazioni_Tavoli.xls")))), righe);
}

void TestGuiExpPrenotazioni::questionsDecideWritingAndOpening_data() {
    // Rows: first and second answers, whether files get written, whether the workbook is passed to
    // the opener, and whether the opener succeeds.
    QTest::addColumn<BoxAnswer>("first");
    QTest::addColumn<BoxAnswer>("second");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("opens"); // a program on the computer takes the workbook
    QTest::newRow("no") << BoxAnswer::No << BoxAnswer::Yes << false << false << true;
    QTest::newRow("yes, then no") << BoxAnswer::Yes << BoxAnswer::No << true << false << true;
    QTest::newRow("yes, yes") << BoxAnswer::Yes << BoxAnswer::Yes << true << true << true;
    // Closing both boxes without answering acts as Sì to both: the files are written and opened.
    QTest::newRow("closed, closed") << BoxAnswer::Closed << BoxAnswer::Closed << true << true << true;
    // Opened is still true here: the opener is called but fails, which adds the plain box built
    // below.
    QTest::newRow("yes, yes, nothing to open it with") << BoxAnswer::Yes << BoxAnswer::Yes << true << true << false;
}

void TestGuiExpPrenotazioni::questionsDecideWritingAndOpening() {
    QFETCH(BoxAnswer, first);
    QFETCH(BoxAnswer, second);
    QFETCH(bool, written);
    QFETCH(bool, opened);
    QFETCH(bool, opens);
    TestServizi t;
    t.opener.opens = opens;
    // A folder with a blank in its name reaches the opener as one quoted argument.
    const QString cartella = t.path(QStringLiteral("Mio ristorante/"));
    // The folder must exist before the window is made, since the export writes straight into it.
    QVERIFY(QDir().mkpath(cartella));
    t.servizi.programFolder = cartella;
    TfrmExpPrenotazioni w(t.servizi, copiaFixture(t), nullptr);
    w.show();
    // cleanPath drops the trailing slash; the label shows the folder without it.
    const QString nome = QDir::cleanPath(cartella);
    QCOMPARE(w.lblCartellaEsportazione->text(), QStringLiteral("I file esportati vanno nella cartella: ") + nome);
    t.dialogs.setNextAnswer(first);
    t.dialogs.setNextAnswer(second);
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    // The line names where the files went and stays there after the questions, whatever the hint bar shows.
    muoviMouse(w.cmdEsci);
    // Wording goes from "vanno" before writing to "Esportati" with both file names after, and it
    // stays "vanno" when the first answer is No.
    QCOMPARE(w.lblCartellaEsportazione->text(),
             (written ? QStringLiteral("Esportati Prenotazioni_Tavoli.xls e Prenotazioni_Tavoli.xlsx nella cartella: ")
                      : QStringLiteral("I file esportati vanno nella cartella: ")) +
                 nome);
    QVERIFY(w.lblCartellaEsportazione->isVisible());

    const QString file = cartella + QStringLiteral("Prenotazioni_Tavoli.xls");
    const QString cartellina = cartella + QStringLiteral("Prenotazioni_Tavoli.xlsx");
    // The .xls and the .xlsx are always both present or both absent.
    QCOMPARE(QFile::exists(file), written);
    QCOMPARE(QFile::exists(cartellina), written);
    QList<QPair<BoxKind, QString>> boxes;
    for (const auto& b : t.dialogs.shown)
        boxes.append({b.kind, b.text});
    // With No first, this single question is all that is shown; the second queued answer is left
    // unused.
    QList<QPair<BoxKind, QString>> attese = {{BoxKind::Question, kDomandaEsporta}};
    if (written)
        attese.append({BoxKind::Question, kDomandaApri});
    // Sì with no program to open the workbook: the user is told, and where the file is.
    if (opened && !opens)
        attese.append(
            {BoxKind::Plain, QStringLiteral("Attenzione: nessun programma di questo computer ha potuto aprire "
                                            "il file di Excel.\n\r\n\r") +
                                 cartellina +
                                 QStringLiteral("\n\r\n\rPer aprirlo occorrono un programma per "
                                                "i fogli di calcolo, come LibreOffice Calc, e il "
                                                "pacchetto xdg-utils.")});
    // Kind and text are compared in order, so an extra or reordered box fails.
    QCOMPARE(boxes, attese);
    // The workbook is the file offered.
    QCOMPARE(t.opener.opened, opened ? QStringList{u'"' + cartellina + u'"'} : QStringList());
}

// A folder too long for the line keeps its beginning and its end on screen, and the tooltip names it whole.
void TestGuiExpPrenotazioni::longFolderFitsItsLine() {
    // Made long enough that the label has to shorten it on any usual window width.
    TestServizi t;
    const QString cartella =
        t.path(QStringLiteral("Ristorante sul lago/") + QString(120, u'x') + QStringLiteral("/fine/"));
    QVERIFY(QDir().mkpath(cartella));
    t.servizi.programFolder = cartella;
    TfrmExpPrenotazioni w(t.servizi, copiaFixture(t), nullptr);
    w.show();
    t.dialogs.setNextAnswer(BoxAnswer::Yes);
    t.dialogs.setNextAnswer(BoxAnswer::No);
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    QVERIFY(QFile::exists(cartella + QStringLiteral("Prenotazioni_Tavoli.xlsx")));
    QLabel* riga = w.lblCartellaEsportazione;
    // The first 8 characters of the folder stay visible after the fixed prefix.
    QVERIFY(riga->text().startsWith(QStringLiteral("Esportati Prenotazioni_Tavoli.xls e Prenotazioni_Tavoli.xlsx "
                                                   "nella cartella: ") +
                                    t.servizi.programFolder.left(8)));
    // The end of the path is kept: the last x's before "/fine", with no trailing slash.
    QVERIFY(riga->text().endsWith(QStringLiteral("xxx/fine")));
    // U+2026, the horizontal ellipsis, marks where the middle was cut.
    QVERIFY(riga->text().contains(QChar(0x2026)));
    // The shortened text must fit the label's contents rectangle in the label's own font.
    QVERIFY(riga->fontMetrics().horizontalAdvance(riga->text()) <= riga->contentsRect().width());
    QCOMPARE(riga->toolTip(), QDir::cleanPath(cartella));
}

void TestGuiExpPrenotazioni::failedWriteShowsPlainBoxAndKeepsOldFile() {
    TestServizi t;
    TfrmExpPrenotazioni w(t.servizi, copiaFixture(t), nullptr);
    w.show();
    const QString file = t.path(QStringLiteral("Prenotazioni_Tavoli.xls"));
    const QString cartellina = t.path(QStringLiteral("Prenotazioni_Tavoli.xlsx"));
    // Both targets hold known content before the export, so it can be checked that a failed write
    // leaves them as they were.
    for (const QString& f : {file, cartellina}) {
        QFile copia(f);
        QVERIFY(copia.open(QIODevice::WriteOnly));
        copia.write("the open copy");
    }
    {
        // The header alone is larger than this.
        FileSizeLimit limit(1024);
        // No answers are queued: the export runs on the dialogs' default answer and fails inside
        // the size limit.
        QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    }
    // The first question, then the failure box; the question offering to open the file is never
    // reached.
    QCOMPARE(t.dialogs.shown.size(), 2);
    QCOMPARE(t.dialogs.shown[1].kind, BoxKind::Plain);
    // The reason on a line of its own: the file that could not be written and why.
    QCOMPARE(t.dialogs.shown[1].text, kErrore + QStringLiteral("\n\r\n\rImpossibile scrivere il file ") + file +
                                          QStringLiteral(": il file supera la dimensione massima consentita."));
    QCOMPARE(leggi(file), QByteArray("the open copy"));
    QCOMPARE(leggi(cartellina), QByteArray("the open copy"));
    QVERIFY(t.opener.opened.isEmpty());
    // Failure leaves the grid as loaded, all three rows.
    QCOMPARE(w.grdRecords->model()->rowCount(), 3);
}

void TestGuiExpPrenotazioni::workbookColumnsAreAsWideAsTheGrids() {
    // The .xlsx is a zip archive; its sheet XML is read through unzip, so the test skips where
    // unzip is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip not found: install unzip to read the workbook's sheet");
    TestServizi t;
    TfrmExpPrenotazioni w(t.servizi, copiaFixture(t), nullptr);
    w.show();
    // The user widened the notes: the workbook takes the widths the grid has when it is written.
    w.grdRecords->setColumnWidth(ModelloEsportazione::indiceColonna(u"colNote"), 420);
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), t.path(QStringLiteral("Prenotazioni_Tavoli.xlsx")),
                                          QStringLiteral("xl/worksheets/sheet1.xml")});
    // Waits up to 60 s; -p writes the chosen member to standard output.
    QVERIFY(unzip.waitForFinished(60000));
    const QByteArray foglio = unzip.readAllStandardOutput();
    // Width in the file = pixels / 7, Calibri 11's digit width (in 256ths): the booking date's 150 pixels first,
    // the notes' 420 as column 14.
    QVERIFY2(foglio.contains("<col min=\"1\" max=\"1\" width=\"21.42578125\""), foglio.left(1500).constData());
    // Column 4 is Cliente at 250 pixels: 250 / 7 = 35.714…, × 256 = 9142.86, cut to 9142, and 9142
    // / 256 = 35.7109375. The date's 150 gives 5485 / 256 = 21.42578125.
    QVERIFY2(foglio.contains("<col min=\"4\" max=\"4\" width=\"35.7109375\""), foglio.left(1500).constData());
    // 420 / 7 is exactly 60, so no rounding is involved.
    QVERIFY2(foglio.contains("<col min=\"14\" max=\"14\" width=\"60\""), foglio.left(1500).constData());
}

void TestGuiExpPrenotazioni::hintBar_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    // Each command's hint is its tooltip text, keys included.
    QTest::newRow("export") << QStringLiteral("cmdEsporta")
                            << QStringLiteral("Esporta l'archivio in formato Microsoft Excel. (Ctrl+E)");
    QTest::newRow("help") << QStringLiteral("cmdGuida")
                          << QStringLiteral("Visualizza la pagina della guida sensibile al contesto. (F1)");
    QTest::newRow("exit") << QStringLiteral("cmdEsci") << QStringLiteral("Esci da questo ambiente di lavoro. (Esc)");
    // Hovering over the panel, the two shapes or the grid's viewport must empty the hint bar.
    for (const char* area : {"panContainer", "shpInfo", "shpSfondo", "grdRecords"})
        QTest::newRow(area) << QString::fromLatin1(area) << QString();
}

void TestGuiExpPrenotazioni::hintBar() {
    QFETCH(QString, control);
    QFETCH(QString, hint);
    TestServizi t;
    TfrmExpPrenotazioni w(t.servizi, t.path(QStringLiteral("2024.tav")), nullptr);
    w.show();
    // Before any hover the bar shows the window's own description, in Tahoma.
    QCOMPARE(w.panInfo->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
    QCOMPARE(w.panInfo->font().family(), QStringLiteral("Tahoma"));
    QWidget* target = w.findChild<QWidget*>(control);
    QVERIFY(target);
    // A table's own area is covered by its viewport, so the viewport is where the mouse is moved.
    if (auto* view = qobject_cast<QTableView*>(target))
        target = view->viewport();
    // On a screen narrower than the window's designed size its panel scrolls: what the mouse goes over is in view.
    QWidget* other = control == QLatin1String("cmdEsci") ? w.cmdGuida : w.cmdEsci;
    auto* area = w.findChild<QScrollArea*>();
    QVERIFY(area);
    // Another control's hint first, so that an area that leaves the bar alone is caught.
    area->ensureWidgetVisible(other);
    muoviMouse(other);
    QVERIFY(!w.panInfo->text().isEmpty());
    if (target == w.panContainer) {
        // The panel itself is only free at the top left; scrolling to the origin puts an uncovered
        // point in view.
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    } else {
        area->ensureWidgetVisible(target);
    }
    muoviMouse(target);
    // muoviMouse may have failed without ending this slot.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(w.panInfo->text(), hint);
}

void TestGuiExpPrenotazioni::registerOpensItOnItsYearAndExitCloses() {
    TestServizi t;
    copiaFixture(t);
    FinestreProgramma finestre{t.servizi};
    TfrmPrenotazioni registro(t.servizi, finestre);
    finestre.prenotazioni = &registro;
    registro.show();
    registro.txtAnno->setText(QStringLiteral("2024"));
    QTest::mouseClick(registro.btnApri, Qt::LeftButton);

    // Both stay at -1 and false if the timer finds no export window, which makes the checks below
    // fail rather than hang.
    int righe = -1;
    bool modale = false;
    // A zero timer fires inside the modal loop that the click starts, once the export window is
    // up.
    QTimer::singleShot(0, this, [&] {
        auto* w = qobject_cast<TfrmExpPrenotazioni*>(QApplication::activeModalWidget());
        if (!w)
            return;
        // The window must be modal and a child of the register, which is how it is later found
        // among the register's children.
        modale = w->isModal() && w->parentWidget() == &registro;
        righe = w->grdRecords->model()->rowCount();
        // Clicking Esci ends the modal loop, so click() returns and the checks run.
        QTest::mouseClick(w->cmdEsci, Qt::LeftButton);
    });
    auto* esporta = registro.findChild<QAbstractButton*>(QStringLiteral("cmdEsporta"));
    QVERIFY(esporta);
    esporta->click();
    QVERIFY(modale);
    QCOMPARE(righe, 3);
    // The window is discarded once closed.
    QTRY_VERIFY(registro.findChildren<TfrmExpPrenotazioni*>().isEmpty());
}

void TestGuiExpPrenotazioni::helpOpensModallyOverTheWindow() {
    TestServizi t;
    TfrmExpPrenotazioni w(t.servizi, t.path(QStringLiteral("2024.tav")), nullptr);
    w.show();
    QString aperta;
    QTimer::singleShot(0, this, [&] {
        QWidget* guida = QApplication::activeModalWidget();
        // Nothing to close unless a modal other than the export window opened.
        if (!guida || guida == &w)
            return;
        if (guida->parentWidget() == &w)
            aperta = guida->objectName();
        guida->close();
    });
    // The click returns once the help dialog's modal loop ends, when the timer closes it.
    QTest::mouseClick(w.cmdGuida, Qt::LeftButton);
    QCOMPARE(aperta, QStringLiteral("frmGuida"));
    QVERIFY(w.isVisible());
}

// The window from the keys: it opens with the focus on the export, which Enter, the space bar or Ctrl+E (from
// anywhere, the grid included) starts; Tab walks the commands and the grid; Escape closes the window. Every command
// names its keys in its tooltip.
void TestGuiExpPrenotazioni::keysAlone_data() {
    // Rows: the widget that gets the focus first and the keys pressed there.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Enter on the export") << "cmdEsporta" << QKeySequence(Qt::Key_Return);
    QTest::newRow("space bar on the export") << "cmdEsporta" << QKeySequence(Qt::Key_Space);
    QTest::newRow("Ctrl+E in the grid") << "grdRecords" << QKeySequence(Qt::CTRL | Qt::Key_E);
    QTest::newRow("Ctrl+E on the help") << "cmdGuida" << QKeySequence(Qt::CTRL | Qt::Key_E);
}

void TestGuiExpPrenotazioni::keysAlone() {
    QFETCH(QString, from);
    QFETCH(QKeySequence, keys);
    // Each sequence holds a single combination, so only the first is read.
    const QKeyCombination key = keys[0];
    TestServizi t;
    TfrmExpPrenotazioni w(t.servizi, copiaFixture(t), nullptr);
    w.show();
    // The window is made active by hand so focus and shortcuts work where the platform does not
    // activate new windows.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.cmdEsporta);
    QStringList walk;
    // Three Tabs from the export button must reach help, exit and the grid in that order.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walk, (QStringList{QStringLiteral("cmdGuida"), QStringLiteral("cmdEsci"), QStringLiteral("grdRecords")}));
    QCOMPARE(w.cmdEsporta->toolTip(), QStringLiteral("Esporta l'archivio in formato Microsoft Excel. (Ctrl+E)"));
    QCOMPARE(w.cmdGuida->toolTip(), QStringLiteral("Visualizza la pagina della guida sensibile al contesto. (F1)"));
    QCOMPARE(w.cmdEsci->toolTip(), QStringLiteral("Esci da questo ambiente di lavoro. (Esc)"));

    QWidget* target = w.findChild<QWidget*>(from);
    target->setFocus();
    t.dialogs.setNextAnswer(BoxAnswer::Yes);
    t.dialogs.setNextAnswer(BoxAnswer::No);
    // A key or shortcut must run the same export as the mouse: both questions, then the workbook.
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
    // Two boxes show the export went through its question and reached the offer to open.
    QCOMPARE(t.dialogs.shown.size(), 2);
    QCOMPARE(t.dialogs.shown.at(1).text, kDomandaApri);
    QVERIFY(QFile::exists(t.path(QStringLiteral("Prenotazioni_Tavoli.xlsx"))));
    // The export leaves the window open.
    QVERIFY(w.isVisible());

    // No title-bar buttons: the window system can neither close it nor minimise it.
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)));
    // Made spontaneous so it is treated as a close from the window system, which the window
    // refuses, unlike a close from the program.
    QCloseEvent chiusura; // as the window system sends it
    QSpontaneKeyEvent::setSpontaneous(&chiusura);
    QApplication::instance()->notify(&w, &chiusura); // delivered as it comes, spontaneous
    QVERIFY(w.isVisible());
    // Asking the window system to minimise is undone, so the window stays normal.
    w.setWindowState(Qt::WindowMinimized);
    QVERIFY(!w.isMinimized());

    // Escape from wherever the focus is hides the window, unlike the system close above.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestGuiExpPrenotazioni)
#include "tst_gui_exp_prenotazioni.moc"
