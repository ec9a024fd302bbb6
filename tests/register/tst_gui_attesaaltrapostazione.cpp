#include "RegistroFixture.h"
#include "files/FileSistema.h"
#include "support/Guasti.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int cursore() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}

} // namespace

// While an action waits for a lock that another workstation holds on the archive, the pointer shows the program is
// busy; the windows set that up once, at start-up.
class TestAttesaAltraPostazione final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void puntatoreOccupato_data() {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<int>("blocco");   // the other workstation's lock, -1 for none
        QTest::addColumn<bool>("attende"); // the action has to wait for it
        QTest::newRow("Last while another workstation appends") << QStringLiteral("cmdUltimo") << int(F_WRLCK) << true;
        QTest::newRow("Save while another workstation appends") << QStringLiteral("cmdSalva") << int(F_WRLCK) << true;
        QTest::newRow("Save while another workstation reads the year")
            << QStringLiteral("cmdSalva") << int(F_RDLCK) << true;
        QTest::newRow("Last while another workstation reads: no wait")
            << QStringLiteral("cmdUltimo") << int(F_RDLCK) << false;
        QTest::newRow("Save with nobody else: no wait") << QStringLiteral("cmdSalva") << -1 << false;
    }
    void puntatoreOccupato() {
        QFETCH(QString, comando);
        QFETCH(int, blocco);
        QFETCH(bool, attende);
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

        // The pointer the windows' announcement leaves, seen at each announcement.
        QList<int> visti;
        const AttesaBlocco finestre = AttesaBloccoImpostata();
        QVERIFY(finestre);
        ImpostaAttesaBlocco([&](bool inizio) {
            finestre(inizio);
            visti << cursore();
        });
        const pid_t altra =
            blocco >= 0 ? bloccoDiUnAltroProcesso(t.path(QStringLiteral("2024.tav")), short(blocco), 600) : 0;
        QVERIFY(altra >= 0);
        QElapsedTimer tempo;
        tempo.start();
        QTest::mouseClick(w->findChild<QWidget*>(comando), Qt::LeftButton);
        const qint64 ms = tempo.elapsed();
        ImpostaAttesaBlocco(finestre);
        int stato = 0;
        if (altra > 0)
            QCOMPARE(::waitpid(altra, &stato, 0), altra);

        if (attende) {
            QVERIFY2(ms >= 300, qPrintable(QString::number(ms)));
            QCOMPARE(visti, (QList<int>{int(Qt::WaitCursor), -1}));
        } else {
            QVERIFY(visti.isEmpty());
        }
        QCOMPARE(cursore(), -1);
        // The action went on to its end once the lock was free.
        QCOMPARE(t.dialogs.shown.size(), comando == QLatin1String("cmdSalva") ? 1 : 0);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(),
                 comando == QLatin1String("cmdSalva") ? QStringLiteral("4") : QStringLiteral("3"));
    }
};

QTEST_MAIN(TestAttesaAltraPostazione)
#include "tst_gui_attesaaltrapostazione.moc"
