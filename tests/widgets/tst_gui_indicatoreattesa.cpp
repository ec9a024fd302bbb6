// A wait for the data folder, on the windows' thread or a worker's: a long one shows the busy pointer and a line saying
// what is waited for, a short one shows nothing, and only the windows' thread ever touches them.
#include "files/AttesaCartella.h"
#include "widgets/IndicatoreAttesa.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {

const QString kCosa = QStringLiteral("In attesa del file 2024.tav, in uso su un'altra postazione...");

// Qt's own complaints about a call on the wrong thread ("Timers cannot be started from another thread", "Cannot
// create children for a parent that is in a different thread", ...), which must never come.
QStringList g_avvisi;
void raccogli(QtMsgType tipo, const QMessageLogContext&, const QString& testo) {
    if (tipo != QtDebugMsg && testo.contains(QLatin1String("thread"), Qt::CaseInsensitive))
        g_avvisi << testo;
}

int cursore() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}

} // namespace

class TestIndicatoreAttesa final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        qInstallMessageHandler(raccogli);
        IndicatoreAttesa::impostaSoglia(300);
    }
    void init() { g_avvisi.clear(); }

    void waitShowsWhenItLasts_data() {
        QTest::addColumn<bool>("lavoratore"); // a worker's wait, else the windows' thread's
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("mostrata");
        QTest::newRow("the windows' thread, a long wait") << false << 900 << true;
        QTest::newRow("the windows' thread, a short wait") << false << 100 << false;
        QTest::newRow("a worker, a long wait") << true << 900 << true;
        QTest::newRow("a worker, a short wait") << true << 100 << false;
    }
    void waitShowsWhenItLasts() {
        QFETCH(bool, lavoratore);
        QFETCH(int, ms);
        QFETCH(bool, mostrata);
        const IndicatoreAttesa indicatore;
        QWidget finestra;
        finestra.resize(400, 300);
        finestra.show();

        bool puntatore = false;
        QString riga;
        int sguardi = 0;
        QTimer sguardo;
        connect(&sguardo, &QTimer::timeout, this, [&] {
            ++sguardi;
            puntatore = puntatore || cursore() == int(Qt::WaitCursor);
            if (indicatore.riga() && indicatore.riga()->isVisible())
                riga = indicatore.riga()->text();
        });
        sguardo.start(20);
        const auto attendi = [ms] { AttendiCartella(kCosa, [ms] { QThread::msleep(ms); }); };
        if (lavoratore) {
            const std::unique_ptr<QThread> t(QThread::create(attendi));
            t->start();
            QVERIFY(QTest::qWaitFor([&] { return t->isFinished(); }, 5000));
            // The end of the wait reaches the windows' thread by a queued call.
            QVERIFY(QTest::qWaitFor([&] { return cursore() == -1; }, 1000));
        } else {
            attendi();
        }
        sguardo.stop();

        QCOMPARE(puntatore, mostrata);
        QCOMPARE(riga, mostrata ? kCosa : QString());
        QCOMPARE(indicatore.volteMostrata(), mostrata ? 1 : 0);
        // On the windows' thread a long wait lets them paint; a short one handles no event at all.
        if (!lavoratore)
            QVERIFY2(mostrata ? sguardi >= 10 : sguardi == 0, qPrintable(QString::number(sguardi)));
        QCOMPARE(cursore(), -1);
        QVERIFY(!indicatore.riga() || !indicatore.riga()->isVisible());
        QCOMPARE(g_avvisi, QStringList());
    }

    // While the windows' thread waits long, a window asked to close stays: the action that waits runs in it.
    void noWindowClosesDuringALongWait() {
        const IndicatoreAttesa indicatore;
        QWidget finestra;
        finestra.show();
        bool chiusa = true;
        QTimer::singleShot(500, &finestra, [&] { chiusa = finestra.close(); });
        AttendiCartella(kCosa, [] { QThread::msleep(900); });
        QVERIFY(!chiusa);
        QVERIFY(finestra.isVisible());
        QVERIFY(finestra.close());
    }

    // The work's errno comes back with it, from whichever thread it ran on.
    void errnoComesBack() {
        const IndicatoreAttesa indicatore;
        AttendiCartella(kCosa, [] {
            QThread::msleep(400);
            errno = ENOLCK;
        });
        QCOMPARE(errno, ENOLCK);
    }
};

QTEST_MAIN(TestIndicatoreAttesa)
#include "tst_gui_indicatoreattesa.moc"
