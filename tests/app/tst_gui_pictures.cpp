#include "app/Aspetto.h"
#include "app/Avvio.h"
#include "app/Programma.h"
#include "help/Info.h"
#include "support/TestServizi.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>

namespace {

// What Qt's renderer draws (SVG Tiny 1.2 and the few extras it knows). Anything else, clip paths, masks, filters,
// patterns, markers, is skipped without a word, and the picture comes out other than it was drawn.
const QSet<QString>& drawnElements() {
    static const QSet<QString> names = [] {
        const QStringList list = QStringLiteral("svg g defs title desc metadata path rect circle ellipse line polyline "
                                                "polygon text tspan textArea tbreak linearGradient radialGradient stop "
                                                "solidColor use image switch style")
                                     .split(u' ');
        return QSet<QString>(list.cbegin(), list.cend());
    }();
    return names;
}

// Elements and attributes of `svg` that the renderer ignores.
QStringList ignoredFeatures(const QByteArray& svg) {
    static const QStringList ignoredAttributes{QStringLiteral("clip-path"), QStringLiteral("mask"),
                                               QStringLiteral("filter")};
    QStringList found;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!drawnElements().contains(xml.name().toString()))
            found << u'<' + xml.name().toString() + u'>';
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            if (ignoredAttributes.contains(attribute.name().toString()))
                found << attribute.name().toString();
    }
    if (xml.hasError())
        found << xml.errorString();
    return found;
}

// The round pictures: the circle that holds them, frame included, in the units of their view box.
struct Circle {
    QPointF centre;
    double radius;
};
const QHash<QString, Circle>& circularPictures() {
    static const QHash<QString, Circle> circles{
        {QStringLiteral(":/app/ospiti.svg"), {{130, 130}, 127}},
        {QStringLiteral(":/app/cameriere.svg"), {{130, 130}, 127}},
        {QStringLiteral(":/common/logo.svg"), {{32, 32}, 31}},
    };
    return circles;
}

} // namespace

// The pictures other windows use by name, and the main menu's own, are compiled in and draw something.
class TestPictures final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shared_data() {
        QTest::addColumn<QString>("path");
        for (const char* name :
             {"logo", "titolo", "banner", "guida", "esci", "info", "copyright", "pdf", "email", "web", "excel"})
            QTest::newRow(name) << QStringLiteral(":/common/%1.svg").arg(QLatin1String(name));
        for (const char* path :
             {":/app/sottotitolo.svg", ":/app/ospiti.svg", ":/app/cameriere.svg", ":/help/crediti.svg"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void shared() {
        QFETCH(QString, path);
        QSvgRenderer renderer(path);
        QVERIFY2(renderer.isValid(), qPrintable(path));
        QVERIFY(!renderer.viewBoxF().isEmpty());
    }

    // Every picture compiled into the program draws as it was drawn: valid, without features the renderer skips,
    // and the round ones nothing outside their circle.
    void everySvg_data() {
        QTest::addColumn<QString>("path");
        QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
        int count = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.startsWith(QLatin1String(":/qt-project.org/")))
                continue; // Qt's own
            QTest::newRow(qPrintable(path)) << path;
            ++count;
        }
        QVERIFY(count > 0);
        for (auto round = circularPictures().cbegin(); round != circularPictures().cend(); ++round)
            QVERIFY2(QFile::exists(round.key()), qPrintable(round.key()));
    }
    void everySvg() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QCOMPARE(ignoredFeatures(svg), QStringList());
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QVERIFY(!renderer.viewBoxF().isEmpty());

        const auto round = circularPictures().constFind(path);
        if (round == circularPictures().cend())
            return;
        const int side = 520;
        const double scale = side / renderer.viewBoxF().width();
        QCOMPARE(renderer.viewBoxF().height() * scale, double(side));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QPointF centre = (round->centre - renderer.viewBoxF().topLeft()) * scale;
        const double limit = round->radius * scale + 1.0; // a pixel of antialiasing
        int outside = 0;
        QPoint first;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (qAlpha(image.pixel(x, y)) != 0 && std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > limit) {
                    if (outside++ == 0)
                        first = QPoint(x, y);
                }
        QVERIFY2(outside == 0, qPrintable(QStringLiteral("%1 pixels outside the circle, the first at %2,%3")
                                              .arg(outside)
                                              .arg(first.x())
                                              .arg(first.y())));
    }

    // After the start-up setting every window, the long-lived ones and those opened modally, shows the logo on its
    // title bar, and the desktop can match the windows with the program's entry.
    void windowIcons() {
        Aspetto::impostaIcona();
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("it.ornelta.Ornelta"));
        TestServizi t;
        Programma programma(t.servizi);
        std::vector<QWidget*> windows = programma.ordine();
        TfrmInfo about(t.servizi, windows.at(1));
        windows.push_back(&about);
        QCOMPARE(windows.size(), size_t(11));
        const QImage logo = QIcon(QStringLiteral(":/common/logo.svg")).pixmap(32, 32).toImage();
        QVERIFY(!logo.isNull());
        for (QWidget* window : windows) {
            const QImage icon = window->windowIcon().pixmap(32, 32).toImage();
            QVERIFY2(icon == logo, qPrintable(window->objectName()));
        }
    }

    void menuTitles() {
        TestServizi t;
        FinestreProgramma f;
        TfrmAvvio avvio(t.servizi, f);
        for (const char* name : {"icoTitolo01", "imgSottotitolo"}) {
            auto* picture = avvio.findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(picture && !picture->pixmap().isNull(), name);
        }
    }
};

QTEST_MAIN(TestPictures)
#include "tst_gui_pictures.moc"
