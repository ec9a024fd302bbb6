/*
 * Checks the dialog layer in two ways. realBox drives the real message box through
 * QtDialogs::show: a zero-delay timer fires inside the box's modal loop, records the box's text,
 * text format and buttons, and then closes it by a button or a key. After show returns, the
 * BoxAnswer and the recorded values are compared with the row. fieldMenuInItalian checks the
 * translated context menu and key names. The other tests replace show with a scripted answer to
 * pin how question, questionCancel and confirmDefaultNo turn each BoxAnswer into their result.
 */
#include "app/Aspetto.h"
#include "widgets/Conventions.h"
#include "widgets/Dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

// QTest columns and QFETCH carry values through QVariant, so each enum used as a column must be
// declared as a metatype.
Q_DECLARE_METATYPE(BoxKind)
Q_DECLARE_METATYPE(BoxAnswer)

namespace {
// How the test closes the real box: a button, or the Escape key.
enum class Close { Ok, Cancel, Yes, No, Escape, Enter };
} // namespace
Q_DECLARE_METATYPE(Close)

class TestDialogs final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // As at start-up: Qt's own texts in Italian.
    void initTestCase() { QVERIFY(Aspetto::caricaTraduzioni()); }

    // Each row gives the box kind, the text passed to show, how the timer closes the box, the text
    // the box must display, its button texts and the answer show must return. The button texts are
    // listed in the fixed Ok, Yes, No, Cancel order that realBox reads them in, not in their
    // on-screen order.
    void realBox_data() {
        QTest::addColumn<BoxKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Close>("close");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<BoxAnswer>("answer");

        const QStringList okCancel{QStringLiteral("OK"), QStringLiteral("Annulla")};
        const QStringList yesNo{QStringLiteral("Sì"), QStringLiteral("No")};
        // Only LF may reach the box, so 'a.\n\r\n\rb.' is expected as 'a.\n\nb.'.
        QTest::newRow("warning, LF CR LF CR")
            << BoxKind::Warning << QStringLiteral("Attenzione: a.\n\r\n\rb.") << Close::Ok
            << QStringLiteral("Attenzione: a.\n\nb.") << okCancel << BoxAnswer::Ok;
        // CR LF pairs as well: 'a\r\n\r\nb' must show as 'a\n\nb'.
        QTest::newRow("error closed by Cancel") << BoxKind::Error << QStringLiteral("a\r\n\r\nb") << Close::Cancel
                                                << QStringLiteral("a\n\nb") << okCancel << BoxAnswer::Cancel;
        // Escape answers Closed, kept apart from Cancel even though the box has an Annulla button.
        QTest::newRow("information closed by Escape") << BoxKind::Information << QStringLiteral("ok") << Close::Escape
                                                      << QStringLiteral("ok") << okCancel << BoxAnswer::Closed;
        // A Plain box has only OK. Every row expects Qt::PlainText, so the tags and the ampersand
        // stay literal text.
        QTest::newRow("plain, markup stays text")
            << BoxKind::Plain << QStringLiteral("<b>Rossi</b> & figli") << Close::Ok
            << QStringLiteral("<b>Rossi</b> & figli") << QStringList{QStringLiteral("OK")} << BoxAnswer::Ok;
        QTest::newRow("question, Yes") << BoxKind::Question << QStringLiteral("Esportare?") << Close::Yes
                                       << QStringLiteral("Esportare?") << yesNo << BoxAnswer::Yes;
        QTest::newRow("question, No") << BoxKind::Question << QStringLiteral("Esportare?") << Close::No
                                      << QStringLiteral("Esportare?") << yesNo << BoxAnswer::No;
        // Escape on a Yes/No question is Closed, not No, so a dismissed box is told apart from a
        // refusal.
        QTest::newRow("question, Escape is not No")
            << BoxKind::Question << QStringLiteral("Esportare?") << Close::Escape << QStringLiteral("Esportare?")
            << yesNo << BoxAnswer::Closed;
        const QStringList yesNoCancel{QStringLiteral("Sì"), QStringLiteral("No"), QStringLiteral("Annulla")};
        const QString salvare = QStringLiteral("Salvare le modifiche alla scheda corrente?");
        QTest::newRow("question with Annulla, Yes")
            << BoxKind::QuestionCancel << salvare << Close::Yes << salvare << yesNoCancel << BoxAnswer::Yes;
        QTest::newRow("question with Annulla, No")
            << BoxKind::QuestionCancel << salvare << Close::No << salvare << yesNoCancel << BoxAnswer::No;
        QTest::newRow("question with Annulla, Annulla")
            << BoxKind::QuestionCancel << salvare << Close::Cancel << salvare << yesNoCancel << BoxAnswer::Cancel;
        QTest::newRow("question with Annulla, Escape")
            << BoxKind::QuestionCancel << salvare << Close::Escape << salvare << yesNoCancel << BoxAnswer::Closed;
        // The warning before a step the user may regret: Enter takes the default, No.
        const QString comunque = QStringLiteral("Si vuole salvare comunque la scheda?");
        QTest::newRow("default No, Yes") << BoxKind::QuestionDefaultNo << comunque << Close::Yes << comunque << yesNo
                                         << BoxAnswer::Yes;
        // Enter presses the default button, which for QuestionDefaultNo must be No.
        QTest::newRow("default No, Enter")
            << BoxKind::QuestionDefaultNo << comunque << Close::Enter << comunque << yesNo << BoxAnswer::No;
        QTest::newRow("default No, Escape")
            << BoxKind::QuestionDefaultNo << comunque << Close::Escape << comunque << yesNo << BoxAnswer::Closed;
    }
    // The timer is queued before show because show blocks until the box closes. The zero-delay
    // callback only runs once the box's own event loop turns, and at that point the box is the
    // active modal widget.
    void realBox() {
        QFETCH(BoxKind, kind);
        QFETCH(QString, text);
        QFETCH(Close, close);
        QFETCH(QString, shown);
        QFETCH(QStringList, buttons);
        QFETCH(BoxAnswer, answer);

        // These are filled in by the callback and checked after show returns. AutoText differs
        // from the expected PlainText, so a value left unset would fail.
        QString seenText;
        Qt::TextFormat seenFormat = Qt::AutoText;
        QStringList seenButtons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenText = box->text();
            seenFormat = box->textFormat();
            // Buttons are read in this order and only when present, with '&' mnemonic marks
            // removed, so the translated labels compare whatever accelerator they carry.
            const QMessageBox::StandardButton which[] = {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No,
                                                         QMessageBox::Cancel};
            for (const auto b : which)
                if (box->button(b))
                    seenButtons << box->button(b)->text().remove(u'&');
            // A click closes the box with that button. The key cases send the key to the box
            // itself, and the rows expect Escape to give Closed and Return to give the default
            // button.
            switch (close) {
            case Close::Ok:
                box->button(QMessageBox::Ok)->click();
                break;
            case Close::Cancel:
                box->button(QMessageBox::Cancel)->click();
                break;
            case Close::Yes:
                box->button(QMessageBox::Yes)->click();
                break;
            case Close::No:
                box->button(QMessageBox::No)->click();
                break;
            case Close::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Close::Enter:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            }
        });
        // show returns only after the callback has closed the box, so every seen value is ready
        // for the comparisons below.
        QtDialogs dialogs;
        QCOMPARE(dialogs.show(nullptr, kind, text), answer);
        QCOMPARE(seenText, shown);
        QCOMPARE(seenFormat, Qt::PlainText);
        QCOMPARE(seenButtons, buttons);
    }

    // The context menu of every text field.
    void fieldMenuInItalian() {
        QLineEdit field;
        // The caller owns the standard context menu, hence the unique_ptr. Separators are skipped,
        // and the shortcut text after the tab plus any '&' marks are stripped, so only the labels
        // compare, in menu order.
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0).remove(u'&');
        QCOMPARE(texts, (QStringList{QStringLiteral("Annulla"), QStringLiteral("Rifai"), QStringLiteral("Taglia"),
                                     QStringLiteral("Copia"), QStringLiteral("Incolla"), QStringLiteral("Elimina"),
                                     QStringLiteral("Seleziona tutto")}));
        // Their keys named as an Italian keyboard names them, as the hints and the help do: "Ctrl+Maiusc+Z" for Rifai
        // where the desktop makes it so.
        for (const QAction* action : menu->actions())
            QVERIFY2(!action->text().contains(QLatin1String("Shift")), qPrintable(action->text()));
        // The platform's native name of each sequence must equal nomeTasti's.
        for (const QKeySequence& tasti :
             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Home),
              QKeySequence(Qt::Key_End), QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Delete)})
            QCOMPARE(tasti.toString(QKeySequence::NativeText), nomeTasti(tasti));
    }

    // Only a No stops the caller.
    void questionGoesOnUnlessNo() {
        // Scripted replaces only show, returning whatever next holds, so question's decision is
        // tested without a real box.
        struct Scripted final : Dialogs {
            BoxAnswer next;
            BoxAnswer show(QWidget*, BoxKind, const QString&) override { return next; }
            QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
        } d;
        // Every answer but No, including Closed and the Ok and Cancel a question box does not
        // offer, lets question return true.
        for (const BoxAnswer a : {BoxAnswer::Yes, BoxAnswer::Closed, BoxAnswer::Ok, BoxAnswer::Cancel}) {
            d.next = a;
            QVERIFY(d.question(nullptr, QString()));
        }
        d.next = BoxAnswer::No;
        QVERIFY(!d.question(nullptr, QString()));
    }

    // The question with Annulla: only Sì and No go on; any other way of closing the box is Annulla.
    void questionCancelStaysUnlessYesOrNo_data() {
        QTest::addColumn<BoxAnswer>("given");
        QTest::addColumn<BoxAnswer>("answer");
        QTest::newRow("Yes") << BoxAnswer::Yes << BoxAnswer::Yes;
        QTest::newRow("No") << BoxAnswer::No << BoxAnswer::No;
        QTest::newRow("Cancel") << BoxAnswer::Cancel << BoxAnswer::Cancel;
        // A box closed without a button counts as Annulla.
        QTest::newRow("closed") << BoxAnswer::Closed << BoxAnswer::Cancel;
    }
    void questionCancelStaysUnlessYesOrNo() {
        QFETCH(BoxAnswer, given);
        QFETCH(BoxAnswer, answer);
        struct Scripted final : Dialogs {
            BoxAnswer next;
            BoxKind kind = BoxKind::Plain;
            // It records the kind it is asked for, so the test can check that questionCancel opens
            // a QuestionCancel box.
            BoxAnswer show(QWidget*, BoxKind k, const QString&) override {
                kind = k;
                return next;
            }
            QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
        } d;
        d.next = given;
        QCOMPARE(d.questionCancel(nullptr, QString()), answer);
        QCOMPARE(d.kind, BoxKind::QuestionCancel);
    }

    // The question whose default is No goes on only on Sì.
    void confirmDefaultNoGoesOnOnlyOnYes() {
        struct Scripted final : Dialogs {
            BoxAnswer next;
            // Any other kind answers Yes, so a confirmDefaultNo that opened a different box would
            // go on in the loop below and fail it.
            BoxAnswer show(QWidget*, BoxKind k, const QString&) override {
                return k == BoxKind::QuestionDefaultNo ? next : BoxAnswer::Yes;
            }
            QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
        } d;
        for (const BoxAnswer a : {BoxAnswer::No, BoxAnswer::Closed, BoxAnswer::Ok, BoxAnswer::Cancel}) {
            d.next = a;
            QVERIFY(!d.confirmDefaultNo(nullptr, QString()));
        }
        d.next = BoxAnswer::Yes;
        QVERIFY(d.confirmDefaultNo(nullptr, QString()));
    }
};

// QTEST_MAIN builds a QApplication, which the message boxes and the line edit need.
QTEST_MAIN(TestDialogs)
#include "tst_gui_dialogs.moc"
