/*
 * Tests that StampaElenco fills a ListReport with a title, the given lines and a footer dated by
 * the clock, then sends exactly one job to the recording printer holding each page's texts. Each
 * test then renders the same report to a PDF with writePdf and checks the page count, the paper
 * size, the extracted text and the boxes of single words in millimetres. The temporary directory,
 * the fixed clock and the recording printer are shared by every test in the class, and init
 * empties the recorded jobs before each one.
 */
#include "report/ListReport.h"
#include "report/Report.h"
#include "support/FixedClock.h"
#include "support/Recorders.h"

#include "PdfText.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pdftest;

namespace {

// These are the texts the list report must show; the footer carries the date that m_clock reports
// when left at its own time.
const QString Title = QStringLiteral("Riepilogo prenotazioni tavoli");
const QString Footer = QStringLiteral("Stampa eseguita in data 07/03/2024");

// List lines as wide as the real ones: 141 characters and the amount, numbered so that each is recognisable.
QStringList listLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << (QStringLiteral("R%1 07/03/2024 20:30 [Rossi] Mario")
                      .arg(i, 3, 10, QLatin1Char('0'))
                      .leftJustified(141, QLatin1Char('.')) +
                  QStringLiteral(" 1234,50 E%1").arg(i, 3, 10, QLatin1Char('0')));
    return lines;
}

QStringList outputLines(const QString& text) {
    // Splits the extracted text into lines, drops blank ones and collapses runs of whitespace, so
    // a line matches its simplified source whatever spacing the extractor produces.
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

} // namespace

class TestListReport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    FixedClock m_clock;
    RecordingPrinter m_printer;
    QString pdf(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // The printer is shared by every test, so clearing it here means each test counts only the
    // jobs it made itself.
    void init() { m_printer.jobs.clear(); }

    void emptyListPrintsTitleAndFooterOnOnePage() {
        ListReport report(m_printer, nullptr, m_clock);
        StampaElenco(report, Title, {});

        QCOMPARE(m_printer.jobs.size(), 1);
        const auto& job = m_printer.jobs.first();
        // The job is a print rather than a preview, and an empty list still yields exactly one
        // page holding only the title and then the footer.
        QVERIFY(!job.preview);
        QCOMPARE(job.reportName, QStringLiteral("Riepilogo dati"));
        QCOMPARE(job.pages, (QList<QStringList>{{Title, Footer}}));

        const QString file = pdf(QStringLiteral("empty.pdf"));
        QVERIFY(writePdf(report.report(), file));
        QCOMPARE(pageCount(file), 1);
        QCOMPARE(pageSize(file), QStringLiteral("842 x 595")); // A4 landscape
        const QString text = pageText(file, 1);
        QVERIFY2(text.contains(Title), qPrintable(text));
        QVERIFY2(text.contains(Footer), qPrintable(text));

        // Title bar 10 + 1 mm from the top; the footer band after the 8 mm title and the 10-unit empty list band.
        const auto words = pageWords(file, 1);
        const Word* title = findWord(words, QStringLiteral("Riepilogo"));
        const Word* footer = findWord(words, QStringLiteral("Stampa"));
        QVERIFY(title && footer);
        QVERIFY2(title->box.top() >= 11 && title->box.bottom() <= 16, qPrintable(QString::number(title->box.top())));
        // The footer is expected below the 10 mm margin, the 8 mm title and the empty list band
        // converted from its 10 units, plus 2 mm, and within 5 mm of that point.
        const double footerBox = 10 + 8 + unitsToMm(10) + 2;
        QVERIFY2(footer->box.top() >= footerBox && footer->box.bottom() <= footerBox + 5,
                 qPrintable(QString::number(footer->box.top())));
    }

    void longListFlowsOverPagesLineByLine() {
        const QStringList lines = listLines(200);
        ListReport report(m_printer, nullptr, m_clock);
        StampaElenco(report, Title, lines);
        QCOMPARE(m_printer.jobs.size(), 1);
        const auto pages = m_printer.jobs.first().pages;
        // Two hundred lines of 154 characters cannot fit on one page, so the report must split.
        QVERIFY(pages.size() > 1);

        QStringList printed;
        for (int p = 0; p < pages.size(); ++p) {
            QStringList texts = pages[p];
            // The title may appear only on the first page and the footer only on the last; both
            // are taken off so that the remaining texts, joined, must equal the input lines
            // exactly.
            QCOMPARE(texts.count(Title), p == 0 ? 1 : 0);
            QCOMPARE(texts.count(Footer), p == pages.size() - 1 ? 1 : 0);
            if (p == 0)
                QCOMPARE(texts.takeFirst(), Title);
            if (p == pages.size() - 1)
                QCOMPARE(texts.takeLast(), Footer);
            printed += texts;
        }
        QCOMPARE(printed, lines); // every line once, in order

        const QString file = pdf(QStringLiteral("long.pdf"));
        QVERIFY(writePdf(report.report(), file));
        QCOMPARE(pageCount(file), pages.size());
        // Expected vertical distance in millimetres between two consecutive list lines.
        const double pitch = unitsToMm(ListReport::LineUnits);
        for (int p = 0; p < pages.size(); ++p) {
            // Each line of the page is printed whole on one line of paper, neither wrapped nor cut.
            const QStringList onPaper = outputLines(pageText(file, p + 1));
            for (const QString& line : pages[p])
                QVERIFY2(onPaper.contains(line.simplified()),
                         qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(line)));

            // Everything stays inside the printable area; the lines follow one another at the list pitch.
            const auto words = pageWords(file, p + 1);
            const Word* previous = nullptr;
            for (const Word& word : words) {
                // 200 mm is the landscape page's 210 mm height less a 10 mm margin, with 0.01 mm
                // allowed for rounding.
                QVERIFY2(word.box.bottom() <= 200.01, qPrintable(word.text));
                // Only the line numbers such as "R001" mark where a line starts; longer words and
                // words starting with other letters are skipped.
                if (!word.text.startsWith(QLatin1Char('R')) || word.text.size() != 4)
                    continue;
                if (previous)
                    QVERIFY2(qAbs(word.box.top() - previous->box.top() - pitch) < 0.05, qPrintable(word.text));
                previous = &word;
            }
        }
        const auto last = pageWords(file, pages.size());
        const Word* lastLine = findWord(last, QStringLiteral("E200"));
        const Word* footer = findWord(last, QStringLiteral("Stampa"));
        QVERIFY(lastLine && footer);
        // On the last page the footer must begin below the final line, so the two never overlap.
        QVERIFY(footer->box.top() > lastLine->box.bottom());
        QVERIFY(!findWord(pageWords(file, 2), QStringLiteral("Riepilogo")));
    }

    void textIsPrintedLiterally() {
        ListReport report(m_printer, nullptr, m_clock);
        // Brackets, an ampersand and tag-like angle brackets must come out as typed and must not
        // be read as markup or placeholders.
        const QStringList lines{QStringLiteral("01/01/2024 [Date] [Cliente] Bianchi & figli <b>x</b>")};
        StampaElenco(report, QStringLiteral("[Titolo]"), lines);
        const QString file = pdf(QStringLiteral("literal.pdf"));
        QVERIFY(writePdf(report.report(), file));
        const QString text = pageText(file, 1);
        QVERIFY2(text.contains(QStringLiteral("[Titolo]")), qPrintable(text));
        QVERIFY2(text.contains(lines.first()), qPrintable(text));
    }

    void everyPrintoutRewritesTitleLinesAndDate() {
        // A local clock is used so that moving it forward cannot change the date the other tests
        // expect from m_clock.
        FixedClock clock;
        ListReport report(m_printer, nullptr, clock);
        StampaElenco(report, QStringLiteral("Primo"), listLines(120));
        clock.set(QDateTime(QDate(2025, 1, 31), QTime(23, 59, 59)));
        // The second printout reuses the same report, so its single page must carry only the new
        // title, line and date, with nothing left over from the 120 lines printed first.
        StampaElenco(report, QStringLiteral("Secondo"), {QStringLiteral("una riga")});

        QCOMPARE(m_printer.jobs.size(), 2);
        QVERIFY(m_printer.jobs[0].pages.size() > 1);
        QCOMPARE(m_printer.jobs[1].pages, (QList<QStringList>{{QStringLiteral("Secondo"), QStringLiteral("una riga"),
                                                               QStringLiteral("Stampa eseguita in data 31/01/2025")}}));
    }
};

QTEST_MAIN(TestListReport)
#include "tst_gui_listreport.moc"
