/*
 * Tests QtPrintService and PreviewWindow against the real Qt print dialog, printer properties
 * dialog and preview window, loaded with the Italian translations. A modal window blocks the call
 * that opens it, so onModal queues a zero-delay timer beforehand; the timer fires inside the modal
 * window's event loop and acts on the active modal widget, often queuing the next modal action in
 * turn. CountingReport counts painted pages, which shows whether a cancelled dialog really printed
 * nothing. pageOrder is a pure function and is tested row by row from a data table.
 */
#include "app/Aspetto.h"
#include "report/PreviewWindow.h"
#include "report/QtPrintService.h"
#include "report/Report.h"

#include "PdfText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// A report of `lines` text lines in a splitting band that counts the pages painted.
class CountingReport final : public Report {
public:
    // The text box and the data band are both lines × 10 units tall with a 10-unit line height, so
    // 40 lines make a 400-unit band; allowSplit lets that band flow over several pages, and
    // prepare lays the pages out so pageCount is known before any printing.
    explicit CountingReport(int lines) : Report(QStringLiteral("Prova")) {
        ReportObject list;
        list.name = QStringLiteral("txtRighe");
        list.geometry = QRectF(0, 0, 100, lines * 10.0);
        list.lineHeight = 10;
        for (int i = 1; i <= lines; ++i)
            list.lines << QStringLiteral("riga %1").arg(i);
        ReportBand& band = addBand(QStringLiteral("Dati"), ReportBand::Kind::Data, lines * 10.0);
        band.allowSplit = true;
        band.add(list);
        prepare();
    }
    // Every page painted by a print or a preview passes through here; the counter is mutable
    // because paintPage is const.
    void paintPage(int page, QPainter& painter) const override {
        ++painted;
        Report::paintPage(page, painter);
    }
    mutable int painted = 0;
};

// Acts on the modal window that the next call opens, once its event loop runs.
void onModal(std::function<void(QWidget*)> act) {
    // A zero-delay timer runs only once an event loop turns, which here is the loop of the modal
    // window opened next, so activeModalWidget returns that window. onModal must therefore be
    // called before the call that opens the window.
    QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
}

} // namespace

class TestPrintService : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The texts a window shows: its title, then "objectName=text" for its buttons, group boxes and tabs, without the
    // shortcut marks.
    static QStringList textsOf(QWidget* window) {
        // The window title comes first, so value(0) of the result is always the title.
        QStringList texts{window->windowTitle()};
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Widgets without an object name produce entries beginning with "=", as with the
            // cancel and options buttons expected below; tooltips are added for any kind of
            // widget.
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                texts << w->objectName() + u'=' + button->text().remove(u'&');
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                texts << w->objectName() + u'=' + group->title();
            else if (auto* tabs = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    texts << w->objectName() + u'=' + tabs->tabText(i);
            if (!w->toolTip().isEmpty())
                texts << w->objectName() + QStringLiteral(".tip=") + w->toolTip();
        }
        return texts;
    }

private Q_SLOTS:
    // As at start-up: Qt's own texts in Italian.
    void initTestCase() { QVERIFY(Aspetto::caricaTraduzioni()); }

    // from and to are 1-based and 0/0 means every page; the result lists 0-based page indexes. For
    // 5 pages, 2..3 gives {1, 2}; a "to" past the end is clamped, a range starting after the end
    // gives nothing, collated copies repeat the whole run, uncollated copies repeat each page, and
    // a copy count of 0 prints once.
    void pageOrder_data() {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("all pages") << 3 << 0 << 0 << 1 << true << QList<int>{0, 1, 2};
        QTest::newRow("a range") << 5 << 2 << 3 << 1 << true << QList<int>{1, 2};
        QTest::newRow("range past the end") << 3 << 2 << 9 << 1 << true << QList<int>{1, 2};
        QTest::newRow("range after the end") << 3 << 5 << 6 << 1 << true << QList<int>{};
        QTest::newRow("collated copies") << 2 << 0 << 0 << 2 << true << QList<int>{0, 1, 0, 1};
        QTest::newRow("uncollated copies") << 2 << 0 << 0 << 2 << false << QList<int>{0, 0, 1, 1};
        QTest::newRow("no copies count") << 1 << 0 << 0 << 0 << true << QList<int>{0};
    }
    void pageOrder() {
        QFETCH(int, pageCount);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QList<int>, order);
        QCOMPARE(QtPrintService::pageOrder(pageCount, from, to, copies, collate), order);
    }

    void cancellingThePrintDialogPrintsNothing() {
        CountingReport report(40);
        QVERIFY(report.pageCount() > 1);
        const QString file = m_dir.filePath(QStringLiteral("cancelled.pdf"));
        QtPrintService service;
        // The printer is given an output file with a .pdf name, so Qt writes any output to a PDF
        // file in the temporary directory.
        service.presetPrinter = [&file](QPrinter& printer) { printer.setOutputFileName(file); };
        bool sawDialog = false;
        onModal([&sawDialog](QWidget* w) {
            sawDialog = qobject_cast<QPrintDialog*>(w) != nullptr;
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
        });
        // Rejecting the dialog makes print return false without painting any page or creating the
        // file, even though the report spans several pages.
        QVERIFY(!service.print(report, nullptr));
        QVERIFY(sawDialog);
        QCOMPARE(report.painted, 0);
        QVERIFY(!QFile::exists(file));
    }

    void confirmingThePrintDialogPrintsEveryPage() {
        CountingReport report(40);
        const QString file = m_dir.filePath(QStringLiteral("printed.pdf"));
        QtPrintService service;
        service.presetPrinter = [&file](QPrinter& printer) { printer.setOutputFileName(file); };
        onModal([](QWidget* w) {
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->accept();
        });
        QVERIFY(service.print(report, nullptr));
        // Accepting prints each page exactly once, the PDF has the same number of pages, and its
        // last page holds the final line.
        QCOMPARE(report.painted, report.pageCount());
        QCOMPARE(pdftest::pageCount(file), report.pageCount());
        QVERIFY(pdftest::pageText(file, report.pageCount()).contains(QStringLiteral("riga 40")));
    }

    // The print dialog and the printer properties speak Italian, Qt's translation and ours together.
    void printDialogInItalian() {
        CountingReport report(1);
        QtPrintService service;
        service.presetPrinter = [this](QPrinter& printer) {
            printer.setOutputFileName(m_dir.filePath(QStringLiteral("italiano.pdf")));
        };
        QStringList dialogTexts;
        QStringList propertiesTexts;
        QString printButton;
        // The inner onModal is queued before the properties button is clicked, so it fires inside
        // the properties dialog's loop; click returns only once that dialog is rejected, after
        // which the print dialog itself is rejected.
        onModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QPrintDialog*>(w);
            QVERIFY(dialog);
            dialogTexts = textsOf(dialog);
            printButton = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text().remove(u'&');
            onModal([&](QWidget* properties) {
                propertiesTexts = textsOf(properties);
                qobject_cast<QDialog*>(properties)->reject();
            });
            dialog->findChild<QPushButton*>(QStringLiteral("properties"))->click();
            dialog->reject();
        });
        QVERIFY(!service.print(report, nullptr));

        // Both the dialog title and the OK button read "Stampa".
        QCOMPARE(dialogTexts.value(0), QStringLiteral("Stampa"));
        QCOMPARE(printButton, QStringLiteral("Stampa"));
        const QStringList expected{
            QStringLiteral("printerGroup=Stampante"),
            QStringLiteral("properties=Proprietà"),
            QStringLiteral("colorMode=Modalità colore"),
            QStringLiteral("duplex=Stampa fronte-retro"),
            QStringLiteral("noDuplex=Disattivata"),
            QStringLiteral("duplexLong=Rilegatura sul lato lungo"),
            QStringLiteral("duplexShort=Rilegatura sul lato corto"),
            QStringLiteral("gbPrintRange=Stampa intervallo"),
            QStringLiteral("printAll=Stampa tutto"),
            QStringLiteral("pagesRadioButton=Pagine"),
            QStringLiteral("pagesLineEdit.tip=Indica pagine o intervalli separati da virgole. Un intervallo è dato da "
                           "due numeri separati da un trattino. Ad es.: 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9."),
            QStringLiteral("collate=Fascicola"),
            QStringLiteral("=Annulla"),
            QStringLiteral("=Opzioni >>"),
        };
        // Only membership is checked, so neither the widget order nor any extra texts from the
        // dialog affect the result.
        for (const QString& text : expected)
            QVERIFY2(dialogTexts.contains(text), qPrintable(text + QStringLiteral(" in ") + dialogTexts.join(u'|')));

        QCOMPARE(propertiesTexts.value(0), QStringLiteral("Proprietà della stampante"));
        for (const QString& text : {QStringLiteral("tabs=Pagina"), QStringLiteral("tabs=Opzioni del processo"),
                                    QStringLiteral("tabs=Avanzate"), QStringLiteral("portrait=Verticale"),
                                    QStringLiteral("landscape=Orizzontale")})
            QVERIFY2(propertiesTexts.contains(text),
                     qPrintable(text + QStringLiteral(" in ") + propertiesTexts.join(u'|')));
    }

    void previewShowsThePagesWithOnlyItsTools() {
        CountingReport report(40);
        QtPrintService service;
        QStringList tools;
        bool maximised = false;
        double zoom = 0;
        QPrintPreviewWidget::ZoomMode zoomMode = QPrintPreviewWidget::FitToWidth;
        int previewPages = 0;
        bool printDialogFromPreview = false;
        int paintedBeforeCancel = -1;
        double typedZoom = 0;
        QPrintPreviewWidget::ZoomMode widthMode = QPrintPreviewWidget::CustomZoom;
        // Everything seen inside the preview is stored in locals and compared only after
        // service.preview has returned.
        onModal([&](QWidget* w) {
            auto* preview = qobject_cast<PreviewWindow*>(w);
            QVERIFY(preview);
            maximised = preview->windowState().testFlag(Qt::WindowMaximized);
            zoom = preview->pages()->zoomFactor();
            zoomMode = preview->pages()->zoomMode();
            previewPages = preview->pages()->pageCount();
            // The zoom box is an action backed by a widget and has no object name, which is why it
            // shows up as "<widget>" in the expected list.
            for (QAction* action : preview->findChild<QToolBar*>()->actions())
                if (!action->isSeparator())
                    tools << (action->objectName().isEmpty() ? QStringLiteral("<widget>") : action->objectName());

            // A typed zoom factor applies; page width leaves the factor to the window's width.
            auto* zoomBox = preview->findChild<QComboBox*>(QStringLiteral("cboZoom"));
            QVERIFY(zoomBox);
            // Selecting all first replaces the current factor, so typing 150 and Return must set
            // the factor to 1.5.
            zoomBox->lineEdit()->selectAll();
            QTest::keyClicks(zoomBox->lineEdit(), QStringLiteral("150"));
            QTest::keyClick(zoomBox->lineEdit(), Qt::Key_Return);
            typedZoom = preview->pages()->zoomFactor();
            preview->findChild<QAction*>(QStringLiteral("actLarghezzaPagina"))->trigger();
            widthMode = preview->pages()->zoomMode();

            // Printing from the preview goes through the print dialog; cancelling it prints nothing.
            paintedBeforeCancel = report.painted;
            onModal([&](QWidget* dialog) {
                printDialogFromPreview = qobject_cast<QPrintDialog*>(dialog) != nullptr;
                if (auto* d = qobject_cast<QDialog*>(dialog))
                    d->reject();
            });
            // Triggering the print action opens the print dialog modally; the onModal queued just
            // above rejects it, so no further page may be painted.
            preview->findChild<QAction*>(QStringLiteral("actStampa"))->trigger();
            QCOMPARE(report.painted, paintedBeforeCancel);
            // Closing ends the preview's modal loop, which lets service.preview return.
            preview->findChild<QAction*>(QStringLiteral("actChiudi"))->trigger();
        });
        service.preview(report, nullptr);

        QVERIFY(maximised);
        // The preview opens maximised with a custom zoom of exactly 1.0, not fitted to the width,
        // and shows every page of the report.
        QCOMPARE(zoomMode, QPrintPreviewWidget::CustomZoom);
        QCOMPARE(zoom, 1.0);
        QCOMPARE(previewPages, report.pageCount());
        QCOMPARE(typedZoom, 1.5);
        QCOMPARE(widthMode, QPrintPreviewWidget::FitToWidth);
        QVERIFY(paintedBeforeCancel >= report.pageCount());
        QVERIFY(printDialogFromPreview);
        QCOMPARE(tools, (QStringList{QStringLiteral("actStampa"), QStringLiteral("actLarghezzaPagina"),
                                     QStringLiteral("actPaginaIntera"), QStringLiteral("<widget>"),
                                     QStringLiteral("actSchermoIntero"), QStringLiteral("actChiudi")}));
    }

    // From the keys alone: Ctrl+P prints (the print dialog first), Escape closes; the tools name their keys.
    void previewByKeys() {
        CountingReport report(3);
        int prints = 0;
        // The print callback counts only the calls that pass it a widget.
        PreviewWindow preview(report, [&](QWidget* over) { prints += over != nullptr; });
        preview.show();
        // Shortcuts reach the window only once it is active, so the test waits for activation
        // before sending any key.
        QApplication::setActiveWindow(&preview);
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        QCOMPARE(preview.findChild<QAction*>(QStringLiteral("actStampa"))->toolTip(),
                 QStringLiteral("Stampa (Ctrl+P)"));
        QCOMPARE(preview.findChild<QAction*>(QStringLiteral("actChiudi"))->toolTip(), QStringLiteral("Chiudi (Esc)"));

        // From the pages and from the zoom factor's field alike.
        QTest::keyClick(preview.pages(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(prints, 1);
        auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("cboZoom"));
        zoom->setFocus();
        // The key goes to whatever has focus, now the zoom field, to show that Ctrl+P also works
        // while typing a zoom factor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(prints, 2);
        // Escape closes the preview from the zoom field as well, leaving the window hidden.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!preview.isVisible());
    }
};

QTEST_MAIN(TestPrintService)
#include "tst_gui_printservice.moc"
