#include "widgets/LetturaInSottofondo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// A read that waits until the test lets it end, like one waiting for another workstation's lock; with `ascolta` it
// also ends when asked to stop.
struct Cancello {
    std::mutex m;
    std::condition_variable cv;
    bool aperto = false;
    void apri() {
        const std::lock_guard lock(m);
        aperto = true;
        cv.notify_all();
    }
    void attendi(std::stop_token t, bool ascolta) {
        std::unique_lock lock(m);
        while (!aperto && !(ascolta && t.stop_requested()))
            cv.wait_for(lock, std::chrono::milliseconds(5));
    }
};

} // namespace

// The reads off the window's thread: a quick one is delivered at once, a long one leaves the window free with its
// waiting line shown, a stopped or replaced one is dropped, and none outlives its window's reach.
class TestGuiLetturaInSottofondo final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> finestra;
    QLabel* attesa = nullptr;
    LetturaInSottofondo* lettura = nullptr;

private Q_SLOTS:
    void init() {
        finestra = std::make_unique<QWidget>();
        attesa = new QLabel(QStringLiteral("Lettura in corso..."), finestra.get());
        lettura = new LetturaInSottofondo(attesa, finestra.get());
        finestra->show();
        LetturaInSottofondo::impostaAttesa(50);
    }
    void cleanup() { finestra.reset(); }

    void unaLetturaBreveArrivaSubito() {
        QString visto;
        lettura->avvia<QString>([](std::stop_token) { return QStringLiteral("fatto"); }, [&](QString r) { visto = r; });
        QCOMPARE(visto, QStringLiteral("fatto"));
        QVERIFY(!attesa->isVisible());
        QVERIFY(!lettura->inCorso());
    }

    // While the read waits, the window's events are handled (a timer fires, the waiting line shows); its result
    // comes once it ends, and the line goes.
    void unaLetturaLungaLasciaLaFinestraLibera() {
        auto cancello = std::make_shared<Cancello>();
        QString visto;
        QElapsedTimer t;
        t.start();
        lettura->avvia<QString>(
            [cancello](std::stop_token s) {
                cancello->attendi(s, false);
                return QStringLiteral("letta");
            },
            [&](QString r) { visto = r; });
        QVERIFY2(t.elapsed() < 2000, "the window waited for the read");
        QVERIFY(attesa->isVisible());
        QVERIFY(lettura->inCorso());
        bool timer = false;
        QTimer::singleShot(10, [&] { timer = true; });
        QTRY_VERIFY(timer);
        QVERIFY(visto.isEmpty());
        cancello->apri();
        QTRY_COMPARE(visto, QStringLiteral("letta"));
        QVERIFY(!attesa->isVisible());
        QVERIFY(!lettura->inCorso());
    }

    // Stopped: the window is free at once, even when the read cannot stop (a system call that waits), and its result
    // never arrives. A read that listens stops too.
    void fermata_data() {
        QTest::addColumn<bool>("ascolta");
        QTest::newRow("a read stuck in the file system") << false;
        QTest::newRow("a read that looks at its stop token") << true;
    }
    void fermata() {
        QFETCH(bool, ascolta);
        auto cancello = std::make_shared<Cancello>();
        auto fermataVista = std::make_shared<std::atomic<bool>>(false);
        bool consegnata = false;
        lettura->avvia<int>(
            [cancello, ascolta, fermataVista](std::stop_token s) {
                cancello->attendi(s, ascolta);
                *fermataVista = s.stop_requested();
                return 1;
            },
            [&](int) { consegnata = true; });
        QVERIFY(attesa->isVisible());
        lettura->ferma();
        QVERIFY(!attesa->isVisible());
        QVERIFY(!lettura->inCorso());
        if (ascolta)
            QTRY_VERIFY(fermataVista->load());
        cancello->apri();
        QTest::qWait(100);
        QVERIFY(!consegnata);
        QVERIFY(fermataVista->load());
    }

    // A new read replaces the one still running: only the new one's result is shown.
    void unaNuovaLetturaSostituisceLaVecchia() {
        auto cancello = std::make_shared<Cancello>();
        QStringList visti;
        lettura->avvia<QString>(
            [cancello](std::stop_token s) {
                cancello->attendi(s, false);
                return QStringLiteral("vecchia");
            },
            [&](QString r) { visti << r; });
        lettura->avvia<QString>([](std::stop_token) { return QStringLiteral("nuova"); },
                                [&](QString r) { visti << r; });
        cancello->apri();
        QTest::qWait(100);
        QCOMPARE(visti, QStringList{QStringLiteral("nuova")});
    }

    // The window goes while its read still waits: the read ends later on its own, reaching nothing.
    void laFinestraChiudeDuranteLaLettura() {
        auto cancello = std::make_shared<Cancello>();
        auto finita = std::make_shared<std::atomic<bool>>(false);
        bool consegnata = false;
        lettura->avvia<int>(
            [cancello, finita](std::stop_token s) {
                cancello->attendi(s, false);
                *finita = true;
                return 1;
            },
            [&](int) { consegnata = true; });
        finestra.reset();
        cancello->apri();
        QTRY_VERIFY(finita->load());
        QTest::qWait(50);
        QVERIFY(!consegnata);
    }
};

QTEST_MAIN(TestGuiLetturaInSottofondo)
#include "tst_gui_letturainsottofondo.moc"
