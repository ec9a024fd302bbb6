/*
 * Checks Encrypt and Decrypt only through their results: a text enciphers to two upper-case hex
 * digits per character and deciphers back, each enciphered byte depends on those before it, and
 * Decrypt reads hex in either case, drops an odd last digit and refuses any other character.
 * Decrypt returns an optional that is empty on refusal, which the tests read with has_value and
 * value_or.
 */
#include "access/Crypt.h"

#include <QTest>

// The 256 characters with codes 0 to 255, the whole Latin-1 range, so that one round trip passes
// through every byte value.
static QString everyByte() {
    QString all;
    for (int i = 0; i < 256; ++i)
        all += QChar(i);
    return all;
}

class TestCrypt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void chainedState();
    void decryptReadsHex_data();
    void decryptReadsHex();
};

void TestCrypt::roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("back"); // what Decrypt gives for Encrypt of the text
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one character") << QStringLiteral("A") << QStringLiteral("A");
    QTest::newRow("initial password") << QStringLiteral("PERGOLAMIRTOSA") << QStringLiteral("PERGOLAMIRTOSA");
    QTest::newRow("20 characters") << QStringLiteral("ABCDEFGHIJ0123456789") << QStringLiteral("ABCDEFGHIJ0123456789");
    QTest::newRow("inner blank and Latin-1") << QStringLiteral("CAFFÈ ÿ\u0001") << QStringLiteral("CAFFÈ ÿ\u0001");
    QTest::newRow("every byte value") << everyByte() << everyByte();
    // Only the low byte of a character above 255 is enciphered: U+20AC keeps 0xAC and comes back
    // as U+00AC.
    QTest::newRow("euro keeps only its low byte") << QStringLiteral("\u20AC") << QStringLiteral("\u00AC");
}

void TestCrypt::roundTrip() {
    QFETCH(QString, text);
    QFETCH(QString, back);
    const QString hex = Encrypt(text);
    // Two digits per character: "A" gives 2 digits, the 256-character row gives 512.
    QCOMPARE(hex.size(), 2 * text.size());
    for (QChar c : hex)
        QVERIFY2((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'), qPrintable(hex));
    // A refused decryption becomes a text that no row expects, so it fails the comparison rather
    // than the dereference.
    QCOMPARE(Decrypt(hex).value_or(QStringLiteral("<failed>")), back);
}

// The byte that enciphers a character depends on every byte enciphered before it.
void TestCrypt::chainedState() {
    // The first characters differ and the second are the same, so different second pairs show the
    // chaining.
    QVERIFY(Encrypt(QStringLiteral("XA")).mid(2) != Encrypt(QStringLiteral("YA")).mid(2));
    // The first pair is fixed by the first character alone, whatever follows it.
    QCOMPARE(Encrypt(QStringLiteral("XA")).left(2), Encrypt(QStringLiteral("XB")).left(2));
}

void TestCrypt::decryptReadsHex_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");
    const QString secret = Encrypt(QStringLiteral("SEGRETO"));
    QTest::newRow("upper case") << secret << true << QStringLiteral("SEGRETO");
    QTest::newRow("lower case digits") << secret.toLower() << true << QStringLiteral("SEGRETO");
    // An odd count: the final F has no partner and is ignored.
    QTest::newRow("odd length drops last digit") << secret + u'F' << true << QStringLiteral("SEGRETO");
    // No whole pair, so the result is an empty text, still accepted.
    QTest::newRow("single digit") << QStringLiteral("7") << true << QString();
    QTest::newRow("empty") << QString() << true << QString();
    // left(4) keeps two whole pairs, so the G opens the third pair.
    QTest::newRow("letter beyond F") << secret.left(4) + QStringLiteral("G1") << false << QString();
    QTest::newRow("blank inside a pair") << QStringLiteral("4 ") + secret << false << QString();
    QTest::newRow("sign") << QStringLiteral("+1") << false << QString();
    QTest::newRow("hash text") << QStringLiteral("$argon2id$v=19") << false << QString();
}

void TestCrypt::decryptReadsHex() {
    QFETCH(QString, hex);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    const auto got = Decrypt(hex);
    QCOMPARE(got.has_value(), ok);
    if (ok)
        QCOMPARE(*got, expected);
}

QTEST_GUILESS_MAIN(TestCrypt)
#include "tst_crypt.moc"
