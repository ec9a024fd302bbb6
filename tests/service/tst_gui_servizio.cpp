// The service board driven by keys, as a manager runs an evening from it: opened from the menu, the calendar and
// the register; arrivals and no-shows marked while another workstation writes into the same archive; guests without a
// booking taken to the register and back; another workstation's booking showing on its own; both sheets printed.
#include "app/Avvio.h"
#include "app/Programma.h"
#include "common/Helpers.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "register/archive/CopiaSicurezza.h"
#include "report/Report.h"
#include "service/ModelloServizio.h"
#include "service/Servizio.h"
#include "summaries/CalendarioServizi.h"
#include "support/Tastiera.h"
#include "support/TestServizi.h"
#include "widgets/Widgets.h"

#include "../report/PdfText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {

const QDate kOggi(2024, 3, 7); // the test clock's day

struct B {
    const char* ora;
    const char* cliente;
    int persone = 2;
    const char* stato = "Confermata";
    const char* intolleranze = "";
    const char* tavoli = "";
    const char* menu = "Cena";
    const char* note = "";
};

TScheda scheda(const B& b, const QDate& data = kOggi) {
    const QString ora = QString::fromUtf8(b.ora);
    TScheda s;
    s.setField(TScheda::GiornoRit, data.toString(QStringLiteral("dd")));
    s.setField(TScheda::MeseRit, MonthNames().at(data.month() - 1));
    s.setField(TScheda::AnnoRit, data.toString(QStringLiteral("yyyy")));
    s.setField(TScheda::DataRit, data.toString(QStringLiteral("dd/MM/yyyy")));
    s.setField(TScheda::OreRit, ora.left(2));
    s.setField(TScheda::MinutiRit, ora.mid(3));
    s.setField(TScheda::OraRit, ora);
    s.setField(TScheda::OreRic, QStringLiteral("00"));
    s.setField(TScheda::MinutiRic, QStringLiteral("00"));
    s.setField(TScheda::OraRic, QStringLiteral("00:00"));
    s.setField(TScheda::Stato, QString::fromUtf8(b.stato));
    s.setField(TScheda::Cliente, QString::fromUtf8(b.cliente));
    s.setField(TScheda::Recapito, QStringLiteral("333 %1").arg(qHash(QString::fromUtf8(b.cliente)) % 10000000));
    s.setField(TScheda::Email, QString::fromUtf8(b.cliente).toLower().remove(u' ') + QStringLiteral("@esempio.it"));
    s.setField(TScheda::Persone, QString::number(b.persone));
    s.setField(TScheda::Menu, QString::fromUtf8(b.menu));
    s.setField(TScheda::Intolleranze, QString::fromUtf8(b.intolleranze));
    s.setField(TScheda::Tavoli, QString::fromUtf8(b.tavoli));
    s.setField(TScheda::Note, QString::fromUtf8(b.note));
    s.setField(TScheda::Totale, QStringLiteral("0,00"));
    return s;
}

bool accoda(const QString& path, const QList<TScheda>& schede) {
    TArchivio a;
    if (!a.Apri(path))
        return false;
    for (const TScheda& s : schede)
        if (!a.Accoda(s))
            return false;
    return a.Chiudi();
}

TScheda leggi(const QString& path, qint64 p) {
    TArchivio a;
    TScheda s;
    if (!a.Apri(path) || !a.Leggi(p, s) || !a.Chiudi())
        qWarning("cannot read booking %lld", p);
    return s;
}

// Sixty bookings of the evening, three a quarter of an hour from 19:00; every fifth with celery, every seventh with
// "sedano" in its notes too.
QList<TScheda> sessanta() {
    QList<TScheda> schede;
    for (int i = 0; i < 60; ++i) {
        const QByteArray ora = QTime(19, 0).addSecs(i / 3 * 15 * 60).toString(QStringLiteral("hh:mm")).toLatin1();
        const QByteArray cliente = QStringLiteral("Ospite%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1();
        const QByteArray tavolo = QByteArray::number(i + 1);
        B b{ora.constData(), cliente.constData(), 2 + i % 3};
        b.tavoli = tavolo.constData();
        if (i % 5 == 0)
            b.intolleranze = "sedano";
        if (i % 7 == 0)
            b.note = "sedano a parte";
        schede << scheda(b);
    }
    return schede;
}

bool attiva(QWidget* w) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// The program's windows on test services, the evening of 7 March 2024 at 20:40.
struct Sala {
    TestServizi t;
    std::unique_ptr<Programma> p;

    Sala() {
        t.clock.set(QDateTime(kOggi, QTime(20, 40)));
        p = std::make_unique<Programma>(t.servizi);
    }
    FinestreProgramma& f() { return p->finestre(); }
    TfrmServizio* board() { return f().servizio; }
    QString archivio() const { return t.path(QStringLiteral("2024.tav")); }
    template <typename T = QWidget> T* in(QWidget* finestra, const char* nome) {
        auto* w = finestra->findChild<T*>(QLatin1String(nome));
        if (!w)
            qFatal("no %s in %s", nome, qPrintable(finestra->objectName()));
        return w;
    }
    // The board on today's dinner, active.
    bool apri(const QString& pasto = QStringLiteral("Cena")) {
        f().mostraServizio(kOggi, pasto, Finestra::Avvio);
        return attiva(board());
    }
    QStringList visibili() const {
        QStringList v;
        for (QWidget* w : p->ordine())
            if (w->isVisible())
                v << w->objectName();
        return v;
    }
    // The list's lines as the board shows them: one column's text per line.
    QStringList colonna(int c) {
        QStringList out;
        const QAbstractItemModel* m = board()->lstServizio->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }
    QVariant dato(int riga, int c, int ruolo) { return board()->lstServizio->model()->index(riga, c).data(ruolo); }
    int selezionata() {
        const QModelIndexList righe = board()->lstServizio->selectionModel()->selectedRows();
        return righe.isEmpty() ? -1 : righe.first().row();
    }
};

QStringList lista(const char* nomi) {
    return QString::fromUtf8(nomi).split(u' ', Qt::SkipEmptyParts);
}

// The other workstation, a process of its own: it rewrites booking 2 over and over, each time read afresh under its
// lock, until told to stop, and says how many times it did.
int riscrivi(const QString& path, const QString& stop) {
    TArchivio a;
    if (!a.Apri(path))
        return 2;
    int giri = 0;
    std::printf("pronto\n");
    std::fflush(stdout);
    while (!QFile::exists(stop) || giri < 20) {
        ++giri;
        const auto r = a.Riscrivi(2, [giri](TScheda& s) {
            s.setField(TScheda::Note, QStringLiteral("giro %1").arg(giri));
            return true;
        });
        if (r != TArchivio::Riscrittura::Scritta)
            return 3;
    }
    std::printf("%d\n", giri);
    return a.Chiudi() ? 0 : 4;
}

} // namespace

class TestGuiServizio final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // From the main menu: today, at the meal the clock is in; Esc goes back.
    void dalMenu() {
        Sala s;
        s.f().mostra(Finestra::Avvio);
        QVERIFY(attiva(s.f().avvio));
        premi(QStringLiteral("{TAB*2}{ENTER}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("TfrmServizio")});
        QCOMPARE(s.board()->windowTitle(), QStringLiteral(" Ornelta - Servizio del giorno"));
        QCOMPARE(s.board()->txtDataServizio->date(), kOggi);
        QCOMPARE(s.board()->txtDataServizio->text(), QStringLiteral("07/03/2024"));
        QCOMPARE(s.board()->txtPastoServizio->currentText(), QStringLiteral("Cena"));
        QVERIFY(attiva(s.board()));
        premi(QStringLiteral("{ESC}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("frmAvvio")});
    }

    // From the calendar's today section: the day of its fields, every meal; a day that does not exist is refused.
    void dalCalendario() {
        Sala s;
        QWidget* cal = s.f().calendarioServizi;
        s.f().mostra(Finestra::CalendarioServizi);
        QVERIFY(attiva(cal));
        setFieldText(s.in(cal, "txtGiornoOG"), QStringLiteral("31"));
        setFieldText(s.in(cal, "txtMeseOG"), QStringLiteral("Febbraio"));
        s.in(cal, "txtGiornoOG")->setFocus();
        premi(QStringLiteral("{TAB*4}{SPACE}"));
        QCOMPARE(s.t.dialogs.shown.size(), 1);
        QCOMPARE(s.t.dialogs.shown.first().kind, BoxKind::Plain);
        QVERIFY(
            s.t.dialogs.shown.first().text.startsWith(QStringLiteral("Attenzione: la data 31/02/2024 non esiste.")));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("frmCalendarioServizi")});

        setFieldText(s.in(cal, "txtGiornoOG"), QStringLiteral("05"));
        s.in(cal, "txtGiornoOG")->setFocus();
        premi(QStringLiteral("{TAB*4}{SPACE}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("TfrmServizio")});
        QCOMPARE(s.board()->txtDataServizio->date(), QDate(2024, 2, 5));
        QCOMPARE(s.board()->txtPastoServizio->currentText(), QStringLiteral("Tutti i pasti"));
        QVERIFY(attiva(s.board()));
        premi(QStringLiteral("{EXIT}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("frmAvvio")});
    }

    // From the register, on the form's date and meal; Esc goes back to the register as it was left, whose own
    // closing then goes to the menu.
    void dalRegistro() {
        Sala s;
        QWidget* reg = s.f().prenotazioni;
        s.f().mostra(Finestra::Prenotazioni);
        QVERIFY(attiva(reg));
        setFieldText(s.in(reg, "txtAnno"), QStringLiteral("2024"));
        QTest::mouseClick(s.in(reg, "btnApri"), Qt::LeftButton);
        setFieldText(s.in(reg, "txtGiornoRit"), QStringLiteral("14"));
        setFieldText(s.in(reg, "txtMeseRit"), QStringLiteral("Dicembre"));
        s.in(reg, "txtCliente")->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Scritto a mano"));
        s.in(reg, "txtMenu")->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("pranzo aziendale"));
        premi(QStringLiteral("{SERVICE}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("TfrmServizio")});
        QCOMPARE(s.board()->txtDataServizio->date(), QDate(2024, 12, 14));
        QCOMPARE(s.board()->txtPastoServizio->currentText(), QStringLiteral("Pranzo"));

        QVERIFY(attiva(s.board()));
        premi(QStringLiteral("{ESC}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("frmPrenotazioni")});
        QVERIFY(s.in(reg, "panContainer")->isVisible());
        QCOMPARE(fieldText(s.in(reg, "txtCliente")), QStringLiteral("Scritto a mano"));
        QVERIFY(s.t.dialogs.shown.isEmpty());

        QVERIFY(attiva(reg));
        s.t.dialogs.setNextAnswer(BoxAnswer::No);
        premi(QStringLiteral("{EXIT}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("frmAvvio")});
    }

    // The dinner in the order the guests come, with what it adds up to; the cancelled ones last, greyed, or hidden;
    // another meal by keys.
    void elencoECoperti() {
        Sala s;
        QVERIFY(accoda(s.archivio(), {scheda({"20:30", "Rossi", 4, "Confermata", "glutine", "4"}),
                                      scheda({"21:00", "Bianchi", 2, "Arrivata", "lattosio", "2"}),
                                      scheda({"20:17", "Verdi", 3, "Annullata", "glutine", "9"}),
                                      scheda({"20:17", "Neri", 2, "Da confermare", " Glutine ", "12"}),
                                      scheda({"20:00", "Gialli", 5, "Non presentata"}),
                                      scheda({"12:30", "Pranzo", 2, "Confermata", "", "", "Pranzo"})}));
        QVERIFY(s.apri());
        TfrmServizio* b = s.board();
        QCOMPARE(s.colonna(ModelloServizio::Cliente), lista("Gialli Neri Rossi Bianchi Verdi"));
        QCOMPARE(s.colonna(ModelloServizio::Ora), lista("20:00 20:17 20:30 21:00 20:17"));
        // At 20:40 Neri, expected at 20:17 and not confirmed, is late: said in words, and coloured.
        QCOMPARE(s.colonna(ModelloServizio::Stato),
                 (QStringList{QStringLiteral("Non presentata"), QStringLiteral("Da confermare · in ritardo"),
                              QStringLiteral("Confermata"), QStringLiteral("Arrivata"), QStringLiteral("Annullata")}));
        QVERIFY(s.dato(1, ModelloServizio::Cliente, Qt::BackgroundRole).isValid());
        QVERIFY(!s.dato(2, ModelloServizio::Cliente, Qt::BackgroundRole).isValid());
        QCOMPARE(s.dato(2, ModelloServizio::Intolleranze, Qt::DisplayRole).toString(), QStringLiteral("⚠ glutine"));
        QVERIFY(s.dato(2, ModelloServizio::Intolleranze, Qt::FontRole).value<QFont>().bold());
        QVERIFY(s.dato(4, ModelloServizio::Cliente, Qt::ForegroundRole).isValid());
        QCOMPARE(b->lblCopertiServizio->text(),
                 QStringLiteral("Coperti previsti 8 · arrivati 2 · da arrivare 6 · non presentati 5"));
        QCOMPARE(b->lblCopertiQuarti->text(),
                 QStringLiteral("Nuovi coperti per quarto d'ora: 20:15–20:29 · 2 coperti | 20:30–20:44 · 4 coperti | "
                                "21:00–21:14 · 2 coperti"));
        QCOMPARE(b->lblAllergeni->text(), QStringLiteral("Intolleranze: glutine 2 (tav. 4, 12) · lattosio 1 (tav. 2)"));

        // The cancelled ones hidden with the space bar on their toggle; every meal picked from the keys.
        b->chkAnnullate->setFocus();
        premi(QStringLiteral("{SPACE}"));
        QCOMPARE(s.colonna(ModelloServizio::Cliente), lista("Gialli Neri Rossi Bianchi"));
        b->txtPastoServizio->setFocus();
        premi(QStringLiteral("{HOME}"));
        QCOMPARE(b->txtPastoServizio->currentText(), QStringLiteral("Tutti i pasti"));
        QCOMPARE(s.colonna(ModelloServizio::Cliente), lista("Pranzo Gialli Neri Rossi Bianchi"));
        // The next day, typed: nobody.
        b->txtDataServizio->setFocus();
        premi(QStringLiteral("{HOME}{UP}"));
        QCOMPARE(b->txtDataServizio->date(), kOggi.addDays(1));
        QCOMPARE(s.colonna(ModelloServizio::Cliente), QStringList());
        QCOMPARE(b->lblAllergeni->text(), QStringLiteral("Intolleranze: nessuna"));
    }

    // Marks by keys while another workstation rewrites booking 2 of the same archive: every change of both stays,
    // and what the other wrote into the marked booking itself stays too.
    void segnareMentreUnAltroScrive() {
        Sala s;
        QVERIFY(accoda(s.archivio(),
                       {scheda({"20:00", "Primo"}), scheda({"20:15", "Secondo"}), scheda({"20:30", "Terzo"})}));
        QVERIFY(s.apri());
        // After the board read it, another workstation adds a note to booking 1.
        TScheda primo = leggi(s.archivio(), 1);
        primo.setField(TScheda::Note, QStringLiteral("seggiolone"));
        {
            TArchivio a;
            QVERIFY(a.Apri(s.archivio()) && a.Scrivi(1, primo) && a.Chiudi());
        }
        const QString stop = s.t.path(QStringLiteral("stop"));
        QProcess altro;
        altro.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--riscrivi"), s.archivio(), stop});
        QVERIFY(altro.waitForReadyRead(30000));
        QCOMPARE(altro.readLine().trimmed(), QByteArray("pronto"));

        QVERIFY(attiva(s.board()));
        QCOMPARE(s.selezionata(), 0);
        for (int i = 0; i < 10; ++i)
            premi(QStringLiteral("{ARRIVED}{DOWN*2}{NOSHOW}{UP*2}{CONFIRMED}"));
        premi(QStringLiteral("{ARRIVED}"));
        QFile(stop).open(QIODevice::WriteOnly);
        QVERIFY(altro.waitForFinished(30000));
        QCOMPARE(altro.exitCode(), 0);
        const int giri = altro.readAll().trimmed().toInt();
        QVERIFY(giri >= 20);

        QVERIFY(s.t.dialogs.shown.isEmpty());
        QCOMPARE(leggi(s.archivio(), 1).field(TScheda::Stato), QStringLiteral("Arrivata"));
        QCOMPARE(leggi(s.archivio(), 1).field(TScheda::Note), QStringLiteral("seggiolone"));
        QCOMPARE(leggi(s.archivio(), 2).field(TScheda::Note), QStringLiteral("giro %1").arg(giri));
        QCOMPARE(leggi(s.archivio(), 2).field(TScheda::Stato), QStringLiteral("Confermata"));
        QCOMPARE(leggi(s.archivio(), 3).field(TScheda::Stato), QStringLiteral("Non presentata"));
        QVERIFY(QFile::exists(PercorsoCopia(s.archivio(), kOggi)));
        // The board shows what it wrote.
        QCOMPARE(s.colonna(ModelloServizio::Stato),
                 (QStringList{QStringLiteral("Arrivata"), QStringLiteral("Confermata · in ritardo"),
                              QStringLiteral("Non presentata")}));
        QCOMPARE(s.selezionata(), 0);
    }

    // Guests without a booking: the register on a new booking of now, the board's meal, "Arrivata"; saved and
    // closed, the board lists it. Enter opens a listed booking there too.
    void senzaPrenotazione() {
        Sala s;
        QVERIFY(accoda(s.archivio(), {scheda({"21:00", "Rossi", 4})}));
        s.t.clock.set(QDateTime(kOggi, QTime(21, 4)));
        QVERIFY(s.apri());
        QWidget* reg = s.f().prenotazioni;
        premi(QStringLiteral("{NEW}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("frmPrenotazioni")});
        QVERIFY(attiva(reg));
        const QList<QPair<const char*, const char*>> attesi{
            {"txtGiornoRit", "07"}, {"txtMeseRit", "Marzo"},  {"txtOreRit", "21"},
            {"txtMinutiRit", "04"}, {"txtStato", "Arrivata"}, {"txtMenu", "Cena"},
            {"lblAnnoRit", "2024"}, {"txtCliente", ""},       {"lblPosizione", ""},
        };
        for (const auto& [campo, testo] : attesi)
            QCOMPARE(fieldText(s.in(reg, campo)), QString::fromUtf8(testo));
        QCOMPARE(QApplication::focusWidget(), s.in(reg, "txtCliente"));
        premi(QStringLiteral("Passanti{TAB}0612345{TAB}3{SAVE}"));
        QCOMPARE(s.t.dialogs.shown.size(), 1);
        QCOMPARE(s.t.dialogs.shown.first().text, QStringLiteral("La scheda corrente è stata salvata in archivio."));
        premi(QStringLiteral("{EXIT}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("TfrmServizio")});
        QCOMPARE(s.colonna(ModelloServizio::Cliente), lista("Rossi Passanti"));
        QCOMPARE(s.colonna(ModelloServizio::Stato), lista("Confermata Arrivata"));
        QVERIFY(s.board()->lblCopertiServizio->text().contains(QStringLiteral("arrivati 3")));

        // Enter on Rossi: the register shows the booking as stored, and comes back here.
        QVERIFY(attiva(s.board()));
        premi(QStringLiteral("{UP*5}{ENTER}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("frmPrenotazioni")});
        QCOMPARE(fieldText(s.in(reg, "txtCliente")), QStringLiteral("Rossi"));
        QCOMPARE(fieldText(s.in(reg, "lblPosizione")), QStringLiteral("1"));
        QVERIFY(attiva(reg));
        premi(QStringLiteral("{EXIT}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("TfrmServizio")});
        QVERIFY(attiva(s.board()));
        premi(QStringLiteral("{ESC}"));
        QCOMPARE(s.visibili(), QStringList{QStringLiteral("frmAvvio")});
    }

    // Another workstation saves a booking of the evening: within the refresh, it is on the board, and the booking
    // selected here and the list's scroll stay where they were.
    void aggiornaDopoUnAltroSalvataggio() {
        Sala s;
        QVERIFY(accoda(s.archivio(), sessanta()));
        QVERIFY(s.apri());
        TfrmServizio* b = s.board();
        auto* timer = b->findChild<QTimer*>(QStringLiteral("tmrAggiorna"));
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 30'000);
        b->resize(1024, 530);
        QTRY_VERIFY(b->lstServizio->verticalScrollBar()->maximum() > 0);
        premi(QStringLiteral("{DOWN*54}"));
        QCOMPARE(s.dato(s.selezionata(), ModelloServizio::Cliente, Qt::DisplayRole).toString(),
                 QStringLiteral("Ospite55"));
        const int scorrimento = b->lstServizio->verticalScrollBar()->value();
        QVERIFY(scorrimento > 0);

        QProcess altro;
        altro.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--accoda"), s.archivio()});
        QVERIFY(altro.waitForFinished(30000));
        QCOMPARE(altro.exitCode(), 0);
        timer->setInterval(50); // the 30 seconds, shortened
        QTRY_COMPARE(s.colonna(ModelloServizio::Cliente).first(), QStringLiteral("Altrove"));
        QCOMPARE(s.dato(s.selezionata(), ModelloServizio::Cliente, Qt::DisplayRole).toString(),
                 QStringLiteral("Ospite55"));
        QCOMPARE(b->lstServizio->verticalScrollBar()->value(), scorrimento);
        QVERIFY(b->lblCopertiQuarti->text().contains(QStringLiteral("18:45–18:59 · 6 coperti")));

        // A room's file damaged meanwhile is named on the board, which goes on without the capacity.
        QFile sala(s.t.path(QStringLiteral("sala.json")));
        QVERIFY(sala.open(QIODevice::WriteOnly | QIODevice::Truncate));
        sala.write("[]");
        sala.close();
        QTRY_VERIFY(b->lblCopertiQuarti->text().contains(QStringLiteral("non contiene un oggetto JSON")));
        QVERIFY(b->lblCopertiQuarti->text().contains(QStringLiteral("18:45–18:59 · 6 coperti")));

        // Hidden, the board reads nothing.
        b->hide();
        QVERIFY(!timer->isActive());
    }

    // Both sheets, printed to PDF through the print seam: the room's sixty bookings on one landscape page with the
    // intolerances in bold, its sums at the foot; the kitchen's without telephones and e-mails, the intolerances
    // first.
    void fogli() {
        Sala s;
        QVERIFY(accoda(s.archivio(), sessanta()));
        QTemporaryDir dir;
        QStringList pdf;
        s.t.printer.onJob = [&](const Report& r) {
            pdf << dir.filePath(r.name() + QStringLiteral(".pdf"));
            QVERIFY(pdftest::writePdf(r, pdf.last()));
        };
        QVERIFY(s.apri());
        premi(QStringLiteral("{PRINT}{KITCHEN}"));
        QCOMPARE(s.t.printer.jobs.size(), 2);
        QVERIFY(s.t.printer.jobs.at(0).preview && s.t.printer.jobs.at(1).preview);
        QCOMPARE(s.t.printer.jobs.at(0).reportName, QStringLiteral("Foglio di sala"));
        QCOMPARE(s.t.printer.jobs.at(1).reportName, QStringLiteral("Foglio cucina"));

        // The room: every booking on the first page, telephones and e-mails with them.
        const QString sala = pdf.at(0);
        QCOMPARE(pdftest::pageSize(sala), QStringLiteral("842 x 595"));
        const QString prima = pdftest::pageText(sala, 1);
        QVERIFY2(prima.contains(QStringLiteral("Foglio di sala · Cena di giovedì 07/03/2024")), qPrintable(prima));
        QVERIFY(prima.contains(QStringLiteral("Coperti previsti 180")));
        for (int i = 1; i <= 60; ++i)
            QVERIFY2(prima.contains(QStringLiteral("Ospite%1").arg(i, 2, 10, QLatin1Char('0'))), qPrintable(prima));
        QVERIFY(prima.contains(leggi(s.archivio(), 60).field(TScheda::Recapito)));
        QVERIFY(prima.contains(QStringLiteral("ospite60@esempio.it")));
        QString tutto;
        for (int p = 1; p <= pdftest::pageCount(sala); ++p)
            tutto += pdftest::pageText(sala, p);
        QVERIFY(tutto.contains(QStringLiteral("Nuovi coperti per quarto d'ora")));
        QVERIFY(tutto.contains(QStringLiteral("19:00–19:14 · 9 coperti")));
        QVERIFY(tutto.contains(QStringLiteral("sedano 12 (tav. 1, 6, 11,")));

        // In bold, "sedano" among the intolerances is wider than the same word in the notes, at the same size.
        const QList<pdftest::Word> parole = pdftest::pageWords(sala, 1);
        double grassetto = 0;
        double normale = 0;
        for (const pdftest::Word& w : parole) {
            if (w.text != QLatin1String("sedano"))
                continue;
            // The notes' column begins further right than the intolerances'.
            if (w.box.left() < 200)
                grassetto = w.box.width();
            else
                normale = w.box.width();
        }
        QVERIFY(grassetto > 0 && normale > 0);
        QVERIFY2(grassetto > normale * 1.03, qPrintable(QStringLiteral("%1 %2").arg(grassetto).arg(normale)));

        // The page as printed: landscape, and the last booking's line inked inside the paper.
        const pdftest::Word* ultimo = pdftest::findWord(parole, QStringLiteral("Ospite60"));
        QVERIFY(ultimo);
        QVERIFY(ultimo->box.bottom() < 210 - 5);
        const QString png = dir.filePath(QStringLiteral("sala"));
        QCOMPARE(pdftest::run(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
                               QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), sala, png}),
                 QString());
        const QImage pagina(png + QStringLiteral(".png"));
        QVERIFY(!pagina.isNull());
        QVERIFY(pagina.width() > pagina.height());
        const double scala = pagina.width() / 297.0;
        const QRect riga = QRectF(ultimo->box.topLeft() * scala, ultimo->box.bottomRight() * scala).toRect();
        int inchiostro = 0;
        for (int y = riga.top(); y <= riga.bottom(); ++y)
            for (int x = riga.left(); x <= riga.right(); ++x)
                if (qGray(pagina.pixel(x, y)) < 128)
                    ++inchiostro;
        QVERIFY(inchiostro > 5);

        // The kitchen: the intolerances above the list, no telephone and no e-mail anywhere.
        const QString cucina = pdf.at(1);
        QString testoCucina;
        for (int p = 1; p <= pdftest::pageCount(cucina); ++p)
            testoCucina += pdftest::pageText(cucina, p);
        QVERIFY(!testoCucina.contains(QStringLiteral("@esempio.it")));
        QVERIFY(!testoCucina.contains(leggi(s.archivio(), 60).field(TScheda::Recapito)));
        QVERIFY(!testoCucina.contains(QStringLiteral("Telefono")));
        const QStringList pagina1 = s.t.printer.jobs.at(1).pages.first();
        const qsizetype allergeni = pagina1.indexOf(QStringLiteral("Intolleranze (prenotazioni e tavoli)"));
        QVERIFY(allergeni > 0);
        QVERIFY(pagina1.at(allergeni + 1).startsWith(QStringLiteral("sedano 12 (tav. 1, 6,")));
        QVERIFY(allergeni < pagina1.indexOf(QStringLiteral("Ora")));
        QVERIFY(pagina1.indexOf(QStringLiteral("Ora")) < pagina1.indexOf(QStringLiteral("Ospite01")));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--riscrivi") == 0)
        return riscrivi(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // The other workstation's save: one booking of the evening, appended.
    if (argc == 3 && qstrcmp(argv[1], "--accoda") == 0)
        return accoda(QString::fromLocal8Bit(argv[2]), {scheda({"18:50", "Altrove", 6})}) ? 0 : 2;
    TestGuiServizio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_servizio.moc"
