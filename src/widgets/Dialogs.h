#pragma once

#include <QString>

class QWidget;

// The kinds of message box through which every window talks to the user: the five of every window, the question
// with a way back (Sì, No, Annulla) asked before typed changes would be dropped, and the question that warns before
// a step the user may regret, where No is the default.
enum class BoxKind { Warning, Error, Information, Question, Plain, QuestionCancel, QuestionDefaultNo };
enum class BoxAnswer { Ok, Cancel, Yes, No, Closed };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows a modal box with the text exactly as given and returns how it was closed.
    virtual BoxAnswer show(QWidget* parent, BoxKind kind, const QString& text) = 0;
    // Asks for an existing folder, starting at `start`; empty when the user chose none.
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) = 0;

    void warning(QWidget* parent, const QString& text) { show(parent, BoxKind::Warning, text); }
    void error(QWidget* parent, const QString& text) { show(parent, BoxKind::Error, text); }
    void information(QWidget* parent, const QString& text) { show(parent, BoxKind::Information, text); }
    void plain(QWidget* parent, const QString& text) { show(parent, BoxKind::Plain, text); }
    // Only the answer No stops the caller; any other way of closing the box goes on.
    bool question(QWidget* parent, const QString& text) {
        return show(parent, BoxKind::Question, text) != BoxAnswer::No;
    }
    // Sì, No or Annulla: Escape or closing the box counts as Annulla (Cancel), so the caller stays where it was.
    BoxAnswer questionCancel(QWidget* parent, const QString& text) {
        const BoxAnswer answer = show(parent, BoxKind::QuestionCancel, text);
        return answer == BoxAnswer::Yes || answer == BoxAnswer::No ? answer : BoxAnswer::Cancel;
    }
    // Sì or No, No the default: only Sì lets the caller go on; Enter, Escape and closing the box are No.
    bool confirmDefaultNo(QWidget* parent, const QString& text) {
        return show(parent, BoxKind::QuestionDefaultNo, text) == BoxAnswer::Yes;
    }
};

// The real boxes, on QMessageBox.
class QtDialogs final : public Dialogs {
public:
    BoxAnswer show(QWidget* parent, BoxKind kind, const QString& text) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) override;
};
