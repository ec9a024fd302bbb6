#include "widgets/Conventions.h"

#include "widgets/Accessibilita.h"
#include "widgets/Widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>

FieldConvention::FieldConvention(QWidget* field, FieldKind kind, QWidget* next, bool highlighted)
    : QObject(field), m_field(field), m_kind(kind), m_next(next) {
    if (highlighted && field->parentWidget()) {
        m_highlight = new HighlightRect(field);
        // The highlight is a sibling stacked under the field, so a closing window may delete it first while the
        // field still has the focus to lose.
        connect(m_highlight, &QObject::destroyed, this, [this] { m_highlight = nullptr; });
    }
    field->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        connect(edit, &QLineEdit::textEdited, this, &FieldConvention::userChanged);
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        if (QLineEdit* edit = combo->lineEdit()) {
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this, &FieldConvention::userChanged);
            // Whenever its edit part loses the focus (to the drop-down's own list as well), Qt's drop-down looks its
            // text up among the entries without regard to case and writes the entry found over it: "CONFERMATA"
            // or "marzo" would turn into "Confermata" or "Marzo" by merely opening and closing the list, or by
            // passing through the field. Only a pick from the list writes an entry here.
            disconnect(edit, &QLineEdit::editingFinished, combo, nullptr);
        }
        connect(combo, &QComboBox::textActivated, this, [this](const QString& picked) {
            if (picked != m_beforeList)
                userChanged();
        });
        combo->view()->installEventFilter(this);
    }
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

void FieldConvention::leave() {
    if (!m_inside)
        return;
    m_inside = false;
    m_changed = false;
    if (m_highlight)
        m_highlight->hide();
    Q_EMIT exited();
}

void FieldConvention::commit() {
    if (!m_inside || !m_changed)
        return;
    m_changed = false;
    Q_EMIT exited();
}

void FieldConvention::userChanged() {
    m_changed = true;
    Q_EMIT edited();
}

void FieldConvention::listOpened() {
    // The list starts on the entry that is shown (the same letters, else the same word in other capitals), so that
    // Enter keeps the value; with no such entry it starts on the first. The drop-down's own selection stays reset,
    // so whatever is picked is written.
    auto* combo = static_cast<QComboBox*>(m_field);
    m_beforeList = combo->currentText();
    int row = combo->findText(m_beforeList, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (row < 0)
        row = combo->findText(m_beforeList, Qt::MatchFixedString);
    if (row < 0 || m_beforeList.isEmpty())
        return;
    QAbstractItemView* list = combo->view();
    const QModelIndex entry = combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
    list->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(entry, QAbstractItemView::PositionAtCenter);
}

void FieldConvention::commitFocusedField(QWidget* window) {
    // The edit part of a drop-down hands its focus to the drop-down, which carries the conventions.
    for (QWidget* w = window->focusWidget(); w && w != window; w = w->parentWidget()) {
        if (auto* convention = w->findChild<FieldConvention*>(QString(), Qt::FindDirectChildrenOnly)) {
            convention->commit();
            return;
        }
    }
}

void FieldConvention::focusMoved(QWidget* now) {
    // The focus moved inside this field's window while the window was not active (a hidden window's show handler
    // putting the focus elsewhere): the field got no focus-out of its own, yet it has been left.
    if (m_inside && now && now != m_field && now->window() == m_field->window() && !m_field->isAncestorOf(now))
        leave();
}

int FieldConvention::virtualKey(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VirtualKey::Enter;
    case Qt::Key_Backspace:
        return VirtualKey::Backspace;
    case Qt::Key_Delete:
        return VirtualKey::Delete;
    case Qt::Key_Left:
        return VirtualKey::Left;
    case Qt::Key_Right:
        return VirtualKey::Right;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VirtualKey::Tab;
    case Qt::Key_Down:
        return VirtualKey::Down;
    case Qt::Key_F4:
        return VirtualKey::F4;
    default:
        return 0;
    }
}

bool FieldConvention::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field && !m_field->isAncestorOf(qobject_cast<QWidget*>(watched))) {
        // The drop-down's list, a window of its own.
        if (event->type() == QEvent::Show)
            listOpened();
        return false;
    }
    switch (event->type()) {
    case QEvent::FocusIn: {
        if (watched != m_field)
            break;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Coming back from the field's own drop-down list is no new entry.
        if (reason == Qt::PopupFocusReason)
            break;
        if (auto* combo = qobject_cast<QComboBox*>(m_field))
            resetSelection(combo);
        if (m_inside)
            break;
        m_inside = true;
        m_changed = false;
        if (m_highlight)
            m_highlight->show();
        Q_EMIT entered();
        break;
    }
    case QEvent::FocusOut: {
        if (watched != m_field)
            break;
        // A message box, a modal window, the drop-down list or hiding the window takes the keyboard away from
        // the window without moving the focus inside it: the field is not left and does not normalise yet.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        // Opening the field's own list moves the focus into the list (the first time with no popup reason): that
        // is no leaving either. The focus comes back to the field when the list closes.
        if (const QWidget* now = QApplication::focusWidget(); now && now->window()->windowType() == Qt::Popup)
            break;
        leave();
        break;
    }
    case QEvent::Wheel:
        // The wheel would step a drop-down through its list: a value the user only chooses from the list (or,
        // for a locked field, never types) must not change while the form is merely scrolled over.
        if (watched == m_field && (m_kind == FieldKind::PickOnly || m_kind == FieldKind::LockedPick)) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride && isWindowShortcut(key)) {
            // The window's commands come before what the field itself would make of the keys (a desktop may
            // bind Ctrl+E to the end of the line): the override is refused and the shortcut acts.
            event->ignore();
            return true;
        }
        // A drop-down's list opens from the keyboard whatever the field's kind; in the open list the arrows and
        // Enter pick an entry.
        if (qobject_cast<QComboBox*>(m_field) &&
            ApreElenco(virtualKey(key), key->modifiers().testFlag(Qt::AltModifier)))
            break;
        const QString typed = key->text();
        const QChar ch = typed.size() == 1 ? typed.at(0) : QChar();
        const KeyAction action = FiltraTasto(m_kind, virtualKey(key), ch);
        if (event->type() == QEvent::ShortcutOverride) {
            // Shortcuts (copy, paste, select all...) count as keys: a swallowed key must not reach them either.
            if (action == KeyAction::Swallow || action == KeyAction::Empty) {
                event->accept();
                return true;
            }
            break;
        }
        switch (action) {
        case KeyAction::MoveOn:
            Q_EMIT enterPressed();
            if (m_next)
                m_next->setFocus(Qt::TabFocusReason);
            return true;
        case KeyAction::Empty:
            if (!fieldText(m_field).isEmpty()) {
                setFieldText(m_field, QString());
                userChanged();
            }
            return true;
        case KeyAction::Swallow:
            return true;
        case KeyAction::Pass:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool FieldConvention::isWindowShortcut(const QKeyEvent* event) const {
    const QKeySequence pressed(event->keyCombination());
    const auto shortcuts = m_field->window()->findChildren<QShortcut*>();
    return std::any_of(shortcuts.begin(), shortcuts.end(), [&](const QShortcut* shortcut) {
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        return shortcut->isEnabled() && owner && owner->isVisible() && owner->isEnabled() &&
               shortcut->keys().contains(pressed);
    });
}

FieldConvention* installField(QWidget* field, FieldKind kind, QWidget* next, bool highlighted) {
    return new FieldConvention(field, kind, next, highlighted);
}

namespace {
class HintFilter final : public QObject {
public:
    HintFilter(QWidget* control, QLabel* bar, QString hint, bool clears)
        : QObject(control), m_control(control), m_bar(bar), m_hint(std::move(hint)), m_clears(clears) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_control && event->type() == QEvent::MouseMove && m_bar && !overChild(event))
            m_bar->setText(m_hint);
        return QObject::eventFilter(watched, event);
    }

private:
    // A move that a child ignored (a command, an input field) comes up to the area behind it; only a move over
    // the area itself empties the bar, so that fields leave the text as it was.
    bool overChild(QEvent* event) const {
        if (!m_clears)
            return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        return m_control->childAt(at) != nullptr;
    }

    QWidget* m_control;
    QPointer<QLabel> m_bar;
    QString m_hint;
    bool m_clears;
};
} // namespace

void installHint(QWidget* control, QLabel* bar, const QString& hint) {
    new HintFilter(control, bar, hint, false);
}

void installHintClear(QWidget* area, QLabel* bar) {
    new HintFilter(area, bar, QString(), true);
}

QShortcut* installShortcut(QAbstractButton* command, const QKeySequence& keys, bool autoRepeat) {
    // Owned by the command, so that it lives, shows and hides with it.
    auto* shortcut = new QShortcut(keys, command);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(autoRepeat);
    QObject::connect(shortcut, &QShortcut::activated, command, &QAbstractButton::click);
    return shortcut;
}

QShortcut* installFieldShortcut(QWidget* field, QAbstractButton* command, const QKeySequence& keys) {
    auto* shortcut = new QShortcut(field);
    QList<QKeySequence> tasti{keys};
    if (keys == QKeySequence(Qt::Key_Return))
        tasti << QKeySequence(Qt::Key_Enter);
    shortcut->setKeys(tasti);
    shortcut->setContext(Qt::WidgetShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, command, &QAbstractButton::click);
    return shortcut;
}

QShortcut* installHelpKey(QAbstractButton* help) {
    return installShortcut(help, QKeySequence(Qt::Key_F1));
}

QString nomeTasti(const QKeySequence& keys) {
    // The key names of an Italian keyboard, in place of Qt's English ones.
    static const std::pair<QLatin1String, QString> nomi[] = {
        {QLatin1String("Shift"), QStringLiteral("Maiusc")}, {QLatin1String("Home"), QStringLiteral("Inizio")},
        {QLatin1String("End"), QStringLiteral("Fine")},     {QLatin1String("PgUp"), QStringLiteral("Pag↑")},
        {QLatin1String("PgDown"), QStringLiteral("Pag↓")},  {QLatin1String("Del"), QStringLiteral("Canc")},
        {QLatin1String("Return"), QStringLiteral("Invio")}, {QLatin1String("Up"), QStringLiteral("Su")},
        {QLatin1String("Down"), QStringLiteral("Giù")},
    };
    QStringList parti = keys.toString(QKeySequence::PortableText).split(u'+');
    for (QString& parte : parti) {
        for (const auto& [inglese, italiano] : nomi) {
            if (parte == inglese)
                parte = italiano;
        }
    }
    return parti.join(u'+');
}

QString hintConTasti(const QString& hint, const QKeySequence& keys) {
    return hint + QStringLiteral(" (") + nomeTasti(keys) + u')';
}

void impostaConversioni() {
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

namespace {

// Enter presses the command that has the focus, as the space bar does, in every window; no command is a window's
// default one, so Enter elsewhere never presses one. Held down, Enter presses it once.
class InvioPremeIlComando final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool invio = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!invio || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* comando = qobject_cast<QAbstractButton*>(watched);
        if (!comando || !(qobject_cast<QPushButton*>(comando) || qobject_cast<QToolButton*>(comando)) ||
            !comando->isEnabled())
            return false;
        if (!key->isAutoRepeat())
            comando->click();
        return true;
    }
};

} // namespace

void installaConvenzioniDelProgramma() {
    static bool installate = false;
    if (installate || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    installate = true;
    qApp->installEventFilter(new InvioPremeIlComando(qApp));
    installaAccessibilita();
}

// Every program that has the windows gets their conventions as its application starts.
Q_COREAPP_STARTUP_FUNCTION(installaConvenzioniDelProgramma)
