#include "widgets/Dialogs.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

// The callers' texts break their lines with LF CR LF CR or CR LF CR LF; a label shows a lone CR as a stray
// glyph, so each of the two pairs (and any lone CR) becomes one line feed on screen.
QString displayText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

// QMessageBox turns Escape and the frame's close button into No on a Yes/No box; here only a click on No is
// No, and any other way of closing the box is reported as Closed.
class Box final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool closedOtherwise = false;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            closedOtherwise = true;
            done(-1);
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        closedOtherwise = true;
        event->accept();
        done(-1);
    }
};

} // namespace

BoxAnswer QtDialogs::show(QWidget* parent, BoxKind kind, const QString& text) {
    Box box(parent);
    box.setTextFormat(Qt::PlainText); // a customer's name may hold '<' and must not be taken for markup
    box.setText(displayText(text));
    box.setWindowTitle(QStringLiteral("Ornelta"));
    switch (kind) {
    case BoxKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BoxKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BoxKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BoxKind::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case BoxKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxKind::QuestionCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case BoxKind::QuestionDefaultNo:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    const bool question = kind == BoxKind::Question || kind == BoxKind::QuestionCancel;
    box.setDefaultButton(kind == BoxKind::QuestionDefaultNo ? QMessageBox::No
                         : question                         ? QMessageBox::Yes
                                                            : QMessageBox::Ok);
    const int result = box.exec();
    if (box.closedOtherwise)
        return BoxAnswer::Closed;
    switch (result) {
    case QMessageBox::Ok:
        return BoxAnswer::Ok;
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    default:
        return BoxAnswer::Closed;
    }
}

QString QtDialogs::chooseFolder(QWidget* parent, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, caption, start);
}
