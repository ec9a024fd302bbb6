#pragma once

#include "report/PrintService.h"

#include <QList>
#include <functional>

class QPrinter;

// The real printing: Qt's print dialog and our preview window.
class QtPrintService final : public PrintService {
public:
    bool print(Report& report, QWidget* parent) override;
    void preview(Report& report, QWidget* parent) override;

    // Called on every new printer before the print dialog shows it (to preselect a printer or a file).
    std::function<void(QPrinter&)> presetPrinter;

    // Paints the prepared report on a printer set up by the print dialog: its page range and, where the printer
    // cannot make copies itself, its copies. Returns false when nothing could be printed.
    static bool printOn(const Report& report, QPrinter& printer);
    // The pages (0-based) in the order they go to the printer. fromPage and toPage are 1-based, 0 meaning "all".
    static QList<int> pageOrder(int pageCount, int fromPage, int toPage, int copies, bool collate);
};
