#include "app/Processi.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QProcessEnvironment ambienteDi(const QString& casa, bool schermo) {
    QProcessEnvironment a;
    a.insert(QStringLiteral("HOME"), casa);
    a.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    a.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    if (schermo)
        a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return a;
}

} // namespace

// The built program started as a process of its own: its command line, and a data folder it cannot use.
class TestProgrammaReale final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --help and --version answer on a terminal with no window system at all; a wrong argument is refused.
    void rigaDiComando_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<bool>("schermo");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QByteArray>("inizio");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << false << 0
                                << QByteArray("Uso: ornelta [--cartella CARTELLA]\n");
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << false << 0
                                   << QByteArray("Ornelta " ORNELTA_VERSIONE_ATTESA "\n");
        QTest::newRow("an unknown option") << QStringList{QStringLiteral("--cartela"), QStringLiteral("/tmp")} << true
                                           << 2 << QByteArray("ornelta: opzione non riconosciuta: cartela.\n");
    }
    void rigaDiComando() {
        QFETCH(QStringList, argomenti);
        QFETCH(bool, schermo);
        QFETCH(int, codice);
        QFETCH(QByteArray, inizio);
        QTemporaryDir casa;
        const auto p = avviaProcesso({QStringLiteral(ORNELTA_PROGRAMMA), argomenti, ambienteDi(casa.path(), schermo)});
        QVERIFY(p);
        QVERIFY(p->waitForFinished(60000));
        const QByteArray uscita = p->readAll();
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), codice);
        QVERIFY2(uscita.contains(inizio), uscita.constData());
    }

    // A data folder that cannot be used: the program names it, shows its box and waits, alive; nothing with the
    // store's name is left. Under a file size limit the first write (the initial store) fails instead of ending the
    // program by the signal.
    void cartellaInutilizzabile_data() {
        QTest::addColumn<QString>("cartella"); // under the test's folder
        QTest::addColumn<int>("limite");
        QTest::newRow("a file in place of the folder") << QStringLiteral("file") << 0;
        QTest::newRow("a file size limit of 16 bytes") << QStringLiteral("vuota") << 16;
    }
    void cartellaInutilizzabile() {
        QFETCH(QString, cartella);
        QFETCH(int, limite);
        QTemporaryDir dir;
        const QString casa = dir.filePath(QStringLiteral("casa"));
        QVERIFY(QDir().mkpath(casa));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("vuota"))));
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        cartella = dir.filePath(cartella);

        const auto p = avviaProcesso({QStringLiteral(ORNELTA_PROGRAMMA),
                                      {QStringLiteral("--cartella"), cartella},
                                      ambienteDi(casa, true),
                                      false,
                                      rlim_t(limite)});
        QVERIFY(p);
        QByteArray uscita;
        const QByteArray messaggio = QByteArray("ornelta: Attenzione: non è possibile usare la cartella dei dati\n\n") +
                                     QFile::encodeName(cartella) + "\n\n";
        const bool visto = attendiProcesso(
            *p, uscita, [&](const QByteArray& u) { return u.contains(messaggio); }, 60000);
        const bool inEsecuzione = p->state() == QProcess::Running;
        terminaProcesso(*p);
        QVERIFY2(visto && inEsecuzione, comeEFinito(*p, uscita).constData());
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("file"))).size(), 0);
        QVERIFY(QDir(dir.filePath(QStringLiteral("vuota"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProgrammaReale)
#include "tst_programmareale.moc"
