// The export window's progress dialog: shown while a year is loaded and while its files are written when that takes
// more than a moment, and what its "Annulla" leaves.
#include "app/Programma.h"
#include "export/ArchivioProva.h"
#include "export/ExpPrenotazioni.h"
#include "export/ModelloEsportazione.h"
#include "register/Prenotazioni.h"
#include "support/Guasti.h"
#include "support/TestServizi.h"
#include "widgets/IndicatoreAttesa.h"
#include "widgets/LavoroConAvanzamento.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fcntl.h>
#include <sys/wait.h>

namespace {

constexpr int kSchede = 500;

const QString kCaricamento = QStringLiteral("Caricamento delle schede dall'archivio in corso...");
const QString kScritturaXls = QStringLiteral("Scrittura del file Prenotazioni_Tavoli.xls in corso...");
const QString kInterruzione = QStringLiteral("Interruzione in corso, attendere...");

QList<Campi> schede() {
    QList<Campi> out;
    for (int i = 0; i < kSchede; ++i)
        out << Campi{{TScheda::DataRit, QStringLiteral("%1/05/2024").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))},
                     {TScheda::Stato, QStringLiteral("Confermata")},
                     {TScheda::Cliente, QStringLiteral("Cliente %1").arg(i)}};
    return out;
}

// Records every showing of the progress dialog, and presses its "Annulla" when asked to.
class Spia final : public QObject {
public:
    struct Visto {
        QString testo;
        Qt::WindowModality modalita;
        QString annulla;
        QString dopoAnnulla;
    };
    QList<Visto> visti;
    bool premiAnnulla = false;

    Spia() { qApp->installEventFilter(this); }
    ~Spia() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override {
        auto* dialogo = qobject_cast<QProgressDialog*>(o);
        if (e->type() != QEvent::Show || !dialogo || dialogo->objectName() != QLatin1String("dlgAvanzamento"))
            return false;
        auto* annulla = dialogo->findChild<QPushButton*>(QStringLiteral("btnAnnulla"));
        Visto v{dialogo->labelText(), dialogo->windowModality(), annulla ? annulla->text() : QString(), {}};
        if (premiAnnulla && annulla) {
            annulla->click();
            v.dopoAnnulla = dialogo->labelText();
        }
        visti.append(v);
        return false;
    }
};

bool dialogoVisibile() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("dlgAvanzamento") && w->isVisible())
            return true;
    }
    return false;
}

} // namespace

class TestGuiAvanzamentoEsportazione final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void progressShowsWhileLoadingAndWriting();
    void aMomentsWorkShowsNoDialog();
    void stoppingTheLoadClosesTheWindow();
    void stoppingTheExportKeepsThePreviousFiles();
    void loadUnderAHeldLockSaysWhatItWaitsFor();

private:
    // The year's archive in a fresh data folder, in memory when the system has one (flushing there costs nothing).
    QString preparaAnno(TestServizi& t, const QList<Campi>& prenotazioni) {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        if (shm.isDir() && shm.isWritable()) {
            m_cartella = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/ornelta-XXXXXX"));
            t.servizi.programFolder = m_cartella->path() + u'/';
        }
        const QString archivio = t.path(QStringLiteral("2024.tav"));
        return scriviArchivio(archivio, prenotazioni) ? archivio : QString();
    }
    std::unique_ptr<QTemporaryDir> m_cartella;
    int m_soglia = 0;
};

void TestGuiAvanzamentoEsportazione::init() {
    m_soglia = LavoroConAvanzamento::soglia();
    // Shown at once, before the work starts, so that a small year shows it too.
    LavoroConAvanzamento::impostaSoglia(0);
}

void TestGuiAvanzamentoEsportazione::cleanup() {
    LavoroConAvanzamento::impostaSoglia(m_soglia);
    m_cartella.reset();
}

void TestGuiAvanzamentoEsportazione::progressShowsWhileLoadingAndWriting() {
    TestServizi t;
    const QString archivio = preparaAnno(t, schede());
    QVERIFY(!archivio.isEmpty());
    Spia spia;
    TfrmExpPrenotazioni w(t.servizi, archivio, nullptr);
    w.show();
    QCOMPARE(spia.visti.size(), 1);
    QCOMPARE(spia.visti[0].testo, kCaricamento);
    QCOMPARE(spia.visti[0].modalita, Qt::ApplicationModal);
    QCOMPARE(spia.visti[0].annulla, QStringLiteral("Annulla"));
    QVERIFY(!dialogoVisibile());
    QAbstractItemModel* m = w.grdRecords->model();
    QCOMPARE(m->rowCount(), kSchede);
    const int cliente = ModelloEsportazione::indiceColonna(u"colCliente");
    QCOMPARE(m->index(kSchede - 1, 0).data().toString(), QString::number(kSchede));
    QCOMPARE(m->index(kSchede - 1, cliente).data().toString(), QStringLiteral("Cliente %1").arg(kSchede - 1));
    QVERIFY(m->setData(m->index(250, cliente), QStringLiteral("Scritto a mano"), Qt::EditRole));

    t.dialogs.setNextAnswer(BoxAnswer::Yes);
    t.dialogs.setNextAnswer(BoxAnswer::No);
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    QCOMPARE(spia.visti.size(), 2);
    QCOMPARE(spia.visti[1].testo, kScritturaXls);
    QVERIFY(!dialogoVisibile());
    QCOMPARE(t.dialogs.shown.size(), 2);
    QVERIFY(t.dialogs.shown[1].text.startsWith(QStringLiteral("Le schede in archivio sono state esportate")));
    const QByteArray xls = leggi(t.path(QStringLiteral("Prenotazioni_Tavoli.xls")));
    QCOMPARE(xls.count("<tr>"), kSchede + 1);
    QVERIFY(xls.contains(">Cliente 249<"));
    QVERIFY(xls.contains(">Scritto a mano<"));
    QVERIFY(!xls.contains(">Cliente 250<"));
    QVERIFY(xls.contains(">Cliente 499<"));
    QVERIFY(QFileInfo(t.path(QStringLiteral("Prenotazioni_Tavoli.xlsx"))).size() > 0);
}

void TestGuiAvanzamentoEsportazione::aMomentsWorkShowsNoDialog() {
    LavoroConAvanzamento::impostaSoglia(m_soglia);
    TestServizi t;
    const QString archivio = preparaAnno(t, schede().mid(0, 3));
    QVERIFY(!archivio.isEmpty());
    Spia spia;
    TfrmExpPrenotazioni w(t.servizi, archivio, nullptr);
    w.show();
    QCOMPARE(w.grdRecords->model()->rowCount(), 3);
    t.dialogs.setNextAnswer(BoxAnswer::Yes);
    t.dialogs.setNextAnswer(BoxAnswer::No);
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(t.path(QStringLiteral("Prenotazioni_Tavoli.xlsx"))));
    QCOMPARE(spia.visti.size(), 0);
}

// Stopped while loading, the window has nothing to export: it closes, and the register is current again.
void TestGuiAvanzamentoEsportazione::stoppingTheLoadClosesTheWindow() {
    TestServizi t;
    QVERIFY(!preparaAnno(t, schede()).isEmpty());
    FinestreProgramma finestre{t.servizi};
    TfrmPrenotazioni registro(t.servizi, finestre);
    finestre.prenotazioni = &registro;
    registro.show();
    registro.txtAnno->setText(QStringLiteral("2024"));
    QTest::mouseClick(registro.btnApri, Qt::LeftButton);

    Spia spia;
    spia.premiAnnulla = true;
    // Should the window stay, its modal loop would never end: close it after a while, and fail.
    bool rimasta = false;
    QTimer::singleShot(10000, this, [&] {
        if (auto* w = qobject_cast<TfrmExpPrenotazioni*>(QApplication::activeModalWidget())) {
            rimasta = true;
            w->reject();
        }
    });
    auto* esporta = registro.findChild<QAbstractButton*>(QStringLiteral("cmdEsporta"));
    QVERIFY(esporta);
    esporta->click();
    QVERIFY(!rimasta);
    QCOMPARE(spia.visti.size(), 1);
    QCOMPARE(spia.visti[0].dopoAnnulla, kInterruzione);
    QTRY_VERIFY(registro.findChildren<TfrmExpPrenotazioni*>().isEmpty());
    QVERIFY(registro.isVisible());
    QVERIFY(!dialogoVisibile());
    QVERIFY(t.dialogs.shown.isEmpty());
}

void TestGuiAvanzamentoEsportazione::stoppingTheExportKeepsThePreviousFiles() {
    TestServizi t;
    const QString archivio = preparaAnno(t, schede());
    QVERIFY(!archivio.isEmpty());
    QVERIFY(scrivi(t.path(QStringLiteral("Prenotazioni_Tavoli.xls")), "the previous .xls"));
    QVERIFY(scrivi(t.path(QStringLiteral("Prenotazioni_Tavoli.xlsx")), "the previous .xlsx"));
    TfrmExpPrenotazioni w(t.servizi, archivio, nullptr);
    w.show();
    QCOMPARE(w.grdRecords->model()->rowCount(), kSchede);
    const auto prima = fileIn(t.servizi.programFolder);

    Spia spia;
    spia.premiAnnulla = true;
    t.dialogs.setNextAnswer(BoxAnswer::Yes);
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    QCOMPARE(spia.visti.size(), 1);
    QCOMPARE(spia.visti[0].testo, kScritturaXls);
    QCOMPARE(spia.visti[0].dopoAnnulla, kInterruzione);
    QVERIFY(!dialogoVisibile());
    // Only the first question: no failure to report, no success to offer.
    QCOMPARE(t.dialogs.shown.size(), 1);
    QCOMPARE(fileIn(t.servizi.programFolder), prima);
    QVERIFY(w.isVisible());
    QCOMPARE(w.grdRecords->model()->rowCount(), kSchede);
}

// Another workstation holds the archive's lock while the year is loaded: the load waits for it on its own thread,
// the dialog says what it waits for, and no call of the windows is made off their thread (the program's wait
// indicator ends the program on one, Qt complains of others); the pointer is as it was once the load is over.
namespace {
QStringList g_avvisiThread;
void raccogliAvvisi(QtMsgType tipo, const QMessageLogContext&, const QString& testo) {
    if (tipo != QtDebugMsg && testo.contains(QLatin1String("thread"), Qt::CaseInsensitive))
        g_avvisiThread << testo;
}
} // namespace

void TestGuiAvanzamentoEsportazione::loadUnderAHeldLockSaysWhatItWaitsFor() {
    TestServizi t;
    const QString archivio = preparaAnno(t, schede());
    QVERIFY(!archivio.isEmpty());
    const IndicatoreAttesa indicatore;
    const QtMessageHandler prima = qInstallMessageHandler(raccogliAvvisi);
    TScheda dopo;
    dopo.setField(TScheda::Cliente, QStringLiteral("Salvata dall'altra postazione"));
    const pid_t altra = bloccoDiUnAltroProcesso(archivio, F_WRLCK, 1500, QByteArray(dopo.data(), TScheda::Dimensione));
    QVERIFY(altra > 0);

    QStringList testi;
    QTimer sguardo;
    connect(&sguardo, &QTimer::timeout, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible() && !testi.contains(d->labelText()))
                testi << d->labelText();
    });
    sguardo.start(20);
    TfrmExpPrenotazioni w(t.servizi, archivio, nullptr);
    w.show();
    sguardo.stop();
    qInstallMessageHandler(prima);
    int stato = 0;
    QCOMPARE(::waitpid(altra, &stato, 0), altra);

    QVERIFY2(testi.contains(QStringLiteral("In attesa del file 2024.tav, in uso su un'altra postazione...")),
             qPrintable(testi.join(u'|')));
    // The load went on once the lock was free, and read what the other workstation saved.
    QCOMPARE(w.grdRecords->model()->rowCount(), kSchede + 1);
    QCOMPARE(indicatore.volteMostrata(), 0);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(g_avvisiThread, QStringList());
}

QTEST_MAIN(TestGuiAvanzamentoEsportazione)
#include "tst_gui_avanzamento_esportazione.moc"
