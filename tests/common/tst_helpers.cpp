#include "common/Helpers.h"

#include <QTest>

class TestHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundDec_data();
    void roundDec();
};

void TestHelpers::roundDec_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("half up") << 2.5 << 0 << 3.0;
    QTest::newRow("12.345") << 12.345 << 2 << 12.35;
    QTest::newRow("1.005 held below") << 1.005 << 2 << 1.0;
    QTest::newRow("0.125 held exactly") << 0.125 << 2 << 0.13;
    QTest::newRow("four decimals") << 12.34567 << 4 << 12.3457;
    QTest::newRow("whole") << 7.0 << 2 << 7.0;
}

void TestHelpers::roundDec() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(RoundDec(value, decimals), expected);
}

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
