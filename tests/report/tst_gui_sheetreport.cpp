/*
 * Tests SheetReport, which reads the fields of a booking register by object name, fills a one-page
 * sheet with a title, fifteen label and value rows and a footer holding the clock's date and time,
 * and previews or prints it through the recording printer. RegisterForm builds a bare form with
 * the same control names and kinds, sheetTexts builds the texts expected in drawing order, and
 * sheetPdf runs CompilaScheda and prepare and then renders the sheet to a PDF to check text and
 * positions. The tests cover a filled form, an empty form, an overlong note, literal brackets and
 * the timing of successive previews and prints. The final test drives the real register window
 * through its buttons.
 */
#include "app/Programma.h"
#include "register/Prenotazioni.h"
#include "report/Report.h"
#include "report/SheetReport.h"
#include "support/FixedClock.h"
#include "support/Recorders.h"
#include "support/TestServizi.h"
#include "widgets/Widgets.h"

#include "PdfText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace pdftest;

namespace {

// Row order matters: index i of this list pairs with index i of the values in sheetTexts and with
// the row position 10 mm × i.
const QStringList Labels{QStringLiteral("Prenotazione per giorno:"),
                         QStringLiteral("Stato prenotazione:"),
                         QStringLiteral("Cliente:"),
                         QStringLiteral("Tel. preferenziale:"),
                         QStringLiteral("Tot. persone:"),
                         QStringLiteral("Pasto:"),
                         QStringLiteral("E-mail cliente:"),
                         QStringLiteral("Segnalazioni:"),
                         QStringLiteral("Intolleranze alimentari:"),
                         QStringLiteral("Preferenze:"),
                         QStringLiteral("Tavoli assegnati:"),
                         QStringLiteral("Cameriere addetto:"),
                         QStringLiteral("Note:"),
                         QStringLiteral("Ora fine pasto:"),
                         QStringLiteral("Totale pagato: €")};

const QString Title = QStringLiteral("SCHEDA PRENOTAZIONE TAVOLI");

// A booking as the register shows it, with the values the sheet prints from it below.
const QList<std::pair<const char*, QString>> FormValues{
    {"txtGiornoRit", QStringLiteral("05")},
    {"txtMeseRit", QStringLiteral("Giugno")},
    {"lblAnnoRit", QStringLiteral("2024")},
    {"txtOreRit", QStringLiteral("20")},
    {"txtMinutiRit", QStringLiteral("30")},
    {"txtStato", QStringLiteral("Confermata")},
    {"txtCliente", QStringLiteral("  Rossi Mario  ")},
    {"txtRecapito", QStringLiteral("333 1234567")},
    {"txtPersone", QStringLiteral("4")},
    {"txtMenu", QStringLiteral("Cena")},
    {"txtEmail", QStringLiteral("mario.rossi@example.it")},
    {"txtSegnalazioni", QStringLiteral("Compleanno")},
    {"txtIntolleranze", QStringLiteral("Glutine")},
    {"txtPreferenze", QStringLiteral("Vino rosso")},
    {"txtTavoli", QStringLiteral("Sala interna, tavolo 12")},
    {"txtCameriere", QStringLiteral("Luca")},
    {"txtNote", QStringLiteral("Arrivano in ritardo")},
    {"txtOreRic", QStringLiteral("23")},
    {"txtMinutiRic", QStringLiteral("15")},
    {"txtTotale", QStringLiteral("180,00")},
};

// The register's controls as the sheet reads them: edits, drop-downs and the year label, some inside a group.
class RegisterForm {
public:
    // Eight editable combo boxes sit inside a group box, eleven line edits sit directly on the
    // form and the year is a label, so the sheet has to find fields nested at different depths and
    // of different kinds.
    RegisterForm() {
        auto* group = new QGroupBox(&form);
        for (const char* name : {"txtGiornoRit", "txtMeseRit", "txtOreRit", "txtMinutiRit", "txtStato", "txtMenu",
                                 "txtOreRic", "txtMinutiRic"}) {
            auto* combo = new QComboBox(group);
            combo->setEditable(true);
            add(combo, name);
        }
        for (const char* name :
             {"txtCliente", "txtRecapito", "txtPersone", "txtEmail", "txtSegnalazioni", "txtIntolleranze",
              "txtPreferenze", "txtTavoli", "txtCameriere", "txtNote", "txtTotale"})
            add(new QLineEdit(&form), name);
        add(new QLabel(&form), "lblAnnoRit");
    }

    // When no child has the given name the test fails with that name as its message.
    void set(const QString& name, const QString& text) {
        QWidget* field = form.findChild<QWidget*>(name);
        QVERIFY2(field, qPrintable(name));
        setFieldText(field, text);
    }

    void fill() {
        for (const auto& [name, text] : FormValues)
            set(QLatin1String(name), text);
    }

    // Every control is a child of this widget and is deleted with it.
    QWidget form;

private:
    static void add(QWidget* field, const char* name) { field->setObjectName(QLatin1String(name)); }
};

// Title, then label and value of each row, then the footer: the texts of the sheet in drawing order.
QStringList sheetTexts(const QStringList& values, const QString& footer) {
    // values must hold at least one entry per label, since each row appends its label followed by
    // values[row].
    QStringList texts{Title};
    for (int row = 0; row < Labels.size(); ++row)
        texts << Labels[row] << values[row];
    texts << footer;
    return texts;
}

// Expected values for a filled form: the first row joins day, month and year, then "  -  Ora: "
// and hours:minutes; the client is printed without its surrounding spaces; the end time is printed
// as hours:minutes.
const QStringList FilledValues{QStringLiteral("05 Giugno 2024  -  Ora: 20:30"),
                               QStringLiteral("Confermata"),
                               QStringLiteral("Rossi Mario"),
                               QStringLiteral("333 1234567"),
                               QStringLiteral("4"),
                               QStringLiteral("Cena"),
                               QStringLiteral("mario.rossi@example.it"),
                               QStringLiteral("Compleanno"),
                               QStringLiteral("Glutine"),
                               QStringLiteral("Vino rosso"),
                               QStringLiteral("Sala interna, tavolo 12"),
                               QStringLiteral("Luca"),
                               QStringLiteral("Arrivano in ritardo"),
                               QStringLiteral("23:15"),
                               QStringLiteral("180,00")};

// The sheet's footer adds the time to the date, unlike the list report's footer.
const QString Footer = QStringLiteral("Stampa eseguita in data 07/03/2024 alle ore 09:05:00");

} // namespace

class TestSheetReport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    FixedClock m_clock;
    RecordingPrinter m_printer;

    // Returns an empty string when the PDF cannot be written, which is why the callers verify that
    // the name is not empty.
    QString sheetPdf(SheetReport& sheet, const RegisterForm& form, const QString& name) {
        sheet.CompilaScheda(form.form);
        sheet.report().prepare();
        const QString file = m_dir.filePath(name);
        if (!writePdf(sheet.report(), file))
            return {};
        return file;
    }

    // The text of the sheet's row on paper: what follows its label on the label's line.
    static QString rowOnPaper(const QString& text, const QString& label) {
        // Label matching is case-sensitive, so "Cliente:" does not match the line of "E-mail
        // cliente:". The text after the first matching label is trimmed and returned; when no line
        // matches, a marker naming the label is returned so that the comparison fails with a
        // readable message.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const qsizetype at = line.indexOf(label);
            if (at >= 0)
                return line.mid(at + label.size()).trimmed();
        }
        return QStringLiteral("<no line with %1>").arg(label);
    }

private Q_SLOTS:
    void init() { m_printer.jobs.clear(); }

    void everyLabelAndValueAtItsPlace() {
        RegisterForm form;
        form.fill();
        SheetReport sheet(m_printer, m_clock);
        sheet.report().setOrientation(QPageLayout::Landscape); // the sheet always prints upright
        const QString file = sheetPdf(sheet, form, QStringLiteral("filled.pdf"));
        QVERIFY(!file.isEmpty());
        QCOMPARE(sheet.report().pageCount(), 1);
        // The page must hold exactly the title, the 15 label and value pairs and the footer, in
        // that order.
        QCOMPARE(sheet.report().pageTexts(0), sheetTexts(FilledValues, Footer));

        QCOMPARE(pageCount(file), 1);
        // 595 x 842 points is A4 portrait, even though landscape was set just before, so filling
        // the sheet resets the orientation.
        QCOMPARE(pageSize(file), QStringLiteral("595 x 842")); // A4 portrait
        const QString text = pageText(file, 1);
        QVERIFY2(text.contains(Title), qPrintable(text));
        QVERIFY2(text.contains(Footer), qPrintable(text));
        for (int row = 0; row < Labels.size(); ++row)
            QCOMPARE(rowOnPaper(text, Labels[row]).simplified(), FilledValues[row].simplified());

        // Rows 10 mm apart from 24 mm, labels at 3 mm and values at 60 mm inside the 10 mm margins.
        const auto words = pageWords(file, 1);
        for (int row = 0; row < Labels.size(); ++row) {
            // Single words are compared, so only the first word of each label and of each value is
            // looked up.
            const Word* label = findWord(words, Labels[row].section(QLatin1Char(' '), 0, 0));
            const Word* value = findWord(words, FilledValues[row].section(QLatin1Char(' '), 0, 0));
            QVERIFY2(label && value, qPrintable(Labels[row]));
            // Row 0 is expected between 34 and 40 mm from the top (margin 10 + 24); the last row,
            // index 14, between 174 and 180 mm.
            const double top = 10 + 24 + 10 * row;
            QVERIFY2(label->box.top() > top && label->box.bottom() < top + 6, qPrintable(Labels[row]));
            QVERIFY2(value->box.top() > top && value->box.bottom() < top + 6, qPrintable(FilledValues[row]));
            // The left edges are compared with 13.5 and 70.5 mm, half a millimetre past the margin
            // plus 3 mm and 60 mm, within ±0.5 mm.
            QVERIFY2(qAbs(label->box.left() - 13.5) < 0.5, qPrintable(Labels[row]));
            QVERIFY2(qAbs(value->box.left() - 70.5) < 0.5, qPrintable(FilledValues[row]));
        }
        const Word* footer = findWord(words, QStringLiteral("Stampa"));
        // The footer must lie between 185 and 191 mm from the top.
        QVERIFY(footer && footer->box.top() > 10 + 175 && footer->box.bottom() < 10 + 181);
    }

    void emptyFormStillPrintsEveryLabel() {
        RegisterForm form;
        SheetReport sheet(m_printer, m_clock);
        const QString file = sheetPdf(sheet, form, QStringLiteral("empty.pdf"));
        QVERIFY(!file.isEmpty());
        QStringList values(Labels.size());
        // Even with an empty form the date row keeps its spaces, dash and "Ora:" with its colon,
        // and the end-time row keeps its colon; every other value is empty.
        values[0] = QStringLiteral("    -  Ora: :");
        values[13] = QStringLiteral(":");
        QCOMPARE(sheet.report().pageTexts(0), sheetTexts(values, Footer));

        const QString text = pageText(file, 1);
        for (const QString& label : Labels)
            QVERIFY2(text.contains(label), qPrintable(label));
        // simplified collapses the leading spaces left by the empty day, month and year.
        QCOMPARE(rowOnPaper(text, Labels[0]).simplified(), QStringLiteral("- Ora: :"));
        QCOMPARE(rowOnPaper(text, Labels[13]), QStringLiteral(":"));
        QVERIFY2(text.contains(Footer), qPrintable(text));
    }

    void longNoteIsCutAtItsBoxOnOneLine() {
        QString note;
        // Builds "parola01 parola02 …", nine characters per word, until the text reaches 250
        // characters, then cuts it to exactly 250.
        for (int i = 1; note.size() < 250; ++i)
            note += QStringLiteral("parola%1 ").arg(i, 2, 10, QLatin1Char('0'));
        note = note.left(250);
        RegisterForm form;
        form.set(QStringLiteral("txtNote"), note);
        SheetReport sheet(m_printer, m_clock);
        const QString file = sheetPdf(sheet, form, QStringLiteral("note.pdf"));
        QVERIFY(!file.isEmpty());

        const QString printed = rowOnPaper(pageText(file, 1), QStringLiteral("Note:"));
        // Between 40 and 200 characters shows that the note was cut at its box rather than printed
        // whole, and startsWith shows that it was cut and not wrapped or reordered.
        QVERIFY2(printed.size() > 40 && printed.size() < 200, qPrintable(printed));
        QVERIFY2(note.startsWith(printed), qPrintable(printed));

        const auto words = pageWords(file, 1);
        const Word* first = findWord(words, QStringLiteral("parola01"));
        QVERIFY(first);
        for (const Word& word : words) {
            // Matching on "parol" also catches a word whose end was cut away at the edge of the
            // box.
            if (!word.text.startsWith(QStringLiteral("parol")))
                continue;
            // 198 mm is the 10 mm margin plus the 60 mm value column plus a 128 mm box width;
            // every word must also share the first word's top, so the note stays on one line.
            QVERIFY2(word.box.right() <= 10 + 60 + 128 + 0.01, qPrintable(word.text));
            QVERIFY2(qAbs(word.box.top() - first->box.top()) < 0.1, qPrintable(word.text));
        }
    }

    void bracketsPrintAsTyped() {
        RegisterForm form;
        form.set(QStringLiteral("txtNote"), QStringLiteral("[tavolo vicino alla finestra]"));
        // An ampersand and angle brackets in the client name must print unchanged, just like the
        // brackets in the note.
        form.set(QStringLiteral("txtCliente"), QStringLiteral("[Date] & <Cliente>"));
        SheetReport sheet(m_printer, m_clock);
        const QString file = sheetPdf(sheet, form, QStringLiteral("brackets.pdf"));
        QVERIFY(!file.isEmpty());
        const QString text = pageText(file, 1);
        QCOMPARE(rowOnPaper(text, QStringLiteral("Note:")), QStringLiteral("[tavolo vicino alla finestra]"));
        QCOMPARE(rowOnPaper(text, QStringLiteral("Cliente:")), QStringLiteral("[Date] & <Cliente>"));
    }

    void previewAndPrintShowTheFieldsAndTimeOfTheMoment() {
        RegisterForm form;
        form.fill();
        // A local clock keeps the later time change from altering what the other tests expect from
        // m_clock.
        FixedClock clock;
        SheetReport sheet(m_printer, clock);

        // Each call reads the form and the clock when it runs: the first preview keeps the
        // original client and time, and the second preview and both prints show the new client and
        // the later time.
        sheet.anteprima(form.form, nullptr);
        clock.set(QDateTime(QDate(2024, 3, 7), QTime(9, 6, 0)));
        form.set(QStringLiteral("txtCliente"), QStringLiteral("Verdi Anna"));
        sheet.anteprima(form.form, nullptr);
        QVERIFY(sheet.stampa(form.form, nullptr));
        // With confirm false, stampa returns false and the job is recorded as not printed; confirm
        // is restored afterwards because the printer is shared and init clears only its jobs.
        m_printer.confirm = false;
        QVERIFY(!sheet.stampa(form.form, nullptr));
        m_printer.confirm = true;

        QCOMPARE(m_printer.jobs.size(), 4);
        QStringList second = FilledValues;
        second[2] = QStringLiteral("Verdi Anna");
        const QString later = QStringLiteral("Stampa eseguita in data 07/03/2024 alle ore 09:06:00");
        const QList<std::tuple<bool, bool, QStringList>> expected{
            {true, false, sheetTexts(FilledValues, Footer)},
            {true, false, sheetTexts(second, later)},
            {false, true, sheetTexts(second, later)},
            {false, false, sheetTexts(second, later)},
        };
        for (int i = 0; i < expected.size(); ++i) {
            const auto& job = m_printer.jobs[i];
            QCOMPARE(job.reportName, QStringLiteral("Scheda informativa"));
            QCOMPARE(job.preview, std::get<0>(expected[i]));
            QCOMPARE(job.printed, std::get<1>(expected[i]));
            QCOMPARE(job.pages, QList<QStringList>{std::get<2>(expected[i])});
        }
        // The sheet only reads the register.
        QCOMPARE(form.form.findChild<QLineEdit*>(QStringLiteral("txtCliente"))->text(), QStringLiteral("Verdi Anna"));
    }
    void registerWindowPrintsWhatItShows() {
        // TestServizi supplies the services the register window needs, together with the recording
        // printer and the record of dialogs shown.
        TestServizi t;
        FinestreProgramma finestre;
        TfrmPrenotazioni frm(t.servizi, finestre);
        finestre.prenotazioni = &frm;
        frm.show();
        for (const auto& [name, text] : FormValues) {
            QWidget* field = frm.findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(field, name);
            setFieldText(field, text);
        }
        // Preview first, then print with confirmation refused: two jobs, both built from what the
        // window shows, and no dialog shown to the user.
        QTest::mouseClick(frm.findChild<QAbstractButton*>(QStringLiteral("cmdAnteprima")), Qt::LeftButton);
        t.printer.confirm = false;
        QTest::mouseClick(frm.findChild<QAbstractButton*>(QStringLiteral("cmdStampa")), Qt::LeftButton);

        QCOMPARE(t.printer.jobs.size(), 2);
        QVERIFY(t.printer.jobs[0].preview);
        QVERIFY(!t.printer.jobs[1].preview);
        QVERIFY(!t.printer.jobs[1].printed);
        for (const auto& job : std::as_const(t.printer.jobs))
            QCOMPARE(job.pages, QList<QStringList>{sheetTexts(FilledValues, Footer)});
        QVERIFY(t.dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestSheetReport)
#include "tst_gui_sheetreport.moc"
