#pragma once

#include "common/KeyFilter.h"

#include <QObject>
#include <QPointer>

class QLabel;
class QKeyEvent;
class HighlightRect;

// The input conventions every window shares, installed on one field: the key filter of its kind, Enter moving to
// the next field of the window's chain, the focus highlight, and the reset of a drop-down's selection whenever
// the field is about to take the focus. The window's own Enter/Exit handlers hang on the signals.
class FieldConvention final : public QObject {
    Q_OBJECT
public:
    // next may be null (Enter then does nothing) and set later with setNext.
    FieldConvention(QWidget* field, FieldKind kind, QWidget* next, bool highlighted);
    void setNext(QWidget* next) { m_next = next; }
    HighlightRect* highlight() const { return m_highlight; }

    // The filter's key code for a Qt key: Enter, Backspace, Delete, Left and Right, or 0 for any other key.
    static int virtualKey(const QKeyEvent* event);

Q_SIGNALS:
    void entered();      // the field took the focus (after the highlight is shown)
    void exited();       // the field lost the focus (after the highlight is hidden)
    void enterPressed(); // Enter went down (before the focus moves)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leave();
    void focusMoved(QWidget* now);

    QWidget* m_field;
    FieldKind m_kind;
    QPointer<QWidget> m_next;
    HighlightRect* m_highlight = nullptr;
    bool m_inside = false; // between the field's Enter and its Exit
};

// Installs the conventions on a field; the object lives as the field's child.
FieldConvention* installField(QWidget* field, FieldKind kind, QWidget* next = nullptr, bool highlighted = true);

// The hint bar: moving the mouse over a command writes its hint; over a plain area empties the bar.
void installHint(QWidget* control, QLabel* bar, const QString& hint);
void installHintClear(QWidget* area, QLabel* bar);
