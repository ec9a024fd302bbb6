#include "common/Helpers.h"

#include <QTest>

class TestHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textConventions_data();
    void textConventions();
    void cutting_data();
    void cutting();
    void roundDec_data();
    void roundDec();
    void isDate_data();
    void isDate();
    void isYearText_data();
    void isYearText();
    void normalizeAmount_data();
    void normalizeAmount();
    void formatGeneral_data();
    void formatGeneral();
    void monthName_data();
    void monthName();
    void monthNumber_data();
    void monthNumber();
};

void TestHelpers::textConventions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("blanks and controls at both ends")
        << QStringLiteral("\t\r\n ab c \x1f") << QStringLiteral("ab c") << QStringLiteral("\t\r\n AB C \x1f")
        << QStringLiteral("\t\r\n ab c \x1f");
    QTest::newRow("accented letters keep their case")
        << QStringLiteral("àÈ zZ") << QStringLiteral("àÈ zZ") << QStringLiteral("àÈ ZZ") << QStringLiteral("àÈ zz");
    QTest::newRow("non-breaking space is not a blank")
        << QStringLiteral("\u00A0x\u00A0") << QStringLiteral("\u00A0x\u00A0") << QStringLiteral("\u00A0X\u00A0")
        << QStringLiteral("\u00A0x\u00A0");
    QTest::newRow("only blanks") << QStringLiteral("  \t ") << QString() << QStringLiteral("  \t ")
                                 << QStringLiteral("  \t ");
}

void TestHelpers::textConventions() {
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QCOMPARE(Trimmed(text), trimmed);
    QCOMPARE(UpperCased(text), upper);
    QCOMPARE(LowerCased(text), lower);
}

// op: L = Left(text, a), R = Right(text, a), M = Mid(text, a, b)
void TestHelpers::cutting_data() {
    QTest::addColumn<char>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("expected");
    const QString abc = QStringLiteral("abc");
    const QString date = QStringLiteral("05/06/2022");
    QTest::newRow("Left shorter text whole") << 'L' << abc << 5 << 0 << abc;
    QTest::newRow("Left zero") << 'L' << abc << 0 << 0 << QString();
    QTest::newRow("Left part") << 'L' << abc << 2 << 0 << QStringLiteral("ab");
    QTest::newRow("Left full count") << 'L' << abc << 65535 << 0 << abc;
    QTest::newRow("Right part") << 'R' << abc << 2 << 0 << QStringLiteral("bc");
    QTest::newRow("Right beyond length") << 'R' << abc << 9 << 0 << abc;
    QTest::newRow("Right of empty") << 'R' << QString() << 3 << 0 << QString();
    QTest::newRow("Right zero") << 'R' << abc << 0 << 0 << QString();
    QTest::newRow("Mid day") << 'M' << date << 1 << 2 << QStringLiteral("05");
    QTest::newRow("Mid month") << 'M' << date << 4 << 2 << QStringLiteral("06");
    QTest::newRow("Mid year") << 'M' << date << 7 << 4 << QStringLiteral("2022");
    QTest::newRow("Mid start beyond end") << 'M' << QStringLiteral("05/06") << 7 << 4 << QString();
    QTest::newRow("Mid start just past end") << 'M' << QStringLiteral("05/06") << 6 << 4 << QString();
    QTest::newRow("Mid runs out") << 'M' << date << 9 << 10 << QStringLiteral("22");
    QTest::newRow("Mid start 0 as 1") << 'M' << abc << 0 << 2 << QStringLiteral("ab");
}

void TestHelpers::cutting() {
    QFETCH(char, op);
    QFETCH(QString, text);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, expected);
    const auto ua = static_cast<quint16>(a);
    const auto ub = static_cast<quint16>(b);
    const QString got = op == 'L' ? Left(text, ua) : op == 'R' ? Right(text, ua) : Mid(text, ua, ub);
    QCOMPARE(got, expected);
}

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
    QTest::newRow("one decimal") << 0.25 << 1 << 0.3;
    QTest::newRow("negative decimals factor 1") << 7.6 << -2 << 8.0;
    // 7.499 * 100 in double is 749.9 exactly enough; the extended sum must not push it to 750.
    QTest::newRow("7.499") << 7.499 << 2 << 7.5;
    QTest::newRow("15 nines") << 999999999999999.0 << 2 << 999999999999999.0;
    QTest::newRow("negative truncates toward zero") << -2.5 << 0 << -2.0;
}

void TestHelpers::roundDec() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(RoundDec(value, decimals), expected);
}

void TestHelpers::isDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("leap 2024") << QStringLiteral("29/02/2024") << true;
    QTest::newRow("leap 2000") << QStringLiteral("29/02/2000") << true;
    QTest::newRow("not leap 1900") << QStringLiteral("29/02/1900") << false;
    QTest::newRow("not leap 2023") << QStringLiteral("29/02/2023") << false;
    QTest::newRow("31 April") << QStringLiteral("31/04/2022") << false;
    QTest::newRow("year 0") << QStringLiteral("01/01/0000") << false;
    QTest::newRow("day 0") << QStringLiteral("00/01/2022") << false;
    QTest::newRow("month 13") << QStringLiteral("01/13/2022") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("first day") << QStringLiteral("01/01/0001") << true;
    QTest::newRow("last day") << QStringLiteral("31/12/9999") << true;
    QTest::newRow("one-digit day and month") << QStringLiteral("5/6/2022") << true;
    QTest::newRow("two-digit year") << QStringLiteral("05/06/22") << false;
    QTest::newRow("missing year") << QStringLiteral("05/06") << false;
    QTest::newRow("trailing newline") << QStringLiteral("05/06/2022\n") << false;
    QTest::newRow("trailing text") << QStringLiteral("05/06/20221") << false;
    QTest::newRow("other separator") << QStringLiteral("05-06-2022") << false;
    QTest::newRow("non-ASCII digits") << QStringLiteral("\u0660\u0665/06/2022") << false;
}

void TestHelpers::isDate() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsDate(text), expected);
}

void TestHelpers::isYearText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("four digits") << QStringLiteral("2024") << true;
    QTest::newRow("year 0000") << QStringLiteral("0000") << true;
    QTest::newRow("blank before three digits") << QStringLiteral(" 202") << true;
    QTest::newRow("three digits") << QStringLiteral("202") << false;
    QTest::newRow("only blanks") << QStringLiteral("    ") << false;
    QTest::newRow("path") << QStringLiteral("../x") << false;
    QTest::newRow("separator") << QStringLiteral("20/4") << false;
    QTest::newRow("non-ASCII digits") << QStringLiteral("\u0662\u0660\u0662\u0664") << false;
}

void TestHelpers::isYearText() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsYearText(text), expected);
}

void TestHelpers::normalizeAmount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << 2 << QStringLiteral("0,00");
    QTest::newRow("blanks") << QStringLiteral("   ") << 2 << QStringLiteral("0,00");
    QTest::newRow("lone comma") << QStringLiteral(",") << 2 << QStringLiteral("0,00");
    QTest::newRow("two commas") << QStringLiteral("1,2,3") << 2 << QStringLiteral("0,00");
    QTest::newRow("letters") << QStringLiteral("12a") << 2 << QStringLiteral("0,00");
    QTest::newRow("decimal point is not a separator") << QStringLiteral("12.5") << 2 << QStringLiteral("0,00");
    QTest::newRow("whole") << QStringLiteral("5") << 2 << QStringLiteral("5,00");
    QTest::newRow("one decimal") << QStringLiteral("0,1") << 2 << QStringLiteral("0,10");
    QTest::newRow("12,5") << QStringLiteral("12,5") << 2 << QStringLiteral("12,50");
    QTest::newRow("rounds up") << QStringLiteral("12,345") << 2 << QStringLiteral("12,35");
    QTest::newRow("rounds to one decimal") << QStringLiteral("7,499") << 2 << QStringLiteral("7,50");
    QTest::newRow("leading zeros") << QStringLiteral("0012") << 2 << QStringLiteral("12,00");
    QTest::newRow("zero") << QStringLiteral("0") << 2 << QStringLiteral("0,00");
    QTest::newRow("leading comma") << QStringLiteral(",5") << 2 << QStringLiteral("0,50");
    QTest::newRow("trailing comma") << QStringLiteral("12,") << 2 << QStringLiteral("12,00");
    QTest::newRow("1234,5") << QStringLiteral("1234,5") << 2 << QStringLiteral("1234,50");
    QTest::newRow("fifteen nines") << QStringLiteral("999999999999999") << 2 << QStringLiteral("999999999999999,00");
    QTest::newRow("blanks around") << QStringLiteral(" 3,1 ") << 2 << QStringLiteral("3,10");
    QTest::newRow("rounds away all decimals") << QStringLiteral("2,999") << 2 << QStringLiteral("3,00");
    QTest::newRow("four decimals kept") << QStringLiteral("12,34567") << 4 << QStringLiteral("12,3457");
    QTest::newRow("four decimals, small") << QStringLiteral("0,00005") << 4 << QStringLiteral("0,0001");
}

void TestHelpers::normalizeAmount() {
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(NormalizeAmount(text, decimals), expected);
}

void TestHelpers::formatGeneral_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << QStringLiteral("0,3");
    QTest::newRow("below one") << 0.5 << QStringLiteral("0,5");
    QTest::newRow("whole") << 12.0 << QStringLiteral("12");
    QTest::newRow("sixteen digits rounded to 15") << 123456789012345.6 << QStringLiteral("123456789012346");
    QTest::newRow("four decimals") << 0.0001 << QStringLiteral("0,0001");
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
}

void TestHelpers::formatGeneral() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatGeneral(value), expected);
}

void TestHelpers::monthName_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected"); // empty: none
    QTest::newRow("01") << QStringLiteral("01") << QStringLiteral("Gennaio");
    QTest::newRow("09") << QStringLiteral("09") << QStringLiteral("Settembre");
    QTest::newRow("12") << QStringLiteral("12") << QStringLiteral("Dicembre");
    QTest::newRow("1 without zero") << QStringLiteral("1") << QString();
    QTest::newRow("9 without zero") << QStringLiteral("9") << QString();
    QTest::newRow("13") << QStringLiteral("13") << QString();
    QTest::newRow("00") << QStringLiteral("00") << QString();
    QTest::newRow("three digits") << QStringLiteral("001") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("with newline") << QStringLiteral("1\n") << QString();
}

void TestHelpers::monthName() {
    QFETCH(QString, number);
    QFETCH(QString, expected);
    QCOMPARE(MonthName(number).value_or(QString()), expected);
}

void TestHelpers::monthNumber_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // empty: none
    QTest::newRow("Settembre and a blank") << QStringLiteral("Settembre ") << QStringLiteral("09");
    QTest::newRow("upper case") << QStringLiteral("MARZO") << QStringLiteral("03");
    QTest::newRow("lower case, blanks around") << QStringLiteral("  marzo\t") << QStringLiteral("03");
    QTest::newRow("first") << QStringLiteral("Gennaio") << QStringLiteral("01");
    QTest::newRow("last") << QStringLiteral("dicembre") << QStringLiteral("12");
    QTest::newRow("abbreviation") << QStringLiteral("Sett") << QString();
    QTest::newRow("inner blank") << QStringLiteral("Mar zo") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestHelpers::monthNumber() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(MonthNumber(name).value_or(QString()), expected);
}

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
