#include "app/Aspetto.h"
#include "common/NumeriC.h"
#include "widgets/Conventions.h"

#include <QLocale>
#include <QTest>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>

namespace {

QByteArray stampa(double valore) {
    char testo[32];
    std::snprintf(testo, sizeof testo, "%g", valore);
    return testo;
}

QByteArray categoria(int quale) {
    return std::setlocale(quale, nullptr);
}

} // namespace

// The program under the Italian locale of its users: the C library's numbers stay those of the files (a decimal
// point), everything else follows the user.
class TestLocale final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The suite runs under it_IT.UTF-8: a machine without that locale would run it under "C" without a word and
    // prove nothing, so this test says so.
    void initTestCase() {
        if (!qgetenv("LC_ALL").startsWith("it_IT"))
            QSKIP("run under LC_ALL=it_IT.UTF-8 (as ctest does)");
        QVERIFY2(categoria(LC_ALL).startsWith("it_IT"),
                 "the it_IT.UTF-8 locale is missing: scripts/deps --tests makes it (locale-gen)");
        QCOMPARE(QByteArray(nl_langinfo(RADIXCHAR)), QByteArray(","));
        QCOMPARE(stampa(21.5), QByteArray("21,5"));
    }

    // Around a library that writes numbers with printf: a point, and back to the comma afterwards; the messages
    // stay Italian meanwhile.
    void numeriAllaC() {
        const QByteArray messaggio = std::strerror(EACCES);
        {
            const NumeriAllaC numeri;
            QCOMPARE(stampa(21.5), QByteArray("21.5"));
            QCOMPARE(QByteArray(std::strerror(EACCES)), messaggio);
        }
        QCOMPARE(stampa(21.5), QByteArray("21,5"));
    }

    // What start-up does once the toolkit has read the environment: the C library's numbers in the "C" form for
    // good, the system's messages in Italian (Permesso negato), Qt's own formatting unchanged and Italian.
    void avvio() {
        Aspetto::impostaNumeriC();
        impostaConversioni();
        QCOMPARE(stampa(21.5), QByteArray("21.5"));
        QVERIFY(categoria(LC_MESSAGES).startsWith("it_IT"));
        QVERIFY(categoria(LC_CTYPE).startsWith("it_IT"));
        QCOMPARE(QString::fromLocal8Bit(std::strerror(EACCES)), QStringLiteral("Permesso negato"));
        QCOMPARE(QLocale().toString(21.5), QStringLiteral("21,5"));
    }
};

QTEST_MAIN(TestLocale)
#include "tst_gui_locale.moc"
