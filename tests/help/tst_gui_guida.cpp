/*
 * Tests TfrmGuida, the help window. openHelp queues a zero-delay timer and then calls the blocking
 * TfrmGuida::mostra. The timer's callback therefore runs inside the window's modal loop: it copies
 * the window's state into a Seen, optionally types into the text, and clicks Chiudi, which lets
 * mostra return. The tests cover each topic, a second opening after edits, and the state of a
 * window built without mostra.
 */
#include "help/Guida.h"
#include "help/HelpTexts.h"
#include "support/TestServizi.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Lets ArgomentoGuida serve as a column type in the data-driven test.
Q_DECLARE_METATYPE(ArgomentoGuida)

namespace {
// A snapshot of the open help window; its defaults remain when no help window was found.
struct Seen {
    QString caption, title, text;
    QObject* parent = nullptr;
    bool modal = false;
    Qt::WindowFlags flags;
    QSize size;
};

// Opens the help over `owner`, looks at the open window, optionally scribbles in it, and closes it with Chiudi.
Seen openHelp(Servizi& servizi, QWidget* owner, ArgomentoGuida topic, bool scribble = false) {
    Seen seen;
    // The callback fires only once an event loop runs, which here is the modal loop inside mostra,
    // so capturing locals by reference holds while mostra blocks.
    QTimer::singleShot(0, [&] {
        auto* guida = qobject_cast<TfrmGuida*>(QApplication::activeModalWidget());
        // When the active modal widget is not a help window, seen keeps its defaults and the
        // comparisons fail.
        if (!guida)
            return;
        auto* text = guida->findChild<QPlainTextEdit*>(QStringLiteral("txtGuida"));
        seen = {guida->windowTitle(), guida->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text(),
                text->toPlainText(),  guida->parent(),
                guida->isModal(),     guida->windowFlags(),
                guida->size()};
        if (scribble)
            text->appendPlainText(QStringLiteral("scritto a mano"));
        // Pressing Chiudi closes the dialog and ends its modal loop.
        QTest::mouseClick(guida->findChild<QPushButton*>(QStringLiteral("btnChiudi")), Qt::LeftButton);
    });
    TfrmGuida::mostra(servizi, owner, topic);
    return seen;
}
} // namespace

class TestGuida final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void topic_data() {
        QTest::addColumn<ArgomentoGuida>("topic");
        // One row per topic, named by its integer value.
        for (const ArgomentoGuida a : ArgomentiGuida())
            QTest::addRow("%d", int(a)) << a;
    }
    // Each topic's title and text in a modal, fixed window owned by the caller, destroyed when closed.
    void topic() {
        QFETCH(ArgomentoGuida, topic);
        TestServizi t;
        QWidget owner;
        owner.show();
        const Seen seen = openHelp(t.servizi, &owner, topic);
        QCOMPARE(seen.caption, QStringLiteral(" Guida all'utilizzo del software"));
        QCOMPARE(seen.title, TitoloGuida(topic));
        // On screen each CR LF CR LF separates two paragraphs by an empty line; the overview names the data folder
        // of the running program.
        QCOMPARE(seen.text, ParagrafiGuida(topic, t.servizi.programFolder).join(QStringLiteral("\n\n")));
        // Only the Avvio topic shows the cleaned path of the program folder.
        QCOMPARE(seen.text.contains(QDir::cleanPath(t.servizi.programFolder)), topic == ArgomentoGuida::Avvio);
        QCOMPARE(seen.parent, &owner);
        QVERIFY(seen.modal);
        QVERIFY(!(seen.flags & Qt::WindowCloseButtonHint));
        QCOMPARE(seen.size, QSize(670, 572));
        // No TfrmGuida is left among the owner's children, so closing destroyed the window rather
        // than hiding it.
        QVERIFY(owner.findChildren<TfrmGuida*>().isEmpty());
    }

    void secondOpeningIsFresh() {
        TestServizi t;
        QWidget owner;
        owner.show();
        // The first opening writes extra text; the second must show the original text, which
        // proves each opening builds a new window.
        const Seen first = openHelp(t.servizi, &owner, ArgomentoGuida::Avvio, true);
        QCOMPARE(first.title, TitoloGuida(ArgomentoGuida::Avvio));
        const Seen second = openHelp(t.servizi, &owner, ArgomentoGuida::Avvio);
        QCOMPARE(second.text, first.text);
        QVERIFY(!second.text.contains(QStringLiteral("scritto a mano")));
    }

    void designedState() {
        TestServizi t;
        // Built directly with no parent and no topic, to see the defaults before mostra fills
        // anything in.
        TfrmGuida guida(t.servizi, nullptr);
        QCOMPARE(guida.findChild<QLabel*>(QStringLiteral("lblTitolo"))->text(),
                 QStringLiteral("Argomento della guida."));
        auto* text = guida.findChild<QPlainTextEdit*>(QStringLiteral("txtGuida"));
        QVERIFY(text->isReadOnly());
        QVERIFY(text->toPlainText().isEmpty());
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(guida.findChild<QLabel*>(QStringLiteral("lnkWeb"))->text(),
                 QStringLiteral("Visualizza guida in formato PDF"));
    }
};

QTEST_MAIN(TestGuida)
#include "tst_gui_guida.moc"
