#include "report/SheetReport.h"

#include "report/PrintService.h"
#include "report/Report.h"

SheetReport::SheetReport(PrintService& printer, const Clock& clock)
    : m_printer(printer), m_clock(clock), m_report(std::make_unique<Report>(QStringLiteral("Scheda informativa"))) {}
SheetReport::~SheetReport() = default;
Report& SheetReport::report() { return *m_report; }
void SheetReport::CompilaScheda(const QWidget&) {}
void SheetReport::anteprima(const QWidget& frm, QWidget* parent) {
    CompilaScheda(frm);
    m_printer.preview(*m_report, parent);
}
bool SheetReport::stampa(const QWidget& frm, QWidget* parent) {
    CompilaScheda(frm);
    return m_printer.print(*m_report, parent);
}
