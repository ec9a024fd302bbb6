#pragma once

#include "report/PrintService.h"

// The real printing: Qt's print dialog and our preview window.
class QtPrintService final : public PrintService {
public:
    bool print(Report& report, QWidget* parent) override;
    void preview(Report& report, QWidget* parent) override;
};
