#include "register/ConfermaEmail.h"

#include <QTest>
#include <QUrl>
#include <QUrlQuery>

static DatiConferma esempio() {
    return {QStringLiteral("mario.rossi@example.it"),
            QStringLiteral("Rossi Mario"),
            QStringLiteral("4"),
            QStringLiteral("05"),
            QStringLiteral("Giugno"),
            QStringLiteral("2024"),
            QStringLiteral("20"),
            QStringLiteral("30")};
}

class TestConfermaEmail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exampleBodyAndAddress();
    void piecesAreTrimmedAndEmptyPiecesKeepTheirBlanks();
    void nothingTypedCanAddAHeader_data();
    void nothingTypedCanAddAHeader();
};

void TestConfermaEmail::exampleBodyAndAddress() {
    const QString body = QStringLiteral(
        "Gentile Cliente, la presente è per confermare la prenotazione effettuata presso il nostro locale a nome di "
        "Rossi Mario per n. 4 persone. Le confermiamo la data del 05 Giugno 2024 alle ore 20:30. Ringraziandola per la "
        "preferenza accordataci, le porgiamo cordiali saluti.");
    QCOMPARE(CorpoConferma(esempio()), body);
    QCOMPARE(IndirizzoConferma(esempio()),
             QStringLiteral(
                 "mailto:mario.rossi@example.it?subject=Conferma%20prenotazione%20tavoli&body=Gentile%20Cliente%2C%20la"
                 "%20presente%20%C3%A8%20per%20confermare%20la%20prenotazione%20effettuata%20presso%20il%20nostro%20"
                 "locale%20a%20nome%20di%20Rossi%20Mario%20per%20n.%204%20persone.%20Le%20confermiamo%20la%20data%20"
                 "del%2005%20Giugno%202024%20alle%20ore%2020%3A30.%20Ringraziandola%20per%20la%20preferenza%20"
                 "accordataci%2C%20le%20porgiamo%20cordiali%20saluti."));
}

void TestConfermaEmail::piecesAreTrimmedAndEmptyPiecesKeepTheirBlanks() {
    DatiConferma d = esempio();
    d.email = QStringLiteral("  mario.rossi@example.it \t");
    d.cliente = QStringLiteral("  Rossi Mario ");
    d.persone = QString();
    const QString body = CorpoConferma(d);
    QVERIFY2(body.contains(QStringLiteral("a nome di Rossi Mario per n.  persone. Le")), qPrintable(body));
    QVERIFY(IndirizzoConferma(d).startsWith(QStringLiteral("mailto:mario.rossi@example.it?subject=")));
}

void TestConfermaEmail::nothingTypedCanAddAHeader_data() {
    QTest::addColumn<QString>("cliente");
    QTest::newRow("ampersand and header") << "Rossi&cc=x@y.it";
    QTest::newRow("Bar & Co.") << "Bar & Co.";
    QTest::newRow("question mark and hash") << "A?subject=x#y";
    QTest::newRow("percent sequence") << "50%25 sconto";
}

void TestConfermaEmail::nothingTypedCanAddAHeader() {
    QFETCH(QString, cliente);
    DatiConferma d = esempio();
    d.cliente = cliente;
    const QUrl url(IndirizzoConferma(d), QUrl::StrictMode);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("mario.rossi@example.it"));
    const QUrlQuery query(url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).first, QStringLiteral("subject"));
    QCOMPARE(items.at(1).first, QStringLiteral("body"));
    QCOMPARE(items.at(1).second, CorpoConferma(d));
    QVERIFY(items.at(1).second.contains(QStringLiteral("a nome di ") + cliente + QStringLiteral(" per n.")));
}

QTEST_GUILESS_MAIN(TestConfermaEmail)
#include "tst_confermaemail.moc"
