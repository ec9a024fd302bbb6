#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Clock;
class QImage;
class QPagedPaintDevice;
class QPainter;

// Report units are 1/96 inch; everything else in a report is placed in millimetres.
constexpr double unitsToMm(double units) {
    return units * 25.4 / 96.0;
}

// One object of a band. Its geometry is in millimetres from the band's top-left corner.
struct ReportObject {
    enum class Kind { Text, Picture, Line };

    QString name;
    Kind kind = Kind::Text;
    QRectF geometry; // a line uses left, top and width

    // Text: printed literally, one text line per entry, never wrapped: what passes the right edge is cut.
    QStringList lines;
    QFont font;
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    double lineHeight = 0;  // millimetres between text lines; 0 takes the font's line spacing
    bool printDate = false; // the date of printing (dd/mm/yyyy) is appended when the report is prepared

    // Picture: an SVG (resource path), drawn keeping its proportions, centred in the box.
    QString picture;

    // Line.
    double penWidth = 0.3; // millimetres
    QColor penColor = Qt::black;

    void setText(const QString& text) { lines = QStringList{text}; }
    QString text() const { return lines.join(QLatin1Char('\n')); }
    // Millimetres between two text lines, as painted.
    double linePitch() const;
};

// A horizontal strip of the page. The title is printed once at the top of the first page, the data bands one
// under the other after it, the footer once after the last data band.
struct ReportBand {
    enum class Kind { Title, Data, Footer };

    QString name;
    Kind kind = Kind::Data;
    double height = 0; // millimetres
    // A data band that does not fit on the rest of the page continues on the next one, text line by text line.
    bool allowSplit = false;
    std::vector<std::unique_ptr<ReportObject>> objects;

    ReportObject& add(ReportObject object);
};

// A report with one page design, prepared into pages that can be painted on any paint device.
class Report {
public:
    explicit Report(QString name);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return m_name; }

    // Page design.
    void setPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation, const QMarginsF& marginsMm);
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    QPageLayout pageLayout() const;
    // Width and height of the printable area in millimetres.
    QSizeF printableSize() const;

    ReportBand& addBand(const QString& name, ReportBand::Kind kind, double heightMm);
    ReportBand* findBand(const QString& name);
    ReportObject* findObject(const QString& name);

    // The date of printing comes from this clock (the system's when none is given).
    void setClock(const Clock* clock) { m_clock = clock; }

    // Lays the bands out into pages, discarding any earlier preparation.
    void prepare();
    // Pages of the last preparation.
    virtual int pageCount() const;
    // The texts printed on a page, in drawing order, one entry per text line (for tests and for checks by eye).
    virtual QStringList pageTexts(int page) const;
    // Paints a page with the painter's origin at the top-left corner of the printable area. Sizes follow the
    // resolution of the painter's device.
    virtual void paintPage(int page, QPainter& painter) const;

    // Paints the given pages (0-based) one per sheet of a device whose page layout is already set.
    // Returns false when there is nothing to paint or the device cannot be painted on.
    bool render(QPagedPaintDevice& device, const QList<int>& pages) const;
    // Sets the device's page layout from the design and paints every prepared page.
    bool render(QPagedPaintDevice& device) const;
    // A whole sheet of paper (white, margins included) at the given resolution.
    QImage renderImage(int page, double dpi) const;

private:
    struct Placed {
        ReportObject object; // a copy as it was at preparation, holding only this page's text lines
        QPointF origin;      // millimetres from the top-left corner of the printable area
    };
    using Page = std::vector<Placed>;

    void placeBand(const ReportBand& band, double top);
    void placeSplitting(const ReportBand& band, double& top);
    void newPage();
    void fillDate(ReportObject& object) const;
    static void paintObject(const Placed& placed, QPainter& painter, double scaleX, double scaleY);

    QString m_name;
    QPageSize::PageSizeId m_pageSize = QPageSize::A4;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    std::vector<std::unique_ptr<ReportBand>> m_bands;
    const Clock* m_clock = nullptr;
    QDate m_printDate;
    std::vector<Page> m_pages;
};
