#include "help/GuidaPdf.h"
#include "help/HelpTexts.h"
#include "help/TastiRapidi.h"
#include "report/PdfText.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

// The guide written from the help texts: a title page, then the overview and each topic it does not hold already,
// each from the top of a new page.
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
        for (const ArgomentoGuida topic : {ArgomentoGuida::Avvio, ArgomentoGuida::Esportazione})
            QVERIFY2(pagesStartingWith(TitoloGuida(topic)) == 1, qPrintable(TitoloGuida(topic)));
        // The register's and the calendar's topics are parts of the overview: not printed a second time.
        for (const ArgomentoGuida topic : {ArgomentoGuida::Prenotazioni, ArgomentoGuida::Calendario})
            QVERIFY2(pagesStartingWith(TitoloGuida(topic)) == 0, qPrintable(TitoloGuida(topic)));
    }

    // The guide the build wrote, as the package installs it, tells a user where the data are for each way of
    // starting the program, where the daily copies are and how one is restored, where the export goes, and lists
    // every shortcut.
    void builtGuide() {
        const QString path = QStringLiteral(ORNELTA_GUIDA_PDF);
        QVERIFY2(QFileInfo::exists(path), ORNELTA_GUIDA_PDF);
        // The text on one line, without the page numbers that fall inside a paragraph running over a page.
        QStringList righe = pdftest::run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).split(u'\n');
        const QRegularExpression numeroPagina(QStringLiteral("^\\f?\\d+$"));
        righe.removeIf([&](const QString& r) { return numeroPagina.match(r).hasMatch(); });
        const QString testo = righe.join(u' ').simplified();
        for (const QString& parte :
             {QStringLiteral("la cartella dei dati è ~/.local/share/ornelta"), QStringLiteral("$XDG_DATA_HOME/ornelta"),
              QStringLiteral("--cartella CARTELLA"), QStringLiteral("ORNELTA_CARTELLA"),
              QStringLiteral("nella sua stessa cartella"),
              QStringLiteral("sottocartella backup della cartella dei dati"),
              QStringLiteral("backup/2024_2024-03-07.tav"), QStringLiteral("Per ripristinare una copia"),
              QStringLiteral("Prenotazioni_Tavoli.xlsx"), QStringLiteral("\"pergolamirtosa\""),
              QStringLiteral("F4 o Alt+Giù")})
            QVERIFY2(testo.contains(parte), qPrintable(parte));
        for (const GruppoTasti& gruppo : TastiRapidi())
            for (const TastoRapido& t : gruppo.tasti)
                QVERIFY2(testo.contains(NomeTasti(t.tasti) + u' ' + t.comando), qPrintable(NomeTasti(t.tasti)));
        // The advice to copy the program's folder is gone with the data that left it.
        QVERIFY(!testo.contains(QStringLiteral("cartella del programma")));
    }

    // Nothing of the texts is lost, said twice, or taken for markup.
    void html() {
        const QString html = GuidaHtml();
        for (const ArgomentoGuida topic : ArgomentiGuida())
            for (const QString& paragraph : ParagrafiGuida(topic))
                if (topic != ArgomentoGuida::CalendarioMensile)
                    QVERIFY2(html.count(paragraph.toHtmlEscaped()) == 1, qPrintable(paragraph));
        QVERIFY(html.contains(QStringLiteral("&quot;pergolamirtosa&quot;")));
    }
};

QTEST_MAIN(TestGuidaPdf)
#include "tst_gui_guidapdf.moc"
