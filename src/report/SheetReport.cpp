/*
 * Builds the booking sheet's design once, at construction, then fills and prints it from a
 * window's controls. The design is a single title band as tall as the printable area, holding a
 * logo, a title, a rule, Rows label and value pairs and a footer, so preparing it yields one page.
 * CompilaScheda writes texts into the design objects by name. anteprima and stampa call it before
 * prepare, because prepared pages hold copies and would not see later writes. Printing and preview
 * go through the PrintService given to the constructor.
 */
#include "report/SheetReport.h"

#include "common/Clock.h"
#include "common/Helpers.h"
#include "report/PrintService.h"
#include "report/Report.h"
#include "report/ReportFonts.h"
#include "widgets/Widgets.h"

#include <array>

namespace {

const QColor DarkOrange(0xFF, 0x8C, 0x00);
const QColor Teal(0x00, 0x80, 0x80);

// Row names carry two digits, so row 3 of "titCampo" is "titCampo03", the name CompilaScheda looks
// up.
QString rowName(const char* prefix, int row) {
    return QLatin1String(prefix) + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

ReportObject textObject(const QString& name, const QRectF& geometry, const QFont& font, const QColor& color,
                        const QColor& background, Qt::Alignment horizontal, const QString& placeholder) {
    ReportObject object;
    object.name = name;
    object.geometry = geometry;
    object.font = font;
    object.color = color;
    object.background = background;
    // Texts are always centred vertically in their boxes; only the horizontal alignment varies.
    object.alignment = horizontal | Qt::AlignVCenter;
    object.setText(placeholder);
    return object;
}

std::unique_ptr<Report> makeTemplate() {
    auto report = std::make_unique<Report>(QStringLiteral("Scheda informativa"));
    report->setPage(QPageSize::A4, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    // The sheet has no data: every object stands at a fixed place of its one page.
    ReportBand& page =
        report->addBand(QStringLiteral("Pagina"), ReportBand::Kind::Title, report->printableSize().height());

    ReportObject logo;
    logo.name = QStringLiteral("imgLogo");
    logo.kind = ReportObject::Kind::Picture;
    logo.geometry = QRectF(3, 3, 17, 13);
    logo.picture = QStringLiteral(":/common/logo.svg");
    page.add(logo);

    page.add(textObject(QStringLiteral("txtTitolo"), QRectF(23, 3, 165, 9), reportFont(QStringLiteral("Arial"), 16),
                        Qt::white, DarkOrange, Qt::AlignHCenter, QStringLiteral("Titolo Scheda")));

    ReportObject line;
    line.name = QStringLiteral("linSepara01");
    line.kind = ReportObject::Kind::Line;
    // A line uses only left, top and width, so its height is 0.
    line.geometry = QRectF(23, 16, 165, 0);
    line.penColor = DarkOrange;
    line.penWidth = 0.5;
    page.add(line);

    for (int row = 1; row <= SheetReport::Rows; ++row) {
        // Rows are 10 mm apart from 24 mm: the fifteenth starts at 164 and ends at 170, above the
        // footer at 175, and each right edge stays at 188, within the 190 mm printable width.
        const double top = 24 + 10 * (row - 1);
        page.add(textObject(rowName("titCampo", row), QRectF(3, top, 52, 6), reportFont(QStringLiteral("Arial"), 9),
                            Qt::white, Teal, Qt::AlignLeft, QStringLiteral("Campo %1").arg(row)));
        page.add(textObject(rowName("txtCampo", row), QRectF(60, top, 128, 6), reportFont(QStringLiteral("Arial"), 10),
                            Qt::black, QColor(), Qt::AlignLeft, QStringLiteral("Campo %1").arg(row)));
    }

    page.add(textObject(QStringLiteral("txtCalce"), QRectF(3, 175, 185, 6), reportFont(QStringLiteral("Arial"), 10),
                        Qt::white, DarkOrange, Qt::AlignHCenter, QStringLiteral("Termine scheda")));
    return report;
}

} // namespace

SheetReport::SheetReport(PrintService& printer, const Clock& clock)
    : m_printer(printer), m_clock(clock), m_report(makeTemplate()) {}
SheetReport::~SheetReport() = default;
Report& SheetReport::report() {
    return *m_report;
}

void SheetReport::CompilaScheda(const QWidget& frm) {
    // Each control is found by object name among the window's children, and its text is trimmed.
    const auto field = [&frm](const char* name) {
        return Trimmed(fieldText(frm.findChild<QWidget*>(QLatin1String(name))));
    };
    // A name with no design object is skipped without notice.
    const auto write = [this](const QString& name, const QString& text) {
        if (ReportObject* object = m_report->findObject(name))
            object->setText(text);
    };

    // The orientation is reset to portrait on every fill, whatever it was set to since.
    m_report->setOrientation(QPageLayout::Portrait);
    write(QStringLiteral("txtTitolo"), QStringLiteral("SCHEDA PRENOTAZIONE TAVOLI"));

    // There is one label and value per row, in row order; the array's size is Rows, so more
    // entries would not compile. The date and time rows join several controls into one text.
    const std::array<std::pair<QString, QString>, Rows> rows{{
        {QStringLiteral("Prenotazione per giorno:"),
         field("txtGiornoRit") % QLatin1Char(' ') % field("txtMeseRit") % QLatin1Char(' ') % field("lblAnnoRit") %
             QStringLiteral("  -  Ora: ") % field("txtOreRit") % QLatin1Char(':') % field("txtMinutiRit")},
        {QStringLiteral("Stato prenotazione:"), field("txtStato")},
        {QStringLiteral("Cliente:"), field("txtCliente")},
        {QStringLiteral("Tel. preferenziale:"), field("txtRecapito")},
        {QStringLiteral("Tot. persone:"), field("txtPersone")},
        {QStringLiteral("Pasto:"), field("txtMenu")},
        {QStringLiteral("E-mail cliente:"), field("txtEmail")},
        {QStringLiteral("Segnalazioni:"), field("txtSegnalazioni")},
        {QStringLiteral("Intolleranze alimentari:"), field("txtIntolleranze")},
        {QStringLiteral("Preferenze:"), field("txtPreferenze")},
        {QStringLiteral("Tavoli assegnati:"), field("txtTavoli")},
        {QStringLiteral("Cameriere addetto:"), field("txtCameriere")},
        {QStringLiteral("Note:"), field("txtNote")},
        {QStringLiteral("Ora fine pasto:"), field("txtOreRic") % QLatin1Char(':') % field("txtMinutiRic")},
        {QStringLiteral("Totale pagato: €"), field("txtTotale")},
    }};
    // Row n writes titCampo and txtCampo with a two-digit n, matching the names built by
    // makeTemplate.
    for (int row = 1; row <= Rows; ++row) {
        write(rowName("titCampo", row), rows[size_t(row - 1)].first);
        write(rowName("txtCampo", row), rows[size_t(row - 1)].second);
    }

    // The time is read once from the injected clock, so the footer's date and time agree.
    const QDateTime now = m_clock.now();
    write(QStringLiteral("txtCalce"), QStringLiteral("Stampa eseguita in data ") % FormatDate(now.date()) %
                                          QStringLiteral(" alle ore ") %
                                          now.time().toString(QStringLiteral("hh:mm:ss")));
}

void SheetReport::anteprima(const QWidget& frm, QWidget* parent) {
    CompilaScheda(frm);
    // Filling comes first and preparation second, because prepared pages copy the design's texts.
    m_report->prepare();
    m_printer.preview(*m_report, parent);
}

bool SheetReport::stampa(const QWidget& frm, QWidget* parent) {
    CompilaScheda(frm);
    m_report->prepare();
    return m_printer.print(*m_report, parent);
}
