/*
 * Prints a report through Qt's print dialog and opens its preview. print sets up a high-resolution
 * printer from the report's page layout and lets the dialog choose the printer, range and copies.
 * printOn turns those choices into a list of zero-based page indices that the report renders in
 * that order. The preview's print tool calls back into print for the same report.
 */
#include "report/QtPrintService.h"

#include "report/PreviewWindow.h"
#include "report/Report.h"

#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

QList<int> QtPrintService::pageOrder(int pageCount, int fromPage, int toPage, int copies, bool collate) {
    // Page numbers from the dialog are one-based, and 0 means no limit at that end; the end is
    // also capped at the page count.
    const int first = fromPage > 0 ? fromPage : 1;
    const int last = toPage > 0 ? std::min(toPage, pageCount) : pageCount;
    QList<int> range;
    for (int page = first; page <= last; ++page)
        range.append(page - 1);
    // A copy count below 1 prints one copy.
    copies = std::max(copies, 1);
    QList<int> order;
    // E.g. 3 pages, range 2–5, 2 copies: the range is indices 1,2; collated gives 1,2,1,2,
    // uncollated 1,1,2,2.
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            order += range;
    } else {
        for (const int page : std::as_const(range))
            for (int copy = 0; copy < copies; ++copy)
                order.append(page);
    }
    return order;
}

bool QtPrintService::printOn(const Report& report, QPrinter& printer) {
    int from = 0;
    int to = 0;
    // Any other range leaves both bounds at 0, meaning every page.
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    // A printer that makes its own copies receives each page once.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    return report.render(printer, pageOrder(report.pageCount(), from, to, copies, printer.collateCopies()));
}

bool QtPrintService::print(Report& report, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageLayout());
    printer.setDocName(report.name());
    // Applied before the dialog, so the dialog opens showing these settings.
    if (presetPrinter)
        presetPrinter(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    // The max keeps the dialog's range valid (1–1) for a report with no pages.
    dialog.setMinMax(1, std::max(1, report.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printOn(report, printer);
}

void QtPrintService::preview(Report& report, QWidget* parent) {
    PreviewWindow window(
        report, [this, &report](QWidget* owner) { print(report, owner); }, parent);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}
