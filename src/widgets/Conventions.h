#pragma once

#include "widgets/KeyFilter.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QLabel;
class QKeyEvent;
class QShortcut;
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

    // The filter's key code for a Qt key: Enter, Backspace, Delete, Left, Right, Tab (and Shift+Tab), Down and
    // F4, or 0 for any other key.
    static int virtualKey(const QKeyEvent* event);

    // Runs the field's leave rule now, as if the user had left it, while the field keeps the focus and its
    // highlight; nothing happens unless the user is in the field and has changed it (typed, pasted, emptied or
    // picked) since entering it or since the last commit: a value the program wrote (a booking shown by
    // navigation) is not the user's to normalise. The rules are normalisations, so the rule running again when
    // the field is really left changes nothing more.
    void commit();
    // The user changed the field since entering it or since the last commit.
    bool changedByUser() const { return m_changed; }
    // Commits the field that has the window's focus, if it carries the conventions. Every command of a window
    // that reads its form calls this first, so that what it reads is what leaving the field would have left.
    static void commitFocusedField(QWidget* window);

Q_SIGNALS:
    void entered();      // the field took the focus (after the highlight is shown)
    void exited();       // the field's leave rule: it lost the focus (after the highlight is hidden), or a command
                         // committed it (commit)
    void enterPressed(); // Enter went down (before the focus moves)
    void edited();       // the user changed the text: typed, pasted, emptied, or picked another entry

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leave();
    void focusMoved(QWidget* now);
    bool isWindowShortcut(const QKeyEvent* event) const;
    void userChanged();
    void listOpened();

    QWidget* m_field;
    FieldKind m_kind;
    QPointer<QWidget> m_next;
    HighlightRect* m_highlight = nullptr;
    bool m_inside = false;  // between the field's Enter and its Exit
    bool m_changed = false; // the user changed the text since entering the field or since the last commit
    QString m_beforeList;   // a drop-down's text when its list opened: a pick of that same text changes nothing
};

// Installs the conventions on a field; the object lives as the field's child.
FieldConvention* installField(QWidget* field, FieldKind kind, QWidget* next = nullptr, bool highlighted = true);

// The hint bar: moving the mouse over a command writes its hint; over a plain area empties the bar.
void installHint(QWidget* control, QLabel* bar, const QString& hint);
void installHintClear(QWidget* area, QLabel* bar);

// A keyboard shortcut for a command picture or button: the keys click it, so they do exactly what a click does.
// They act only while the command is visible and enabled and its window is the active one (not under a modal
// window, not while a list is open), and from whatever field has the focus: a field's own key rules give way.
QShortcut* installShortcut(QAbstractButton* command, const QKeySequence& keys, bool autoRepeat = false);
// Keys that press a command while one field has the focus, and only then (Enter in a search filter is "Cerca"). The
// keypad's Enter with the Return key.
QShortcut* installFieldShortcut(QWidget* field, QAbstractButton* command, const QKeySequence& keys);
// F1 opens the help in every window that has a help command.
QShortcut* installHelpKey(QAbstractButton* help);
// The name of a shortcut as an Italian keyboard labels its keys: "Ctrl+Maiusc+P", "Alt+Inizio", "Pag↓", "F1".
QString nomeTasti(const QKeySequence& keys);
// A command's hint followed by its shortcut: "Salva la scheda corrente in archivio. (Ctrl+S)".
QString hintConTasti(const QString& hint, const QKeySequence& keys);

// What every window of the program shares without asking for it: Enter presses the command (a button, a picture)
// that has the focus, as the space bar does; and what a screen reader is told of windows, drop-downs and notices
// (Accessibilita.h). Done once, as the application starts, for every program that has the windows.
void installaConvenzioniDelProgramma();

// The process-wide conversion settings: Italian conventions with the decimal comma. Every window that converts
// dates or amounts sets them when it is created, always with the same values.
void impostaConversioni();
