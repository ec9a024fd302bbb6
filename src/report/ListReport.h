#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Clock;
class PrintService;
class QWidget;
class Report;

// The list printout "Riepilogo dati" (the window's frxReport): A4 landscape, a title bar, the list lines in a
// fixed-pitch face flowing over as many pages as needed, a footer with the date once after the last line.
class ListReport final {
public:
    // The date of printing comes from the system clock.
    ListReport(PrintService& printer, QWidget* window);
    // The date of printing comes from the given clock (the window's services), which must outlive the report.
    ListReport(PrintService& printer, QWidget* window, const Clock& clock);
    ~ListReport();
    Report& report();

    // Height of one list line and the room under the list, in report units (1/96 inch).
    static constexpr double LineUnits = 12.822;
    static constexpr double BandExtraUnits = 10;

private:
    friend void StampaElenco(ListReport&, const QString&, const QStringList&);
    PrintService& m_printer;
    QWidget* m_window;
    std::unique_ptr<Report> m_report;
};

// Writes the title and the lines into the report, prepares it anew and prints it through the print dialog.
void StampaElenco(ListReport& frxReport, const QString& title, const QStringList& lines);
