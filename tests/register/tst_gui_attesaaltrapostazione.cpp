#include "RegistroFixture.h"
#include "support/Guasti.h"
#include "widgets/IndicatoreAttesa.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int cursore() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}

// What the windows showed while the action ran, looked at every few milliseconds whenever they could paint.
struct Visto {
    bool puntatore = false; // the busy pointer
    QString riga;           // the line's text while it was visible
    int sguardi = 0;
};

} // namespace

// While an action waits for the data folder (here a lock that another workstation holds on the archive) for more than
// a moment, the windows keep painting, the pointer shows the program is busy and a line says what it waits for; a
// short wait shows nothing.
class TestAttesaAltraPostazione final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { IndicatoreAttesa::impostaSoglia(500); }

    void puntatoreOccupato_data() {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<int>("blocco");    // the other workstation's lock, -1 for none
        QTest::addColumn<int>("ms");        // how long it holds it
        QTest::addColumn<bool>("mostrata"); // the pointer and the line show
        QTest::newRow("Last while another workstation appends")
            << QStringLiteral("cmdUltimo") << int(F_WRLCK) << 1200 << true;
        QTest::newRow("Save while another workstation appends")
            << QStringLiteral("cmdSalva") << int(F_WRLCK) << 1200 << true;
        QTest::newRow("Save while another workstation reads the year")
            << QStringLiteral("cmdSalva") << int(F_RDLCK) << 1200 << true;
        QTest::newRow("Save after a short wait: nothing flickers")
            << QStringLiteral("cmdSalva") << int(F_WRLCK) << 150 << false;
        QTest::newRow("Last while another workstation reads: no wait")
            << QStringLiteral("cmdUltimo") << int(F_RDLCK) << 1200 << false;
        QTest::newRow("Save with nobody else: no wait") << QStringLiteral("cmdSalva") << -1 << 0 << false;
    }
    void puntatoreOccupato() {
        QFETCH(QString, comando);
        QFETCH(int, blocco);
        QFETCH(int, ms);
        QFETCH(bool, mostrata);
        TestServizi t;
        Programma programma(t.servizi);
        TfrmPrenotazioni* w = programma.finestre().prenotazioni;
        w->show();
        w->findChild<QLineEdit*>(QStringLiteral("txtAnno"))->setText(QStringLiteral("2024"));
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("btnApri")), Qt::LeftButton);
        scriviArchivio(t.path(QStringLiteral("2024.tav")), 3);
        if (comando == QLatin1String("cmdSalva")) {
            QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("cmdNuovo")), Qt::LeftButton);
            for (const auto& [campo, testo] :
                 {std::pair{"txtGiornoRit", "05"}, std::pair{"txtMeseRit", "Marzo"}, std::pair{"txtOreRit", "20"},
                  std::pair{"txtMinutiRit", "30"}, std::pair{"txtCliente", "Rossi"}, std::pair{"txtRecapito", "333"},
                  std::pair{"txtOreRic", "22"}, std::pair{"txtMinutiRic", "15"}})
                setFieldText(w->findChild<QWidget*>(QLatin1String(campo)), QLatin1String(testo));
        }

        Visto visto;
        QTimer sguardo;
        connect(&sguardo, &QTimer::timeout, this, [&] {
            ++visto.sguardi;
            visto.puntatore = visto.puntatore || cursore() == int(Qt::WaitCursor);
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("lblAttesa") && top->isVisible())
                    visto.riga = static_cast<QLabel*>(top)->text();
        });
        sguardo.start(20);
        const pid_t altra =
            blocco >= 0 ? bloccoDiUnAltroProcesso(t.path(QStringLiteral("2024.tav")), short(blocco), ms) : 0;
        QVERIFY(altra >= 0);
        QElapsedTimer tempo;
        tempo.start();
        QTest::mouseClick(w->findChild<QWidget*>(comando), Qt::LeftButton);
        const qint64 durata = tempo.elapsed();
        sguardo.stop();
        int stato = 0;
        if (altra > 0)
            QCOMPARE(::waitpid(altra, &stato, 0), altra);

        QCOMPARE(visto.puntatore, mostrata);
        QCOMPARE(programma.attesa().volteMostrata(), mostrata ? 1 : 0);
        if (mostrata) {
            QVERIFY2(durata >= 900, qPrintable(QString::number(durata)));
            // The windows painted meanwhile: the look-ups ran while the action waited.
            QVERIFY2(visto.sguardi >= 10, qPrintable(QString::number(visto.sguardi)));
            QCOMPARE(visto.riga, QStringLiteral("In attesa del file 2024.tav, in uso su un'altra postazione..."));
        } else {
            QVERIFY(visto.riga.isEmpty());
        }
        // All is as it was once the wait is over, and the action went on to its end.
        QCOMPARE(cursore(), -1);
        QVERIFY(!programma.attesa().riga() || !programma.attesa().riga()->isVisible());
        QCOMPARE(t.dialogs.shown.size(), comando == QLatin1String("cmdSalva") ? 1 : 0);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(),
                 comando == QLatin1String("cmdSalva") ? QStringLiteral("4") : QStringLiteral("3"));
    }

    // The checks that read a whole year (the tables of the day and meal, the returning guest) go through the same
    // wait: over a large year they show the pointer and say what they do. Here every wait shows at once.
    void lunghiControlliMostranoIlPuntatore_data() {
        QTest::addColumn<QString>("comando"); // the field left or the command pressed
        QTest::addColumn<QString>("riga");
        QTest::newRow("Save checks the tables")
            << QStringLiteral("cmdSalva") << QStringLiteral("Controllo dei tavoli già assegnati in corso...");
        QTest::newRow("leaving the telephone looks up the guest")
            << QStringLiteral("txtRecapito") << QStringLiteral("Ricerca del cliente negli archivi in corso...");
    }
    void lunghiControlliMostranoIlPuntatore() {
        QFETCH(QString, comando);
        QFETCH(QString, riga);
        IndicatoreAttesa::impostaSoglia(0);
        TestServizi t;
        Programma programma(t.servizi);
        TfrmPrenotazioni* w = programma.finestre().prenotazioni;
        w->show();
        w->findChild<QLineEdit*>(QStringLiteral("txtAnno"))->setText(QStringLiteral("2024"));
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("btnApri")), Qt::LeftButton);
        scriviArchivio(t.path(QStringLiteral("2024.tav")), 3);
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("cmdNuovo")), Qt::LeftButton);
        for (const auto& [campo, testo] :
             {std::pair{"txtGiornoRit", "05"}, std::pair{"txtMeseRit", "Marzo"}, std::pair{"txtOreRit", "20"},
              std::pair{"txtMinutiRit", "30"}, std::pair{"txtCliente", "Rossi"}, std::pair{"txtOreRic", "22"},
              std::pair{"txtMinutiRic", "15"}, std::pair{"txtTavoli", "4"}})
            setFieldText(w->findChild<QWidget*>(QLatin1String(campo)), QLatin1String(testo));
        auto* recapito = w->findChild<QLineEdit*>(QStringLiteral("txtRecapito"));
        recapito->setText(QStringLiteral("333 1234567"));

        if (comando == QLatin1String("txtRecapito")) {
            recapito->setFocus();
            QApplication::setActiveWindow(w);
            w->findChild<QWidget*>(QStringLiteral("txtEmail"))->setFocus();
        } else {
            QTest::mouseClick(w->findChild<QWidget*>(comando), Qt::LeftButton);
        }
        // The line keeps the text it showed last.
        QCOMPARE(programma.attesa().volteMostrata(), 1);
        QVERIFY(programma.attesa().riga());
        QCOMPARE(programma.attesa().riga()->text(), riga);
        QVERIFY(!programma.attesa().riga()->isVisible());
        QCOMPARE(cursore(), -1);
    }
};

QTEST_MAIN(TestAttesaAltraPostazione)
#include "tst_gui_attesaaltrapostazione.moc"
