/*
 * Drives the login window, the change-of-password window and the main menu as a user would, by
 * keystrokes and clicks on named children, and checks what each shows, where the focus lands,
 * which boxes are raised and what the password store holds afterwards. Access builds the three
 * windows, registers them and shows the login; the boxes the windows raise are collected in
 * t.dialogs.shown, so each test compares their texts with the constants here. Some tests write the
 * store file by hand to reach a damaged or older form, or leave it missing. busyPointer replaces
 * the store operations a window calls with wrappers that note the pointer and then call the
 * originals.
 */
#include "access/CambiaPassword.h"
#include "access/Crypt.h"
#include "access/Password.h"
#include "access/PasswordStore.h"
#include "app/Avvio.h"
#include "app/Programma.h"
#include "support/Faults.h"
#include "support/TestServizi.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Compared exactly with the recorded box texts, so they must match the windows' wording character
// for character, accents and line breaks included.
const QString Errata = QStringLiteral("Attenzione: password errata.");
const QString ErroreLettura = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura "
                                             "della password. Si consiglia di reinstallare il software.");
const QString VecchiaErrata = QStringLiteral("Attenzione: vecchia password errata.");
const QString NonConfermata = QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                                             "E' necessario reinserire entrambi i valori.");
const QString Completata = QStringLiteral("Modifica della password completata con successo.");
const QString ErroreModifica = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica "
                                              "della password. Si consiglia di reinstallare il software.");

// The login, the change of password and the main menu, on a store holding `stored`.
struct Access {
    // Declared before the windows, so it is built before them and destroyed after them.
    TestServizi t;
    FinestreProgramma f;
    std::unique_ptr<TfrmPassword> login;
    std::unique_ptr<TfrmAvvio> avvio;
    std::unique_ptr<TfrmCambiaPassword> change;
    // Whether the window last shown became active within the wait of qWaitForWindowActive.
    bool active = false;

    // The default stores the initial password; a null QString writes no store, so a test can write
    // the file itself or leave it missing.
    explicit Access(const QString& stored = QStringLiteral("pergolamirtosa")) {
        if (!stored.isNull())
            PasswordStore::change(t.servizi.programFolder, stored);
        login = std::make_unique<TfrmPassword>(t.servizi, f);
        avvio = std::make_unique<TfrmAvvio>(t.servizi, f);
        change = std::make_unique<TfrmCambiaPassword>(t.servizi, f);
        f.password = login.get();
        f.avvio = avvio.get();
        f.cambiaPassword = change.get();
        login->show();
        login->activateWindow();
        // Shown and activated before any test types, so that key events reach the focused field.
        active = QTest::qWaitForWindowActive(login.get());
    }
    // Finds a child by its objectName; findChild gives nullptr where there is none, so a renamed
    // control makes the test crash at its first use.
    template <class T> T* in(QWidget* w, const char* name) { return w->findChild<T*>(QLatin1String(name)); }
    QLineEdit* password() { return in<QLineEdit>(login.get(), "txtPassword"); }
    QPushButton* loginOK() { return in<QPushButton>(login.get(), "cmdOK"); }
    QLineEdit* oldField() { return in<QLineEdit>(change.get(), "txtPasswordOld"); }
    QLineEdit* newField() { return in<QLineEdit>(change.get(), "txtPasswordNew"); }
    QLineEdit* confirm() { return in<QLineEdit>(change.get(), "txtConferma"); }
    QPushButton* changeOK() { return in<QPushButton>(change.get(), "cmdOK"); }
    // One entry per box, preceded by a marker entry for any box that is not Plain, so a box of the
    // wrong kind makes the list comparison fail.
    QStringList texts() const {
        QStringList all;
        for (const auto& b : t.dialogs.shown) {
            if (b.kind != BoxKind::Plain)
                all << QStringLiteral("(not a plain box)");
            all << b.text;
        }
        return all;
    }
    void openChange() {
        QTest::mouseClick(in<QPushButton>(login.get(), "btnCambiaPassword"), Qt::LeftButton);
        change->activateWindow();
        // The change window must be active before typing, as the login is in the constructor.
        active = QTest::qWaitForWindowActive(change.get());
    }
    // Gives the field the focus first, then sends each character as its own press and release.
    void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        for (const QChar c : text) {
            // ASCII goes through keyClick as a key; anything else goes as a key event whose only
            // content is its text, so the line edit inserts it.
            if (c.unicode() < 128) {
                QTest::keyClick(field, c.toLatin1());
                continue;
            }
            // A letter of a national keyboard: the key carries the character only.
            QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
};

} // namespace

class TestPassword final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A fresh login: focus in an empty, masked field, OK disabled, highlight shown, the designed
    // size and no close button.
    void startState() {
        Access a;
        QVERIFY(a.password()->hasFocus());
        QVERIFY(a.password()->text().isEmpty());
        QCOMPARE(a.password()->echoMode(), QLineEdit::Password);
        QVERIFY(!a.loginOK()->isEnabled());
        // effPassword is the HighlightRect of txtPassword: "eff" plus the field's name without
        // "txt".
        QVERIFY(a.in<QWidget>(a.login.get(), "effPassword")->isVisible());
        QCOMPARE(a.login->windowTitle(), QStringLiteral(" Ornelta - Autenticazione"));
        QCOMPARE(a.login->size(), QSize(388, 405));
        QVERIFY(!(a.login->windowFlags() & Qt::WindowCloseButtonHint));
    }

    // While the store holds the initial password, the login says what it is on a line under the field, and the
    // main menu reminds to change it; with any other password, or none, neither shows.
    void initialPasswordShown_data() {
        QTest::addColumn<QByteArray>("store"); // the value stored: a password to hash, or "=..." written as it is
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("initial");
        QTest::newRow("the initial password") << QByteArray("pergolamirtosa") << "pergolamirtosa" << true;
        QTest::newRow("the initial password set again in capitals")
            << QByteArray("PERGOLAMIRTOSA") << "pergolamirtosa" << true;
        // The hex from Encrypt is written as the stored value, behind the "=" that the file line
        // needs.
        QTest::newRow("its former enciphered form")
            << QByteArray("=") + Encrypt(QStringLiteral("PERGOLAMIRTOSA")).toLatin1() << "pergolamirtosa" << true;
        QTest::newRow("another password") << QByteArray("terrazza") << "terrazza" << false;
        QTest::newRow("no store") << QByteArray() << QString() << false;
    }
    void initialPasswordShown() {
        QFETCH(QByteArray, store);
        QFETCH(QString, typed);
        QFETCH(bool, initial);
        // No store at first; each row writes its own or none.
        Access a{QString()};
        const QString folder = a.t.servizi.programFolder;
        if (store.startsWith('=')) {
            QFile f(PasswordStore::path(folder));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The store value starts with "=", so the line reads Valore=<hex> under an [Accesso]
            // section, with CRLF line ends.
            f.write("[Accesso]\r\nValore" + store + "\r\n");
        } else if (!store.isEmpty()) {
            QVERIFY(PasswordStore::change(folder, QString::fromUtf8(store)));
        }
        // Shown again on that store: the window looks at it each time it is shown.
        a.login->hide();
        a.login->show();
        auto* riga = a.in<QLabel>(a.login.get(), "lblPasswordIniziale");
        QCOMPARE(riga->isVisible(), initial);
        // The text is the same in every row; only its visibility depends on the store.
        QCOMPARE(riga->text(), QStringLiteral("Al primo accesso la password è: pergolamirtosa"));
        // The row without a store stops here, since no password would open the main menu.
        if (typed.isNull())
            return;
        a.type(a.password(), typed);
        // Enter in the field submits as the OK click does.
        QTest::keyClick(a.password(), Qt::Key_Return);
        QVERIFY(a.avvio->isVisible());
        auto* promemoria = a.in<QLabel>(a.avvio.get(), "lblPromemoriaPassword");
        QCOMPARE(promemoria->isVisible(), initial);
        QVERIFY(promemoria->text().contains(QStringLiteral("\"Cambia password\"")));
    }

    // After the initial password is changed, the login no longer shows it, and the main menu no longer reminds.
    void initialPasswordGoneAfterTheChange() {
        Access a;
        // The default store holds the initial password, so the line shows before the change.
        QVERIFY(a.in<QLabel>(a.login.get(), "lblPasswordIniziale")->isVisible());
        a.openChange();
        a.type(a.oldField(), QStringLiteral("pergolamirtosa"));
        a.type(a.newField(), QStringLiteral("terrazza"));
        a.type(a.confirm(), QStringLiteral("terrazza"));
        QTest::mouseClick(a.changeOK(), Qt::LeftButton);
        // A completed change returns to the login, which reads the store again.
        QVERIFY(a.login->isVisible());
        QVERIFY(!a.in<QLabel>(a.login.get(), "lblPasswordIniziale")->isVisible());
        a.type(a.password(), QStringLiteral("terrazza"));
        QTest::keyClick(a.password(), Qt::Key_Return);
        QVERIFY(a.avvio->isVisible());
        QVERIFY(!a.in<QLabel>(a.avvio.get(), "lblPromemoriaPassword")->isVisible());
    }

    // The rows show that outer blanks are dropped, ASCII letters match in either case, inner
    // blanks count, and è and È do not match each other.
    void login_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("accepted");
        const QString initial = QStringLiteral("pergolamirtosa");
        QTest::newRow("lower case") << initial << "pergolamirtosa" << false << true;
        QTest::newRow("upper case, by Enter") << initial << "PERGOLAMIRTOSA" << true << true;
        QTest::newRow("mixed case") << initial << "PergolaMirtosa" << false << true;
        QTest::newRow("blanks around") << initial << "  pergolamirtosa   " << true << true;
        QTest::newRow("inner blank added") << initial << "pergola mirtosa" << false << false;
        QTest::newRow("one letter short") << initial << "pergolamirtos" << true << false;
        QTest::newRow("inner blank kept") << "sala grande"
                                          << "SALA GRANDE" << false << true;
        QTest::newRow("inner blank dropped") << "sala grande"
                                             << "salagrande" << false << false;
        QTest::newRow("accent, same case") << "caffè"
                                           << "CAFFè" << false << true;
        QTest::newRow("accent, other case") << "caffè"
                                            << "caffÈ" << false << false;
    }
    void login() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(bool, accepted);
        Access a(stored);
        a.type(a.password(), typed);
        // Any text that is not all blanks enables OK, a wrong password too.
        QVERIFY(a.loginOK()->isEnabled());
        if (byEnter)
            QTest::keyClick(a.password(), Qt::Key_Return);
        else
            QTest::mouseClick(a.loginOK(), Qt::LeftButton);
        // lblMemory is left empty whether the password is accepted or refused.
        QVERIFY(a.in<QLabel>(a.login.get(), "lblMemory")->text().isEmpty());
        if (accepted) {
            QVERIFY(a.t.dialogs.shown.isEmpty());
            QVERIFY(a.password()->text().isEmpty()); // not kept in the hidden window for the session
            QVERIFY(a.avvio->isVisible());
            QVERIFY(!a.login->isVisible());
            return;
        }
        // A single Plain box with the wrong-password text and nothing more.
        QCOMPARE(a.texts(), QStringList{Errata});
        QVERIFY(a.login->isVisible());
        QVERIFY(!a.avvio->isVisible());
        // After a refusal the field is emptied, OK is disabled again and the focus is back in the
        // field, ready for a new attempt.
        QVERIFY(a.password()->text().isEmpty());
        QVERIFY(!a.loginOK()->isEnabled());
        QVERIFY(a.password()->hasFocus());
    }

    // Blanks alone never enable OK, and Enter then does nothing.
    void blankEntry() {
        Access a;
        // Three blanks: the text is not empty, yet OK stays disabled.
        a.type(a.password(), QStringLiteral("   "));
        QVERIFY(!a.loginOK()->isEnabled());
        QTest::keyClick(a.password(), Qt::Key_Return);
        QVERIFY(a.t.dialogs.shown.isEmpty());
        QVERIFY(a.login->isVisible());
        // One letter beside the blanks enables OK; Backspace removes it and leaves blanks alone
        // again.
        QTest::keyClick(a.password(), Qt::Key_X);
        QVERIFY(a.loginOK()->isEnabled());
        QTest::keyClick(a.password(), Qt::Key_Backspace);
        QVERIFY(!a.loginOK()->isEnabled());
    }

    void unreadableStore() {
        Access a{QString()};
        QFile store(PasswordStore::path(a.t.servizi.programFolder));
        QVERIFY(store.open(QIODevice::WriteOnly));
        // A value that is not hex digits.
        store.write("[Accesso]\nValore=ZZ\n");
        store.close();
        a.type(a.password(), QStringLiteral("pergolamirtosa"));
        QTest::mouseClick(a.loginOK(), Qt::LeftButton);
        // A reading error gives its own box, not the wrong-password one, and the typed password is
        // left in the field.
        QCOMPARE(a.texts(), QStringList{ErroreLettura});
        QCOMPARE(a.password()->text(), QStringLiteral("pergolamirtosa"));
        QVERIFY(a.login->isVisible());
    }

    // Without a store no password opens the program.
    void missingStore() {
        Access a{QString()};
        a.type(a.password(), QStringLiteral("pergolamirtosa"));
        QTest::mouseClick(a.loginOK(), Qt::LeftButton);
        // A missing store gives the same box as a wrong password.
        QCOMPARE(a.texts(), QStringList{Errata});
    }

    void esciEndsTheProgram() {
        Access a;
        // cmdEsci asks once for the program to end.
        QTest::mouseClick(a.in<QPushButton>(a.login.get(), "cmdEsci"), Qt::LeftButton);
        QCOMPARE(a.t.quitCalls, 1);
        // A second Access, so its count starts at zero.
        Access b;
        b.login->close(); // a keyboard shortcut of the window system
        QCOMPARE(b.t.quitCalls, 1);
    }

    void changeOpensEmpty() {
        Access a;
        a.type(a.password(), QStringLiteral("abc"));
        // The text typed in the login must be gone when the login comes back.
        a.openChange();
        QVERIFY(!a.login->isVisible());
        QVERIFY(a.change->isVisible());
        QCOMPARE(a.change->windowTitle(), QStringLiteral(" Cambia password"));
        // The change window's own designed size.
        QCOMPARE(a.change->size(), QSize(411, 418));
        QVERIFY(a.oldField()->hasFocus());
        // Left half-filled and closed, it is empty again the next time.
        a.type(a.oldField(), QStringLiteral("x"));
        a.type(a.newField(), QStringLiteral("y"));
        QTest::mouseClick(a.in<QPushButton>(a.change.get(), "cmdEsci"), Qt::LeftButton);
        QVERIFY(!a.change->isVisible());
        QVERIFY(a.login->isVisible());
        QVERIFY(a.password()->text().isEmpty());
        a.openChange();
        QVERIFY(a.oldField()->text().isEmpty() && a.newField()->text().isEmpty() && a.confirm()->text().isEmpty());
    }

    void changeEnablingAndEnterRing() {
        Access a;
        a.openChange();
        // Old and new filled, confirmation still empty: OK stays disabled.
        a.type(a.oldField(), QStringLiteral("a"));
        a.type(a.newField(), QStringLiteral("b"));
        QVERIFY(!a.changeOK()->isEnabled());
        // A lone blank does not count as filled.
        a.type(a.confirm(), QStringLiteral(" "));
        QVERIFY(!a.changeOK()->isEnabled());
        a.type(a.confirm(), QStringLiteral("b"));
        QVERIFY(a.changeOK()->isEnabled());

        // Enter passes the focus from old to new to confirmation and back to old, and never
        // submits, even with OK enabled.
        a.oldField()->setFocus();
        QTest::keyClick(a.oldField(), Qt::Key_Return);
        QVERIFY(a.newField()->hasFocus());
        QTest::keyClick(a.newField(), Qt::Key_Return);
        QVERIFY(a.confirm()->hasFocus());
        QTest::keyClick(a.confirm(), Qt::Key_Return);
        QVERIFY(a.oldField()->hasFocus());
        QVERIFY(a.t.dialogs.shown.isEmpty());
        QVERIFY(a.change->isVisible());
    }

    void change_data() {
        QTest::addColumn<QString>("oldTyped");
        QTest::addColumn<QString>("newTyped");
        QTest::addColumn<QString>("confirmTyped");
        QTest::addColumn<QString>("message");
        // A wrong old password empties only the old field; a confirmation that differs empties the
        // new one and the confirmation.
        QTest::addColumn<QString>("left"); // old|new|confirm after the attempt
        QTest::addColumn<QString>("focus");
        QTest::newRow("wrong old password") << "pergola"
                                            << "nuova"
                                            << "nuova" << VecchiaErrata << "|nuova|nuova"
                                            << "txtPasswordOld";
        QTest::newRow("confirmation differs") << "pergolamirtosa"
                                              << "nuova"
                                              << "nuovo" << NonConfermata << "pergolamirtosa||"
                                              << "txtPasswordNew";
        // The old password in capitals passes as at the login, while new and confirmation must
        // match case exactly.
        QTest::newRow("confirmation differs in case only") << "PERGOLAMIRTOSA"
                                                           << "nuova"
                                                           << "NUOVA" << NonConfermata << "PERGOLAMIRTOSA||"
                                                           << "txtPasswordNew";
    }
    void change() {
        QFETCH(QString, oldTyped);
        QFETCH(QString, newTyped);
        QFETCH(QString, confirmTyped);
        QFETCH(QString, message);
        QFETCH(QString, left);
        QFETCH(QString, focus);
        Access a;
        a.openChange();
        a.type(a.oldField(), oldTyped);
        a.type(a.newField(), newTyped);
        a.type(a.confirm(), confirmTyped);
        QTest::mouseClick(a.changeOK(), Qt::LeftButton);
        QCOMPARE(a.texts(), QStringList{message});
        // split on '|' gives three entries: "|nuova|nuova" becomes "", "nuova", "nuova".
        QCOMPARE((QStringList{a.oldField()->text(), a.newField()->text(), a.confirm()->text()}), left.split(u'|'));
        // The focus goes to the first field to type again.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(a.change->isVisible());
        // Whatever the error, the store still holds the initial password.
        QCOMPARE(PasswordStore::verify(a.t.servizi.programFolder, QStringLiteral("pergolamirtosa")),
                 PasswordStore::Esito::Corrisponde);
    }

    void changeSucceeds() {
        Access a;
        a.openChange();
        // Blanks around the old and new passwords are dropped, so " terrazza " matches "terrazza".
        a.type(a.oldField(), QStringLiteral(" PergolaMirtosa"));
        a.type(a.newField(), QStringLiteral(" terrazza "));
        a.type(a.confirm(), QStringLiteral("terrazza"));
        QTest::mouseClick(a.changeOK(), Qt::LeftButton);
        QCOMPARE(a.texts(), QStringList{Completata});
        QVERIFY(!a.change->isVisible());
        QVERIFY(a.login->isVisible());
        QVERIFY(a.password()->text().isEmpty());
        // QTRY_VERIFY polls, since the focus may reach the field only after the event loop runs.
        QTRY_VERIFY(a.password()->hasFocus());
        // Nor does the hidden change window keep what was typed into it.
        for (QLineEdit* campo : {a.oldField(), a.newField(), a.confirm()})
            QVERIFY2(campo->text().isEmpty(), qPrintable(campo->objectName()));
        QVERIFY(a.in<QLabel>(a.change.get(), "lblMemory")->text().isEmpty());

        // Cleared so that the next comparison sees only the login's box.
        a.t.dialogs.clear();
        a.type(a.password(), QStringLiteral("pergolamirtosa"));
        QTest::keyClick(a.password(), Qt::Key_Return);
        // The old password no longer opens.
        QCOMPARE(a.texts(), QStringList{Errata});
        // The new one opens, in capitals as well.
        a.type(a.password(), QStringLiteral("TERRAZZA"));
        QTest::keyClick(a.password(), Qt::Key_Return);
        QVERIFY(a.avvio->isVisible());
    }

    // A store that cannot be used: a damaged value is the change's own error, with every field kept; a missing
    // store holds no password, so the old one typed is wrong. Either way nothing is written.
    void changeOnUnusableStore_data() {
        QTest::addColumn<QByteArray>("store"); // empty: no store at all
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("left");
        QTest::newRow("damaged value") << QByteArray("[Accesso]\nValore=ZZ\n") << ErroreModifica
                                       << "pergolamirtosa|terrazza|terrazza";
        // With no store the old field is emptied, as for a wrong old password.
        QTest::newRow("missing store") << QByteArray() << VecchiaErrata << "|terrazza|terrazza";
    }
    void changeOnUnusableStore() {
        QFETCH(QByteArray, store);
        QFETCH(QString, message);
        QFETCH(QString, left);
        Access a{QString()};
        const QString path = PasswordStore::path(a.t.servizi.programFolder);
        if (!store.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(store);
        }
        a.openChange();
        a.type(a.oldField(), QStringLiteral("pergolamirtosa"));
        a.type(a.newField(), QStringLiteral("terrazza"));
        a.type(a.confirm(), QStringLiteral("terrazza"));
        QTest::mouseClick(a.changeOK(), Qt::LeftButton);
        QCOMPARE(a.texts(), QStringList{message});
        QCOMPARE((QStringList{a.oldField()->text(), a.newField()->text(), a.confirm()->text()}), left.split(u'|'));
        QVERIFY(a.change->isVisible());
        QFile f(path);
        // The file's bytes are unchanged; a missing store stays missing and reads as empty.
        QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), store);
    }

    // The pointer is the busy one while the store is at work, and back to normal before any box and after the click.
    void busyPointer_data() {
        QTest::addColumn<bool>("login");       // the login window, or the change of password
        QTest::addColumn<QByteArray>("store"); // empty: a valid store of pergolamirtosa
        QTest::addColumn<QString>("typed");    // the password, or the old one (the new one is terrazza)
        QTest::addColumn<int>("operations");   // checks and writes run
        QTest::newRow("login, right password") << true << QByteArray() << "pergolamirtosa" << 1;
        QTest::newRow("login, wrong password") << true << QByteArray() << "pergola" << 1;
        QTest::newRow("login, damaged store") << true << QByteArray("[Accesso]\nValore=ZZ\n") << "pergolamirtosa" << 1;
        // A change that succeeds runs a check of the old password and then a write.
        QTest::newRow("change made") << false << QByteArray() << "pergolamirtosa" << 2;
        QTest::newRow("change, wrong old password") << false << QByteArray() << "pergola" << 1;
    }
    void busyPointer() {
        QFETCH(bool, login);
        QFETCH(QByteArray, store);
        QFETCH(QString, typed);
        QFETCH(int, operations);
        // A valid store of the initial password, or none and then the damaged bytes written below.
        Access a(store.isEmpty() ? QStringLiteral("pergolamirtosa") : QString());
        if (!store.isEmpty()) {
            QFile f(PasswordStore::path(a.t.servizi.programFolder));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(store);
        }
        // The shape of the override cursor, or -1 while none is set.
        const auto pointer = [] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            return cursor ? int(cursor->shape()) : -1;
        };
        QList<int> whileWorking;
        QList<int> atBoxes;
        // Notes the pointer at the moment each box is shown.
        a.t.dialogs.onShow = [&](const RecordingDialogs::Box&) { atBoxes << pointer(); };
        OperazioniStore& ops = login ? a.login->store() : a.change->store();
        // The original operation is captured by value, so the wrapper notes the pointer and still
        // runs the real check.
        ops.verifica = [&, real = ops.verifica](const QString& folder, const QString& password, bool upgrade) {
            whileWorking << pointer();
            return real(folder, password, upgrade);
        };
        ops.cambia = [&, real = ops.cambia](const QString& folder, const QString& password) {
            whileWorking << pointer();
            return real(folder, password);
        };
        if (login) {
            a.type(a.password(), typed);
            QTest::mouseClick(a.loginOK(), Qt::LeftButton);
        } else {
            a.openChange();
            a.type(a.oldField(), typed);
            a.type(a.newField(), QStringLiteral("terrazza"));
            a.type(a.confirm(), QStringLiteral("terrazza"));
            QTest::mouseClick(a.changeOK(), Qt::LeftButton);
        }
        // Each operation ran under the wait cursor: one for the login rows, two for a change made.
        QCOMPARE(whileWorking, QList<int>(operations, int(Qt::WaitCursor)));
        // No override was set while any box was shown.
        QCOMPARE(atBoxes, QList<int>(a.t.dialogs.shown.size(), -1));
        // Nor is one left after the click.
        QCOMPARE(pointer(), -1);
    }

    // A store that cannot be written: the message, the window as it was, the old password still valid.
    void changeCannotWrite() {
        Access a;
        a.openChange();
        a.type(a.oldField(), QStringLiteral("pergolamirtosa"));
        a.type(a.newField(), QStringLiteral("terrazza"));
        a.type(a.confirm(), QStringLiteral("terrazza"));
        const QString folder = a.t.servizi.programFolder;
        {
            // The block confines the FileSizeLimit to the click, so the checks after it run
            // without it.
            FileSizeLimit limit(8);
            QTest::mouseClick(a.changeOK(), Qt::LeftButton);
        }
        QCOMPARE(a.texts(), QStringList{ErroreModifica});
        QVERIFY(a.change->isVisible());
        // The fields keep what was typed, so the user can try again.
        QCOMPARE(a.newField()->text(), QStringLiteral("terrazza"));
        // The failed write left the initial password in force.
        QCOMPARE(PasswordStore::verify(folder, QStringLiteral("pergolamirtosa")), PasswordStore::Esito::Corrisponde);
    }
};

QTEST_MAIN(TestPassword)
#include "tst_gui_password.moc"
