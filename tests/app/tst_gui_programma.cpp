/*
 * Drives the program's windows the way a user would and checks where each path ends. The Program
 * helper builds a Programma on test services and reads compact steps joined by "|": "frmX.control"
 * clicks, "frmX.control=text" types, "close:frmX" closes a window by its frame, and
 * "frmX.slot:=text" writes a label. Before each click it arms closeNextModal, a zero-delay timer
 * that records the next modal dialog and closes it. Data-driven rows then compare the windows left
 * visible, the quit requests and addresses counted by the test services, and the modals met. Other
 * tests cover creation order, creation after the login, F1 help, Tab order, keyboard use of the
 * main menu, focus, and what windows keep when they are hidden.
 */
#include "access/PasswordStore.h"
#include "app/Programma.h"
#include "help/HelpTexts.h"
#include "register/Prenotazioni.h"
#include "search/TrovaPrenotazioni.h"
#include "support/Tastiera.h"
#include "support/TestServizi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// Lets the enum sit in a QTest data column, so helpKey_data can add a topic and helpKey can take
// it back with QFETCH.
Q_DECLARE_METATYPE(ArgomentoGuida)

namespace {

// The whole set of long-lived windows on test services, with the initial password in the store.
struct Program {
    // Declared before p so that it is destroyed after it: members go in reverse order, and the
    // Programma is built on these services.
    TestServizi t;
    // Held by pointer so that it can be built after the password store has been written, or built
    // straight away for the menu.
    std::unique_ptr<Programma> p;
    QStringList modals; // the modal windows seen, closed by their "Chiudi" as soon as they open

    // At the login with the initial password in the store; or, skipping the login (and its costly hash), at the main
    // menu as a correct password leaves it.
    enum class Da { Login, Menu };
    // With Da::Menu the store is left alone and the menu is shown through mostra, so no password
    // is hashed; with Da::Login only the login window is shown.
    explicit Program(Da da = Da::Login) {
        if (da == Da::Menu) {
            p = std::make_unique<Programma>(t.servizi);
            p->finestre().mostra(Finestra::Avvio);
            return;
        }
        // Puts the initial password in the store before the Programma exists, so the login checks
        // against it; Login below types the same word.
        PasswordStore::change(t.servizi.programFolder, QStringLiteral("pergolamirtosa"));
        p = std::make_unique<Programma>(t.servizi);
        // The owner shows no window by itself (creation checks this), so the login is shown here,
        // as start-up would show it.
        window(QStringLiteral("frmPassword"))->show();
    }
    // Searches only the long-lived windows in ordine() and returns the first whose object name
    // matches, or nullptr. Dialogs opened modally and the search window are not in that list, so
    // run returns false for any step that names them.
    QWidget* window(const QString& name) const {
        for (QWidget* w : p->ordine())
            if (w->objectName() == name)
                return w;
        return nullptr;
    }
    // Lists the names in ordine() order; graph and menuByKeys expect either no name or exactly
    // one.
    QStringList visible() const {
        QStringList names;
        for (QWidget* w : p->ordine())
            if (w->isVisible())
                names << w->objectName();
        return names;
    }
    // The zero-delay timer runs the next time events are processed. When a click opens a modal
    // dialog, that happens inside the dialog's own event loop, where activeModalWidget is the
    // dialog. One call handles one modal only: if no modal is up when the timer fires, nothing is
    // recorded and the timer is used up.
    void closeNextModal() {
        QTimer::singleShot(0, [this] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal)
                return;
            // Recorded as "name@parent", followed by ":title" when the dialog has a lblTitolo, for
            // example "frmGuida@frmAvvio:Uno sguardo a Ornelta.".
            QString seen = modal->objectName() + u'@' + modal->parentWidget()->objectName();
            if (auto* title = modal->findChild<QLabel*>(QStringLiteral("lblTitolo")))
                seen += u':' + title->text();
            modals << seen;
            // Clicking the dialog's own close button runs its handler, as the user's click would;
            // reject is used only when there is no such button.
            if (auto* close = modal->findChild<QAbstractButton*>(QStringLiteral("btnChiudi")))
                close->click();
            else
                modal->reject();
        });
    }
    // "frmX.control" clicks, "frmX.control=text" types, "close:frmX" closes a window by its frame,
    // "frmX.slot:=text" writes a state slot.
    bool run(const QString& step) {
        // "close:" is six characters long, so mid(6) leaves the window name, for example
        // "frmAvvio" from "close:frmAvvio".
        if (step.startsWith(QLatin1String("close:"))) {
            QWidget* w = window(step.mid(6));
            if (!w)
                return false;
            w->close();
            return true;
        }
        // Everything before the first dot names the window and everything after it names the
        // control, so control names never contain a dot.
        const qsizetype dot = step.indexOf(u'.');
        QWidget* w = window(step.left(dot));
        if (!w)
            return false;
        // Worked example: "frmCalendarioServizi.lblMemory:=mese" leaves "lblMemory:=mese". The
        // text is what follows the first '=' ("mese"), and the control is cut at ":="
        // ("lblMemory"). For "frmPassword.txtPassword=abc" the text is "abc" and the control is
        // cut at '='.
        QString control = step.mid(dot + 1);
        QString text;
        const bool slot = control.contains(QLatin1String(":="));
        if (control.contains(u'=')) {
            text = control.mid(control.indexOf(u'=') + 1);
            control = control.left(control.indexOf(slot ? QLatin1String(":=") : QLatin1String("=")));
        }
        // Searches all descendants by object name, so controls nested inside panels are found.
        QWidget* c = w->findChild<QWidget*>(control);
        if (!c)
            return false;
        if (slot) {
            // A state slot is written directly with setText, so no key events reach the window;
            // the control is taken to be a label.
            static_cast<QLabel*>(c)->setText(text);
        } else if (step.contains(u'=')) {
            // Focus comes first so that the keys reach the field. keyClicks adds to any text
            // already in the field and does not replace it.
            c->setFocus();
            QTest::keyClicks(c, text);
        } else {
            // Armed before the click: if the click opens a modal dialog, mouseClick does not
            // return until that dialog is closed, so the closer must already be queued.
            closeNextModal();
            // Clicks the centre of the control, in its own coordinates.
            QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        }
        // Runs the work queued by the step, such as window switches, before the next step looks at
        // which windows are visible.
        QApplication::processEvents();
        return true;
    }
};

// Types the password stored by the Program constructor and presses OK, which leads to the main
// menu.
const QString Login = QStringLiteral("frmPassword.txtPassword=pergolamirtosa|frmPassword.cmdOK");

// Makes the window the active one, as the user's click on it would, so that its shortcuts act.
bool activate(QWidget* w) {
    // Both calls are made so that the window becomes active in a test run as it would after a
    // click. The result is false if the window does not become active before qWaitForWindowActive
    // gives up.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// The names of the controls that Tab reaches in turn from the one that has the focus, `count` presses long.
QStringList tabWalk(int count) {
    // Each name is taken before its Tab press, so the list starts with the control that had the
    // focus and holds `count` names.
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QWidget* f = QApplication::focusWidget();
        // The line edit inside an editable combo box takes the focus; the combo's name is reported
        // in its place, to match the names in the order lists.
        if (f && qobject_cast<QComboBox*>(f->parentWidget()))
            f = f->parentWidget();
        names << (f ? f->objectName() : QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
}

// Plays keys on whatever has the focus: named keys separated by blanks, "TAB*3" repeating one.
void keys(const QString& sequence) {
    // Wraps each word in braces for premi: "TAB*3 ENTER" becomes "{TAB*3}{ENTER}". Repeated blanks
    // are dropped.
    QString nominati;
    for (const QString& passo : sequence.split(u' ', Qt::SkipEmptyParts))
        nominati += u'{' + passo + u'}';
    premi(nominati);
}

// The fifteen menu commands in Tab order, starting from the register's picture. Counting Tab
// presses from index 0: TAB*2 reaches imgServizio, TAB*4 reaches imgServizi, and TAB*15 comes
// round to imgPrenotazioni again.
const QStringList kComandiMenu = {
    QStringLiteral("imgPrenotazioni"), QStringLiteral("btnPrenotazioni"), QStringLiteral("imgServizio"),
    QStringLiteral("btnServizio"),     QStringLiteral("imgServizi"),      QStringLiteral("btnServizi"),
    QStringLiteral("imgDatiCliente"),  QStringLiteral("btnDatiCliente"),  QStringLiteral("imgSala"),
    QStringLiteral("btnSala"),         QStringLiteral("imgSito"),         QStringLiteral("imgCopyright"),
    QStringLiteral("imgEsci"),         QStringLiteral("imgInfo"),         QStringLiteral("imgGuida")};

} // namespace

// Each test builds its own services and Programma, so nothing carries over from one slot to the
// next.
class TestProgramma final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The ten windows, once each, in their order, with their captions; none is shown by the owner itself.
    void creation() {
        // Ten windows are expected, each hidden and each a top-level window.
        TestServizi t;
        Programma p(t.servizi);
        QStringList names, captions;
        for (QWidget* w : p.ordine()) {
            names << w->objectName();
            captions << w->windowTitle();
            QVERIFY(!w->isVisible());
            QVERIFY(w->isWindow());
        }
        QCOMPARE(names, (QStringList{QStringLiteral("frmPassword"), QStringLiteral("frmAvvio"),
                                     QStringLiteral("frmCambiaPassword"), QStringLiteral("frmPrenotazioni"),
                                     QStringLiteral("frmCalendarioServizi"), QStringLiteral("frmRiepAnnuale"),
                                     QStringLiteral("frmRiepGiornaliero"), QStringLiteral("frmRiepMensile"),
                                     QStringLiteral("frmRiepIntervallo"), QStringLiteral("TfrmServizio")}));
        // The service window is built from a different class from the others, as its object name
        // shows, yet it carries the same " Ornelta - " caption prefix.
        QCOMPARE(captions.last(), QStringLiteral(" Ornelta - Servizio del giorno"));
        QCOMPARE(captions.mid(0, 3), (QStringList{QStringLiteral(" Ornelta - Autenticazione"),
                                                  QStringLiteral(" Ornelta"), QStringLiteral(" Cambia password")}));
        const FinestreProgramma& f = p.finestre();
        // The named pointers in FinestreProgramma must match ordine() item by item. They are
        // compared as const void* because the pointers have different static types.
        const QList<const void*> filled{f.password,          f.avvio,       f.cambiaPassword,  f.prenotazioni,
                                        f.calendarioServizi, f.riepAnnuale, f.riepGiornaliero, f.riepMensile,
                                        f.riepIntervallo,    f.servizio};
        for (qsizetype i = 0; i < filled.size(); ++i)
            QCOMPARE(filled.at(i), static_cast<const void*>(p.ordine().at(std::size_t(i))));
        // Building the windows alone must not ask the program to end.
        QCOMPARE(t.quitCalls, 0);
    }

    // As the program starts: the login alone, shown and drawn before the other windows exist, which come right after
    // it is on the screen, in their order; or at once when one of them is asked for before that.
    void loginPrima() {
        // The services are shared by both blocks, so quitCalls counts the requests from both
        // Programma objects.
        TestServizi t;
        {
            Programma p(t.servizi, Programma::Creazione::LoginPrima);
            // In this mode only the login exists at first, and the menu pointer is still null.
            QCOMPARE(p.ordine().size(), std::size_t(1));
            QVERIFY(!p.finestre().avvio);
            QWidget* login = p.ordine().front();
            login->show();
            QVERIFY(QTest::qWaitForWindowExposed(login));
            // QTRY because the other nine windows appear through the event loop only after the
            // login is exposed; none of them is shown.
            QTRY_COMPARE(p.ordine().size(), std::size_t(10));
            QCOMPARE(p.ordine().back()->objectName(), QStringLiteral("TfrmServizio"));
            for (std::size_t i = 1; i < p.ordine().size(); ++i)
                QVERIFY(!p.ordine().at(i)->isVisible());
        }
        {
            Programma p(t.servizi, Programma::Creazione::LoginPrima);
            // Asking for a window before the login is on screen builds all ten at once and shows
            // the one asked for, at index 1.
            QVERIFY(p.finestre().mostra(Finestra::Avvio));
            QCOMPARE(p.ordine().size(), std::size_t(10));
            QVERIFY(p.ordine().at(1)->isVisible());
        }
        QCOMPARE(t.quitCalls, 0);
    }

    // One row per way of leaving a window: the steps that lead there and leave, the one window visible
    // afterwards, the requests to end the program, the modal windows met, and what reached the system.
    void graph_data() {
        // One column per outcome checked by graph. "visible" is a single name, or empty when no
        // window is left on screen.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<int>("quits");
        QTest::addColumn<QStringList>("modals");
        QTest::addColumn<QStringList>("opened");
        const QStringList none;
        const QString avvio = QStringLiteral("frmAvvio");

        // With no steps the program waits at the login.
        QTest::newRow("start-up: login") << ""
                                         << "frmPassword" << 0 << none << none;
        QTest::newRow("login: right password") << Login << avvio << 0 << none << none;
        QTest::newRow("login: Cambia password") << "frmPassword.btnCambiaPassword"
                                                << "frmCambiaPassword" << 0 << none << none;
        // Leaving from the login hides every window and asks once to end the program.
        QTest::newRow("login: Esci") << "frmPassword.cmdEsci"
                                     << "" << 1 << none << none;
        // A wrong password typed first does not stop the password change window from opening, and
        // its Chiudi goes back to the login.
        QTest::newRow("change: Chiudi") << "frmPassword.txtPassword=abc|frmPassword.btnCambiaPassword|"
                                           "frmCambiaPassword.cmdEsci"
                                        << "frmPassword" << 0 << none << none;
        // Old password, new password and a matching confirmation; after OK the login is the one
        // window shown again.
        QTest::newRow("change: OK after a change")
            << "frmPassword.btnCambiaPassword|frmCambiaPassword.txtPasswordOld=pergolamirtosa|"
               "frmCambiaPassword.txtPasswordNew=nuova|frmCambiaPassword.txtConferma=nuova|frmCambiaPassword.cmdOK"
            << "frmPassword" << 0 << none << none;
        QTest::newRow("menu: register picture")
            << Login + QStringLiteral("|frmAvvio.imgPrenotazioni") << "frmPrenotazioni" << 0 << none << none;
        QTest::newRow("menu: register button")
            << Login + QStringLiteral("|frmAvvio.btnPrenotazioni") << "frmPrenotazioni" << 0 << none << none;
        QTest::newRow("menu: calendar picture")
            << Login + QStringLiteral("|frmAvvio.imgServizi") << "frmCalendarioServizi" << 0 << none << none;
        QTest::newRow("menu: calendar button")
            << Login + QStringLiteral("|frmAvvio.btnServizi") << "frmCalendarioServizi" << 0 << none << none;
        QTest::newRow("menu: about") << Login + QStringLiteral("|frmAvvio.imgInfo") << avvio << 0
                                     << QStringList{QStringLiteral("frmInfo@frmAvvio")} << none;
        QTest::newRow("menu: credits") << Login + QStringLiteral("|frmAvvio.imgCopyright") << avvio << 0
                                       << QStringList{QStringLiteral("frmSplash@frmAvvio")} << none;
        QTest::newRow("menu: help") << Login + QStringLiteral("|frmAvvio.imgGuida") << avvio << 0
                                    << QStringList{QStringLiteral("frmGuida@frmAvvio:Uno sguardo a Ornelta.")} << none;
        // The website opens no window: its address is only recorded by the test opener.
        QTest::newRow("menu: website") << Login + QStringLiteral("|frmAvvio.imgSito") << avvio << 0 << none
                                       << QStringList{WebsiteAddress};
        // The exit icon records one quit request, and the row expects the menu still visible
        // afterwards.
        QTest::newRow("menu: exit icon") << Login + QStringLiteral("|frmAvvio.imgEsci") << avvio << 1 << none << none;
        // Closing the menu by its frame leaves no window visible and asks to end the program.
        QTest::newRow("menu: close button") << Login + QStringLiteral("|close:frmAvvio") << "" << 1 << none << none;

        // The rows below rest on the close handlers of the register, the calendar and the summaries.
        QTest::newRow("register: close button")
            << Login + QStringLiteral("|frmAvvio.imgPrenotazioni|close:frmPrenotazioni") << avvio << 0 << none << none;
        QTest::newRow("register: exit picture of the year panel")
            << Login + QStringLiteral("|frmAvvio.imgPrenotazioni|frmPrenotazioni.imgEsci") << avvio << 0 << none
            << none;
        QTest::newRow("calendar: closed without a period")
            << Login + QStringLiteral("|frmAvvio.imgServizi|close:frmCalendarioServizi") << avvio << 0 << none << none;
        // The word written into the calendar's lblMemory decides which summary closing the
        // calendar opens; for example "mese" leads to frmRiepMensile. Each mode adds two rows: one
        // reaching the summary and one closing it back to the menu.
        const struct {
            const char* mode;
            const char* window;
        } modes[] = {{"oggi", "frmRiepAnnuale"},
                     {"giorno", "frmRiepGiornaliero"},
                     {"mese", "frmRiepMensile"},
                     {"intervallo", "frmRiepIntervallo"}};
        for (const auto& m : modes) {
            const QString toSummary = Login + QStringLiteral("|frmAvvio.imgServizi|frmCalendarioServizi.lblMemory:=") +
                                      QLatin1String(m.mode) + QStringLiteral("|close:frmCalendarioServizi");
            QTest::addRow("calendar: mode word %s", m.mode) << toSummary << m.window << 0 << none << none;
            QTest::addRow("summary %s: close button back to the menu", m.mode)
                << toSummary + QStringLiteral("|close:") + QLatin1String(m.window) << avvio << 0 << none << none;
        }
    }
    // Each row starts at the login with the initial password in the store.
    void graph() {
        QFETCH(QString, steps);
        QFETCH(QString, visible);
        QFETCH(int, quits);
        QFETCH(QStringList, modals);
        QFETCH(QStringList, opened);
        Program program;
        for (const QString& step : steps.split(u'|', Qt::SkipEmptyParts))
            QVERIFY2(program.run(step), qPrintable(step));
        // An empty expected name becomes an empty list, so the row asks that no window be left on
        // screen.
        QCOMPARE(program.visible(), visible.isEmpty() ? QStringList{} : QStringList{visible});
        QCOMPARE(program.t.quitCalls, quits);
        QCOMPARE(program.modals, modals);
        QCOMPARE(program.t.opener.opened, opened);
        // Every modal met along the steps must have been closed by closeNextModal.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // F1 opens the window's own help in every window that has a help command, from whatever has the focus.
    void helpKey_data() {
        // Steps run before the window is activated and F1 is pressed there.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("window");
        QTest::addColumn<ArgomentoGuida>("topic");
        const QString registro = Login + QStringLiteral("|frmAvvio.imgPrenotazioni");
        QTest::newRow("main menu") << Login << "frmAvvio" << ArgomentoGuida::Avvio;
        QTest::newRow("register, year panel") << registro << "frmPrenotazioni" << ArgomentoGuida::Prenotazioni;
        // btnApri moves the register to its working panel; F1 must still open the register's
        // topic.
        QTest::newRow("register, working panel") << registro + QStringLiteral("|frmPrenotazioni.btnApri")
                                                 << "frmPrenotazioni" << ArgomentoGuida::Prenotazioni;
        QTest::newRow("service calendar")
            << Login + QStringLiteral("|frmAvvio.imgServizi") << "frmCalendarioServizi" << ArgomentoGuida::Calendario;
        QTest::newRow("month summary") << Login + QStringLiteral("|frmAvvio.imgServizi|frmCalendarioServizi.lblMemory:="
                                                                 "mese|close:frmCalendarioServizi")
                                       << "frmRiepMensile" << ArgomentoGuida::CalendarioMensile;
    }
    // A fresh Program for each row, with the full login.
    void helpKey() {
        QFETCH(QString, steps);
        QFETCH(QString, window);
        QFETCH(ArgomentoGuida, topic);
        Program program;
        for (const QString& step : steps.split(u'|', Qt::SkipEmptyParts))
            QVERIFY2(program.run(step), qPrintable(step));
        QWidget* w = program.window(window);
        // The window is made active so that its F1 shortcut acts.
        QVERIFY(activate(w));
        program.closeNextModal();
        // The key goes to the control that has the focus when there is one, otherwise to the
        // window itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F1);
        // Exactly one help dialog is expected, parented to the window and titled for the topic.
        QCOMPARE(program.modals, QStringList{QStringLiteral("frmGuida@") + window + u':' + TitoloGuida(topic)});
    }

    // The export, opened modally over the register, has F1 too; the register's own F1 waits under it.
    void helpKeyInTheExport() {
        // The steps leave the register on its working panel, from which the export opens.
        Program program;
        const QString steps = Login + QStringLiteral("|frmAvvio.imgPrenotazioni|frmPrenotazioni.btnApri");
        for (const QString& step : steps.split(u'|'))
            QVERIFY2(program.run(step), qPrintable(step));
        QWidget* registro = program.window(QStringLiteral("frmPrenotazioni"));
        QStringList seen;
        // The export is modal, so apriEsportazione returns only when it closes. This timer fires
        // inside the export's loop and records it. It then queues a second timer, which fires
        // inside the help's own loop once F1 has opened the help, and closes the help. After
        // keyClick returns, the export is closed as well.
        QTimer::singleShot(0, registro, [&] {
            QWidget* esporta = QApplication::activeModalWidget();
            if (!esporta)
                return;
            seen << esporta->objectName();
            QTimer::singleShot(0, registro, [&] {
                // Checking that the modal is not the export stops the export from being recorded a
                // second time as the help.
                if (QWidget* guida = QApplication::activeModalWidget(); guida && guida != esporta) {
                    seen << guida->objectName() + u'@' + guida->parentWidget()->objectName();
                    guida->close();
                }
            });
            if (activate(esporta))
                QTest::keyClick(esporta, Qt::Key_F1);
            esporta->close();
        });
        // Blocks until the nested timers have closed both dialogs, so `seen` is complete on the
        // next line.
        program.p->finestre().apriEsportazione(registro);
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("frmExpPrenotazioni"), QStringLiteral("frmGuida@frmExpPrenotazioni")}));
    }

    // Tab walks the windows with an Enter chain in the order the user reads them (the register has its own test).
    void tabOrder_data() {
        QTest::addColumn<QString>("window");
        // Each list ends with its first name again, so N presses must go all the way round.
        QTest::addColumn<QStringList>("order"); // from the first control, and round to it again
        QTest::newRow("login") << "frmPassword"
                               << QStringList{QStringLiteral("txtPassword"), QStringLiteral("cmdOK"),
                                              QStringLiteral("cmdEsci"), QStringLiteral("btnCambiaPassword"),
                                              QStringLiteral("txtPassword")};
        QTest::newRow("change of password")
            << "frmCambiaPassword" << QStringList{QStringLiteral("txtPasswordOld"), QStringLiteral("txtPasswordNew"),
                                                  QStringLiteral("txtConferma"),    QStringLiteral("cmdOK"),
                                                  QStringLiteral("cmdEsci"),        QStringLiteral("txtPasswordOld")};
        QTest::newRow("service calendar")
            << "frmCalendarioServizi"
            << QStringList{
                   QStringLiteral("txtGiornoOG"),   QStringLiteral("txtMeseOG"),       QStringLiteral("txtAnnoOG"),
                   QStringLiteral("btnOggi"),       QStringLiteral("btnServizioOggi"), QStringLiteral("txtGiornoGI"),
                   QStringLiteral("txtMeseGI"),     QStringLiteral("txtAnnoGI"),       QStringLiteral("btnGiorno"),
                   QStringLiteral("txtMeseME"),     QStringLiteral("txtAnnoME"),       QStringLiteral("btnMese"),
                   QStringLiteral("txtGiornoIN01"), QStringLiteral("txtMeseIN01"),     QStringLiteral("txtGiornoIN02"),
                   QStringLiteral("txtMeseIN02"),   QStringLiteral("txtAnnoIN"),       QStringLiteral("btnIntervallo"),
                   QStringLiteral("txtGiornoOG")};
        QTest::newRow("search") << "frmTrovaPrenotazioni"
                                << QStringList{QStringLiteral("txtDataRit"),      QStringLiteral("txtStato"),
                                               QStringLiteral("txtCliente"),      QStringLiteral("txtMenu"),
                                               QStringLiteral("txtSegnalazioni"), QStringLiteral("txtIntolleranze"),
                                               QStringLiteral("txtPreferenze"),   QStringLiteral("txtTavoli"),
                                               QStringLiteral("txtCameriere"),    QStringLiteral("txtNote"),
                                               QStringLiteral("btnAnnulla"),      QStringLiteral("btnCerca"),
                                               QStringLiteral("txtDataRit")};
    }
    void tabOrder() {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        TestServizi t;
        Programma p(t.servizi);
        // The search window is not one of the long-lived ones; it is built here without a parent
        // and owned by this pointer.
        std::unique_ptr<QWidget> search;
        QWidget* w = nullptr;
        if (window == QLatin1String("frmTrovaPrenotazioni")) {
            search = std::make_unique<TfrmTrovaPrenotazioni>(t.servizi, p.finestre(), nullptr);
            w = search.get();
        } else {
            // If no window in ordine() has the name, w stays null and the test fails on the next
            // check.
            for (QWidget* x : p.ordine())
                if (x->objectName() == window)
                    w = x;
        }
        QVERIFY(w);
        w->show();
        QVERIFY(activate(w));
        // The fields filled, so that every command button is enabled.
        for (auto* e : w->findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(e->parentWidget()))
                e->setText(QStringLiteral("1"));
        QWidget* first = w->findChild<QWidget*>(order.first());
        // Focus is put on the first control by code, without a click, before the walk starts.
        first->setFocus(Qt::OtherFocusReason);
        // tabWalk presses Tab as many times as the list has names, and the list already holds the
        // closing return to the first control.
        QCOMPARE(tabWalk(int(order.size())), order);
    }

    // The main menu from the keys alone: it opens with the focus on the register's picture; Tab, Shift+Tab and the
    // arrow keys walk every command round, and Enter or the space bar starts the one that has the focus.
    void menuByKeys_data() {
        // Same outcomes as graph, reached by keys alone from the menu.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<int>("quits");
        QTest::addColumn<QStringList>("modals");
        QTest::addColumn<QStringList>("opened");
        const QStringList none;
        const QString avvio = QStringLiteral("frmAvvio");
        QTest::newRow("Enter: the register's picture") << "ENTER"
                                                       << "frmPrenotazioni" << 0 << none << none;
        QTest::newRow("space bar: the register's picture") << "SPACE"
                                                           << "frmPrenotazioni" << 0 << none << none;
        QTest::newRow("Tab: the register's button") << "TAB ENTER"
                                                    << "frmPrenotazioni" << 0 << none << none;
        QTest::newRow("Tab twice: the service's picture") << "TAB*2 ENTER"
                                                          << "TfrmServizio" << 0 << none << none;
        QTest::newRow("Tab four times: the calendar's picture") << "TAB*4 ENTER"
                                                                << "frmCalendarioServizi" << 0 << none << none;
        // The arrows go as the commands stand: Right from the register's picture to the service's beside it.
        QTest::newRow("Right: the service's picture") << "RIGHT ENTER"
                                                      << "TfrmServizio" << 0 << none << none;
        QTest::newRow("Right twice, Down: the calendar's button") << "RIGHT RIGHT DOWN SPACE"
                                                                  << "frmCalendarioServizi" << 0 << none << none;
        QTest::newRow("Right, Down twice: the room's button")
            << "RIGHT DOWN DOWN SPACE" << avvio << 0 << QStringList{QStringLiteral("frmSala@frmAvvio")} << none;
        QTest::newRow("Down twice: the guest's data")
            << "DOWN DOWN SPACE" << avvio << 0 << QStringList{QStringLiteral("frmDatiCliente@frmAvvio")} << none;
        QTest::newRow("Down, Up, Right, Left: the register's picture") << "DOWN UP RIGHT LEFT ENTER"
                                                                       << "frmPrenotazioni" << 0 << none << none;
        QTest::newRow("Tab six times: the guest's data")
            << "TAB*6 ENTER" << avvio << 0 << QStringList{QStringLiteral("frmDatiCliente@frmAvvio")} << none;
        QTest::newRow("Tab seven times: the guest's data button")
            << "TAB*7 SPACE" << avvio << 0 << QStringList{QStringLiteral("frmDatiCliente@frmAvvio")} << none;
        QTest::newRow("Tab eight times: the room's picture")
            << "TAB*8 ENTER" << avvio << 0 << QStringList{QStringLiteral("frmSala@frmAvvio")} << none;
        QTest::newRow("Tab ten times: the website")
            << "TAB*10 ENTER" << avvio << 0 << none << QStringList{WebsiteAddress};
        QTest::newRow("Tab eleven times: the credits")
            << "TAB*11 ENTER" << avvio << 0 << QStringList{QStringLiteral("frmSplash@frmAvvio")} << none;
        // The exit records one quit request, and the row expects the menu still visible.
        QTest::newRow("Tab twelve times: the exit") << "TAB*12 SPACE" << avvio << 1 << none << none;
        QTest::newRow("Tab thirteen times: about")
            << "TAB*13 ENTER" << avvio << 0 << QStringList{QStringLiteral("frmInfo@frmAvvio")} << none;
        QTest::newRow("Shift+Tab: the help")
            << "BACKTAB ENTER" << avvio << 0 << QStringList{QStringLiteral("frmGuida@frmAvvio:Uno sguardo a Ornelta.")}
            << none;
        QTest::newRow("Up: the about icon")
            << "UP SPACE" << avvio << 0 << QStringList{QStringLiteral("frmInfo@frmAvvio")} << none;
        QTest::newRow("Left: the guest's data, below at the left")
            << "LEFT SPACE" << avvio << 0 << QStringList{QStringLiteral("frmDatiCliente@frmAvvio")} << none;
        // Fifteen Tab presses go round all fifteen commands in kComandiMenu and come back to the
        // register's picture.
        QTest::newRow("round and back to the first") << "TAB*15 ENTER"
                                                     << "frmPrenotazioni" << 0 << none << none;
    }
    void menuByKeys() {
        QFETCH(QString, keys);
        QFETCH(QString, visible);
        QFETCH(int, quits);
        QFETCH(QStringList, modals);
        QFETCH(QStringList, opened);
        // Starts at the menu without the login and its costly hash.
        Program program(Program::Da::Menu);
        QWidget* avvio = program.window(QStringLiteral("frmAvvio"));
        QVERIFY(activate(avvio));
        // The menu must open with the focus on its first command.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("imgPrenotazioni"));
        // Armed before the keys, since a command that opens a modal dialog blocks until that
        // dialog closes.
        program.closeNextModal();
        ::keys(keys);
        QCOMPARE(program.visible(), visible.isEmpty() ? QStringList{} : QStringList{visible});
        QCOMPARE(program.t.quitCalls, quits);
        QCOMPARE(program.modals, modals);
        QCOMPARE(program.t.opener.opened, opened);
    }

    // Each command shows that it has the focus, and the menu gives the focus to its first command each time it is
    // shown again.
    void menuFocus() {
        Program program;
        for (const QString& step : Login.split(u'|'))
            QVERIFY2(program.run(step), qPrintable(step));
        QWidget* avvio = program.window(QStringLiteral("frmAvvio"));
        QVERIFY(activate(avvio));
        QStringList walk;
        // One Tab for each command: the command's picture taken before the Tab must differ from
        // the one taken after, which proves it is drawn differently while it has the focus.
        for (qsizetype i = 0; i < kComandiMenu.size(); ++i) {
            QWidget* comando = QApplication::focusWidget();
            walk << comando->objectName();
            const QImage focused = comando->grab().toImage();
            keys(QStringLiteral("TAB"));
            QVERIFY2(comando->grab().toImage() != focused, qPrintable(comando->objectName()));
        }
        QCOMPARE(walk, kComandiMenu);

        // Four Tab presses from the first command reach imgServizi, which opens the calendar.
        keys(QStringLiteral("TAB*4 ENTER"));
        QWidget* calendario = program.window(QStringLiteral("frmCalendarioServizi"));
        QVERIFY(calendario->isVisible());
        QVERIFY(activate(calendario));
        keys(QStringLiteral("EXIT"));
        QVERIFY(avvio->isVisible());
        QVERIFY(activate(avvio));
        // Coming back from the calendar, the menu gives the focus to its first command again, not
        // to the one used last.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("imgPrenotazioni"));
    }

    // The main menu is maximised with its content centred at the designed size; passing on hides the source, which
    // keeps what it held, all but the password typed at the login, emptied once it has opened the program.
    void passingOnKeepsState() {
        Program program;
        for (const QString& step : Login.split(u'|'))
            QVERIFY(program.run(step));
        QWidget* avvio = program.window(QStringLiteral("frmAvvio"));
        QVERIFY(avvio->windowState() & Qt::WindowMaximized);
        auto* panel = avvio->findChild<QWidget*>(QStringLiteral("panContainer"));
        // At 1400×900 the panel keeps its designed 995×692. The horizontal margin, 405 pixels, is
        // odd, so the sides get 202 and 203 pixels and the centres differ by one; the vertical
        // margin, 208, splits evenly.
        avvio->resize(1400, 900);
        QTRY_COMPARE(panel->size(), QSize(995, 692));
        // Centred to the pixel: an odd margin leaves one more on one side.
        QTRY_VERIFY((panel->mapTo(avvio, panel->rect().center()) - avvio->rect().center()).manhattanLength() <= 1);
        // The password typed at the login must be gone once the program has opened.
        QCOMPARE(
            program.window(QStringLiteral("frmPassword"))->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text(),
            QString());

        // The register left for the main menu and shown again asks the year anew, yet keeps what its form held.
        for (const QString& step : QStringLiteral("frmAvvio.imgPrenotazioni|frmPrenotazioni.btnApri|"
                                                  "frmPrenotazioni.txtCliente=Bianchi|close:frmPrenotazioni|"
                                                  "frmAvvio.imgPrenotazioni")
                                       .split(u'|'))
            QVERIFY2(program.run(step), qPrintable(step));
        QWidget* registro = program.window(QStringLiteral("frmPrenotazioni"));
        QVERIFY(registro->isVisible());
        // The customer typed in the working panel is still there after the register was hidden and
        // shown again.
        QCOMPARE(registro->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->text(), QStringLiteral("Bianchi"));
        // The register's file label must show a name ending in ".tav" once the register is shown
        // again.
        QVERIFY(registro->findChild<QLabel*>(QStringLiteral("lblFile"))->text().endsWith(QLatin1String(".tav")));
    }
};

QTEST_MAIN(TestProgramma)
#include "tst_gui_programma.moc"
