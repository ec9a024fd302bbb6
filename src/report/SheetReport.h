#pragma once

#include <memory>

class Clock;
class PrintService;
class QWidget;
class Report;

// The booking sheet "Scheda informativa" (repScheda): A4 portrait, filled from the register's controls.
class SheetReport final {
public:
    SheetReport(PrintService& printer, const Clock& clock);
    ~SheetReport();

    // Writes every text of the sheet from the register window's controls (found by name) and the current time.
    void CompilaScheda(const QWidget& frmPrenotazioni);
    // CompilaScheda, a fresh preparation, then the preview (cmdAnteprimaClick) or the print dialog (cmdStampaClick).
    void anteprima(const QWidget& frmPrenotazioni, QWidget* parent);
    bool stampa(const QWidget& frmPrenotazioni, QWidget* parent);

    Report& report();

    static constexpr int Rows = 15;

private:
    PrintService& m_printer;
    const Clock& m_clock;
    std::unique_ptr<Report> m_report;
};
