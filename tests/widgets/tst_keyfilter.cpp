/*
 * Table tests for the two key decisions of the field filter. FiltraTasto takes a field kind, a key
 * code and the typed character, and returns the KeyAction. ApreElenco takes a key code and whether
 * Alt is held, and says whether a drop-down opens. Each row gives the key code and the character
 * separately, so a row can carry a character whose value equals some key code and prove each is
 * read only from its own argument. The functions take plain values, so no widget is built.
 */
#include "widgets/KeyFilter.h"

#include <QTest>

// These are registered so the enums can be QTest columns and fetched with QFETCH.
Q_DECLARE_METATYPE(FieldKind)
Q_DECLARE_METATYPE(KeyAction)

namespace {
constexpr int Other = 0; // a key without a navigation code (letters, digits, Home, arrows up and down...)
// Home and Up are plain numbers here rather than VirtualKey members. The rows below expect Digits
// and PickOnly fields to swallow them.
constexpr int Home = 36;
constexpr int Up = 38;
} // namespace

// The decision of each field kind for each key, with the key codes and the typed characters that carry it.
class TestKeyFilter final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filter_data() {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<KeyAction>("expected");

        // This names each kind for the generated rows, so the Enter and Tab rows cover all five
        // kinds with one loop each.
        const struct {
            const char* name;
            FieldKind kind;
        } kinds[] = {{"free", FieldKind::FreeText},
                     {"digits", FieldKind::Digits},
                     {"amount", FieldKind::Amount},
                     {"pick", FieldKind::PickOnly},
                     {"locked", FieldKind::LockedPick}};
        // Enter moves on in every kind, before anything else, whatever character it carries.
        for (const auto& k : kinds)
            QTest::addRow("%s: Enter", k.name) << k.kind << VirtualKey::Enter << QChar(u'\r') << KeyAction::MoveOn;
        // Tab and Shift+Tab leave every kind of field for the next one of the window, whatever character they carry.
        for (const auto& k : kinds)
            QTest::addRow("%s: Tab", k.name) << k.kind << VirtualKey::Tab << QChar(u'\t') << KeyAction::Pass;

        const auto row = [](const char* name, FieldKind kind, int key, QChar typed, KeyAction expected) {
            QTest::newRow(name) << kind << key << typed << expected;
        };
        // FreeText passes ordinary typing and editing keys untouched.
        row("free: letter", FieldKind::FreeText, Other, u'a', KeyAction::Pass);
        row("free: Backspace", FieldKind::FreeText, VirtualKey::Backspace, QChar(), KeyAction::Pass);

        // Digits passes digit characters, Backspace, Delete, Left and Right. Any other character,
        // minus and comma included, is swallowed.
        row("digits: digit", FieldKind::Digits, Other, u'7', KeyAction::Pass);
        row("digits: letter", FieldKind::Digits, Other, u'a', KeyAction::Swallow);
        row("digits: minus", FieldKind::Digits, Other, u'-', KeyAction::Swallow);
        row("digits: comma", FieldKind::Digits, Other, u',', KeyAction::Swallow);
        // The full stop's character code is the Delete key's code: characters are never read as key codes.
        row("digits: full stop", FieldKind::Digits, Other, QChar(46), KeyAction::Swallow);
        row("digits: Backspace", FieldKind::Digits, VirtualKey::Backspace, QChar(), KeyAction::Pass);
        row("digits: Delete", FieldKind::Digits, VirtualKey::Delete, QChar(), KeyAction::Pass);
        row("digits: Left", FieldKind::Digits, VirtualKey::Left, QChar(), KeyAction::Pass);
        row("digits: Right", FieldKind::Digits, VirtualKey::Right, QChar(), KeyAction::Pass);
        row("digits: Home", FieldKind::Digits, Home, QChar(), KeyAction::Swallow);
        row("digits: Up", FieldKind::Digits, Up, QChar(), KeyAction::Swallow);
        // A control character is not a digit, so Digits swallows it like a letter.
        row("digits: Ctrl+V", FieldKind::Digits, Other, QChar(0x16), KeyAction::Swallow);

        // Amount accepts a comma but swallows a full stop.
        row("amount: digit", FieldKind::Amount, Other, u'0', KeyAction::Pass);
        row("amount: comma", FieldKind::Amount, Other, u',', KeyAction::Pass);
        row("amount: full stop", FieldKind::Amount, Other, u'.', KeyAction::Swallow);
        row("amount: Delete", FieldKind::Amount, VirtualKey::Delete, QChar(), KeyAction::Pass);

        // PickOnly takes no typed text. Backspace and Delete answer Empty instead of editing, Left
        // and Right pass, and Up and Down are swallowed.
        row("pick: digit", FieldKind::PickOnly, Other, u'5', KeyAction::Swallow);
        row("pick: Backspace empties", FieldKind::PickOnly, VirtualKey::Backspace, QChar(), KeyAction::Empty);
        row("pick: Delete empties", FieldKind::PickOnly, VirtualKey::Delete, QChar(), KeyAction::Empty);
        row("pick: Left", FieldKind::PickOnly, VirtualKey::Left, QChar(), KeyAction::Pass);
        row("pick: Right", FieldKind::PickOnly, VirtualKey::Right, QChar(), KeyAction::Pass);
        row("pick: Up", FieldKind::PickOnly, Up, QChar(), KeyAction::Swallow);
        row("pick: Down", FieldKind::PickOnly, VirtualKey::Down, QChar(), KeyAction::Swallow);

        // LockedPick swallows even the keys PickOnly uses to empty or move, so only the Enter and
        // Tab rows above give it another action.
        row("locked: Backspace", FieldKind::LockedPick, VirtualKey::Backspace, QChar(), KeyAction::Swallow);
        row("locked: Delete", FieldKind::LockedPick, VirtualKey::Delete, QChar(), KeyAction::Swallow);
        row("locked: Left", FieldKind::LockedPick, VirtualKey::Left, QChar(), KeyAction::Swallow);
        row("locked: letter", FieldKind::LockedPick, Other, u'c', KeyAction::Swallow);
    }
    void filter() {
        QFETCH(FieldKind, kind);
        QFETCH(int, key);
        QFETCH(QChar, typed);
        QFETCH(KeyAction, expected);
        QCOMPARE(FiltraTasto(kind, key, typed), expected);
    }

    // The keys that open a drop-down's list, checked before the field's kind.
    void opensList_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("opens");
        // F4 opens the list only without Alt, while Down opens it only with Alt.
        QTest::newRow("F4") << VirtualKey::F4 << false << true;
        QTest::newRow("Alt+F4 is the window system's") << VirtualKey::F4 << true << false;
        QTest::newRow("Alt+Down") << VirtualKey::Down << true << true;
        QTest::newRow("Down alone") << VirtualKey::Down << false << false;
        // Alt+Up does not open the list, so Alt opens it only together with Down.
        QTest::newRow("Alt+Up") << Up << true << false;
        QTest::newRow("Enter") << VirtualKey::Enter << false << false;
    }
    void opensList() {
        QFETCH(int, key);
        QFETCH(bool, alt);
        QFETCH(bool, opens);
        QCOMPARE(ApreElenco(key, alt), opens);
    }
};

// QTEST_GUILESS_MAIN suffices because neither function needs a widget or a window.
QTEST_GUILESS_MAIN(TestKeyFilter)
#include "tst_keyfilter.moc"
