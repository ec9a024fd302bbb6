// The room's settings window, driven by keys: tables added, moved and corrected in their cells, a join made of the
// tables picked, the rules told at Save, and two workstations saving at once.
#include "app/Avvio.h"
#include "app/Programma.h"
#include "register/archive/Archivio.h"
#include "room/Sala.h"
#include "service/Servizio.h"
#include "support/Tastiera.h"
#include "support/TestServizi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

const QString kSalvate = QStringLiteral("Le impostazioni della sala sono state salvate.");
const QString kCambiate = QStringLiteral("Attenzione: nel frattempo le impostazioni della sala sono state modificate "
                                         "da un'altra postazione.");

// A key with modifiers, on whatever has the focus.
void tasto(Qt::Key key, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modificatori);
}

// Keys typed as a user types them, who gives the window the time to act after each Enter: Enter in a cell's editor
// closes it from the event loop.
void digita(const QString& tasti) {
    const QString invio = QStringLiteral("{ENTER}");
    const QStringList pezzi = tasti.split(invio);
    for (qsizetype i = 0; i < pezzi.size(); ++i) {
        premi(pezzi.at(i) + (i + 1 < pezzi.size() ? invio : QString()));
        QCoreApplication::processEvents();
    }
}

// The window on the folder's settings, shown and active.
struct FinestraSala {
    explicit FinestraSala(Servizi& servizi)
        : w(std::make_unique<TfrmSala>(servizi, LeggiSala(servizi.programFolder), nullptr)) {
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the room's window did not become active");
    }
    QStringList riga(QTableWidget* g, int r) const {
        QStringList out;
        for (int c = 0; c < g->columnCount(); ++c)
            out << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return out;
    }
    QString focus() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    std::unique_ptr<TfrmSala> w;
};

// The child process: one workstation with the window open on `cartella`. It says "pronta", waits for a line on its
// standard input, then adds a table named `tavolo` by keys and saves; it prints each box shown, then "fatto".
int postazione(const QString& cartella, const QString& tavolo) {
    RecordingDialogs dialogs;
    RecordingOpener opener;
    FixedClock clock;
    RecordingPrinter printer;
    Servizi servizi{dialogs, opener, clock, printer, cartella, [] {}, cartella};
    FinestraSala f(servizi);
    std::puts("pronta");
    std::fflush(stdout);
    std::string riga;
    std::getline(std::cin, riga);
    tasto(Qt::Key_T, Qt::ControlModifier);
    tasto(Qt::Key_Left);
    tasto(Qt::Key_Left);
    digita(tavolo + QStringLiteral("{ENTER}{RIGHT}{RIGHT}6{ENTER}"));
    tasto(Qt::Key_S, Qt::ControlModifier);
    for (const RecordingDialogs::Box& box : dialogs.shown)
        std::printf("box %s\n", box.text.toUtf8().toBase64().constData());
    std::puts("fatto");
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestGuiSala final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A room described from nothing: three tables added at the end with their seats, the third renamed and moved up,
    // a join of the first two with its seats corrected, the capacity typed; Save writes it all.
    void unaSalaConITasti() {
        TestServizi t;
        FinestraSala f(t.servizi);
        QCOMPARE(f.w->grdTavoli->rowCount(), 0);
        QCOMPARE(f.w->txtDurataCena->text(), QStringLiteral("135"));
        QCOMPARE(f.focus(), QStringLiteral("grdTavoli"));

        for (const char* posti : {"4", "4", "6"}) {
            tasto(Qt::Key_T, Qt::ControlModifier);
            // The new row's number and the cursor on its seats; the new row alone selected, though Ctrl was held.
            QCOMPARE(f.w->grdTavoli->currentColumn(), 2);
            QCOMPARE(f.w->grdTavoli->selectionModel()->selectedRows().size(), 1);
            digita(QLatin1String(posti) + QStringLiteral("{ENTER}"));
        }
        QCOMPARE(f.riga(f.w->grdTavoli, 2), (QStringList{QStringLiteral("3"), QString(), QStringLiteral("6")}));
        digita(QStringLiteral("{LEFT}{LEFT}Terrazza 1{ENTER}{RIGHT}Terrazza{ENTER}"));
        tasto(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(f.riga(f.w->grdTavoli, 1),
                 (QStringList{QStringLiteral("Terrazza 1"), QStringLiteral("Terrazza"), QStringLiteral("6")}));
        QCOMPARE(f.w->grdTavoli->currentRow(), 1);

        // Tables 1 and 2, now the first and the last: the cursor to the first, then Ctrl+Space on the last.
        tasto(Qt::Key_Up);
        tasto(Qt::Key_Down, Qt::ControlModifier);
        tasto(Qt::Key_Down, Qt::ControlModifier);
        tasto(Qt::Key_Space, Qt::ControlModifier);
        tasto(Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(f.w->grdUnioni->rowCount(), 1);
        QCOMPARE(f.riga(f.w->grdUnioni, 0), (QStringList{QStringLiteral("1+2"), QStringLiteral("8")}));
        QCOMPARE(f.focus(), QStringLiteral("grdUnioni"));
        QCOMPARE(f.w->grdUnioni->currentColumn(), 1);
        digita(QStringLiteral("10{ENTER}"));

        f.w->txtCopertiPasto->setFocus();
        digita(QStringLiteral("6x0{TAB}24"));
        tasto(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(t.dialogs.shown.size(), 1);
        QCOMPARE(t.dialogs.shown.first().text, kSalvate);

        const SalaLetta letta = LeggiSala(t.servizi.programFolder);
        QCOMPARE(letta.stato, SalaLetta::Stato::Letta);
        QCOMPARE(letta.sala.tavoli, (QList<TavoloSala>{{QStringLiteral("1"), QString(), 4},
                                                       {QStringLiteral("Terrazza 1"), QStringLiteral("Terrazza"), 6},
                                                       {QStringLiteral("2"), QString(), 4}}));
        QCOMPARE(letta.sala.unioni, (QList<UnioneSala>{{{QStringLiteral("1"), QStringLiteral("2")}, 10}}));
        QCOMPARE(letta.sala.copertiPasto, 60);
        QCOMPARE(letta.sala.copertiQuarto, 24);
        QVERIFY(!letta.sala.conservaIntolleranze);

        // Saved: leaving asks nothing.
        t.dialogs.clear();
        tasto(Qt::Key_Escape);
        QVERIFY(t.dialogs.shown.isEmpty());
        QVERIFY(!f.w->isVisible());
    }

    // Each rule at Save: the message, the cursor on the cell or field to correct, nothing written.
    void leRegole_data() {
        QTest::addColumn<QString>("griglia");
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("a table name twice") << QStringLiteral("grdTavoli") << 2 << 0 << QStringLiteral("tavolo 1")
                                            << QStringLiteral("Attenzione: il tavolo «tavolo 1» è indicato due volte, "
                                                              "alle righe 1 e 3.");
        QTest::newRow("seats not positive") << QStringLiteral("grdTavoli") << 1 << 2 << QStringLiteral("0")
                                            << QStringLiteral("Attenzione: i posti del tavolo «2» devono essere un "
                                                              "numero intero tra 1 e 9999.");
        QTest::newRow("seats not a number") << QStringLiteral("grdTavoli") << 0 << 2 << QStringLiteral("quattro")
                                            << QStringLiteral("Attenzione: i posti del tavolo «1» devono essere un "
                                                              "numero intero tra 1 e 9999.");
        QTest::newRow("a join of unknown tables")
            << QStringLiteral("grdUnioni") << 0 << 0 << QStringLiteral("1+14")
            << QStringLiteral("Attenzione: l'unione «1+14» indica un tavolo sconosciuto: 14.");
    }
    void leRegole() {
        QFETCH(QString, griglia);
        QFETCH(int, riga);
        QFETCH(int, colonna);
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        TestServizi t;
        ImpostazioniSala sala;
        sala.tavoli = {{QStringLiteral("1"), QStringLiteral("Sala"), 4},
                       {QStringLiteral("2"), QStringLiteral("Sala"), 4},
                       {QStringLiteral("3"), QStringLiteral("Sala"), 4}};
        sala.unioni = {{{QStringLiteral("1"), QStringLiteral("2")}, 8}};
        const QByteArray prima = ScriviSala(t.servizi.programFolder, sala, std::nullopt).contenuto;
        FinestraSala f(t.servizi);
        auto* g = f.w->findChild<QTableWidget*>(griglia);
        g->setFocus();
        g->setCurrentCell(riga, colonna);
        digita(testo + QStringLiteral("{ENTER}"));
        // Away from the cell, so that Save must find its way back.
        f.w->txtDurataAltro->setFocus();
        tasto(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(t.dialogs.shown.size(), 1);
        QCOMPARE(t.dialogs.shown.first().kind, BoxKind::Warning);
        QCOMPARE(t.dialogs.shown.first().text, messaggio);
        QCOMPARE(f.focus(), griglia);
        QCOMPARE(g->currentRow(), riga);
        QCOMPARE(g->currentColumn(), colonna);
        QFile file(t.path(QStringLiteral("sala.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), prima);

        // Leaving with the changes unsaved asks; Annulla stays, No leaves without writing.
        t.dialogs.clear();
        t.dialogs.setNextAnswer(BoxAnswer::Cancel);
        tasto(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(t.dialogs.shown.size(), 1);
        QCOMPARE(t.dialogs.shown.first().text, QStringLiteral("Salvare le modifiche alle impostazioni della sala?"));
        QVERIFY(f.w->isVisible());
        t.dialogs.setNextAnswer(BoxAnswer::No);
        tasto(Qt::Key_Escape);
        QVERIFY(!f.w->isVisible());
    }

    // A join needs two tables picked; a table removed and the field of a meal's length checked.
    void unioneETavoloRimosso() {
        TestServizi t;
        ImpostazioniSala sala;
        sala.tavoli = {{QStringLiteral("1"), QString(), 4}, {QStringLiteral("2"), QString(), 4}};
        ScriviSala(t.servizi.programFolder, sala, std::nullopt);
        FinestraSala f(t.servizi);
        tasto(Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(t.dialogs.shown.size(), 1);
        QVERIFY(t.dialogs.shown.first().text.startsWith(
            QStringLiteral("Attenzione: per aggiungere un'unione selezionare nell'elenco dei tavoli almeno due")));
        QCOMPARE(f.w->grdUnioni->rowCount(), 0);

        tasto(Qt::Key_Down);
        tasto(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.w->grdTavoli->rowCount(), 1);
        f.w->txtDurataPranzo->setFocus();
        f.w->txtDurataPranzo->clear();
        t.dialogs.clear();
        tasto(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(t.dialogs.shown.first().text,
                 QStringLiteral("Attenzione: la durata del pranzo deve essere un numero di minuti tra 1 e 1440."));
        QCOMPARE(f.focus(), QStringLiteral("txtDurataPranzo"));
        digita(QStringLiteral("90"));
        t.dialogs.clear();
        tasto(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(t.dialogs.shown.first().text, kSalvate);
        const SalaLetta letta = LeggiSala(t.servizi.programFolder);
        QCOMPARE(letta.sala.tavoli.size(), 1);
        QCOMPARE(letta.sala.durate.pranzo, 90);
    }

    // Settings saved by a later version are saved over only when the user says so.
    void unaVersioneSuccessiva() {
        TestServizi t;
        const QByteArray recente = "{\"versione\": 2, \"tavoli\": [{\"nome\": \"1\", \"posti\": 4}]}";
        QFile file(t.path(QStringLiteral("sala.json")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(recente) == recente.size());
        file.close();
        FinestraSala f(t.servizi);
        QCOMPARE(f.riga(f.w->grdTavoli, 0), (QStringList{QStringLiteral("1"), QString(), QStringLiteral("4")}));
        tasto(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(t.dialogs.shown.size(), 1);
        QCOMPARE(t.dialogs.shown.first().kind, BoxKind::QuestionDefaultNo);
        QVERIFY(t.dialogs.shown.first().text.contains(QStringLiteral("versione più recente")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), recente);
        file.close();
        t.dialogs.setNextAnswer(BoxAnswer::Yes);
        tasto(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(t.dialogs.shown.last().text, kSalvate);
        QCOMPARE(LeggiSala(t.servizi.programFolder).sala.versione, ImpostazioniSala::Versione);
    }

    // From the main menu and from the board, by keys; the board reads the capacity saved there at once.
    // A damaged file is named before the window opens: one that holds something opens only when the user asks to
    // correct it (No leaves the file as it is); one that cannot be read at all does not open.
    void fileDanneggiato() {
        TestServizi t;
        const QString file = t.path(QStringLiteral("sala.json"));
        // Any window that opens is closed at once, and counted.
        int aperte = 0;
        QTimer chiudi;
        chiudi.setInterval(20);
        connect(&chiudi, &QTimer::timeout, this, [&aperte] {
            if (auto* w = qobject_cast<TfrmSala*>(QApplication::activeModalWidget())) {
                ++aperte;
                w->reject();
            }
        });
        chiudi.start();

        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[]");
        f.close();
        t.dialogs.setNextAnswer(BoxAnswer::No);
        TfrmSala::apri(t.servizi, nullptr);
        QCOMPARE(aperte, 0);
        QCOMPARE(t.dialogs.shown.size(), 1);
        QCOMPARE(t.dialogs.shown.first().kind, BoxKind::QuestionDefaultNo);
        QVERIFY(t.dialogs.shown.first().text.startsWith(
            QStringLiteral("Attenzione: il file delle impostazioni della sala ") + file));
        QVERIFY(t.dialogs.shown.first().text.endsWith(QStringLiteral("Salvandole, il file viene sostituito.")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[]"));
        f.close();

        t.dialogs.clear();
        t.dialogs.setNextAnswer(BoxAnswer::Yes);
        TfrmSala::apri(t.servizi, nullptr);
        QCOMPARE(aperte, 1);

        // A folder at the file's name: nothing to correct, only named.
        QVERIFY(QFile::remove(file) && QDir().mkdir(file));
        t.dialogs.clear();
        TfrmSala::apri(t.servizi, nullptr);
        QCOMPARE(aperte, 1);
        QCOMPARE(t.dialogs.shown.size(), 1);
        QCOMPARE(t.dialogs.shown.first().kind, BoxKind::Warning);
    }

    void dalMenuEDalServizio() {
        TestServizi t;
        t.clock.set(QDateTime(QDate(2024, 3, 7), QTime(20, 0)));
        {
            TArchivio a;
            TScheda s;
            s.setField(TScheda::DataRit, QStringLiteral("07/03/2024"));
            s.setField(TScheda::OraRit, QStringLiteral("20:30"));
            s.setField(TScheda::Menu, QStringLiteral("Cena"));
            s.setField(TScheda::Persone, QStringLiteral("18"));
            s.setField(TScheda::Stato, QStringLiteral("Confermata"));
            QVERIFY(a.Apri(t.path(QStringLiteral("2024.tav"))) && a.Accoda(s) && a.Chiudi());
        }
        Programma programma(t.servizi);
        // The room's window, when it is the modal one, gets `tasti` and is closed.
        QStringList aperte;
        const auto guida = [&aperte](const std::function<void(TfrmSala*)>& tasti) {
            auto* timer = new QTimer;
            timer->setInterval(20);
            QObject::connect(timer, &QTimer::timeout, [timer, tasti, &aperte] {
                auto* sala = qobject_cast<TfrmSala*>(QApplication::activeModalWidget());
                if (!sala)
                    return;
                timer->stop();
                timer->deleteLater();
                aperte << sala->parentWidget()->objectName();
                QApplication::setActiveWindow(sala);
                sala->grdTavoli->setFocus();
                tasti(sala);
                tasto(Qt::Key_W, Qt::ControlModifier);
            });
            timer->start();
        };

        TfrmAvvio* menu = programma.finestre().avvio;
        menu->show();
        QApplication::setActiveWindow(menu);
        QVERIFY(QTest::qWaitForWindowActive(menu));
        guida([](TfrmSala*) {});
        auto* btnSala = menu->findChild<QToolButton*>(QStringLiteral("btnSala"));
        btnSala->setFocus();
        tasto(Qt::Key_Space);
        QCOMPARE(aperte, QStringList{QStringLiteral("frmAvvio")});
        QVERIFY(menu->isVisible());

        programma.finestre().mostraServizio(QDate(2024, 3, 7), QStringLiteral("Cena"), Finestra::Avvio);
        TfrmServizio* board = programma.finestre().servizio;
        QApplication::setActiveWindow(board);
        QVERIFY(QTest::qWaitForWindowActive(board));
        QCOMPARE(board->lblCopertiQuarti->text(),
                 QStringLiteral("Nuovi coperti per quarto d'ora: 20:30–20:44 · 18 coperti"));
        guida([](TfrmSala* sala) {
            sala->txtCopertiQuarto->setFocus();
            digita(QStringLiteral("16"));
            tasto(Qt::Key_S, Qt::ControlModifier);
        });
        tasto(Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(aperte.size(), 2);
        QCOMPARE(t.dialogs.shown.last().text, kSalvate);
        QCOMPARE(board->lblCopertiQuarti->text(), QStringLiteral("Nuovi coperti per quarto d'ora: 20:30–20:44 · 18 "
                                                                 "coperti su 16, oltre la capienza"));
    }

    // Two workstations, each a process with the window open on the same settings, save at once: one whole file wins,
    // the other is told and writes nothing.
    void dueProcessiInsieme() {
        TestServizi t;
        ImpostazioniSala base;
        base.tavoli = {{QStringLiteral("1"), QStringLiteral("Sala"), 4}};
        QVERIFY(ScriviSala(t.servizi.programFolder, base, std::nullopt).esito == EsitoScritturaSala::Esito::Scritta);

        const QStringList tavoli{QStringLiteral("Rosso"), QStringLiteral("Verde")};
        std::vector<std::unique_ptr<QProcess>> figli;
        for (const QString& tavolo : tavoli) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--postazione"), t.servizi.programFolder, tavolo});
            QVERIFY(p->waitForStarted());
            figli.push_back(std::move(p));
        }
        for (auto& p : figli) {
            while (!p->canReadLine())
                QVERIFY2(p->waitForReadyRead(60000), "a workstation did not open its window");
            QCOMPARE(p->readLine().trimmed(), QByteArray("pronta"));
        }
        for (auto& p : figli)
            p->write("salva\n");
        QStringList salvate;
        int avvisate = 0;
        for (std::size_t i = 0; i < figli.size(); ++i) {
            QProcess* p = figli[i].get();
            QVERIFY(p->waitForFinished(60000));
            QStringList boxes;
            for (const QByteArray& riga : p->readAllStandardOutput().split('\n'))
                if (riga.startsWith("box "))
                    boxes << QString::fromUtf8(QByteArray::fromBase64(riga.mid(4)));
            QCOMPARE(boxes.size(), 1);
            if (boxes.first() == kSalvate)
                salvate << tavoli.at(qsizetype(i));
            else if (boxes.first().startsWith(kCambiate))
                ++avvisate;
        }
        QCOMPARE(salvate.size(), 1);
        QCOMPARE(avvisate, 1);
        const SalaLetta letta = LeggiSala(t.servizi.programFolder);
        QCOMPARE(letta.stato, SalaLetta::Stato::Letta);
        QCOMPARE(letta.sala.tavoli,
                 (QList<TavoloSala>{base.tavoli.first(), {salvate.first(), QStringLiteral("Sala"), 6}}));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--postazione") == 0)
        return postazione(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestGuiSala test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_sala.moc"
