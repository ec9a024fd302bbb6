/*
 * Builds the "Riepilogo dati" report once, when a ListReport is constructed. StampaElenco then
 * refills it for each printing: it finds the title and list objects and the data band by name,
 * replaces the lines, resizes the list and band to fit, prepares the report and passes it to the
 * print service. The names given in makeTemplate must match the ones StampaElenco looks up.
 */
#include "report/ListReport.h"

#include "report/PrintService.h"
#include "report/Report.h"
#include "report/ReportFonts.h"

namespace {

const QColor SlateGrey(0x70, 0x80, 0x90);

std::unique_ptr<Report> makeTemplate() {
    auto report = std::make_unique<Report>(QStringLiteral("Riepilogo dati"));
    // The 273-wide objects below fit within the 277 mm left between the 10 mm margins of a 297 mm
    // landscape A4.
    report->setPage(QPageSize::A4, QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));

    ReportObject title;
    title.name = QStringLiteral("txtTitolo");
    title.geometry = QRectF(2, 1, 273, 5);
    title.setText(QStringLiteral("Riepilogo"));
    title.font = reportFont(QStringLiteral("Verdana"), 9, true);
    title.color = Qt::white;
    title.background = SlateGrey;
    title.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    report->addBand(QStringLiteral("ReportTitle"), ReportBand::Kind::Title, 8).add(title);

    ReportObject list;
    list.name = QStringLiteral("txtRiepilogo");
    // The zero height is a placeholder; StampaElenco sets it from the line count before each
    // printing.
    list.geometry = QRectF(3, 0, 273, 0);
    list.font = reportFont(QStringLiteral("Courier New"), 8);
    list.alignment = Qt::AlignLeft | Qt::AlignTop;
    list.lineHeight = unitsToMm(ListReport::LineUnits);
    ReportBand& data =
        report->addBand(QStringLiteral("MasterData"), ReportBand::Kind::Data, unitsToMm(ListReport::BandExtraUnits));
    // Splitting lets the single, possibly very tall data band run over as many pages as the lines
    // need.
    data.allowSplit = true;
    data.add(list);

    ReportObject footer;
    footer.name = QStringLiteral("txtPagina");
    footer.geometry = QRectF(3, 2, 272, 5);
    footer.setText(QStringLiteral("Stampa eseguita in data "));
    footer.printDate = true;
    footer.font = reportFont(QStringLiteral("Verdana"), 8, true);
    footer.color = Qt::white;
    footer.background = SlateGrey;
    footer.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    report->addBand(QStringLiteral("Footer"), ReportBand::Kind::Footer, 8).add(footer);
    return report;
}

} // namespace

ListReport::ListReport(PrintService& printer, QWidget* window)
    : m_printer(printer), m_window(window), m_report(makeTemplate()) {}

// Delegates to the first constructor, so the template exists before the clock is attached.
ListReport::ListReport(PrintService& printer, QWidget* window, const Clock& clock) : ListReport(printer, window) {
    m_report->setClock(&clock);
}

ListReport::~ListReport() = default;
Report& ListReport::report() {
    return *m_report;
}

void StampaElenco(ListReport& frxReport, const QString& title, const QStringList& lines) {
    Report& report = *frxReport.m_report;
    report.findObject(QStringLiteral("txtTitolo"))->setText(title);
    ReportObject& list = *report.findObject(QStringLiteral("txtRiepilogo"));
    // Cleared so that a second printing does not add its lines to the first one's.
    list.lines.clear();
    for (const QString& line : lines)
        list.lines.append(line);
    // E.g. 100 lines give 1282.2 units for the list and 1292.2 for the band, both converted to
    // millimetres.
    const double height = double(list.lines.size()) * ListReport::LineUnits;
    list.geometry.setHeight(unitsToMm(height));
    report.findBand(QStringLiteral("MasterData"))->height = unitsToMm(height + ListReport::BandExtraUnits);
    // Prepared after the resizing, so that the page breaks follow the new heights.
    report.prepare();
    frxReport.m_printer.print(report, frxReport.m_window);
}
