#include "common/MailTo.h"

#include <QTest>

class TestMailTo final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void percentEncode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unreserved kept") << QStringLiteral("AZaz09-._~") << QStringLiteral("AZaz09-._~");
        QTest::newRow("blank") << QStringLiteral("a b") << QStringLiteral("a%20b");
        QTest::newRow("reserved") << QStringLiteral("?&=#%+/@:") << QStringLiteral("%3F%26%3D%23%25%2B%2F%40%3A");
        QTest::newRow("line breaks") << QStringLiteral("a\r\nb") << QStringLiteral("a%0D%0Ab");
        QTest::newRow("accent as utf-8, upper-case hex") << QStringLiteral("caffè") << QStringLiteral("caff%C3%A8");
        QTest::newRow("euro, three bytes") << QStringLiteral("€") << QStringLiteral("%E2%82%AC");
        QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9F\x8D\x95") << QStringLiteral("%F0%9F%8D%95");
        QTest::newRow("empty") << QString() << QString();
    }
    void percentEncode() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(PercentEncode(text), expected);
    }

    void mailTo_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("info@example.it") << QStringLiteral("Ciao") << QStringLiteral("Testo")
                               << QStringLiteral("mailto:info@example.it?subject=Ciao&body=Testo");
        QTest::newRow("separators in subject and body are encoded")
            << QStringLiteral("a@b.it") << QStringLiteral("x&body=y") << QStringLiteral("1?2=3\r\n")
            << QStringLiteral("mailto:a@b.it?subject=x%26body%3Dy&body=1%3F2%3D3%0D%0A");
        QTest::newRow("address bytes other than the at sign")
            << QStringLiteral("mario rossi+1@b.it") << QString() << QString()
            << QStringLiteral("mailto:mario%20rossi%2B1@b.it?subject=&body=");
        QTest::newRow("accented subject") << QStringLiteral("a@b.it") << QStringLiteral("Città") << QStringLiteral("è")
                                          << QStringLiteral("mailto:a@b.it?subject=Citt%C3%A0&body=%C3%A8");
    }
    void mailTo() {
        QFETCH(QString, address);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QCOMPARE(MailTo(address, subject, body), expected);
    }
};

QTEST_GUILESS_MAIN(TestMailTo)
#include "tst_mailto.moc"
