#pragma once

#include <QString>

class QWidget;

// The five kinds of message box through which every window talks to the user.
enum class BoxKind { Warning, Error, Information, Question, Plain };
enum class BoxAnswer { Ok, Cancel, Yes, No, Closed };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows a modal box with the text exactly as given and returns how it was closed.
    virtual BoxAnswer show(QWidget* parent, BoxKind kind, const QString& text) = 0;

    void warning(QWidget* parent, const QString& text) { show(parent, BoxKind::Warning, text); }
    void error(QWidget* parent, const QString& text) { show(parent, BoxKind::Error, text); }
    void information(QWidget* parent, const QString& text) { show(parent, BoxKind::Information, text); }
    void plain(QWidget* parent, const QString& text) { show(parent, BoxKind::Plain, text); }
    // Only the answer No stops the caller; any other way of closing the box goes on.
    bool question(QWidget* parent, const QString& text) {
        return show(parent, BoxKind::Question, text) != BoxAnswer::No;
    }
};

// The real boxes, on QMessageBox.
class QtDialogs final : public Dialogs {
public:
    BoxAnswer show(QWidget* parent, BoxKind kind, const QString& text) override;
};
