#include "support/Tastiera.h"
#include "widgets/Conventions.h"
#include "widgets/Widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>

Q_DECLARE_METATYPE(FieldKind)

namespace {

// A window with the field under test, the next field of its Enter chain and a free third one.
struct Form {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* field = nullptr;
    QLineEdit* next = nullptr;
    QLineEdit* other = nullptr;
    FieldConvention* convention = nullptr;

    Form(FieldKind kind, bool dropDown, const QString& text) {
        window->resize(400, 200);
        if (dropDown) {
            QStringList items = numberItems(0, 12);
            items << QStringLiteral("Confermata") << QStringLiteral("Annullata");
            auto* combo = makeDropDown(window.get(), QStringLiteral("txtCampo"), items, 20);
            combo->setEditText(text);
            field = combo;
        } else {
            auto* edit = makeEdit(window.get(), QStringLiteral("txtCampo"), 20);
            edit->setText(text);
            field = edit;
        }
        field->setGeometry(20, 20, 200, 22);
        next = makeEdit(window.get(), QStringLiteral("txtSeguente"));
        next->setGeometry(20, 60, 200, 22);
        other = makeEdit(window.get(), QStringLiteral("txtAltro"));
        other->setGeometry(20, 100, 200, 22);
        convention = installField(field, kind, next);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        field->setFocus(Qt::MouseFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->end(false);
        else
            static_cast<QComboBox*>(field)->lineEdit()->end(false);
    }
};

} // namespace

class TestConventions final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keys typed into real fields of each kind: the text left in the field and where the focus is.
    void keys_data() {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<bool>("dropDown");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("movedOn");

        const FieldKind free = FieldKind::FreeText, digits = FieldKind::Digits, amount = FieldKind::Amount,
                        pick = FieldKind::PickOnly, locked = FieldKind::LockedPick;
        QTest::newRow("free: typing and Backspace") << free << false << ""
                                                    << "ab{BS}c"
                                                    << "ac" << false;
        QTest::newRow("free: Enter moves on") << free << false << "x"
                                              << "{ENTER}"
                                              << "x" << true;
        QTest::newRow("free: paste") << free << false << ""
                                     << "{PASTE}"
                                     << "99" << false;
        QTest::newRow("digits: letters dropped") << digits << false << ""
                                                 << "12a3"
                                                 << "123" << false;
        QTest::newRow("digits: sign and full stop") << digits << false << ""
                                                    << "-."
                                                    << "" << false;
        QTest::newRow("digits: Backspace") << digits << false << "123"
                                           << "{BS}"
                                           << "12" << false;
        QTest::newRow("digits: Left then Delete") << digits << false << "12"
                                                  << "{LEFT}{DEL}"
                                                  << "1" << false;
        QTest::newRow("digits: Home swallowed") << digits << false << "12"
                                                << "{HOME}3"
                                                << "123" << false;
        QTest::newRow("digits: Tab moves on") << digits << false << "1"
                                              << "{TAB}2"
                                              << "1" << true;
        QTest::newRow("digits: paste swallowed") << digits << false << ""
                                                 << "{PASTE}"
                                                 << "" << false;
        QTest::newRow("digits: Enter moves on") << digits << false << "7"
                                                << "{ENTER}"
                                                << "7" << true;
        QTest::newRow("amount: comma") << amount << false << ""
                                       << "12,50"
                                       << "12,50" << false;
        QTest::newRow("amount: full stop dropped") << amount << false << ""
                                                   << "12.50"
                                                   << "1250" << false;
        QTest::newRow("pick: digit swallowed") << pick << true << "05"
                                               << "5"
                                               << "05" << false;
        QTest::newRow("pick: Backspace empties all") << pick << true << "Confermata"
                                                     << "{BS}"
                                                     << "" << false;
        QTest::newRow("pick: Delete empties all") << pick << true << "12"
                                                  << "{LEFT}{LEFT}{DEL}"
                                                  << "" << false;
        QTest::newRow("pick: Up does not pick") << pick << true << "05"
                                                << "{UP}"
                                                << "05" << false;
        QTest::newRow("pick: Enter moves on") << pick << true << "05"
                                              << "{ENTER}"
                                              << "05" << true;
        QTest::newRow("pick: Tab moves on") << pick << true << "05"
                                            << "{TAB}"
                                            << "05" << true;
        // The list opens from the keyboard on its first entry; in it the arrows move and Enter picks, and the focus
        // stays in the field.
        QTest::newRow("pick: Alt+Down, Down, Enter") << pick << true << ""
                                                     << "{ALTDOWN}{DOWN}{DOWN}{ENTER}"
                                                     << "02" << false;
        // The list opens on the entry shown, so that Enter keeps it and Down moves on from it.
        QTest::newRow("pick: F4, Down, Enter") << pick << true << "05"
                                               << "{F4}{DOWN}{ENTER}"
                                               << "06" << false;
        QTest::newRow("locked: Backspace swallowed") << locked << true << "Confermata"
                                                     << "{BS}{DEL}x"
                                                     << "Confermata" << false;
        QTest::newRow("locked: Up does not pick") << locked << true << "Confermata"
                                                  << "{UP}"
                                                  << "Confermata" << false;
        QTest::newRow("locked: Enter moves on") << locked << true << "Annullata"
                                                << "{ENTER}"
                                                << "Annullata" << true;
        QTest::newRow("locked: Tab moves on") << locked << true << "Annullata"
                                              << "{TAB}"
                                              << "Annullata" << true;
        QTest::newRow("locked: Alt+Down, Up, Enter") << locked << true << "Annullata"
                                                     << "{ALTDOWN}{UP}{ENTER}"
                                                     << "Confermata" << false;
    }
    void keys() {
        QFETCH(FieldKind, kind);
        QFETCH(bool, dropDown);
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(bool, movedOn);
        QApplication::clipboard()->setText(QStringLiteral("99"));
        Form form(kind, dropDown, start);
        QCOMPARE(QApplication::focusWidget(), form.field);
        premi(keys, form.field);
        QCOMPARE(fieldText(form.field), text);
        QCOMPARE(form.field->hasFocus(), !movedOn);
        QCOMPARE(form.next->hasFocus(), movedOn);
    }

    // The rectangle behind the field: named after it, 4 units beyond each side, below it, shown only while
    // the field has the focus; a modal box over the window is no leaving of the field.
    void highlight() {
        Form form(FieldKind::FreeText, false, QString());
        auto* eff = form.window->findChild<HighlightRect*>(QStringLiteral("effCampo"));
        QVERIFY(eff);
        QCOMPARE(eff->parentWidget(), form.window.get());
        QCOMPARE(eff->geometry(), QRect(16, 16, 208, 30));
        QVERIFY(eff->isVisible());
        QVERIFY(form.window->children().indexOf(eff) < form.window->children().indexOf(form.field));

        QSignalSpy exited(form.convention, &FieldConvention::exited);
        QWidget box;
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QVERIFY(eff->isVisible());
        QCOMPARE(exited.count(), 0);
        box.close();
        form.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.window.get()));

        form.other->setFocus(Qt::MouseFocusReason);
        QVERIFY(!eff->isVisible());
        QCOMPARE(exited.count(), 1);
        form.field->setFocus(Qt::TabFocusReason);
        QVERIFY(eff->isVisible());
    }

    // A hidden window whose focus is moved elsewhere before it is shown again: the field it had is left then.
    void focusMovedWhileHidden() {
        Form form(FieldKind::FreeText, false, QString());
        auto* eff = form.window->findChild<HighlightRect*>(QStringLiteral("effCampo"));
        QSignalSpy exited(form.convention, &FieldConvention::exited);
        QWidget elsewhere; // passing on to another window and back
        elsewhere.show();
        elsewhere.activateWindow();
        form.window->hide();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QCOMPARE(exited.count(), 0);

        form.window->show();
        form.other->setFocus(Qt::OtherFocusReason); // what a show handler does before the window is active
        elsewhere.hide();
        form.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.window.get()));
        QTRY_VERIFY(form.other->hasFocus());
        QCOMPARE(exited.count(), 1);
        QVERIFY(eff->isHidden());
    }

    // Opening and closing the field's own list is neither leaving nor entering: the highlight stays, and the leave
    // rule runs once, when the focus really moves on. The first opening and the later ones reach the field by
    // different focus events, so the list is opened twice.
    void dropDownListIsNoLeaving() {
        Form form(FieldKind::PickOnly, true, QString());
        auto* combo = static_cast<QComboBox*>(form.field);
        auto* eff = form.window->findChild<HighlightRect*>(QStringLiteral("effCampo"));
        QSignalSpy exited(form.convention, &FieldConvention::exited);
        combo->lineEdit()->insert(QStringLiteral("7")); // pasted: the leave rule would empty it

        for (const bool byKeys : {false, true}) {
            if (byKeys)
                QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
            else
                combo->showPopup();
            QTRY_VERIFY(combo->view()->isVisible());
            QVERIFY(eff->isVisible());
            QCOMPARE(exited.count(), 0);
            if (byKeys)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                combo->hidePopup();
            QTRY_VERIFY(!combo->view()->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), combo);
            QVERIFY(eff->isVisible());
            QCOMPARE(exited.count(), 0);
            QCOMPARE(combo->currentText(), QStringLiteral("7"));
        }

        form.other->setFocus(Qt::MouseFocusReason);
        QVERIFY(!eff->isVisible());
        QCOMPARE(exited.count(), 1);
    }

    // A command commits the focused field: its leave rule runs in place, the focus and the highlight stay, and
    // committing again is harmless. A field without conventions, or a field the user is not in, has nothing to
    // commit.
    void commitFocusedField() {
        Form form(FieldKind::FreeText, true, QString());
        auto* eff = form.window->findChild<HighlightRect*>(QStringLiteral("effCampo"));
        QObject::connect(form.convention, &FieldConvention::exited, form.field,
                         [&] { setFieldText(form.field, fieldText(form.field).toUpper()); });
        QSignalSpy exited(form.convention, &FieldConvention::exited);
        QTest::keyClicks(form.field, QStringLiteral("ab"));

        FieldConvention::commitFocusedField(form.window.get());
        QCOMPARE(fieldText(form.field), QStringLiteral("AB"));
        QCOMPARE(exited.count(), 1);
        QCOMPARE(QApplication::focusWidget(), form.field);
        QVERIFY(eff->isVisible());
        FieldConvention::commitFocusedField(form.window.get());
        QCOMPARE(fieldText(form.field), QStringLiteral("AB"));

        form.other->setFocus(Qt::MouseFocusReason); // the real leave: the rule once more, the highlight hidden
        QCOMPARE(exited.count(), 2);
        QVERIFY(!eff->isVisible());
        setFieldText(form.field, QStringLiteral("cd"));
        FieldConvention::commitFocusedField(form.window.get());
        QCOMPARE(exited.count(), 2);
        QCOMPARE(fieldText(form.field), QStringLiteral("cd"));
    }

    // The commit runs the rule only on what the user changed since entering the field or since the last commit:
    // typed, pasted, emptied with Backspace, or picked from the list. A value the program wrote meanwhile (a
    // booking shown by navigation) is left as it is; so is one the list was only opened and closed on.
    void commitOnlyWhatTheUserChanged_data() {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<bool>("dropDown");
        QTest::addColumn<QString>("keys"); // the user's keys, after the program has written "Confermata"
        QTest::addColumn<bool>("commits");
        QTest::newRow("nothing done") << FieldKind::PickOnly << true << "" << false;
        QTest::newRow("list opened and closed") << FieldKind::PickOnly << true << "{F4}{ESC}{ALTDOWN}{ESC}" << false;
        QTest::newRow("the entry shown picked again") << FieldKind::PickOnly << true << "{F4}{ENTER}" << false;
        QTest::newRow("another entry picked") << FieldKind::PickOnly << true << "{F4}{DOWN}{ENTER}" << true;
        QTest::newRow("emptied with Backspace") << FieldKind::PickOnly << true << "{BS}" << true;
        QTest::newRow("swallowed keys") << FieldKind::LockedPick << true << "{BS}{DEL}x" << false;
        QTest::newRow("typed") << FieldKind::FreeText << false << "x" << true;
        QTest::newRow("pasted") << FieldKind::FreeText << false << "{PASTE}" << true;
        QTest::newRow("Tab away and back") << FieldKind::FreeText << false << "x{TAB}{BACKTAB}" << false;
    }
    void commitOnlyWhatTheUserChanged() {
        QFETCH(FieldKind, kind);
        QFETCH(bool, dropDown);
        QFETCH(QString, keys);
        QFETCH(bool, commits);
        QApplication::clipboard()->setText(QStringLiteral("99"));
        Form form(kind, dropDown, QStringLiteral("Annullata"));
        form.window->setTabOrder(form.field, form.next);
        QSignalSpy exited(form.convention, &FieldConvention::exited);
        // The program's own writing while the user is in the field: no change of the user's.
        setFieldText(form.field, QStringLiteral("Confermata"));
        premi(keys, form.field);
        QTRY_VERIFY(form.field->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == form.field);
        const int before = int(exited.count());
        const QString text = fieldText(form.field);

        FieldConvention::commitFocusedField(form.window.get());
        QCOMPARE(exited.count() - before, commits ? 1 : 0);
        QCOMPARE(form.convention->changedByUser(), false);
        FieldConvention::commitFocusedField(form.window.get()); // committed once: nothing left to commit
        QCOMPARE(exited.count() - before, commits ? 1 : 0);
        QCOMPARE(fieldText(form.field), text);
    }

    // Opening a drop-down's list and closing it without a pick changes nothing, whatever the letters' case of the
    // value: by F4, Alt+Down or the mouse, closed by Escape; and leaving the field afterwards hands the rule the
    // value as it was. (The drop-down itself would look the text up without regard to case and write the entry
    // over it.)
    void openingTheListChangesNothing_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("open");
        for (const char* value : {"CONFERMATA", "confermata", "Confermata", "5", "7 ", ""})
            for (const char* open : {"{F4}", "{ALTDOWN}", "mouse"})
                QTest::addRow("%s by %s", value, open) << QString::fromLatin1(value) << QString::fromLatin1(open);
    }
    void openingTheListChangesNothing() {
        QFETCH(QString, value);
        QFETCH(QString, open);
        Form form(FieldKind::PickOnly, true, value);
        auto* combo = static_cast<QComboBox*>(form.field);
        QString atLeave;
        QObject::connect(form.convention, &FieldConvention::exited, form.field,
                         [&] { atLeave = fieldText(form.field); });
        for (int round = 0; round < 2; ++round) {
            if (open == QLatin1String("mouse"))
                QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
            else
                premi(open, combo);
            QTRY_VERIFY(combo->view()->isVisible());
            QCOMPARE(combo->currentText(), value);
            premi(QStringLiteral("{ESC}"), combo);
            QTRY_VERIFY(!combo->view()->isVisible());
            QCOMPARE(combo->currentText(), value);
        }
        form.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(atLeave, value);
        QCOMPARE(combo->currentText(), value);
    }

    // The list opens on the entry that is shown, the same letters or else the same word in other capitals, so that
    // Enter keeps it; with no such entry it opens on the first. The drop-down's own selection stays reset.
    void listStartsOnTheValueShown_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("entered"); // the text after F4 and Enter
        QTest::newRow("Confermata") << "Confermata"
                                    << "Confermata";
        QTest::newRow("Annullata, the last entry") << "Annullata"
                                                   << "Annullata";
        QTest::newRow("11, far down the list") << "11"
                                               << "11";
        QTest::newRow("CONFERMATA") << "CONFERMATA"
                                    << "Confermata";
        QTest::newRow("no such entry") << "Rossi"
                                       << "00";
        QTest::newRow("empty") << ""
                               << "00";
    }
    void listStartsOnTheValueShown() {
        QFETCH(QString, value);
        QFETCH(QString, entered);
        Form form(FieldKind::PickOnly, true, value);
        auto* combo = static_cast<QComboBox*>(form.field);
        combo->setMaxVisibleItems(5);
        premi(QStringLiteral("{F4}"), combo);
        QTRY_VERIFY(combo->view()->isVisible());
        const QModelIndex current = combo->view()->currentIndex();
        QCOMPARE(current.data().toString(), entered);
        QVERIFY(combo->view()->viewport()->rect().contains(combo->view()->visualRect(current)));
        QCOMPARE(combo->currentIndex(), -1);
        premi(QStringLiteral("{ENTER}"), combo);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(combo->currentText(), entered);
    }

    // A window's shortcut acts from a field of every kind, also where the field would take the keys for itself
    // (a desktop that binds Ctrl+E to the end of the line), and only while its command is shown.
    void windowShortcutsActFromEveryField_data() {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<bool>("dropDown");
        QTest::newRow("free text") << FieldKind::FreeText << false;
        QTest::newRow("digits") << FieldKind::Digits << false;
        QTest::newRow("amount") << FieldKind::Amount << false;
        QTest::newRow("pick only") << FieldKind::PickOnly << true;
        QTest::newRow("locked pick") << FieldKind::LockedPick << true;
    }
    void windowShortcutsActFromEveryField() {
        QFETCH(FieldKind, kind);
        QFETCH(bool, dropDown);
        Form form(kind, dropDown, QStringLiteral("05"));
        // The desktop's own binding of the keys in the field.
        struct Claim final : QObject {
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::ShortcutOverride)
                    event->accept();
                return false;
            }
        } claim;
        form.field->installEventFilter(&claim); // installed last, so it sees the keys first
        auto* command =
            makePictureButton(form.window.get(), QStringLiteral("cmdEsporta"), QString(), QStringLiteral("E"));
        command->setGeometry(300, 20, 60, 30);
        command->show();
        QSignalSpy clicked(command, &QAbstractButton::clicked);
        installShortcut(command, QKeySequence(Qt::CTRL | Qt::Key_E));

        QTest::keyClick(form.field, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(fieldText(form.field), QStringLiteral("05"));
        QCOMPARE(QApplication::focusWidget(), form.field);

        command->hide();
        QTest::keyClick(form.field, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(clicked.count(), 1);
    }

    void highlightFollowsField() {
        Form form(FieldKind::FreeText, false, QString());
        form.field->setGeometry(50, 40, 100, 20);
        QCOMPARE(form.window->findChild<HighlightRect*>(QStringLiteral("effCampo"))->geometry(),
                 QRect(46, 36, 108, 28));
    }

    // Taking the focus clears the list's selection and keeps the text, so that picking the entry that was picked
    // before writes it again after the field was emptied.
    void dropDownSelectionReset() {
        Form form(FieldKind::PickOnly, true, QString());
        auto* combo = static_cast<QComboBox*>(form.field);
        combo->setCurrentIndex(5);
        QCOMPARE(combo->currentText(), QStringLiteral("05"));
        premi(QStringLiteral("{BS}"), combo);
        QCOMPARE(combo->currentText(), QString());

        form.other->setFocus(Qt::MouseFocusReason);
        combo->setEditText(QStringLiteral("kept"));
        combo->setCurrentIndex(7);
        combo->setEditText(QStringLiteral("kept"));
        combo->setFocus(Qt::MouseFocusReason);
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->currentText(), QStringLiteral("kept"));
        combo->setCurrentIndex(7);
        QCOMPARE(combo->currentText(), QStringLiteral("07"));
    }

    // Rolling the wheel over a pick-only or locked drop-down changes nothing; a free one steps through its list.
    void wheelOverDropDown_data() {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<QString>("after");
        QTest::newRow("pick only") << FieldKind::PickOnly << QStringLiteral("05");
        QTest::newRow("locked pick") << FieldKind::LockedPick << QStringLiteral("05");
        QTest::newRow("free text") << FieldKind::FreeText << QStringLiteral("06");
    }
    void wheelOverDropDown() {
        QFETCH(FieldKind, kind);
        QFETCH(QString, after);
        Form form(kind, true, QString());
        auto* combo = static_cast<QComboBox*>(form.field);
        combo->setCurrentIndex(5);
        const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
        QCOMPARE(combo->currentText(), after);
    }

    // Commands write their hint, the background empties the bar, an input field leaves it as it is.
    void hintBar() {
        QWidget window;
        window.resize(400, 300);
        auto* bar = makeLabel(&window, QStringLiteral("panInfo"), QStringLiteral("Pronto."));
        bar->setGeometry(0, 270, 400, 30);
        auto* save = makePictureButton(&window, QStringLiteral("cmdSalva"), QString(), QStringLiteral("Salva"));
        save->setGeometry(10, 10, 60, 40);
        auto* print = makePictureButton(&window, QStringLiteral("cmdStampa"), QString(), QStringLiteral("Stampa"));
        print->setGeometry(80, 10, 60, 40);
        auto* field = makeEdit(&window, QStringLiteral("txtCliente"));
        field->setGeometry(10, 100, 200, 22);
        installHint(save, bar, QStringLiteral("Salva la scheda."));
        installHint(print, bar, QStringLiteral("Stampa la scheda."));
        installHintClear(&window, bar);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWindow* handle = window.windowHandle();

        QTest::mouseMove(handle, QPoint(30, 30));
        QTRY_COMPARE(bar->text(), QStringLiteral("Salva la scheda."));
        QTest::mouseMove(handle, QPoint(100, 30));
        QTRY_COMPARE(bar->text(), QStringLiteral("Stampa la scheda."));
        QTest::mouseMove(handle, QPoint(30, 110));
        QTest::qWait(20);
        QCOMPARE(bar->text(), QStringLiteral("Stampa la scheda."));
        QTest::mouseMove(handle, QPoint(300, 200));
        QTRY_COMPARE(bar->text(), QString());
        QTest::mouseMove(handle, QPoint(40, 110));
        QTest::qWait(20);
        QCOMPARE(bar->text(), QString());
        QTest::mouseMove(handle, QPoint(30, 30));
        QTRY_COMPARE(bar->text(), QStringLiteral("Salva la scheda."));
    }
};

QTEST_MAIN(TestConventions)
#include "tst_gui_conventions.moc"
