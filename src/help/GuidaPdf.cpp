#include "help/GuidaPdf.h"

#include "help/HelpTexts.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <algorithm>

namespace {
QString sezione(ArgomentoGuida argomento) {
    QString html = QStringLiteral("<h1 style=\"page-break-before: always; color: #a8321a;\">") +
                   TitoloGuida(argomento).toHtmlEscaped() + QStringLiteral("</h1>");
    for (const QString& paragrafo : ParagrafiGuida(argomento))
        html += QStringLiteral("<p align=\"justify\">") + paragrafo.toHtmlEscaped() + QStringLiteral("</p>");
    return html;
}
} // namespace

QString GuidaHtml() {
    QString html = QStringLiteral(
        "<html><body style=\"font-family: Verdana, 'DejaVu Sans', sans-serif; font-size: 11pt;\">"
        "<div align=\"center\"><br><br><br><br><br><br>"
        "<p style=\"font-family: Georgia, serif; font-size: 48pt; font-weight: bold; font-style: italic;"
        " color: #a8321a;\">Ornelta</p>"
        "<p style=\"font-size: 18pt;\">Guida all'utilizzo del software</p>"
        "<p style=\"font-size: 12pt;\">Registro delle prenotazioni dei tavoli e calendario dei servizi</p>"
        "</div>");
    // Each paragraph once: the register's and the calendar's topics are parts of the overview, which the guide holds
    // whole, and the month summary's is the calendar's own.
    QStringList stampati;
    for (const ArgomentoGuida argomento : ArgomentiGuida()) {
        const QStringList paragrafi = ParagrafiGuida(argomento);
        const bool giaStampato = std::all_of(paragrafi.cbegin(), paragrafi.cend(),
                                             [&stampati](const QString& p) { return stampati.contains(p); });
        if (argomento == ArgomentoGuida::CalendarioMensile || giaStampato)
            continue;
        html += sezione(argomento);
        stampati << paragrafi;
    }
    html += QStringLiteral("</body></html>");
    return html;
}

bool ScriviGuidaPdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setTitle(QStringLiteral("Ornelta - Guida all'utilizzo del software"));
    writer.setCreator(QStringLiteral("Ornelta"));
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setResolution(300);
    QTextDocument document;
    document.setHtml(GuidaHtml());
    // Left without a page size, the document is laid out anew for the writer's resolution and paginated.
    document.print(&writer);
    return true;
}
