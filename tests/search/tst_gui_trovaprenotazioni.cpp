/*
 * GUI tests for the booking search window, run against a register with the year 2024 open. Banco
 * builds the services, the program's windows and the register, appends the fixture bookings to
 * 2024.tav through TArchivio, and opens that year by pressing the register's Apri. Each test then
 * opens a new search window with apri, fills filters, presses Cerca and checks the two panels, the
 * counters, the list lines, the register fields a chosen line loads, and the message boxes and
 * print jobs the services record. Expected list lines are built with RigaRiepilogo from the same
 * fixtures, so they follow its layout.
 */
#include "app/Programma.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "search/LineList.h"
#include "search/RigaRiepilogo.h"
#include "search/TrovaPrenotazioni.h"
#include "support/Faults.h"
#include "support/TestServizi.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

namespace {

// The exact text of the plain message the search must show when it cannot write the archive; it is
// compared whole, including its line-break characters.
const QString kAccesso =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
                   "privilegi di scrittura nella cartella di installazione del programma.");

// Only the date, customer, state and tables vary between fixtures; the time, contact, four persons
// and total are the same for every booking.
TScheda booking(const QString& data, const QString& cliente, const QString& stato, const QString& tavoli) {
    TScheda s;
    s.setField(TScheda::DataRit, data);
    s.setField(TScheda::OraRit, QStringLiteral("20:30"));
    s.setField(TScheda::Cliente, cliente);
    s.setField(TScheda::Recapito, QStringLiteral("06 555 123"));
    s.setField(TScheda::Persone, QStringLiteral("4"));
    s.setField(TScheda::Stato, stato);
    s.setField(TScheda::Tavoli, tavoli);
    s.setField(TScheda::Totale, QStringLiteral("0,00"));
    return s;
}

// Bookings 1 and 2 differ only in their tables, which the line does not show.
QList<TScheda> smallYear() {
    // Index by index: 0 and 1 give the same line and differ only in tables A and B; 2 is cancelled
    // with table 12; 3 is "ROSSINI" with table 12; 4 is a confirmed booking at table 3. The search
    // tests rely on these exact positions.
    return {booking(QStringLiteral("15/05/2024"), QStringLiteral("Rossi Mario"), QStringLiteral("Confermata"),
                    QStringLiteral("A")),
            booking(QStringLiteral("15/05/2024"), QStringLiteral("Rossi Mario"), QStringLiteral("Confermata"),
                    QStringLiteral("B")),
            booking(QStringLiteral("16/05/2024"), QStringLiteral("Bianco Luca"), QStringLiteral("Annullata"),
                    QStringLiteral("12")),
            booking(QStringLiteral("01/06/2024"), QStringLiteral("ROSSINI"), QStringLiteral("Da confermare"),
                    QStringLiteral("12")),
            booking(QStringLiteral("02/06/2024"), QStringLiteral("Verdi"), QStringLiteral("Confermata"),
                    QStringLiteral("3"))};
}

// A register with the year 2024 open, and a search window over it.
struct Banco {
    // Members are built in declaration order, and that order is needed: finestre takes ts.servizi,
    // and registro takes both.
    TestServizi ts;
    FinestreProgramma finestre{ts.servizi};
    TfrmPrenotazioni registro{ts.servizi, finestre};
    // Each apri replaces the window held here, which destroys the previous one.
    std::unique_ptr<TfrmTrovaPrenotazioni> trova;

    // With an empty list nothing is written, so the archive file does not exist;
    // missingArchiveIsCreatedEmpty relies on this. Append and close results are ignored, so a
    // write failure shows up later as a wrong list, not here.
    explicit Banco(const QList<TScheda>& schede = smallYear()) {
        // Links the register into the program's windows before anything opens, so the search
        // window can reach it.
        finestre.prenotazioni = &registro;
        if (!schede.isEmpty()) {
            TArchivio a;
            if (a.Apri(archivio())) {
                for (const TScheda& s : schede)
                    (void)a.Accoda(s);
                (void)a.Chiudi();
            }
        }
        // The register opens the year typed in txtAnno, which is what makes 2024.tav the archive
        // the search reads.
        registro.txtAnno->setText(QStringLiteral("2024"));
        registro.btnApriClick();
    }
    QString archivio() const { return ts.path(QStringLiteral("2024.tav")); }

    // The memory word goes into lblMemory. doubleClickThatLoadsNothing shows that with "riepilogo"
    // a double click loads nothing into the register, while the default "prenotazioni" lets a line
    // load its booking.
    TfrmTrovaPrenotazioni& apri(const QString& memory = QStringLiteral("prenotazioni")) {
        trova = std::make_unique<TfrmTrovaPrenotazioni>(ts.servizi, finestre, &registro);
        trova->lblMemory->setText(memory);
        trova->show();
        // Making the window active lets typed keys and the focus checks reach its fields.
        QApplication::setActiveWindow(trova.get());
        return *trova;
    }
    void cerca() { QTest::mouseClick(trova->btnCerca, Qt::LeftButton); }
    // The single click first selects the row at its centre; the double click on the same point
    // then opens the selected line.
    void doppioClic(int row) {
        const QRect r = trova->lstRecords->visualRect(trova->lstRecords->model()->index(row, 0));
        QTest::mouseClick(trova->lstRecords->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(trova->lstRecords->viewport(), Qt::LeftButton, {}, r.center());
    }
};

// Gives the lines the list should show for the chosen fixture indices, in the order given.
QStringList lines(const QList<TScheda>& schede, std::initializer_list<int> which) {
    QStringList out;
    for (int i : which)
        out << RigaRiepilogo(schede.at(i));
    return out;
}

} // namespace

class TestGuiTrovaPrenotazioni : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texts_data();
    void texts();
    void startsOnTheFilterPanel();
    void enterChainAndHighlights();
    void enterInAFilterSearches_data();
    void enterInAFilterSearches();
    void searchShowsTheFoundBookings();
    void searchWithoutFilters();
    void missingArchiveIsCreatedEmpty();
    void unreadableArchiveGivesThePlainMessage();
    void findInTheList();
    void findOnAnEmptyList();
    void printsTheListThroughThePrinter();
    void doubleClickOpensThatVeryBooking_data();
    void doubleClickOpensThatVeryBooking();
    void doubleClickThatLoadsNothing_data();
    void doubleClickThatLoadsNothing();
    void closedByChiudiOrEscape();
    void openedModallyByTheRegister();
};

// One row per control: its object name (also used as the row tag) and the exact text it must
// carry.
void TestGuiTrovaPrenotazioni::texts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const std::pair<const char*, QString> rows[] = {
        {"lblIstruzioni01", QStringLiteral("Immettere nei campi prescelti una o più parole consecutive presenti nelle "
                                           "schede da trovare e premere il pulsante Cerca.")},
        {"lblIstruzioni02", QStringLiteral("Lasciare in bianco tutti gli altri campi.")},
        {"lblIstruzioni03",
         QStringLiteral("Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente.")},
        {"lblDataRit", QStringLiteral("Data arrivo (gg/mm/aaaa):")},
        {"lblStato", QStringLiteral("Stato prenotazione:")},
        {"lblCliente", QStringLiteral("Cliente:")},
        {"lblMenu", QStringLiteral("Pasto:")},
        {"lblSegnalazioni", QStringLiteral("Segnalazioni del cliente:")},
        {"lblIntolleranze", QStringLiteral("Intolleranze alimentari:")},
        {"lblPreferenze", QStringLiteral("Preferenze:")},
        {"lblTavoli", QStringLiteral("Tavoli assegnati:")},
        {"lblCameriere", QStringLiteral("Cameriere addetto:")},
        {"lblNote", QStringLiteral("Note:")},
        {"btnAnnulla", QStringLiteral("Chiudi")},
        {"btnCerca", QStringLiteral("Cerca")},
        {"lblAttendere", QStringLiteral("Ricerca schede in corso. Attendere...")},
        {"lblTrovaIstruzioni01", QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in "
                                                "elenco da cercare e premere il pulsante Trova.")},
        {"lblTrovaIstruzioni02", QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di "
                                                "ricerca, fare di nuovo clic su Trova.")},
        {"btnTrova", QStringLiteral("Trova")},
        {"lblDoppioClic", QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic.")},
        {"btnChiudi", QStringLiteral("Chiudi")},
        {"btnStampa", QStringLiteral("Stampa")},
    };
    for (const auto& [name, text] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << text;
}

// A control that is not a QLabel is read as a QPushButton; every name in the table is one or the
// other.
void TestGuiTrovaPrenotazioni::texts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri();
    QWidget* control = w.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QPushButton*>(control)->text(), text);
}

// Checks the window's state straight after opening, before any search.
void TestGuiTrovaPrenotazioni::startsOnTheFilterPanel() {
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral(" Trova prenotazioni tavoli in archivio"));
    // No close button: the window can be closed only from its own controls (see
    // closedByChiudiOrEscape).
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    // It opens at its designed size, as far as the screen has room for it (a narrower screen leaves room for the
    // scroll bar), and is never made smaller.
    const QSize room = roomOnScreen(w.screen());
    // The exact designed size is checked only when the room on screen is at least 862×560. For
    // example, on a 1920×1040 room the size must be 862×560. On an 800×600 room this check is
    // skipped, and the next two checks require a size within 800×600 and at least 800×560.
    if (room.expandedTo(QSize(862, 560)) == room)
        QCOMPARE(w.size(), QSize(862, 560));
    QCOMPARE(w.size().boundedTo(room), w.size());
    QCOMPARE(w.size().expandedTo(QSize(862, 560).boundedTo(room)), w.size());
    // A minimum equal to the opening size means the window cannot be made smaller than it opened.
    QCOMPARE(w.minimumSize(), w.size());
    // Every control of the filter panel lies inside it (the results panel is laid out when a search shows it).
    for (QWidget* control : w.panAvvio->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(w.panAvvio->rect().contains(control->geometry()), qPrintable(control->objectName()));
    QVERIFY(w.panAvvio->isVisible());
    QVERIFY(!w.panContainer->isVisible());
    QVERIFY(!w.lblAttendere->isVisible());
    // lblConta counts the filled filters, which is zero before anything is typed.
    QCOMPARE(w.lblConta->text(), QStringLiteral("0"));
    QCOMPARE(w.lstRecords->count(), 0);
    QCOMPARE(QApplication::focusWidget(), w.txtDataRit);
    const auto* picture = w.findChild<QLabel*>(QStringLiteral("imgRicerca"));
    QVERIFY(picture && !picture->pixmap().isNull());
    // Two columns: Data arrivo, Cliente, Segnalazioni, Preferenze, Cameriere on the left.
    for (QLineEdit* left : {w.txtDataRit, w.txtCliente, w.txtSegnalazioni, w.txtPreferenze, w.txtCameriere}) {
        QVERIFY(left->text().isEmpty());
        // Every field of the left column ends before any field of the right column begins.
        for (QLineEdit* right : {w.txtStato, w.txtMenu, w.txtIntolleranze, w.txtTavoli, w.txtNote})
            QVERIFY(left->geometry().right() < right->geometry().left());
    }
}

// Tab walks the focus through the filters in this order, and only the focused field's highlight
// widget is shown.
void TestGuiTrovaPrenotazioni::enterChainAndHighlights() {
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QList<QLineEdit*> chain = {w.txtDataRit,      w.txtStato,        w.txtCliente,    w.txtMenu,
                                     w.txtSegnalazioni, w.txtIntolleranze, w.txtPreferenze, w.txtTavoli,
                                     w.txtCameriere,    w.txtNote};
    for (int i = 0; i < chain.size(); ++i) {
        QLineEdit* field = chain.at(i);
        QCOMPARE(QApplication::focusWidget(), field);
        for (QLineEdit* other : chain) {
            // Each field's highlight is found by name: "eff" followed by the field name without
            // its first three letters, so txtDataRit maps to effDataRit.
            auto* eff = w.findChild<QWidget*>(QLatin1String("eff") + other->objectName().mid(3));
            QVERIFY2(eff, qPrintable(other->objectName()));
            QCOMPARE(eff->isVisible(), other == field);
        }
        // The space is typed too, to show that free text keeps blanks.
        QTest::keyClicks(field, QStringLiteral("a b"));
        QTest::keyClick(field, Qt::Key_Tab);
    }
    // Free text: every key typed stayed; Tab added nothing and did not search.
    for (QLineEdit* field : chain)
        QCOMPARE(field->text(), QStringLiteral("a b"));
    // After Tab from the last field the filter panel is still up, so Tab started no search.
    QVERIFY(w.panAvvio->isVisible());
}

// Enter in any filter, the keypad's too, is "Cerca"; on a button it presses that button.
void TestGuiTrovaPrenotazioni::enterInAFilterSearches_data() {
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<int>("tasto");
    QTest::newRow("the first filter") << QStringLiteral("txtDataRit") << int(Qt::Key_Return);
    QTest::newRow("the customer, the keypad's Enter") << QStringLiteral("txtCliente") << int(Qt::Key_Enter);
    QTest::newRow("the last filter") << QStringLiteral("txtNote") << int(Qt::Key_Return);
}

// Typing "a" in a single filter and pressing the given key must run the search and move the focus
// to the find field.
void TestGuiTrovaPrenotazioni::enterInAFilterSearches() {
    QFETCH(QString, filtro);
    QFETCH(int, tasto);
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* campo = w.findChild<QLineEdit*>(filtro);
    campo->setFocus();
    QTest::keyClicks(campo, QStringLiteral("a"));
    QTest::keyClick(campo, Qt::Key(tasto));
    QTRY_VERIFY(w.panContainer->isVisible());
    // One filter was filled, so the counter reads 1.
    QCOMPARE(w.lblConta->text(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), w.txtTrova);
    // In the find field Enter only goes on to "Trova", as before.
    QTest::keyClick(w.txtTrova, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.btnTrova);
}

void TestGuiTrovaPrenotazioni::searchShowsTheFoundBookings() {
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri();
    QTest::keyClicks(w.txtCliente, QStringLiteral("rossi"));
    QTest::keyClicks(w.txtTavoli, QStringLiteral("12"));
    QTest::keyClicks(w.txtNote, QStringLiteral(" ")); // blanks only: not required

    // Press and release are split: between them the waiting label must already be on screen while
    // the filter panel still shows.
    QTest::mousePress(w.btnCerca, Qt::LeftButton);
    QVERIFY(w.lblAttendere->isVisible()); // on screen before the pass starts
    QVERIFY(w.panAvvio->isVisible());
    QTest::mouseRelease(w.btnCerca, Qt::LeftButton);

    // Customer and tables count; the blank-only Note does not, so the count is 2.
    QCOMPARE(w.lblConta->text(), QStringLiteral("2"));
    // Only booking 3 passes both filters. "rossi" matches "ROSSINI" whatever the case, and its
    // tables are 12. Bookings 0 and 1 fail on tables, and booking 2 fails on the customer.
    QCOMPARE(w.lstRecords->lines(), lines(smallYear(), {3}));
    QCOMPARE(w.lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 1 schede."));
    QVERIFY(w.panContainer->isVisible());
    QVERIFY(!w.panAvvio->isVisible());
    for (QWidget* control : w.panContainer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(w.panContainer->rect().contains(control->geometry()), qPrintable(control->objectName()));
    QCOMPARE(QApplication::focusWidget(), w.txtTrova);
    QVERIFY(w.txtTrova->text().isEmpty());
    QVERIFY(b.ts.dialogs.shown.isEmpty());

    // The list: fixed-pitch black items as wide as the longest line a booking can give (every field full), on one
    // row or, on a screen too narrow for that, two, scrolled sideways.
    const QModelIndex first = w.lstRecords->model()->index(0, 0);
    // A booking with every field filled to its maximum length with 'W' gives the longest line
    // RigaRiepilogo can build.
    TScheda piena;
    for (int campo = 0; campo < TScheda::NumeroCampi; ++campo)
        piena.setField(TScheda::Campo(campo), QString(TScheda::Disposizione[std::size_t(campo)].maxChars, u'W'));
    const QFont font = first.data(Qt::FontRole).value<QFont>();
    const QString intera = RigaRiepilogo(piena);
    // When the list model shows each booking on two rows, the line is split at InizioSecondaRiga,
    // and each part must fit the item width on its own.
    const QStringList righe = w.lstRecords->lineModel()->twoRows()
                                  ? QStringList{intera.left(InizioSecondaRiga), intera.mid(InizioSecondaRiga)}
                                  : QStringList{intera};
    for (const QString& riga : righe)
        QVERIFY(first.data(Qt::SizeHintRole).toSize().width() >= QFontMetrics(font).horizontalAdvance(riga));
    QVERIFY(QFontInfo(font).fixedPitch());
    QCOMPARE(w.lstRecords->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// With no filter filled, every booking in the archive is listed in archive order, and the filter
// count stays at 0.
void TestGuiTrovaPrenotazioni::searchWithoutFilters() {
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri();
    b.cerca();
    QCOMPARE(w.lstRecords->lines(), lines(smallYear(), {0, 1, 2, 3, 4}));
    QCOMPARE(w.lblConta->text(), QStringLiteral("0"));
    QCOMPARE(w.lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 5 schede."));
}

// Searching a year whose file is missing creates it with size zero, shows an empty results panel
// and raises no message.
void TestGuiTrovaPrenotazioni::missingArchiveIsCreatedEmpty() {
    Banco b(QList<TScheda>{});
    QVERIFY(!QFile::exists(b.archivio()));
    TfrmTrovaPrenotazioni& w = b.apri();
    QTest::keyClicks(w.txtCliente, QStringLiteral("rossi"));
    b.cerca();
    QVERIFY(QFile::exists(b.archivio()));
    QCOMPARE(QFile(b.archivio()).size(), 0);
    QCOMPARE(w.lstRecords->count(), 0);
    QCOMPARE(w.lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 0 schede."));
    QVERIFY(w.panContainer->isVisible());
    QVERIFY(b.ts.dialogs.shown.isEmpty());
}

// The folder's write bits are removed so the archive cannot be written. The checks run in a child
// process after dropping privileges. Codes 10 to 14 each name the check that failed, and 0 means
// all passed.
void TestGuiTrovaPrenotazioni::unreadableArchiveGivesThePlainMessage() {
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri();
    // The archive and its folder are closed to writing; root writes anyway, so the search runs as nobody.
    const QString folder = b.ts.folder.path();
    QVERIFY(QFile::setPermissions(b.archivio(), QFile::ReadOwner | QFile::ReadOther));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const int rc = runInChild([&] {
        if (!dropPrivileges())
            return 10;
        b.cerca();
        if (b.ts.dialogs.shown.size() != 1)
            return 11;
        const auto box = b.ts.dialogs.shown.first();
        if (box.kind != BoxKind::Plain || box.text != kAccesso)
            return 12;
        // After the failure the filter panel stays up, no results are shown and the list is empty.
        if (!w.panAvvio->isVisible() || w.panContainer->isVisible() || w.lstRecords->count() != 0)
            return 13;
        if (w.lblAttendere->isVisible())
            return 14;
        return 0;
    });
    // Gives the owner write access to the folder again, which deleting the files inside it later
    // requires.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(rc, 0);
    // Five records of TScheda::Dimensione bytes each: the failed search left the archive at its
    // full length.
    QCOMPARE(QFile(b.archivio()).size(), qint64(5 * TScheda::Dimensione));
}

// Find moves the selection through the lines that contain the text, ignoring case.
void TestGuiTrovaPrenotazioni::findInTheList() {
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    b.cerca();
    QTest::keyClicks(w.txtTrova, QStringLiteral("ROSSI"));
    // Enter only hands the focus to "Trova".
    QTest::keyClick(w.txtTrova, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.btnTrova);
    QVERIFY(!w.lstRecords->selectedRow().has_value());

    QList<int> visited;
    for (int press = 0; press < 4; ++press) {
        QTest::mouseClick(w.btnTrova, Qt::LeftButton);
        visited << w.lstRecords->selectedRow().value_or(-1);
    }
    QCOMPARE(visited, (QList<int>{0, 1, 3, 0}));
    // Enter on the focused button finds too, as a click does.
    QTest::keyClick(w.btnTrova, Qt::Key_Return);
    QCOMPARE(w.lstRecords->selectedRow(), std::optional<int>(1));

    // A new text starts from the top again; a text found nowhere leaves the selection.
    w.txtTrova->setText(QStringLiteral("bianco"));
    QTest::mouseClick(w.btnTrova, Qt::LeftButton);
    QCOMPARE(w.lstRecords->selectedRow(), std::optional<int>(2));
    w.txtTrova->setText(QStringLiteral("gialli"));
    QTest::mouseClick(w.btnTrova, Qt::LeftButton);
    QCOMPARE(w.lstRecords->selectedRow(), std::optional<int>(2));
    QVERIFY(b.ts.dialogs.shown.isEmpty());
    QVERIFY(w.isVisible());
}

void TestGuiTrovaPrenotazioni::findOnAnEmptyList() {
    Banco b(QList<TScheda>{});
    TfrmTrovaPrenotazioni& w = b.apri();
    b.cerca();
    w.txtTrova->setText(QStringLiteral("rossi"));
    QTest::mouseClick(w.btnTrova, Qt::LeftButton);
    // Find on an empty list is refused with a single plain message instead.
    QCOMPARE(b.ts.dialogs.shown.size(), 1);
    QCOMPARE(b.ts.dialogs.shown.first().kind, BoxKind::Plain);
    QCOMPARE(b.ts.dialogs.shown.first().text,
             QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
}

void TestGuiTrovaPrenotazioni::printsTheListThroughThePrinter() {
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri();
    QTest::keyClicks(w.txtStato, QStringLiteral("conferm"));
    b.cerca();
    const QStringList expected = lines(smallYear(), {0, 1, 3, 4});
    QCOMPARE(w.lstRecords->lines(), expected);
    w.lstRecords->selectRow(2); // the selection plays no part

    QTest::mouseClick(w.btnStampa, Qt::LeftButton);
    // The first print is confirmed; the second is cancelled at the printer's confirmation, and
    // both still appear as jobs.
    b.ts.printer.confirm = false;
    QTest::mouseClick(w.btnStampa, Qt::LeftButton);

    QCOMPARE(b.ts.printer.jobs.size(), 2);
    QCOMPARE(b.ts.printer.jobs.at(0).printed, true);
    QCOMPARE(b.ts.printer.jobs.at(1).printed, false);
    for (const RecordingPrinter::Job& job : b.ts.printer.jobs) {
        QVERIFY(!job.preview);
        QCOMPARE(job.reportName, QStringLiteral("Riepilogo dati"));
        QStringList printed;
        for (const QStringList& page : job.pages)
            printed << page;
        const QString all = printed.join(u'\n');
        // The heading must appear, and then every expected line must follow the previous one, so
        // the check covers order as well as presence.
        qsizetype at = all.indexOf(QStringLiteral("Riepilogo prenotazioni tavoli"));
        QVERIFY(at >= 0);
        for (const QString& line : expected) {
            const qsizetype next = all.indexOf(line, at + 1);
            QVERIFY2(next > at, qPrintable(line));
            at = next;
        }
    }
    // Cancelling leaves the window and its list as they were.
    QCOMPARE(w.lstRecords->lines(), expected);
    QCOMPARE(w.lstRecords->selectedRow(), std::optional<int>(2));
    QVERIFY(w.isVisible());
}

// A double click, Enter or the keypad's Enter on a line: the same booking opens in the same way.
void TestGuiTrovaPrenotazioni::doubleClickOpensThatVeryBooking_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("tavoli");
    QTest::addColumn<QString>("how");
    // Three rows for each of the three ways of opening, nine rows in all.
    for (const char* how : {"double click", "Enter", "keypad Enter"}) {
        QTest::addRow("first of two equal lines, %s", how) << 0 << QStringLiteral("A") << QString::fromLatin1(how);
        QTest::addRow("second of two equal lines, %s", how) << 1 << QStringLiteral("B") << QString::fromLatin1(how);
        QTest::addRow("a line of its own, %s", how) << 2 << QStringLiteral("12") << QString::fromLatin1(how);
    }
}

void TestGuiTrovaPrenotazioni::doubleClickOpensThatVeryBooking() {
    QFETCH(int, row);
    QFETCH(QString, tavoli);
    QFETCH(QString, how);
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri();
    b.cerca();
    QCOMPARE(w.lstRecords->lines().at(0), w.lstRecords->lines().at(1));

    if (how == QLatin1String("double click")) {
        b.doppioClic(row);
    } else {
        // End and Home select the first line, Down moves on to the row.
        w.lstRecords->setFocus();
        QTest::keyClick(w.lstRecords, Qt::Key_End);
        QTest::keyClick(w.lstRecords, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(w.lstRecords, Qt::Key_Down);
        QCOMPARE(w.lstRecords->selectedRow(), std::optional<int>(row));
        if (how == QLatin1String("Enter"))
            QTest::keyClick(w.lstRecords, Qt::Key_Return);
        else
            QTest::keyClick(w.lstRecords, Qt::Key_Enter, Qt::KeypadModifier);
    }
    // Without filters, row i is the archive's record i+1, and lblPosizione shows that position
    // counted from 1.
    QCOMPARE(b.registro.lblPosizione->text(), QString::number(row + 1));
    QCOMPARE(b.registro.txtTavoli->text(), tavoli);
    QCOMPARE(b.registro.txtCliente->text(), smallYear().at(row).field(TScheda::Cliente));
    QCOMPARE(b.registro.txtStato->currentText(), smallYear().at(row).field(TScheda::Stato));
    // Opening a booking hides the search window and empties its list.
    QVERIFY(!w.isVisible());
    QCOMPARE(w.lstRecords->count(), 0);
    QVERIFY(b.ts.dialogs.shown.isEmpty());
}

void TestGuiTrovaPrenotazioni::doubleClickThatLoadsNothing_data() {
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("fault");
    QTest::newRow("another mode word") << QStringLiteral("riepilogo") << QString();
    QTest::newRow("no line selected") << QStringLiteral(" prenotazioni ") << QStringLiteral("no selection");
    QTest::newRow("booking gone from the archive") << QStringLiteral("prenotazioni") << QStringLiteral("emptied");
}

// A marker is put in the register's customer field; any load would overwrite it.
void TestGuiTrovaPrenotazioni::doubleClickThatLoadsNothing() {
    QFETCH(QString, memory);
    QFETCH(QString, fault);
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri(memory);
    b.cerca();
    QVERIFY(w.lstRecords->count() > 0);
    b.registro.txtCliente->setText(QStringLiteral("scheda in corso"));
    if (fault == QLatin1String("no selection")) {
        // Below the last line: nothing gets selected.
        QTest::mouseDClick(w.lstRecords->viewport(), Qt::LeftButton, {},
                           QPoint(10, w.lstRecords->viewport()->height() - 5));
        QVERIFY(!w.isVisible());
    } else {
        if (fault == QLatin1String("emptied"))
            QVERIFY(QFile::resize(b.archivio(), 0));
        b.doppioClic(2);
    }
    QVERIFY(!w.isVisible());
    QCOMPARE(b.registro.txtCliente->text(), QStringLiteral("scheda in corso"));
    // The register's position label stays empty, so no record was loaded.
    QVERIFY(b.registro.lblPosizione->text().isEmpty());
    QVERIFY(b.ts.dialogs.shown.isEmpty());
}

// "Chiudi" on either panel closes the window, and so does Escape from wherever the focus is; Enter on a list with
// no line selected opens nothing and leaves the window open.
void TestGuiTrovaPrenotazioni::closedByChiudiOrEscape() {
    Banco b;
    TfrmTrovaPrenotazioni& w = b.apri();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Chiudi on the filter panel is btnAnnulla.
    QTest::mouseClick(w.btnAnnulla, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    // The first pass presses Escape from a filter field; the second searches first and presses
    // Escape from the list.
    for (const bool results : {false, true}) {
        TfrmTrovaPrenotazioni& again = b.apri();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        QWidget* from = again.txtCliente;
        if (results) {
            b.cerca();
            QCOMPARE(again.lstRecords->count(), 5);
            // With five lines listed but none selected, Enter opens nothing and the window stays
            // up.
            QTest::keyClick(again.lstRecords, Qt::Key_Return);
            QVERIFY(again.isVisible());
            from = again.lstRecords;
        }
        QTest::keyClick(from, Qt::Key_Escape);
        QVERIFY(!again.isVisible());
        QCOMPARE(again.lstRecords->count(), 0);
    }
    // Reopens the window and searches, so that Chiudi is pressed later on the results panel.
    QTest::mouseClick(b.apri().btnCerca, Qt::LeftButton);
    // The window has no title-bar buttons: the window system can neither close it nor minimise it (nor, with it,
    // the register), and it stays resizable.
    TfrmTrovaPrenotazioni& w2 = *b.trova;
    QVERIFY(QTest::qWaitForWindowExposed(&w2));
    const Qt::WindowFlags flags = w2.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)));
    QVERIFY(w2.maximumWidth() > w2.minimumWidth());
    // Marked spontaneous and delivered directly, the close event reaches the window as a
    // window-system close would; the window must ignore it and stay visible.
    QCloseEvent chiusura; // as the window system sends it
    QSpontaneKeyEvent::setSpontaneous(&chiusura);
    QApplication::instance()->notify(&w2, &chiusura); // delivered as it comes, spontaneous
    QVERIFY(w2.isVisible());
    // Minimise requests for the register and for the search window both leave neither window
    // minimised.
    b.registro.setWindowState(Qt::WindowMinimized);
    w2.setWindowState(Qt::WindowMinimized);
    QVERIFY(!w2.isMinimized());
    QVERIFY(!b.registro.isMinimized());
    QTest::mouseClick(b.trova->btnChiudi, Qt::LeftButton);
    QVERIFY(!b.trova->isVisible());
    QVERIFY(b.registro.lblPosizione->text().isEmpty());
    QVERIFY(b.ts.dialogs.shown.isEmpty());
}

// cmdTrovaClick opens the search window modally and blocks until it closes. The zero-delay timer
// therefore runs inside that modal loop and drives the window from there.
void TestGuiTrovaPrenotazioni::openedModallyByTheRegister() {
    Banco b;
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        auto* w = qobject_cast<TfrmTrovaPrenotazioni*>(QApplication::activeModalWidget());
        QVERIFY(w);
        // Whatever fails below, the window must not stay open and block the test.
        const auto closer = qScopeGuard([w] {
            if (w->isVisible())
                w->reject();
        });
        seen = true;
        QCOMPARE(w->lblMemory->text(), QStringLiteral("prenotazioni"));
        QVERIFY(w->panAvvio->isVisible());
        QCOMPARE(w->focusWidget(), w->txtDataRit);
        w->txtCliente->setText(QStringLiteral("bianco"));
        QTest::mouseClick(w->btnCerca, Qt::LeftButton);
        QCOMPARE(w->lstRecords->count(), 1);
        const QRect r = w->lstRecords->visualRect(w->lstRecords->model()->index(0, 0));
        QTest::mouseClick(w->lstRecords->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w->lstRecords->viewport(), Qt::LeftButton, {}, r.center());
    });
    b.registro.cmdTrovaClick();
    QVERIFY(seen);
    QVERIFY(!QApplication::activeModalWidget());
    // "bianco" lists only booking 2. Opening it loads Bianco Luca, the archive's third record,
    // into the register.
    QCOMPARE(b.registro.txtCliente->text(), QStringLiteral("Bianco Luca"));
    QCOMPARE(b.registro.lblPosizione->text(), QStringLiteral("3"));
    // No search window is left among the register's children once the window has closed.
    QVERIFY(b.registro.findChildren<TfrmTrovaPrenotazioni*>().isEmpty()); // discarded when closed
}

QTEST_MAIN(TestGuiTrovaPrenotazioni)
#include "tst_gui_trovaprenotazioni.moc"
