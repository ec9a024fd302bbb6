#include "common/Cp1252.h"

#include <QTest>

class TestCp1252 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyByteSurvivesRoundTrip();
    void characters_data();
    void characters();
    void unencodable_data();
    void unencodable();
};

void TestCp1252::everyByteSurvivesRoundTrip() {
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const QString text = Cp1252::decode(all);
    QCOMPARE(text.size(), 256);
    QVERIFY(Cp1252::canEncode(text));
    QCOMPARE(Cp1252::encode(text), all);
}

void TestCp1252::characters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QStringLiteral("Cena 20:30") << QByteArray("Cena 20:30");
    QTest::newRow("euro") << QStringLiteral("\u20AC") << QByteArray("\x80");
    QTest::newRow("accented Latin-1") << QStringLiteral("Caffè à É ÿ") << QByteArray("Caff\xE8 \xE0 \xC9 \xFF");
    QTest::newRow("typographic quotes and dashes")
        << QStringLiteral("\u201Cx\u201D \u2013 \u2014 \u2026") << QByteArray("\x93x\x94 \x96 \x97 \x85");
    QTest::newRow("letters of 0x80-0x9F")
        << QStringLiteral("\u0160\u0152\u017D\u0178") << QByteArray("\x8A\x8C\x8E\x9F");
    QTest::newRow("the five undefined bytes")
        << QStringLiteral("\u0081\u008D\u008F\u0090\u009D") << QByteArray("\x81\x8D\x8F\x90\x9D");
}

void TestCp1252::characters() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Cp1252::encode(text), bytes);
    QCOMPARE(Cp1252::decode(bytes), text);
}

void TestCp1252::unencodable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Greek letter") << QStringLiteral("a\u03B1b") << QByteArray("a?b");
    QTest::newRow("C1 control Windows does not map") << QStringLiteral("\u0080") << QByteArray("?");
    QTest::newRow("character beyond 16 bits is one substitute") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y") << QByteArray("x?y");
}

void TestCp1252::unencodable() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QVERIFY(!Cp1252::canEncode(text));
    QCOMPARE(Cp1252::encode(text), bytes);
}

QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
