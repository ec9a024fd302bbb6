/*
 * Checks that two processes saving bookings through the register window into one shared data
 * folder at the same time leave an archive of whole records, each saved exactly once. main either
 * runs the test or, when given "--salva folder who", runs one saving child. The test starts two
 * children and waits until each has created its "pronto-" file. It then creates "via" so both
 * start their save loops together, and finally reads back the 2024 archive. Files in the folder
 * are the only state the processes share and the only thing that orders them.
 */
#include "app/Programma.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "support/TestServizi.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QThread>
#include <memory>

namespace {

// Bookings each process saves, so the archive must end with 2 * kSchede records.
constexpr int kSchede = 200;

QString cliente(const QString& chi, int k) {
    // For example, cliente("A", 7) gives "Cliente A-007". The zero padding keeps every name the
    // same length, so index 8 is always the process letter.
    return QStringLiteral("Cliente %1-%2").arg(chi).arg(k, 3, 10, QLatin1Char('0'));
}

// Polls every 5 ms and gives up with false once more than millisecondi have passed.
bool attendiFile(const QString& percorso, int millisecondi) {
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(percorso)) {
        if (t.elapsed() > millisecondi)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Aborts the process instead of returning null, so a renamed control fails at once.
QWidget* controllo(QWidget* finestra, const char* nome) {
    auto* w = finestra->findChild<QWidget*>(QLatin1String(nome));
    if (!w)
        qFatal("no control named %s", nome);
    return w;
}

void clic(QWidget* finestra, const char* nome) {
    QTest::mouseClick(controllo(finestra, nome), Qt::LeftButton);
}

// One copy of the program's save path: its own services on the shared data folder, the real register window, and
// 200 bookings typed and saved one after the other. Waits for the start signal so that both copies save at once.
int salva(const QString& cartella, const QString& chi) {
    TestServizi t;
    t.servizi.programFolder = cartella;
    FinestreProgramma finestre;
    const auto registro = std::make_unique<TfrmPrenotazioni>(t.servizi, finestre);
    finestre.prenotazioni = registro.get();
    registro->show();
    static_cast<QLineEdit*>(controllo(registro.get(), "txtAnno"))->setText(QStringLiteral("2024"));
    clic(registro.get(), "btnApri");

    // The file is created only after the year is open, so the parent knows this child is ready to
    // save.
    QFile pronto(cartella + QStringLiteral("pronto-") + chi);
    // Exit codes 2 and 3 tell a failure to get ready apart from a failed save; the parent accepts
    // only 0.
    if (!pronto.open(QIODevice::WriteOnly) || !attendiFile(cartella + QStringLiteral("via"), 60000))
        return 2;
    for (int k = 1; k <= kSchede; ++k) {
        clic(registro.get(), "cmdNuovo");
        const QString nome = cliente(chi, k);
        // The day k % 28 + 1 stays in 1..28; for k = 200 it is 200 % 28 + 1 = 5, giving "05".
        const QList<std::pair<const char*, QString>> campi{
            {"txtGiornoRit", QStringLiteral("%1").arg(k % 28 + 1, 2, 10, QLatin1Char('0'))},
            {"txtMeseRit", QStringLiteral("Maggio")},
            {"txtOreRit", QStringLiteral("20")},
            {"txtMinutiRit", QStringLiteral("30")},
            {"txtCliente", nome},
            {"txtRecapito", nome},
            {"txtNote", nome},
            {"txtOreRic", QStringLiteral("22")},
            {"txtMinutiRic", QStringLiteral("15")}};
        for (const auto& [campo, testo] : campi)
            setFieldText(controllo(registro.get(), campo), testo);
        // Clears the recorded dialogs so the check below sees only those raised by this save.
        t.dialogs.clear();
        clic(registro.get(), "cmdSalva");
        // Each save ends with its confirmation and nothing else.
        if (t.dialogs.shown.size() != 1 || t.dialogs.shown.first().kind != BoxKind::Information)
            return 3;
    }
    return 0;
}

} // namespace

// Two processes of the program's save path append into one data folder at the same time.
class TestSalvataggioCondiviso final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dueProcessi() {
        QTemporaryDir dir;
        const QString cartella = dir.path() + u'/';
        QList<std::shared_ptr<QProcess>> figli;
        for (const QString& chi : {QStringLiteral("A"), QStringLiteral("B")}) {
            auto p = std::make_shared<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            // Each child is this same test binary, sent to salva by main.
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--salva"), cartella, chi});
            QVERIFY(p->waitForStarted());
            figli << p;
        }
        QVERIFY(attendiFile(cartella + QStringLiteral("pronto-A"), 60000));
        QVERIFY(attendiFile(cartella + QStringLiteral("pronto-B"), 60000));
        // Creating "via" releases both waiting children, which have both signalled ready.
        QFile via(cartella + QStringLiteral("via"));
        QVERIFY(via.open(QIODevice::WriteOnly));
        for (const auto& p : figli) {
            // Allows each child up to 240 s to save its 200 bookings.
            QVERIFY(p->waitForFinished(240000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }

        // 400 whole bookings, each one of the 400 saved, each once.
        TArchivio archivio;
        QVERIFY(archivio.Apri(cartella + QStringLiteral("2024.tav")));
        QCOMPARE(archivio.NumeroSchede(), std::optional<qint64>(2 * kSchede));
        // A size of exactly count times record size rules out partial or padded records.
        QCOMPARE(QFileInfo(cartella + QStringLiteral("2024.tav")).size(), qint64(2 * kSchede) * TScheda::Dimensione);
        QSet<QString> visti;
        int tratti = 0; // runs of bookings of one process: more than two show that the saves did overlap
        QChar ultimo;
        TScheda s;
        while (!archivio.Fine()) {
            QVERIFY(archivio.LeggiSeguente(s));
            const QString nome = s.field(TScheda::Cliente);
            QCOMPARE(s.field(TScheda::Recapito), nome);
            QCOMPARE(s.field(TScheda::Note), nome);
            QCOMPARE(s.field(TScheda::MeseRit), QStringLiteral("Maggio"));
            visti.insert(nome);
            // For example, the letters A A B A make three runs.
            if (nome.at(8) != ultimo)
                ++tratti;
            ultimo = nome.at(8);
        }
        QVERIFY(archivio.Chiudi());
        QSet<QString> attesi;
        for (int k = 1; k <= kSchede; ++k)
            attesi << cliente(QStringLiteral("A"), k) << cliente(QStringLiteral("B"), k);
        QCOMPARE(visti, attesi);
        QVERIFY2(tratti > 2, qPrintable(QString::number(tratti)));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Takes this path only with exactly three arguments after the program name.
    if (argc == 4 && qstrcmp(argv[1], "--salva") == 0)
        return salva(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestSalvataggioCondiviso test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gui_salvataggiocondiviso.moc"
