#include "report/QtPrintService.h"

bool QtPrintService::print(Report&, QWidget*) { return false; }
void QtPrintService::preview(Report&, QWidget*) {}
