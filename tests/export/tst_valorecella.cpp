// Which stored texts the workbook takes as numbers and dates, and which stay the texts they are.
#include "export/ValoreCella.h"

#include <QTest>

using ValoreCella::Genere;
// Registering Genere as a metatype lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Genere)

class TestValoreCella final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An Intero is only plain digits: blanks around it are dropped and leading zeros count for
    // nothing, so " 007 " gives 7. An Importo may have one comma with digits after it, so
    // "1250,50" gives 1250.5. Signs, points, a trailing comma and a second comma are all refused.
    void numeri_data() {
        QTest::addColumn<QByteArray>("testo");
        QTest::addColumn<Genere>("genere");
        QTest::addColumn<bool>("numero");
        QTest::addColumn<double>("valore");
        QTest::newRow("persons") << QByteArray("4") << Genere::Intero << true << 4.0;
        QTest::newRow("persons with leading zeros and blanks") << QByteArray(" 007 ") << Genere::Intero << true << 7.0;
        QTest::newRow("persons in words") << QByteArray("due") << Genere::Intero << false << 0.0;
        QTest::newRow("persons with a comma") << QByteArray("2,5") << Genere::Intero << false << 0.0;
        QTest::newRow("persons as an exponent") << QByteArray("1e5") << Genere::Intero << false << 0.0;
        QTest::newRow("amount as the register writes it") << QByteArray("1250,50") << Genere::Importo << true << 1250.5;
        QTest::newRow("amount without decimals") << QByteArray("30") << Genere::Importo << true << 30.0;
        QTest::newRow("amount of a foreign archive, three decimals")
            << QByteArray("10,125") << Genere::Importo << true << 10.125;
        QTest::newRow("amount with the euro sign") << QByteArray("\x80 30,00") << Genere::Importo << false << 0.0;
        QTest::newRow("amount with a thousands point") << QByteArray("1.234,50") << Genere::Importo << false << 0.0;
        QTest::newRow("amount with a decimal point") << QByteArray("12.50") << Genere::Importo << false << 0.0;
        QTest::newRow("amount ending in a comma") << QByteArray("12,") << Genere::Importo << false << 0.0;
        QTest::newRow("amount with two commas") << QByteArray("1,2,3") << Genere::Importo << false << 0.0;
        QTest::newRow("negative amount") << QByteArray("-5") << Genere::Importo << false << 0.0;
        QTest::newRow("empty") << QByteArray("  ") << Genere::Importo << false << 0.0;
        // A run of sixteen digits is expected to be refused even though every character is a
        // digit.
        QTest::newRow("sixteen digits, more than a number keeps")
            << QByteArray("1234567890123456") << Genere::Intero << false << 0.0;
    }
    void numeri() {
        QFETCH(QByteArray, testo);
        QFETCH(Genere, genere);
        QFETCH(bool, numero);
        QFETCH(double, valore);
        const auto letto = ValoreCella::Numero(testo, genere);
        QCOMPARE(letto.has_value(), numero);
        // The value is read only when a number is expected, so the 0.0 in the refused rows is
        // never compared.
        if (numero)
            QCOMPARE(*letto, valore);
    }

    // Only day/month/four-digit-year with slashes is taken, and only for a real calendar day from
    // 1900 on. "31/02/2024" and "07/O3/2024", which has a letter O, both come back empty.
    void date_data() {
        QTest::addColumn<QByteArray>("testo");
        QTest::addColumn<QDate>("data");
        QTest::newRow("a booking's date") << QByteArray("07/03/2024") << QDate(2024, 3, 7);
        QTest::newRow("29 February of a leap year") << QByteArray("29/02/2024") << QDate(2024, 2, 29);
        QTest::newRow("a day that does not exist") << QByteArray("31/02/2024") << QDate();
        QTest::newRow("before 1900") << QByteArray("01/01/1899") << QDate();
        QTest::newRow("a short year") << QByteArray("07/03/24") << QDate();
        QTest::newRow("other separators") << QByteArray("07-03-2024") << QDate();
        QTest::newRow("a letter") << QByteArray("07/O3/2024") << QDate();
        QTest::newRow("empty") << QByteArray() << QDate();
    }
    void date() {
        QFETCH(QByteArray, testo);
        QFETCH(QDate, data);
        // value_or maps a refused text to an invalid QDate, so every refused row is written as
        // QDate().
        QCOMPARE(ValoreCella::Data(testo).value_or(QDate()), data);
    }

    // Only the date, the persons and the amount: the times and every other column stay texts.
    void colonne() {
        QList<Genere> generi;
        // Only the indices 0 through 15 are asked for, and the expected list holds exactly those
        // sixteen.
        for (int c = 0; c < 16; ++c)
            generi << ValoreCella::DellaColonna(c);
        QList<Genere> attesi(16, Genere::Testo);
        attesi[0] = Genere::Data;
        attesi[5] = Genere::Intero;
        attesi[15] = Genere::Importo;
        QCOMPARE(generi, attesi);
    }
};

// Builds a main with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestValoreCella)
#include "tst_valorecella.moc"
