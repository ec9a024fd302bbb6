#include "report/ListReport.h"

#include "report/PrintService.h"
#include "report/Report.h"

ListReport::ListReport(PrintService& printer, QWidget* window)
    : m_printer(printer), m_window(window), m_report(std::make_unique<Report>(QStringLiteral("Riepilogo dati"))) {}
ListReport::~ListReport() = default;
Report& ListReport::report() { return *m_report; }

void StampaElenco(ListReport& frxReport, const QString&, const QStringList&) {
    frxReport.m_printer.print(*frxReport.m_report, frxReport.m_window);
}
