#include "help/HelpTexts.h"

#include <QTest>

Q_DECLARE_METATYPE(ArgomentoGuida)

class TestHelpTexts final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void topics_data() {
        QTest::addColumn<ArgomentoGuida>("topic");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("main menu") << ArgomentoGuida::Avvio << QStringLiteral("Uno sguardo a Ornelta.") << 19;
        QTest::newRow("register") << ArgomentoGuida::Prenotazioni << QStringLiteral("Applicazione Ornelta.") << 8;
        QTest::newRow("export") << ArgomentoGuida::Esportazione
                                << QStringLiteral("Esportazione archivio prenotazioni tavoli in Microsoft Excel.") << 3;
        QTest::newRow("calendar") << ArgomentoGuida::Calendario << QStringLiteral("Applicazione Calendario Servizi.")
                                  << 5;
        QTest::newRow("month summary") << ArgomentoGuida::CalendarioMensile
                                       << QStringLiteral("Applicazione Calendario Servizi.") << 5;
    }
    // Title, number of paragraphs, each paragraph one line of prose, and the text joined by CR LF CR LF only
    // between paragraphs.
    void topics() {
        QFETCH(ArgomentoGuida, topic);
        QFETCH(QString, title);
        QFETCH(int, paragraphs);
        QCOMPARE(TitoloGuida(topic), title);
        const QStringList parts = ParagrafiGuida(topic);
        QCOMPARE(parts.size(), paragraphs);
        for (const QString& p : parts) {
            QVERIFY2(p.size() > 40, qPrintable(p));
            QVERIFY(!p.contains(u'\n') && !p.contains(u'\r'));
            QVERIFY(p.endsWith(u'.') || p.endsWith(u')'));
        }
        const QString text = TestoGuida(topic);
        QVERIFY(!text.startsWith(u'\r') && !text.endsWith(u'\n'));
        QCOMPARE(text.split(QStringLiteral("\r\n\r\n")), parts);
    }

    // The register repeats paragraphs 2 to 9 of the overview, the calendar paragraphs 10 to 14; the month
    // summary differs from the calendar only in naming lunch and dinner alone.
    void sharedParagraphs() {
        const QStringList overview = ParagrafiGuida(ArgomentoGuida::Avvio);
        QCOMPARE(ParagrafiGuida(ArgomentoGuida::Prenotazioni), overview.mid(1, 8));
        QCOMPARE(ParagrafiGuida(ArgomentoGuida::Calendario), overview.mid(9, 5));

        const QStringList month = ParagrafiGuida(ArgomentoGuida::CalendarioMensile);
        QCOMPARE(month.mid(1), overview.mid(10, 4));
        QVERIFY(month.first().contains(QStringLiteral("il pranzo o la cena")));
        QVERIFY(!month.first().contains(QStringLiteral("colazione")));
        QVERIFY(overview.at(9).contains(QStringLiteral("la colazione, il pranzo o la cena")));
    }

    void content() {
        const QStringList overview = ParagrafiGuida(ArgomentoGuida::Avvio);
        QVERIFY(overview.at(16).contains(QStringLiteral("\"pergolamirtosa\" (senza le virgolette)")));
        QVERIFY(overview.at(4).contains(QStringLiteral("Invia")));
        QVERIFY(overview.at(5).contains(QStringLiteral("Duplica")));
        QVERIFY(overview.at(13).contains(QStringLiteral("Stampa riepilogo")));
        QVERIFY(WebsiteAddress.startsWith(QStringLiteral("https://")));
        QVERIFY(ContactAddress.contains(u'@'));
    }
};

QTEST_GUILESS_MAIN(TestHelpTexts)
#include "tst_helptexts.moc"
