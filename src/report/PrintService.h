#pragma once

class QWidget;
class Report;

// Printing and preview, replaceable in tests. The real service shows Qt's print dialog and preview window.
class PrintService {
public:
    virtual ~PrintService() = default;
    // The print dialog first (printer, copies, pages); confirming prints. Returns false when cancelled.
    virtual bool print(Report& report, QWidget* parent) = 0;
    // The modal, maximised preview at 100 %, from which the report can also be printed.
    virtual void preview(Report& report, QWidget* parent) = 0;
};
