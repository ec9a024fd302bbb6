#include "common/Conventions.h"

#include "common/Widgets.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

FieldConvention::FieldConvention(QWidget* field, FieldKind kind, QWidget* next, bool highlighted)
    : QObject(field), m_field(field), m_kind(kind), m_next(next) {
    if (highlighted)
        m_highlight = new HighlightRect(field);
    field->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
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
    default:
        return 0;
    }
}

bool FieldConvention::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn: {
        if (watched != m_field)
            break;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason)
            break;
        if (auto* combo = qobject_cast<QComboBox*>(m_field))
            resetSelection(combo);
        if (m_highlight)
            m_highlight->show();
        Q_EMIT entered();
        break;
    }
    case QEvent::FocusOut: {
        if (watched != m_field)
            break;
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            break;
        if (m_highlight)
            m_highlight->hide();
        Q_EMIT exited();
        break;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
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
            setFieldText(m_field, QString());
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

FieldConvention* installField(QWidget* field, FieldKind kind, QWidget* next, bool highlighted) {
    return new FieldConvention(field, kind, next, highlighted);
}

namespace {
class HintFilter final : public QObject {
public:
    HintFilter(QWidget* control, QLabel* bar, QString hint)
        : QObject(control), m_bar(bar), m_hint(std::move(hint)) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove && m_bar)
            m_bar->setText(m_hint);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QLabel> m_bar;
    QString m_hint;
};
} // namespace

void installHint(QWidget* control, QLabel* bar, const QString& hint) { new HintFilter(control, bar, hint); }

void installHintClear(QWidget* area, QLabel* bar) { new HintFilter(area, bar, QString()); }
