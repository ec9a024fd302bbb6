#pragma once

#include "common/OpenURL.h"
#include "report/PrintService.h"
#include "widgets/Dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

// Keeps every box shown and answers with the scripted answers; when none is left, OK, Yes for a question, No for
// the question with Annulla (the command goes on, as it did before it asked) and for the question whose default is
// No.
class RecordingDialogs final : public Dialogs {
public:
    struct Box {
        BoxKind kind;
        QString text;
    };
    BoxAnswer show(QWidget* parent, BoxKind kind, const QString& text) override;
    void setNextAnswer(BoxAnswer answer) { m_answers.append(answer); }
    // Answers the next question for a folder with the first of `folders` (none left: no folder chosen), and keeps
    // each caption asked.
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) override;
    QStringList folders;
    QStringList folderCaptions;
    // Called while a box is "open", e.g. to look at the window behind it.
    std::function<void(const Box&)> onShow;

    QList<Box> shown;
    void clear() { shown.clear(); }

private:
    QList<BoxAnswer> m_answers;
};

class RecordingOpener final : public Opener {
public:
    bool open(const QString& command) override {
        opened.append(command);
        return opens;
    }
    QStringList opened;
    bool opens = true; // false: no program on this computer takes what is opened
};

// Records every print and preview with the prepared pages' texts; print answers the dialog with `confirm`.
class RecordingPrinter final : public PrintService {
public:
    struct Job {
        bool preview = false;
        bool printed = false; // false when the print dialog was cancelled
        QString reportName;
        QList<QStringList> pages; // texts of each prepared page
    };
    bool print(Report& report, QWidget* parent) override;
    void preview(Report& report, QWidget* parent) override;

    bool confirm = true;
    QList<Job> jobs;
    // Called with each report printed or previewed, e.g. to write it into a PDF.
    std::function<void(const Report&)> onJob;

private:
    static Job capture(Report& report);
};
