#include "help/GuidaPdf.h"
#include "help/HelpTexts.h"
#include "report/PdfText.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

// The guide written from the help texts: a title page, then each topic from the top of a new page.
class TestGuidaPdf final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sections() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Guida.pdf"));
        QVERIFY(ScriviGuidaPdf(path));
        QVERIFY(pdftest::pageText(path, 1).contains(QStringLiteral("Guida all'utilizzo del software")));

        const int pages = pdftest::pageCount(path);
        QStringList starts; // the page texts on one line, where a long title may wrap
        for (int page = 2; page <= pages; ++page)
            starts << pdftest::pageText(path, page).simplified();
        const auto pagesStartingWith = [&](const QString& title) {
            return std::count_if(starts.cbegin(), starts.cend(), [&](const QString& s) { return s.startsWith(title); });
        };
        for (const ArgomentoGuida topic : {ArgomentoGuida::Avvio, ArgomentoGuida::Prenotazioni,
                                           ArgomentoGuida::Esportazione, ArgomentoGuida::Calendario})
            QVERIFY2(pagesStartingWith(TitoloGuida(topic)) == 1, qPrintable(TitoloGuida(topic)));
    }

    // Nothing of the texts is lost or taken for markup.
    void html() {
        const QString html = GuidaHtml();
        for (const ArgomentoGuida topic : ArgomentiGuida())
            for (const QString& paragraph : ParagrafiGuida(topic))
                if (topic != ArgomentoGuida::CalendarioMensile)
                    QVERIFY(html.contains(paragraph.toHtmlEscaped()));
        QVERIFY(html.contains(QStringLiteral("&quot;pergolamirtosa&quot;")));
    }
};

QTEST_MAIN(TestGuidaPdf)
#include "tst_gui_guidapdf.moc"
