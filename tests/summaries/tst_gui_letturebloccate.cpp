// The search, the summaries and the service board read off the window's thread: while another workstation holds the
// archive, the window keeps answering, says what it waits for and can stop; the list comes once the archive is free.
#include "app/Programma.h"
#include "files/FileSistema.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "search/LineList.h"
#include "search/TrovaPrenotazioni.h"
#include "service/Servizio.h"
#include "summaries/CalendarioServizi.h"
#include "summaries/RiepMensile.h"
#include "support/TestServizi.h"
#include "widgets/LetturaInSottofondo.h"
#include "widgets/Widgets.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Another workstation's save in progress: the whole archive under a write lock, on a description of its own.
class BloccoAltrui final {
public:
    explicit BloccoAltrui(const QString& archivio)
        : m_fd(::open(QFile::encodeName(archivio).constData(), O_RDWR | O_CLOEXEC)) {
        if (m_fd < 0 || !BloccaByte(m_fd, F_WRLCK, 0, 0))
            qFatal("cannot lock %s", qPrintable(archivio));
    }
    void rilascia() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    ~BloccoAltrui() { rilascia(); }

private:
    int m_fd;
};

void scriviMaggio(const QString& archivio, int quante) {
    TArchivio a;
    QVERIFY(a.Apri(archivio));
    for (int k = 1; k <= quante; ++k) {
        TScheda s;
        s.setField(TScheda::GiornoRit, QStringLiteral("10"));
        s.setField(TScheda::MeseRit, QStringLiteral("Maggio"));
        s.setField(TScheda::AnnoRit, QStringLiteral("2024"));
        s.setField(TScheda::DataRit, QStringLiteral("10/05/2024"));
        s.setField(TScheda::Cliente, QStringLiteral("Cliente %1").arg(k));
        s.setField(TScheda::Stato, QStringLiteral("Confermata"));
        s.setField(TScheda::Totale, QStringLiteral("10,00"));
        QVERIFY(a.Accoda(s).has_value());
    }
    QVERIFY(a.Chiudi());
}

} // namespace

class TestGuiLettureBloccate final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServizi> ts;
    std::unique_ptr<Programma> programma;

    QString archivio() const { return ts->path(QStringLiteral("2024.tav")); }

private Q_SLOTS:
    void init() {
        ts = std::make_unique<TestServizi>();
        LetturaInSottofondo::impostaAttesa(50);
        programma = std::make_unique<Programma>(ts->servizi);
        scriviMaggio(archivio(), 3);
    }
    void cleanup() {
        programma.reset();
        ts.reset();
    }

    void ricerca() {
        TfrmPrenotazioni& registro = *programma->finestre().prenotazioni;
        registro.show();
        registro.txtAnno->setText(QStringLiteral("2024"));
        registro.btnApriClick();
        TfrmTrovaPrenotazioni trova(ts->servizi, programma->finestre(), &registro);
        trova.show();
        trova.txtCliente->setText(QStringLiteral("cliente"));

        BloccoAltrui blocco(archivio());
        QTest::mouseClick(trova.btnCerca, Qt::LeftButton);
        // Waiting: the window says so, offers to stop, and keeps its filters.
        QVERIFY(trova.lblAttendere->isVisible());
        QVERIFY(trova.btnInterrompi->isVisible());
        QVERIFY(trova.panAvvio->isVisible());
        // The window answers meanwhile: typing reaches a field.
        trova.txtNote->setFocus();
        QTest::keyClicks(trova.txtNote, QStringLiteral("x"));
        QCOMPARE(trova.txtNote->text(), QStringLiteral("x"));
        trova.txtNote->clear();

        // Stopped: back to the filters, nothing listed, even once the archive is free.
        QTest::mouseClick(trova.btnInterrompi, Qt::LeftButton);
        QVERIFY(!trova.lblAttendere->isVisible());
        QVERIFY(!trova.btnInterrompi->isVisible());
        blocco.rilascia();
        QTest::qWait(200);
        QVERIFY(trova.panAvvio->isVisible());
        QCOMPARE(trova.lstRecords->count(), 0);

        // Searched again while held, then freed: the list comes by itself.
        BloccoAltrui ancora(archivio());
        QTest::mouseClick(trova.btnCerca, Qt::LeftButton);
        QVERIFY(trova.btnInterrompi->isVisible());
        ancora.rilascia();
        QTRY_VERIFY(trova.panContainer->isVisible());
        QCOMPARE(trova.lstRecords->count(), 3);
        QVERIFY(!trova.btnInterrompi->isVisible());
        QVERIFY(ts->dialogs.shown.isEmpty());
    }

    void riepilogo() {
        const FinestreProgramma& f = programma->finestre();
        auto* calendario = f.calendarioServizi;
        auto* mese = f.riepMensile;
        calendario->show();
        setFieldText(calendario->findChild<QWidget*>(QStringLiteral("txtMeseME")), QStringLiteral("Maggio"));
        setFieldText(calendario->findChild<QWidget*>(QStringLiteral("txtAnnoME")), QStringLiteral("2024"));
        auto* attesa = mese->findChild<QWidget*>(QStringLiteral("panAttesa"));
        auto* interrompi = mese->findChild<QPushButton*>(QStringLiteral("btnInterrompi"));
        auto* lista = mese->findChild<LineListView*>(QStringLiteral("lstRecords"));
        auto* conta = mese->findChild<QLabel*>(QStringLiteral("panInfo"));
        QVERIFY(attesa && interrompi && lista && conta);

        {
            BloccoAltrui blocco(archivio());
            calendario->findChild<QAbstractButton*>(QStringLiteral("btnMese"))->click();
            QVERIFY(mese->isVisible());
            QVERIFY(attesa->isVisible());
            QCOMPARE(lista->count(), 0);
            // Stopped: nothing half read is shown as the month.
            QTest::mouseClick(interrompi, Qt::LeftButton);
            QVERIFY(!attesa->isVisible());
        }
        QTest::qWait(200);
        QCOMPARE(lista->count(), 0);
        QCOMPARE(conta->text(), QStringLiteral("Il presente riepilogo contiene 0 prenotazioni."));

        // Shown again while held, then freed: the month comes by itself.
        mese->close();
        calendario->show();
        setFieldText(calendario->findChild<QWidget*>(QStringLiteral("txtMeseME")), QStringLiteral("Maggio"));
        setFieldText(calendario->findChild<QWidget*>(QStringLiteral("txtAnnoME")), QStringLiteral("2024"));
        BloccoAltrui blocco(archivio());
        calendario->findChild<QAbstractButton*>(QStringLiteral("btnMese"))->click();
        QVERIFY(attesa->isVisible());
        blocco.rilascia();
        QTRY_COMPARE(lista->count(), 3);
        QVERIFY(!attesa->isVisible());
        QCOMPARE(conta->text(), QStringLiteral("Il presente riepilogo contiene 3 prenotazioni."));
        QCOMPARE(mese->findChild<QLabel*>(QStringLiteral("lblTotale"))->text(), QStringLiteral("€ 30,00"));
    }

    void servizio() {
        TfrmServizio* board = programma->finestre().servizio;
        programma->finestre().mostraServizio(QDate(2024, 5, 10), QStringLiteral("Tutti i pasti"), Finestra::Avvio);
        QApplication::setActiveWindow(board);
        QVERIFY(QTest::qWaitForWindowActive(board));
        QCOMPARE(board->lstServizio->model()->rowCount(), 3);

        BloccoAltrui blocco(archivio());
        // The meal changed by keys: the reading waits, the board says so and answers; the list read before stays.
        board->txtPastoServizio->setFocus();
        QTest::keyClick(board->txtPastoServizio, Qt::Key_End);
        QVERIFY(board->panAttesa->isVisible());
        QCOMPARE(board->lstServizio->model()->rowCount(), 3);
        board->chkAnnullate->setFocus();
        QVERIFY(board->chkAnnullate->hasFocus());
        // Stopped: the list stays as it was, and the board says so.
        QTest::mouseClick(board->btnInterrompi, Qt::LeftButton);
        QVERIFY(!board->panAttesa->isVisible());
        QCOMPARE(board->lblAggiornato->text(),
                 QStringLiteral("Lettura interrotta: l'elenco è quello letto in precedenza."));

        // Read again while held, then freed: the service comes by itself.
        QTest::keyClick(board->txtPastoServizio, Qt::Key_Home);
        QVERIFY(board->panAttesa->isVisible());
        blocco.rilascia();
        QTRY_VERIFY(!board->panAttesa->isVisible());
        QCOMPARE(board->lstServizio->model()->rowCount(), 3);
        QVERIFY(board->lblAggiornato->text().contains(QStringLiteral("3 prenotazioni, elenco letto alle")));
        QVERIFY(ts->dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestGuiLettureBloccate)
#include "tst_gui_letturebloccate.moc"
