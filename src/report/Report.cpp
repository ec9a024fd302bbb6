/*
 * Lays a report's bands out into pages and paints those pages on any device, measuring everything
 * in millimetres from the top-left corner of the printable area. prepare takes the print date
 * once, then walks the bands by kind (title, data, footer, each kind in the order the bands were
 * added). It copies each band's objects into Placed entries at a running vertical offset and opens
 * a new page when a band would pass the printable height; bands allowed to split go through
 * placeSplitting. Because pages hold copies, edits to the design only show after the next prepare.
 * paintPage turns millimetres into device units from the device's logical resolution, and render
 * and renderImage drive it page by page.
 */
#include "report/Report.h"

#include "common/Clock.h"
#include "common/Helpers.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace {

constexpr double MmPerInch = 25.4;
// Room left and right of a text inside its box.
constexpr double TextPaddingMm = 0.5;
// Tolerance for sums of millimetres that should fit exactly.
constexpr double Epsilon = 1e-6;

// The longest beginning of the text that fits the width; a text is never wrapped, only cut.
QString fitWidth(const QString& text, const QFontMetricsF& metrics, double width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Binary search on the prefix length: low is always a length known to fit, high the longest
    // still possible. With six characters of which four fit: mid 3 fits (low 3), mid 5 does not
    // (high 4), mid 4 fits (low 4), giving the first four.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounding mid up keeps it above low, so every step narrows the range and the loop ends.
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // A cut between the two halves of a surrogate pair would leave half a character, so that half
    // is dropped too.
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return text.left(low);
}

} // namespace

double ReportObject::linePitch() const {
    if (lineHeight > 0)
        return lineHeight;
    // Without a set line height, the pitch is 1.15 times the point size, converted from points
    // (1/72 inch) to millimetres: a 10 pt font gives 10 × 1.15 × 25.4 / 72 ≈ 4.06 mm.
    return font.pointSizeF() * 1.15 * MmPerInch / 72.0;
}

ReportObject& ReportBand::add(ReportObject object) {
    // Each object is held through its own pointer, so the returned reference stays valid when
    // later adds grow the vector.
    objects.push_back(std::make_unique<ReportObject>(std::move(object)));
    return *objects.back();
}

Report::Report(QString name) : m_name(std::move(name)) {}
Report::~Report() = default;

void Report::setPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation, const QMarginsF& marginsMm) {
    m_pageSize = size;
    m_orientation = orientation;
    m_margins = marginsMm;
}

QPageLayout Report::pageLayout() const {
    return QPageLayout(QPageSize(m_pageSize), m_orientation, m_margins, QPageLayout::Millimeter);
}

QSizeF Report::printableSize() const {
    QSizeF paper = QPageSize(m_pageSize).size(QPageSize::Millimeter);
    if (m_orientation == QPageLayout::Landscape)
        paper.transpose();
    // The margins are taken off the paper as turned: A4 with 10 mm margins gives 190 × 277 mm in
    // portrait and 277 × 190 mm in landscape.
    return {paper.width() - m_margins.left() - m_margins.right(),
            paper.height() - m_margins.top() - m_margins.bottom()};
}

ReportBand& Report::addBand(const QString& name, ReportBand::Kind kind, double heightMm) {
    auto band = std::make_unique<ReportBand>();
    band->name = name;
    band->kind = kind;
    band->height = heightMm;
    m_bands.push_back(std::move(band));
    return *m_bands.back();
}

ReportBand* Report::findBand(const QString& name) {
    // The first band of that name in the order of adding wins; the result is the design band, not
    // a prepared copy.
    for (auto& band : m_bands)
        if (band->name == name)
            return band.get();
    return nullptr;
}

ReportObject* Report::findObject(const QString& name) {
    // Searches band by band in the order of adding and returns the first match; changing it
    // affects printing only after the next prepare, since pages hold copies.
    for (auto& band : m_bands)
        for (auto& object : band->objects)
            if (object->name == name)
                return object.get();
    return nullptr;
}

void Report::newPage() {
    m_pages.emplace_back();
}

void Report::fillDate(ReportObject& object) const {
    if (!object.printDate)
        return;
    // This runs on the prepared copy, so the design's text never accumulates dates over repeated
    // preparations; with no lines the date stands alone on one line.
    if (object.lines.isEmpty())
        object.lines.append(QString());
    object.lines.last() += FormatDate(m_printDate);
}

void Report::placeBand(const ReportBand& band, double top) {
    for (const auto& object : band.objects) {
        // The band's objects keep their own geometry and are only shifted down by the band's top;
        // every band starts at the left edge of the printable area.
        Placed placed{*object, QPointF(0, top)};
        fillDate(placed.object);
        m_pages.back().push_back(std::move(placed));
    }
}

// The band's text object with the most lines carries the list; it is cut between two lines at the foot of the page
// and continues at the top of the next. The band's other objects go with its first piece.
void Report::placeSplitting(const ReportBand& band, double& top) {
    const double pageHeight = printableSize().height();
    // The text object with the most lines carries the list; on a tie the earlier one in the band
    // keeps it.
    const ReportObject* list = nullptr;
    for (const auto& object : band.objects)
        if (object->kind == ReportObject::Kind::Text && (!list || object->lines.size() > list->lines.size()))
            list = object.get();

    // A band that fits, or has no text to split, is placed whole, after a page break when it would
    // pass the foot of a page that already holds something.
    if (top + band.height <= pageHeight + Epsilon || !list) {
        if (top > 0 && top + band.height > pageHeight + Epsilon) {
            newPage();
            top = 0;
        }
        placeBand(band, top);
        top += band.height;
        return;
    }

    const qsizetype total = list->lines.size();
    const double pitch = list->linePitch();
    const double textTop = list->geometry.top();
    // Space the band keeps below its text, added back after the last piece; 0 when the lines
    // already fill or pass the band.
    const double tail = std::max(0.0, band.height - textTop - double(total) * pitch);
    qsizetype next = 0;
    bool first = true;
    for (;;) {
        const qsizetype remaining = total - next;
        // Whole lines fitting between the text's top and the page's foot: with 277 mm of page, top
        // 250, text top 5 and a 4 mm pitch, (277 − 250 − 5) / 4 = 5.5 gives 5 lines. Epsilon keeps
        // an exact fit from being lost to rounding.
        qsizetype fit = qsizetype(std::floor((pageHeight - top - textTop + Epsilon) / pitch));
        if (fit <= 0) {
            // When no line fits, a page that already holds something is left for a fresh one and
            // the count is retried; on a fresh page the forced single line keeps the loop from
            // breaking pages forever.
            if (top > 0) {
                newPage();
                top = 0;
                continue;
            }
            fit = 1; // a line taller than the page still prints, cut by the page
        }
        const qsizetype count = std::min(fit, remaining);
        for (const auto& object : band.objects) {
            // Objects other than the list go only with the first piece, so they are not repeated
            // on continuation pages.
            if (object.get() != list && !first)
                continue;
            Placed placed{*object, QPointF(0, top)};
            if (object.get() == list) {
                placed.object.lines = list->lines.mid(next, count);
                // The piece's box shrinks to its own lines, so its vertical alignment works within
                // them rather than within the whole band's height.
                placed.object.geometry.setHeight(double(count) * pitch);
            }
            fillDate(placed.object);
            m_pages.back().push_back(std::move(placed));
        }
        next += count;
        first = false;
        if (next >= total) {
            // The next band starts below the last piece plus the band's tail.
            top += textTop + double(count) * pitch + tail;
            return;
        }
        // Each continuation starts at the top of a new page and again leaves textTop above its
        // lines.
        newPage();
        top = 0;
    }
}

void Report::prepare() {
    // Earlier pages are discarded and the date is taken once, so every date object of one
    // preparation shows the same day.
    m_pages.clear();
    m_printDate = m_clock ? m_clock->now().date() : QDate::currentDate();
    // The first page exists before any band is placed, since placing appends to the last page.
    newPage();
    const double pageHeight = printableSize().height();
    double top = 0;
    // Bands are laid out by kind, not by the order of adding: all titles, then all data bands,
    // then all footers, so a footer follows the last data band rather than standing at the foot of
    // the page.
    for (const auto kind : {ReportBand::Kind::Title, ReportBand::Kind::Data, ReportBand::Kind::Footer}) {
        for (const auto& band : m_bands) {
            if (band->kind != kind)
                continue;
            if (band->allowSplit) {
                placeSplitting(*band, top);
                continue;
            }
            // A page break comes only when the page already holds something, so a band taller than
            // the whole page is placed on an empty page and cut there instead of leaving an empty
            // page before it.
            if (top > 0 && top + band->height > pageHeight + Epsilon) {
                newPage();
                top = 0;
            }
            placeBand(*band, top);
            top += band->height;
        }
    }
}

int Report::pageCount() const {
    return int(m_pages.size());
}

QStringList Report::pageTexts(int page) const {
    QStringList texts;
    // An out-of-range page, including any page before the first prepare, gives an empty list.
    if (page < 0 || page >= pageCount())
        return texts;
    for (const Placed& placed : m_pages[size_t(page)])
        if (placed.object.kind == ReportObject::Kind::Text)
            texts += placed.object.lines;
    return texts;
}

void Report::paintObject(const Placed& placed, QPainter& painter, double scaleX, double scaleY) {
    const ReportObject& object = placed.object;
    // The box in device units: the placed origin plus the object's geometry, scaled separately in
    // each direction.
    const QRectF box((placed.origin.x() + object.geometry.left()) * scaleX,
                     (placed.origin.y() + object.geometry.top()) * scaleY, object.geometry.width() * scaleX,
                     object.geometry.height() * scaleY);
    painter.save();
    switch (object.kind) {
    case ReportObject::Kind::Text: {
        if (object.background.isValid())
            painter.fillRect(box, object.background);
        // Clipping to the box keeps lines that overflow it from painting over other objects.
        painter.setClipRect(box, Qt::IntersectClip);
        painter.setFont(object.font);
        painter.setPen(object.color);
        // Metrics for the painter's device, so the cut made by fitWidth matches the widths
        // actually painted.
        const QFontMetricsF metrics(object.font, painter.device());
        const double padding = TextPaddingMm * scaleX;
        const double width = std::max(0.0, box.width() - 2 * padding);
        const double pitch = object.linePitch() * scaleY;
        const double block = double(object.lines.size()) * pitch;
        double y = box.top();
        // The lines are stacked as one block placed in the box by the vertical alignment; a block
        // taller than the box starts above it when centred and is clipped.
        if (object.alignment & Qt::AlignVCenter)
            y += (box.height() - block) / 2;
        else if (object.alignment & Qt::AlignBottom)
            y += box.height() - block;
        const Qt::Alignment horizontal = object.alignment & Qt::AlignHorizontal_Mask;
        for (const QString& line : object.lines) {
            // Each line gets its own row of one pitch, centred in it, and is cut to the padded
            // width rather than wrapped.
            painter.drawText(QRectF(box.left() + padding, y, width, pitch),
                             int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, fitWidth(line, metrics, width));
            y += pitch;
        }
        break;
    }
    case ReportObject::Kind::Picture: {
        QSvgRenderer svg(object.picture);
        svg.setAspectRatioMode(Qt::KeepAspectRatio);
        svg.render(&painter, box);
        break;
    }
    case ReportObject::Kind::Line: {
        // A line runs along the box's top, so its thickness scales vertically; flat caps keep its
        // ends at the box's left and right edges.
        QPen pen(object.penColor, object.penWidth * scaleY);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(box.topLeft(), box.topRight());
        break;
    }
    }
    // Restoring undoes the clip, font and pen set for this object before the next one is painted.
    painter.restore();
}

void Report::paintPage(int page, QPainter& painter) const {
    if (page < 0 || page >= pageCount() || !painter.device())
        return;
    // Device units per millimetre: 96 dpi gives about 3.78, 300 dpi about 11.81.
    const double scaleX = painter.device()->logicalDpiX() / MmPerInch;
    const double scaleY = painter.device()->logicalDpiY() / MmPerInch;
    for (const Placed& placed : m_pages[size_t(page)])
        paintObject(placed, painter, scaleX, scaleY);
}

bool Report::render(QPagedPaintDevice& device, const QList<int>& pages) const {
    // There is nothing to paint before the first prepare or for an empty selection.
    if (pages.isEmpty() || m_pages.empty())
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool first = true;
    for (const int page : pages) {
        // begin opens the first sheet; each following page needs a new sheet of its own.
        if (!first && !device.newPage())
            return false;
        first = false;
        paintPage(page, painter);
    }
    return painter.end();
}

bool Report::render(QPagedPaintDevice& device) const {
    // The device takes the design's layout, then every prepared page in order.
    device.setPageLayout(pageLayout());
    QList<int> pages;
    for (int i = 0; i < pageCount(); ++i)
        pages.append(i);
    return render(device, pages);
}

QImage Report::renderImage(int page, double dpi) const {
    const QPageLayout layout = pageLayout();
    const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
    const double scale = dpi / MmPerInch;
    // The image is the whole sheet: A4 at 96 dpi is 793.7 × 1122.5 pixels, rounded to 794 × 1123.
    QImage image(QSize(qRound(paper.width() * scale), qRound(paper.height() * scale)), QImage::Format_RGB32);
    // Dots per metre carry the resolution into the image's logical DPI (96 dpi gives 3780), so
    // paintPage scales by nearly the same factor used for the size.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Moving the origin by the margins puts paintPage's printable-area origin where the margins
    // end; a page out of range leaves a white sheet.
    painter.translate(m_margins.left() * scale, m_margins.top() * scale);
    paintPage(page, painter);
    return image;
}
