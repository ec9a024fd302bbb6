/*
 * Test doubles for the program's boxes and printing. RecordingDialogs records each box and answers
 * from a queue of scripted answers, falling back on fixed answers by kind; RecordingPrinter turns
 * each print or preview into a Job holding every page's texts.
 */
#include "support/Recorders.h"

#include "report/Report.h"

BoxAnswer RecordingDialogs::show(QWidget*, BoxKind kind, const QString& text) {
    const Box box{kind, text};
    shown.append(box);
    if (onShow)
        onShow(box);
    // Scripted answers are used in the order they were set, one per box, whatever the box's kind.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    switch (kind) {
    case BoxKind::Question:
        return BoxAnswer::Yes;
    case BoxKind::QuestionCancel:
    case BoxKind::QuestionDefaultNo:
        return BoxAnswer::No;
    default:
        return BoxAnswer::Ok;
    }
}

RecordingPrinter::Job RecordingPrinter::capture(Report& report) {
    Job job;
    job.reportName = report.name();
    for (int i = 0; i < report.pageCount(); ++i)
        job.pages.append(report.pageTexts(i));
    return job;
}

bool RecordingPrinter::print(Report& report, QWidget*) {
    // The hook runs before the pages are captured.
    if (onJob)
        onJob(report);
    Job job = capture(report);
    job.printed = confirm;
    jobs.append(job);
    return confirm;
}

void RecordingPrinter::preview(Report& report, QWidget*) {
    if (onJob)
        onJob(report);
    Job job = capture(report);
    job.preview = true;
    jobs.append(job);
}
