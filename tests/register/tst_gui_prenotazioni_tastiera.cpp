// The register from the keyboard: commands commit the field being typed in, every command has its shortcut,
// a booking goes from the keys to the archive, and Tab follows the form.
#include "register/RegistroFixture.h"
#include "support/Tastiera.h"

#include "widgets/Conventions.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QTimer>

namespace {

QString hintOf(const Registro& r, const char* command) {
    QWidget* w = r.get(command);
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    return r.text("panInfo");
}

// Everything a command may change, in one line; modal: the modal window the command opened (and closed).
QString state(const Registro& r, const QString& modal = QString()) {
    QStringList boxes;
    for (const auto& box : r.t.dialogs.shown)
        boxes << box.text;
    return QStringLiteral("pos=%1 day=%2 customer=%3 boxes=[%4] jobs=%5 opened=%6 modal=%7 %8")
        .arg(r.text("lblPosizione"), r.text("txtGiornoRit"), r.text("txtCliente"), boxes.join(u'|'))
        .arg(r.t.printer.jobs.size())
        .arg(r.t.opener.opened.size())
        .arg(modal)
        .arg(r.w->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
}

// Closes the next modal window as soon as it opens and tells which it was.
void closeNextModal(QObject* context, QString& seen) {
    QTimer::singleShot(0, context, [&seen] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            seen = modal->objectName();
            modal->close();
        }
    });
}

} // namespace

class TestGuiPrenotazioniTastiera : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandsCommitTheFocusedField_data();
    void commandsCommitTheFocusedField();
    void shortcuts_data();
    void shortcuts();
    void shortcutsOnlyOnTheWorkingPanel();
    void bookingWithKeysOnly();
    void tabFollowsTheForm();
};

// Typed into a field and saved at once by clicking the picture: what is stored is what leaving the field gives.
void TestGuiPrenotazioniTastiera::commandsCommitTheFocusedField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // the stored field, or the warning when the save stops
    QTest::newRow("total 1,2,3") << "txtTotale"
                                 << ""
                                 << "1,2,3"
                                 << "0,00";
    QTest::newRow("total typed in front of 45,50") << "txtTotale"
                                                   << "45,50"
                                                   << "1,2,3"
                                                   << "0,00";
    QTest::newRow("total 12,5") << "txtTotale"
                                << ""
                                << "12,5"
                                << "12,50";
    QTest::newRow("persons emptied") << "txtPersone"
                                     << "4"
                                     << ""
                                     << "0";
    QTest::newRow("hour 7 pasted is emptied, so the hour is missing")
        << "txtOreRit"
        << ""
        << "7"
        << "Attenzione: per salvare la scheda è necessario indicare l'ora a cui la prenotazione si riferisce.";
}

void TestGuiPrenotazioniTastiera::commandsCommitTheFocusedField() {
    QFETCH(QString, field);
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Registro r;
    r.compila();
    const QByteArray name = field.toLatin1();
    r.set(name.constData(), initial);
    QWidget* w = r.get(name.constData());
    w->setFocus();
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit)
        edit = qobject_cast<QComboBox*>(w)->lineEdit();
    edit->setCursorPosition(0);
    if (field == QLatin1String("txtOreRit")) {
        edit->insert(typed); // pasted: the field takes no typed keys
    } else if (typed.isEmpty()) {
        edit->end(false);
        premi(QStringLiteral("{BS}"));
    } else {
        QTest::keyClicks(w, typed);
    }

    r.click("cmdSalva");

    QCOMPARE(r.t.dialogs.shown.size(), 1);
    if (r.t.dialogs.shown.at(0).kind == BoxKind::Warning) {
        QCOMPARE(r.t.dialogs.shown.at(0).text, stored);
        return;
    }
    const TScheda s = leggiArchivio(r.archivio(), 1);
    const auto campo = field == QLatin1String("txtTotale") ? TScheda::Totale : TScheda::Persone;
    QCOMPARE(s.field(campo), stored);
    QCOMPARE(r.text(name.constData()), stored);
    // The field keeps the focus and its highlight.
    QCOMPARE(r.focused(), field);
    QVERIFY(r.get(QByteArray("eff" + name.mid(3)).constData())->isVisible());
}

// Each shortcut does what its picture does, after the leave rule of the field being typed in (the total, with
// "1,2,3" typed), and its hint names it. The form holds a valid new booking; the archive three bookings.
void TestGuiPrenotazioniTastiera::shortcuts_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("after"); // what differs from the state before, in the words of state()

    const auto row = [](const char* name, const char* command, QKeyCombination keys, const QString& hint,
                        const QString& after) {
        QTest::newRow(name) << QString::fromLatin1(command) << QKeySequence(keys) << hint << after;
    };
    const QString booked = QStringLiteral("pos= day=05 customer=Rossi Mario boxes=[%1] jobs=%2 opened=0 modal=%3 "
                                          "shown");
    // The total typed is a change of the user's: the commands that drop the form ask first (answered No, they go
    // on).
    const QString ask = QStringLiteral("Salvare le modifiche alla scheda corrente?");
    row("New", "cmdNuovo", Qt::CTRL | Qt::Key_N,
        QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda. (Ctrl+N)"),
        QStringLiteral("pos= day= customer= boxes=[%1] jobs=0 opened=0 modal= shown").arg(ask));
    row("Duplicate", "cmdDuplica", Qt::CTRL | Qt::Key_D,
        QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti. "
                       "(Ctrl+D)"),
        booked
            .arg(QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è "
                                "stata inserita in archivio."))
            .arg(0)
            .arg(QString()));
    row("Save", "cmdSalva", Qt::CTRL | Qt::Key_S, QStringLiteral("Salva la scheda corrente in archivio. (Ctrl+S)"),
        QStringLiteral("pos=4 day=05 customer=Rossi Mario boxes=[La scheda corrente è stata salvata in archivio.] "
                       "jobs=0 opened=0 modal= shown"));
    row("Find", "cmdTrova", Qt::CTRL | Qt::Key_F, QStringLiteral("Trova una scheda in archivio. (Ctrl+F)"),
        booked.arg(QString()).arg(0).arg(QStringLiteral("frmTrovaPrenotazioni")));
    row("Preview", "cmdAnteprima", Qt::CTRL | Qt::SHIFT | Qt::Key_P,
        QStringLiteral("Visualizza l'anteprima di stampa della scheda corrente. (Ctrl+Maiusc+P)"),
        booked.arg(QString()).arg(1).arg(QString()));
    row("Print", "cmdStampa", Qt::CTRL | Qt::Key_P, QStringLiteral("Stampa la scheda corrente. (Ctrl+P)"),
        booked.arg(QString()).arg(1).arg(QString()));
    row("First", "cmdPrimo", Qt::ALT | Qt::Key_Home,
        QStringLiteral("Visualizza la prima scheda in archivio. (Alt+Inizio)"),
        QStringLiteral("pos=1 day=01 customer=Cliente 1 boxes=[%1] jobs=0 opened=0 modal= shown").arg(ask));
    row("Previous", "cmdIndietro", QKeyCombination(Qt::Key_PageUp),
        QStringLiteral("Visualizza la scheda precedente in archivio. (Pag↑)"),
        QStringLiteral("pos=1 day=01 customer=Cliente 1 boxes=[%1] jobs=0 opened=0 modal= shown").arg(ask));
    row("Next", "cmdAvanti", QKeyCombination(Qt::Key_PageDown),
        QStringLiteral("Visualizza la scheda successiva in archivio. (Pag↓)"),
        QStringLiteral("pos=1 day=01 customer=Cliente 1 boxes=[%1] jobs=0 opened=0 modal= shown").arg(ask));
    row("Last", "cmdUltimo", Qt::ALT | Qt::Key_End,
        QStringLiteral("Visualizza l'ultima scheda in archivio. (Alt+Fine)"),
        QStringLiteral("pos=3 day=03 customer=Cliente 3 boxes=[%1] jobs=0 opened=0 modal= shown").arg(ask));
    row("Export", "cmdEsporta", Qt::CTRL | Qt::Key_E,
        QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel. (Ctrl+E)"),
        booked.arg(QString()).arg(0).arg(QStringLiteral("frmExpPrenotazioni")));
    row("Help", "cmdGuida", QKeyCombination(Qt::Key_F1),
        QStringLiteral("Visualizza la pagina della guida sensibile al contesto. (F1)"),
        booked.arg(QString()).arg(0).arg(QStringLiteral("frmGuida")));
    row("Exit", "cmdEsci", Qt::CTRL | Qt::Key_W, QStringLiteral("Esci da questa schermata di lavoro. (Ctrl+W)"),
        QStringLiteral("pos= day=05 customer=Rossi Mario boxes=[%1] jobs=0 opened=0 modal= hidden").arg(ask));
    row("Mail", "cmdEmail", Qt::CTRL | Qt::Key_I,
        QStringLiteral("Invia al cliente una e-mail di conferma prenotazione. (Ctrl+I)"),
        booked
            .arg(QStringLiteral("Attenzione: per inviare la conferma di prenotazione al cliente è necessario "
                                "indicare l'indirizzo di posta elettronica."))
            .arg(0)
            .arg(QString()));
    row("Current time", "impRitiro", Qt::CTRL | Qt::Key_T,
        QStringLiteral("Inserisci la data e l'ora corrente. (Ctrl+T)"),
        QStringLiteral("pos= day=07 customer=Rossi Mario boxes=[] jobs=0 opened=0 modal= shown"));
}

void TestGuiPrenotazioniTastiera::shortcuts() {
    QFETCH(QString, command);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, hint);
    QFETCH(QString, after);
    Registro r;
    scriviArchivio(r.archivio(), 3);
    r.compila();
    QWidget* totale = r.get("txtTotale");
    totale->setFocus();
    QTest::keyClicks(totale, QStringLiteral("1,2,3"));
    const QString before = state(r);

    // The total's leave rule runs before the command has done anything.
    QString atRule;
    connect(totale->findChild<FieldConvention*>(), &FieldConvention::exited, r.w.get(), [&] {
        if (atRule.isEmpty())
            atRule = state(r) + QStringLiteral(" total=") + r.text("txtTotale");
    });
    QString modal;
    closeNextModal(r.w.get(), modal);
    const QKeyCombination key = keys[0];
    QTest::keyClick(totale, key.key(), key.keyboardModifiers());

    QCOMPARE(atRule, before + QStringLiteral(" total=0,00"));
    QCOMPARE(state(r, modal), after);
    if (command == QLatin1String("cmdSalva"))
        QCOMPARE(leggiArchivio(r.archivio(), 4).field(TScheda::Totale), QStringLiteral("0,00"));
    // The tooltip names the keys as the hint bar does.
    QCOMPARE(r.get(command.toLatin1().constData())->toolTip(), hint);
    if (r.w->isVisible())
        QCOMPARE(hintOf(r, command.toLatin1().constData()), hint);
}

// The year panel answers only to F1 and to the exit's Ctrl+W; under a modal window the register's shortcuts do
// nothing.
void TestGuiPrenotazioniTastiera::shortcutsOnlyOnTheWorkingPanel() {
    Registro anno{QString()};
    QWidget* txtAnno = anno.get("txtAnno");
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_N, QKeyCombination(Qt::Key_PageDown),
                                      Qt::CTRL | Qt::Key_T, Qt::CTRL | Qt::Key_E})
        QTest::keyClick(txtAnno, key.key(), key.keyboardModifiers());
    QVERIFY(anno.t.dialogs.shown.isEmpty());
    QVERIFY(anno.w->isVisible());
    QVERIFY(anno.get("panAvvio")->isVisible());
    QCOMPARE(anno.text("txtGiornoRit"), QString());
    QString modal;
    closeNextModal(anno.w.get(), modal);
    QTest::keyClick(txtAnno, Qt::Key_F1);
    QCOMPARE(modal, QStringLiteral("frmGuida"));
    QCOMPARE(anno.get("imgEsci")->toolTip(), QStringLiteral("Esci da questa schermata di lavoro. (Ctrl+W)"));
    QApplication::setActiveWindow(anno.w.get());
    QVERIFY(QTest::qWaitForWindowActive(anno.w.get()));
    QTest::keyClick(txtAnno, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!anno.w->isVisible());

    Registro r;
    r.compila();
    QString under;
    QTimer::singleShot(0, r.w.get(), [&] {
        QWidget* search = QApplication::activeModalWidget();
        if (!search)
            return;
        QWidget* field = search->focusWidget();
        QTest::keyClick(field, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        under = r.text("txtCliente") + u'|' + QString::number(r.t.dialogs.shown.size());
        search->close();
    });
    r.click("cmdTrova");
    QCOMPARE(under, QStringLiteral("Rossi Mario|0"));
}

// A whole booking entered with keys only: the lists opened with Alt+Down or F4 and picked with the arrows and
// Enter, the texts typed, Tab and Enter to move on, Ctrl+S to save; then read back from the archive.
void TestGuiPrenotazioniTastiera::bookingWithKeysOnly() {
    Registro r;
    const struct {
        const char* field; // where the focus is before the keys
        const char* keys;
    } steps[] = {
        {"txtGiornoRit", "{ALTDOWN}{DOWN*4}{ENTER}{TAB}"},
        {"txtMeseRit", "{F4}{DOWN*2}{ENTER}{ENTER}"},
        {"txtOreRit", "{ALTDOWN}{DOWN*20}{ENTER}{TAB}"},
        {"txtMinutiRit", "{F4}{DOWN*30}{ENTER}{TAB}"},
        {"txtStato", "{ALTDOWN}{DOWN*3}{ENTER}{TAB}"},
        {"txtCliente", "Rossi Mario{TAB}"},
        {"txtRecapito", "333 1234567{ENTER}"},
        {"txtPersone", "{BS}4{TAB}"},
        {"txtMenu", "{F4}{DOWN}{ENTER}{TAB}"},
        {"txtEmail", "mario@example.it{TAB}"},
        {"txtSegnalazioni", "Tavolo vicino alla finestra{TAB}"},
        {"txtIntolleranze", "Glutine{ENTER}"},
        {"txtPreferenze", "Vino rosso{TAB}"},
        {"txtTavoli", "12{TAB}"},
        {"txtCameriere", "Luca{TAB}"},
        {"txtNote", "Anniversario{TAB}"},
        {"txtOreRic", "{ALTDOWN}{DOWN*22}{ENTER}{TAB}"},
        {"txtMinutiRic", "{F4}{DOWN*15}{ENTER}{TAB}"},
        {"txtTotale", "{BS*4}120,5"},
    };
    for (const auto& step : steps) {
        QCOMPARE(r.focused(), QLatin1String(step.field));
        premi(QLatin1String(step.keys));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).text, QStringLiteral("La scheda corrente è stata salvata in archivio."));
    const TScheda s = leggiArchivio(r.archivio(), 1);
    const QStringList stored = {
        QStringLiteral("05"),
        QStringLiteral("Marzo"),
        QStringLiteral("2024"),
        QStringLiteral("05/03/2024"),
        QStringLiteral("20"),
        QStringLiteral("30"),
        QStringLiteral("20:30"),
        QStringLiteral("05"),
        QStringLiteral("Marzo"),
        QStringLiteral("2024"),
        QStringLiteral("05/03/2024"),
        QStringLiteral("22"),
        QStringLiteral("15"),
        QStringLiteral("22:15"),
        QStringLiteral("Annullata"),
        QStringLiteral("Rossi Mario"),
        QStringLiteral("333 1234567"),
        QStringLiteral("4"),
        QStringLiteral("Pranzo"),
        QStringLiteral("mario@example.it"),
        QStringLiteral("Tavolo vicino alla finestra"),
        QStringLiteral("Glutine"),
        QStringLiteral("Vino rosso"),
        QStringLiteral("12"),
        QStringLiteral("Luca"),
        QStringLiteral("Anniversario"),
        QStringLiteral("120,50"),
    };
    for (int i = 0; i < TScheda::NumeroCampi; ++i) {
        const auto campo = static_cast<TScheda::Campo>(i);
        QVERIFY2(s.field(campo) == stored.at(i), qPrintable(TScheda::nomeCampo(campo) + u'=' + s.field(campo)));
    }
}

// Tab and Shift+Tab go round the fields in the order of the Enter chain, on the year panel and on the form.
void TestGuiPrenotazioniTastiera::tabFollowsTheForm() {
    Registro anno{QString()};
    QCOMPARE(anno.focused(), QStringLiteral("txtAnno"));
    premi(QStringLiteral("{TAB}"));
    QCOMPARE(anno.focused(), QStringLiteral("btnApri"));
    premi(QStringLiteral("{TAB}"));
    QCOMPARE(anno.focused(), QStringLiteral("txtAnno"));

    Registro r;
    const QStringList ring = {
        QStringLiteral("txtGiornoRit"),  QStringLiteral("txtMeseRit"),      QStringLiteral("txtOreRit"),
        QStringLiteral("txtMinutiRit"),  QStringLiteral("txtStato"),        QStringLiteral("txtCliente"),
        QStringLiteral("txtRecapito"),   QStringLiteral("txtPersone"),      QStringLiteral("txtMenu"),
        QStringLiteral("txtEmail"),      QStringLiteral("txtSegnalazioni"), QStringLiteral("txtIntolleranze"),
        QStringLiteral("txtPreferenze"), QStringLiteral("txtTavoli"),       QStringLiteral("txtCameriere"),
        QStringLiteral("txtNote"),       QStringLiteral("txtOreRic"),       QStringLiteral("txtMinutiRic"),
        QStringLiteral("txtTotale"),
    };
    QStringList forward, backward;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        forward << r.focused();
        premi(QStringLiteral("{TAB}"));
    }
    QCOMPARE(forward, ring);
    QCOMPARE(r.focused(), ring.first());
    for (qsizetype i = 0; i < ring.size(); ++i) {
        premi(QStringLiteral("{BACKTAB}"));
        backward.prepend(r.focused());
    }
    QCOMPARE(backward, ring);
}

QTEST_MAIN(TestGuiPrenotazioniTastiera)
#include "tst_gui_prenotazioni_tastiera.moc"
