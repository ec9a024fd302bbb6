#include "app/Avvio.h"
#include "app/Programma.h"
#include "support/TestServizi.h"

#include <QLabel>
#include <QSvgRenderer>
#include <QTest>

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
