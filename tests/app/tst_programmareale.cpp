#include "app/Processi.h"
#include "register/archive/Archivio.h"
#include "room/FileSala.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QProcessEnvironment ambienteDi(const QString& casa, bool schermo) {
    QProcessEnvironment a;
    a.insert(QStringLiteral("HOME"), casa);
    a.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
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
    // --help and --version answer on a terminal with no window system at all; a wrong argument is refused in
    // Italian on the standard error with exit code 2, with or without a display.
    void rigaDiComando_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<bool>("schermo");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QByteArray>("inizio");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << false << 0
                                << QByteArray("Uso: ornelta [--cartella CARTELLA]\n");
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << false << 0
                                   << QByteArray("Ornelta " ORNELTA_VERSIONE_ATTESA "\n");
        for (const bool schermo : {true, false}) {
            const char* dove = schermo ? "with a display" : "without a display";
            QTest::addRow("an unknown option, %s", dove)
                << QStringList{QStringLiteral("--cartela"), QStringLiteral("/tmp")} << schermo << 2
                << QByteArray(
                       "ornelta: opzione non riconosciuta: --cartela.\nUsare --help per l'elenco delle opzioni.\n");
            QTest::addRow("--cartella without its folder, %s", dove)
                << QStringList{QStringLiteral("--cartella")} << schermo << 2
                << QByteArray("ornelta: manca il nome della cartella dopo --cartella.\n");
        }
    }
    void rigaDiComando() {
        QFETCH(QStringList, argomenti);
        QFETCH(bool, schermo);
        QFETCH(int, codice);
        QFETCH(QByteArray, inizio);
        QTemporaryDir casa;
        QProcess p;
        p.setProcessEnvironment(ambienteDi(casa.path(), schermo));
        p.start(QStringLiteral(ORNELTA_PROGRAMMA), argomenti);
        QVERIFY(p.waitForFinished(60000));
        const QByteArray uscita = p.readAllStandardOutput();
        const QByteArray errore = p.readAllStandardError();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, errore.constData());
        QCOMPARE(p.exitCode(), codice);
        // The answer on standard output, a mistake on the standard error, and nothing else there.
        QVERIFY2((codice == 0 ? uscita : errore).startsWith(inizio), QByteArray(uscita + errore).constData());
        QVERIFY2((codice == 0 ? errore : uscita).isEmpty(), QByteArray(uscita + errore).constData());
    }

    // A second start on the data folder of a running program opens no second login: it says that the program is open
    // and that its window has been brought forward, and ends; the first goes on. Another data folder is another
    // program.
    void secondoAvvio() {
        QTemporaryDir dir;
        const QString casa = dir.filePath(QStringLiteral("casa"));
        const QString runtime = dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(casa) && QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment ambiente = ambienteDi(casa, true);
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        const QString dati = dir.filePath(QStringLiteral("dati"));
        const auto avvia = [&](const QString& cartella) {
            return avviaProcesso(
                {QStringLiteral(ORNELTA_PROGRAMMA), {QStringLiteral("--cartella"), cartella}, ambiente});
        };

        const auto primo = avvia(dati);
        QVERIFY(primo);
        // Ready once it answers: its socket is in the runtime folder.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(runtime).entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty(), 60000);
        const auto secondo = avvia(dati);
        QVERIFY(secondo);
        QVERIFY(secondo->waitForFinished(30000));
        const QByteArray detto = secondo->readAll();
        QCOMPARE(secondo->exitCode(), 0);
        QVERIFY2(detto.contains("Ornelta è già aperto sulla cartella dei dati") &&
                     detto.contains("la sua finestra è stata portata in primo piano."),
                 detto.constData());
        QCOMPARE(primo->state(), QProcess::Running);

        const auto altro = avvia(dir.filePath(QStringLiteral("altri")));
        QVERIFY(altro);
        QByteArray uscita;
        attendiProcesso(
            *altro, uscita, [](const QByteArray&) { return false; }, 3000);
        QVERIFY2(altro->state() == QProcess::Running, comeEFinito(*altro, uscita).constData());
        terminaProcesso(*altro);
        terminaProcesso(*primo);
    }

    // At the first start of the day, before its login, the program empties the intolerances of the bookings past the
    // period the room's settings keep them for, and notes the run in the record of operations.
    void conservazioneAllAvvio() {
        QTemporaryDir dir;
        const QString casa = dir.filePath(QStringLiteral("casa"));
        const QString runtime = dir.filePath(QStringLiteral("run"));
        const QString dati = dir.filePath(QStringLiteral("dati"));
        QVERIFY(QDir().mkpath(casa) && QDir().mkpath(runtime) && QDir().mkpath(dati));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::setPermissions(dati, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ImpostazioniSala sala;
        sala.conservaIntolleranze = 12;
        QVERIFY(ScriviSala(dati, sala, std::nullopt).esito == EsitoScritturaSala::Esito::Scritta);
        const QDate oggi = QDate::currentDate();
        const QList<QDate> date{oggi.addYears(-3), oggi.addDays(-20)}; // past the period, within it
        for (const QDate& d : date) {
            TScheda s;
            s.setField(TScheda::DataRit, d.toString(QStringLiteral("dd/MM/yyyy")));
            s.setField(TScheda::Cliente, QStringLiteral("Rossi"));
            s.setField(TScheda::Intolleranze, QStringLiteral("crostacei"));
            TArchivio a;
            QVERIFY(a.Apri(PercorsoArchivio(dati, QString::number(d.year()))));
            QVERIFY(a.Accoda(s));
            QVERIFY(a.Chiudi());
        }

        QProcessEnvironment ambiente = ambienteDi(casa, true);
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        const auto p =
            avviaProcesso({QStringLiteral(ORNELTA_PROGRAMMA), {QStringLiteral("--cartella"), dati}, ambiente});
        QVERIFY(p);
        // At its login once it answers: its socket is in the runtime folder.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(runtime).entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty(), 60000);
        terminaProcesso(*p);

        QStringList intolleranze;
        for (const QDate& d : date) {
            TArchivio a;
            TScheda s;
            QVERIFY(a.Apri(PercorsoArchivio(dati, QString::number(d.year()))));
            QVERIFY(a.Leggi(1, s));
            QCOMPARE(s.field(TScheda::Cliente).trimmed(), QStringLiteral("Rossi"));
            intolleranze << s.field(TScheda::Intolleranze).trimmed();
            QVERIFY(a.Chiudi());
        }
        QCOMPARE(intolleranze, (QStringList{QString(), QStringLiteral("crostacei")}));
        QFile registro(QDir(dati).filePath(QStringLiteral("registro_trattamenti.txt")));
        QVERIFY(registro.open(QIODevice::ReadOnly));
        const QByteArray righe = registro.readAll();
        QVERIFY2(righe.contains("cancellazione delle intolleranze oltre il periodo di conservazione | 1 prenotazione"),
                 righe.constData());
        QVERIFY(!righe.contains("crostacei") && !righe.contains("Rossi"));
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

    // A folder named with a byte that is not UTF-8 cannot be written under its own name: the program refuses it
    // with the message for an unusable folder, and makes no folder under another name (with a fresh store in it).
    void cartellaConUnByteNonUtf8() {
        QTemporaryDir dir;
        const QString casa = dir.filePath(QStringLiteral("casa"));
        QVERIFY(QDir().mkpath(casa));
        // The shell puts the byte 0xE9 ("é" in Latin-1) into the argument, which a QString could not carry.
        const auto p = avviaProcesso(
            {QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --cartella \"$1/caf$(printf '\\351')/dati\""),
              QStringLiteral(ORNELTA_PROGRAMMA), dir.path()},
             ambienteDi(casa, true)});
        QVERIFY(p);
        QByteArray uscita;
        const QByteArray messaggio = "ornelta: Attenzione: non è possibile usare la cartella dei dati\n\n" +
                                     QFile::encodeName(dir.path()) + "/caf";
        const bool visto = attendiProcesso(
            *p, uscita, [&](const QByteArray& u) { return u.contains(messaggio); }, 60000);
        terminaProcesso(*p);
        QVERIFY2(visto, comeEFinito(*p, uscita).constData());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("casa")});
        QVERIFY(QDir(casa).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProgrammaReale)
#include "tst_programmareale.moc"
