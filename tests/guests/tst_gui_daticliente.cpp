// The guest's data window driven by keys: opened from the register for the form's guest and from the main menu, the
// guest's copy written into a folder the user chooses and read back by a spreadsheet program and by pdftotext, and the
// anonymisation while another process saves into the same archive.
#include "SchedeProva.h"
#include "app/Avvio.h"
#include "app/Programma.h"
#include "common/Helpers.h"
#include "guests/DatiCliente.h"
#include "guests/RegistroTrattamenti.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "report/PdfText.h"
#include "support/Guasti.h"
#include "support/TestServizi.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(BoxAnswer)

namespace {

constexpr int kSalvateDallAltro = 150;
constexpr int kDelCliente = 240;

TScheda scheda(const QString& data, const QString& cliente, const QString& recapito, const QString& email,
               const QString& intolleranze) {
    SchedaProva p;
    p.data = data;
    p.cliente = cliente;
    p.recapito = recapito;
    p.email = email;
    p.intolleranze = intolleranze;
    return p.scheda();
}

// The guest Rossi Mario: two bookings last year, one this year by e-mail alone, one by name alone; and another guest.
void archiviDelCliente(const TestServizi& t) {
    QVERIFY(
        accodaSchede(t.path(QStringLiteral("2023.tav")),
                     {scheda(QStringLiteral("14/12/2023"), QStringLiteral("Rossi Mario"), QStringLiteral("081 5551234"),
                             QStringLiteral("rossi@example.it"), QStringLiteral("crostacei")),
                      scheda(QStringLiteral("20/12/2023"), QStringLiteral("Rossi Mario"), QStringLiteral("0815551234"),
                             QString(), QString())}));
    QVERIFY(accodaSchede(
        t.path(QStringLiteral("2024.tav")),
        {scheda(QStringLiteral("01/02/2024"), QStringLiteral("Bianchi Anna"), QStringLiteral("06 7654321"),
                QStringLiteral("anna@example.it"), QStringLiteral("noci")),
         scheda(QStringLiteral("05/03/2024"), QStringLiteral("ROSSI MARIO"), QString(),
                QStringLiteral("Rossi@Example.it"), QStringLiteral("glutine")),
         scheda(QStringLiteral("10/03/2024"), QStringLiteral("Rossi Mario"), QString(), QString(), QString())}));
}

QStringList righe(const TfrmDatiCliente& w) {
    QStringList out;
    for (int i = 0; i < w.lstDatiCliente->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = w.lstDatiCliente->topLevelItem(i);
        out << item->text(0) + u'/' + item->text(1);
    }
    return out;
}

// Runs `fai` on the guest's data window once it has opened modally over its opener and done its first search, then
// closes it with Escape. Fails the test when no such window opens.
void nellaFinestraDati(const std::function<void(TfrmDatiCliente&)>& fai, bool* aperta) {
    *aperta = false;
    QTimer::singleShot(0, [fai, aperta] {
        auto* w = qobject_cast<TfrmDatiCliente*>(QApplication::activeModalWidget());
        if (!w)
            return;
        *aperta = true;
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w);
        // The search the window starts once it shows, when it opens on a text.
        (void)QTest::qWaitFor(
            [w] { return w->txtCercaCliente->text().isEmpty() || !w->lblTrovateCliente->text().isEmpty(); });
        fai(*w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

// A CSV as ssconvert writes it: fields between commas, quoted when they hold a comma or a quote.
QList<QStringList> leggiCsv(const QString& testo) {
    QList<QStringList> out;
    for (const QString& riga : testo.split(u'\n', Qt::SkipEmptyParts)) {
        QStringList campi;
        QString campo;
        bool virgolette = false;
        for (qsizetype i = 0; i < riga.size(); ++i) {
            const QChar c = riga[i];
            if (virgolette && c == u'"' && i + 1 < riga.size() && riga[i + 1] == u'"')
                campo += c, ++i;
            else if (c == u'"')
                virgolette = !virgolette;
            else if (c == u',' && !virgolette)
                campi << campo, campo.clear();
            else
                campo += c;
        }
        campi << campo;
        out << campi;
    }
    return out;
}

QString esegui(const QString& programma, const QStringList& argomenti, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    p.setProcessEnvironment(env);
    p.start(programma, argomenti);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(programma, QString::fromUtf8(p.readAllStandardError()));
    return {};
}

QString leggiFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Another workstation: the real register in its own process saving `kSalvateDallAltro` new bookings one after the
// other into the shared folder's 2024 archive; after its first save it signs "pronto" and waits for "via".
int salvaAltrove(const QString& cartella) {
    TestServizi t;
    t.servizi.programFolder = cartella;
    FinestreProgramma finestre;
    const auto registro = std::make_unique<TfrmPrenotazioni>(t.servizi, finestre);
    finestre.prenotazioni = registro.get();
    registro->show();
    registro->findChild<QLineEdit*>(QStringLiteral("txtAnno"))->setText(QStringLiteral("2024"));
    QTest::mouseClick(registro->findChild<QWidget*>(QStringLiteral("btnApri")), Qt::LeftButton);
    for (int k = 1; k <= kSalvateDallAltro; ++k) {
        QTest::mouseClick(registro->findChild<QWidget*>(QStringLiteral("cmdNuovo")), Qt::LeftButton);
        const QString nome = QStringLiteral("Altro %1").arg(k, 3, 10, QLatin1Char('0'));
        for (const auto& [campo, testo] :
             QList<std::pair<const char*, QString>>{{"txtGiornoRit", QStringLiteral("12")},
                                                    {"txtMeseRit", QStringLiteral("Marzo")},
                                                    {"txtOreRit", QStringLiteral("13")},
                                                    {"txtMinutiRit", QStringLiteral("00")},
                                                    {"txtCliente", nome},
                                                    {"txtRecapito", QStringLiteral("02 %1").arg(1000000 + k)},
                                                    {"txtIntolleranze", QStringLiteral("sesamo")},
                                                    {"txtNote", nome},
                                                    {"txtOreRic", QStringLiteral("14")},
                                                    {"txtMinutiRic", QStringLiteral("30")}})
            setFieldText(registro->findChild<QWidget*>(QLatin1String(campo)), testo);
        t.dialogs.clear();
        QTest::mouseClick(registro->findChild<QWidget*>(QStringLiteral("cmdSalva")), Qt::LeftButton);
        if (t.dialogs.shown.size() != 1 || t.dialogs.shown.first().kind != BoxKind::Information)
            return 3;
        if (k == 1) {
            QFile pronto(cartella + QStringLiteral("pronto"));
            if (!pronto.open(QIODevice::WriteOnly) || !attendiFile(cartella + QStringLiteral("via")))
                return 2;
        }
    }
    return 0;
}

} // namespace

class TestDatiCliente final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Ctrl+Maiusc+L in the register looks up the form's guest: by its telephone (written with the prefix), else by
    // its e-mail address, else by its name; every year's bookings with their year and position.
    void dalRegistro_data() {
        QTest::addColumn<QString>("recapito");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("cercato");
        QTest::addColumn<QStringList>("trovate");
        QTest::newRow("telephone") << QStringLiteral("+39 081-555.1234") << QStringLiteral("rossi@example.it")
                                   << QStringLiteral("Rossi Mario") << QStringLiteral("+39 081-555.1234")
                                   << QStringList{QStringLiteral("2023/1"), QStringLiteral("2023/2")};
        QTest::newRow("e-mail") << QString() << QStringLiteral("ROSSI@example.IT") << QStringLiteral("Rossi Mario")
                                << QStringLiteral("ROSSI@example.IT")
                                << QStringList{QStringLiteral("2023/1"), QStringLiteral("2024/2")};
        QTest::newRow("name") << QString() << QString() << QStringLiteral(" rossi mario ")
                              << QStringLiteral("rossi mario")
                              << QStringList{QStringLiteral("2023/1"), QStringLiteral("2023/2"),
                                             QStringLiteral("2024/2"), QStringLiteral("2024/3")};
    }
    void dalRegistro() {
        QFETCH(QString, recapito);
        QFETCH(QString, email);
        QFETCH(QString, cliente);
        QFETCH(QString, cercato);
        QFETCH(QStringList, trovate);
        TestServizi t;
        archiviDelCliente(t);
        FinestreProgramma finestre(t.servizi);
        TfrmPrenotazioni registro(t.servizi, finestre);
        finestre.prenotazioni = &registro;
        registro.show();
        QApplication::setActiveWindow(&registro);
        QVERIFY(QTest::qWaitForWindowActive(&registro));
        registro.findChild<QLineEdit*>(QStringLiteral("txtAnno"))->setText(QStringLiteral("2024"));
        QTest::mouseClick(registro.findChild<QWidget*>(QStringLiteral("btnApri")), Qt::LeftButton);
        registro.txtRecapito->setText(recapito);
        registro.txtEmail->setText(email);
        registro.txtCliente->setText(cliente);
        registro.txtNote->setFocus();

        QString campo;
        QStringList elenco, riepilogo;
        bool aperta = false;
        nellaFinestraDati(
            [&](TfrmDatiCliente& w) {
                campo = w.txtCercaCliente->text();
                elenco = righe(w);
                riepilogo << w.lblRiepilogoCliente->text() << w.lblTrovateCliente->text();
            },
            &aperta);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(aperta);
        QCOMPARE(campo, cercato);
        QCOMPARE(elenco, trovate);
        // The guest's needs beside the guest, as the register's line tells them.
        QVERIFY2(riepilogo.first().contains(QStringLiteral("Intolleranze: ")), qPrintable(riepilogo.first()));
        QVERIFY2(riepilogo.first().contains(QStringLiteral("crostacei (14/12/2023)")), qPrintable(riepilogo.first()));
        QVERIFY2(riepilogo.last().startsWith(QString::number(trovate.size()) + QStringLiteral(" prenotazioni per ")),
                 qPrintable(riepilogo.last()));
        QVERIFY(t.dialogs.shown.isEmpty());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // From the main menu the window opens empty; the name typed and Enter find the guest.
    void dalMenu() {
        TestServizi t;
        archiviDelCliente(t);
        FinestreProgramma finestre(t.servizi);
        TfrmAvvio menu(t.servizi, finestre);
        menu.show();
        QApplication::setActiveWindow(&menu);
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QStringList elenco;
        bool aperta = false;
        nellaFinestraDati(
            [&](TfrmDatiCliente& w) {
                QVERIFY(w.txtCercaCliente->text().isEmpty());
                QVERIFY(!w.cmdAnonimizza->isEnabled());
                QCOMPARE(QApplication::focusWidget(), w.txtCercaCliente);
                QTest::keyClicks(w.txtCercaCliente, QStringLiteral("Bianchi Anna"));
                QTest::keyClick(w.txtCercaCliente, Qt::Key_Return);
                elenco = righe(w);
            },
            &aperta);
        QTest::mouseClick(menu.findChild<QWidget*>(QStringLiteral("btnDatiCliente")), Qt::LeftButton);
        QVERIFY(aperta);
        QCOMPARE(elenco, QStringList{QStringLiteral("2024/1")});
    }

    // Ctrl+E: the folder asked for, then a workbook and a PDF named with the date, which a spreadsheet program and
    // pdftotext read back with every field; nothing is ever replaced, and the record of operations names the count and
    // no guest.
    void esporta() {
        for (const char* programma : {"ssconvert", "pdftotext"})
            if (QStandardPaths::findExecutable(QLatin1String(programma)).isEmpty())
                QSKIP("ssconvert (gnumeric) and pdftotext (poppler-utils) are needed to read the files back");
        TestServizi t;
        archiviDelCliente(t);
        QTemporaryDir uscita;
        t.dialogs.folders = {uscita.path(), uscita.path()};
        TfrmDatiCliente w(t.servizi, nullptr);
        w.cercaAllApertura(QStringLiteral("081 5551234"));
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_COMPARE(righe(w), (QStringList{QStringLiteral("2023/1"), QStringLiteral("2023/2")}));
        QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(t.dialogs.folderCaptions.size(), 1);
        const QString xlsx = uscita.filePath(QStringLiteral("Dati_cliente_2024-03-07.xlsx"));
        const QString pdf = uscita.filePath(QStringLiteral("Dati_cliente_2024-03-07.pdf"));
        QCOMPARE(t.dialogs.shown.size(), 1);
        QCOMPARE(t.dialogs.shown.first().kind, BoxKind::Information);
        QVERIFY2(t.dialogs.shown.first().text.contains(xlsx) && t.dialogs.shown.first().text.contains(pdf),
                 qPrintable(t.dialogs.shown.first().text));
        QCOMPARE(modoDi(xlsx), 0600);
        QCOMPARE(modoDi(pdf), 0600);

        const QString csv = uscita.filePath(QStringLiteral("letto.csv"));
        QTemporaryDir casa; // where the spreadsheet program keeps its settings
        // The cells as the workbook shows them: dates, persons and amounts are numbers there, with their formats.
        const QString errore = esegui(QStringLiteral("ssconvert"),
                                      {QStringLiteral("--export-type=Gnumeric_stf:stf_assistant"), QStringLiteral("-O"),
                                       QStringLiteral("format=preserve separator=,"), xlsx, csv},
                                      casa.path());
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
        const QList<QStringList> tabella = leggiCsv(leggiFile(csv));
        QCOMPARE(tabella.size(), 3);
        QCOMPARE(tabella.at(0).first(), QStringLiteral("Giorno arrivo"));
        QCOMPARE(tabella.at(1),
                 (QStringList{QStringLiteral("14/12/2023"), QStringLiteral("20:30"), QStringLiteral("Confermata"),
                              QStringLiteral("Rossi Mario"), QStringLiteral("081 5551234"), QStringLiteral("3"),
                              QStringLiteral("Cena"), QStringLiteral("rossi@example.it"), QStringLiteral("seggiolone"),
                              QStringLiteral("crostacei"), QStringLiteral("tavolo all'aperto"), QStringLiteral("7"),
                              QStringLiteral("Luca"), QStringLiteral("anniversario"), QStringLiteral("22:45"),
                              QStringLiteral("€ 35,50")}));
        QCOMPARE(tabella.at(2).at(4), QStringLiteral("0815551234"));

        const QString testo =
            pdftest::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const QString& atteso :
             {QStringLiteral("Dati del cliente"), QStringLiteral("Prenotazioni trovate per telefono 081 5551234: 2."),
              QStringLiteral("Prenotazione 1 di 2: archivio 2023, posizione 1"),
              QStringLiteral("Prenotazione 2 di 2: archivio 2023, posizione 2"),
              QStringLiteral("Intolleranze alimentari: crostacei"), QStringLiteral("E-mail: rossi@example.it"),
              QStringLiteral("Note: anniversario"), QStringLiteral("Totale pagato: 35,50")})
            QVERIFY2(testo.contains(atteso), qPrintable(atteso + QStringLiteral(" not in:\n") + testo));

        // Again the same day: two new files beside the first two, which stay as they were.
        const QString primoPdf = leggiFile(pdf);
        QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(QFile::exists(uscita.filePath(QStringLiteral("Dati_cliente_2024-03-07 (2).xlsx"))));
        QVERIFY(QFile::exists(uscita.filePath(QStringLiteral("Dati_cliente_2024-03-07 (2).pdf"))));
        QCOMPARE(leggiFile(pdf), primoPdf);
        // No folder chosen: nothing written, nothing said.
        t.dialogs.clear();
        QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(t.dialogs.shown.isEmpty());
        QCOMPARE(nomiIn(uscita.path()).size(), 5);

        const QString registro = leggiFile(t.path(QString::fromUtf16(NomeRegistroTrattamenti)));
        QCOMPARE(registro.count(QStringLiteral(" | esportazione dei dati di un cliente | 2 prenotazioni\n")), 2);
        QVERIFY(!registro.contains(QStringLiteral("Rossi")) && !registro.contains(QStringLiteral("5551234")));
    }

    // Anonymising after the question naming the count, while another process saves new bookings into the same
    // archive: every booking of the guest anonymised and still counted as before, every booking of the other process
    // there, whole, once.
    void anonimizzaMentreAltriSalvano() {
        TestServizi t;
        const QString cartella = t.servizi.programFolder;
        const QString archivio = t.path(QStringLiteral("2024.tav"));
        QList<TScheda> iniziali;
        for (int k = 0; k < kDelCliente; ++k)
            iniziali << scheda(QStringLiteral("%1/03/2024").arg(k % 28 + 1, 2, 10, QLatin1Char('0')),
                               QStringLiteral("Rossi Mario"), QStringLiteral("081 5551234"),
                               QStringLiteral("rossi@example.it"), QStringLiteral("crostacei"));
        QVERIFY(accodaSchede(archivio, iniziali));

        QProcess altro;
        altro.setProcessChannelMode(QProcess::ForwardedChannels);
        altro.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--salva"), cartella});
        QVERIFY(altro.waitForStarted());
        QVERIFY(attendiFile(cartella + QStringLiteral("pronto")));

        TfrmDatiCliente w(t.servizi, nullptr);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClicks(w.txtCercaCliente, QStringLiteral("+39 081 5551234"));
        QTest::keyClick(w.txtCercaCliente, Qt::Key_Return);
        QCOMPARE(w.lstDatiCliente->topLevelItemCount(), kDelCliente);
        // Another text typed without Enter changes nothing: the command acts on the guest of the list on screen.
        w.txtCercaCliente->selectAll();
        QTest::keyClicks(w.txtCercaCliente, QStringLiteral("Bianchi"));
        // The other process goes on saving as the question is answered.
        t.dialogs.setNextAnswer(BoxAnswer::Yes);
        t.dialogs.onShow = [&](const RecordingDialogs::Box& box) {
            if (box.kind == BoxKind::QuestionDefaultNo)
                QFile(cartella + QStringLiteral("via")).open(QIODevice::WriteOnly);
        };
        w.cmdAnonimizza->setFocus();
        QTest::keyClick(w.cmdAnonimizza, Qt::Key_Space);
        const qint64 alLavoro = leggiSchede(archivio).size() - kDelCliente;

        QVERIFY(altro.waitForFinished(240000));
        QCOMPARE(altro.exitStatus(), QProcess::NormalExit);
        QCOMPARE(altro.exitCode(), 0);
        // The anonymisation ended while the other process was still saving.
        QVERIFY2(alLavoro < kSalvateDallAltro, qPrintable(QString::number(alLavoro)));

        QCOMPARE(t.dialogs.shown.size(), 2);
        QCOMPARE(t.dialogs.shown.at(0).kind, BoxKind::QuestionDefaultNo);
        QVERIFY2(t.dialogs.shown.at(0).text.startsWith(QStringLiteral("Rendere anonime le 240 prenotazioni del cliente "
                                                                      "con telefono +39 081 5551234?")),
                 qPrintable(t.dialogs.shown.at(0).text));
        QCOMPARE(t.dialogs.shown.at(1).kind, BoxKind::Information);
        QVERIFY2(t.dialogs.shown.at(1).text.startsWith(QStringLiteral("Sono state rese anonime 240 prenotazioni.")),
                 qPrintable(t.dialogs.shown.at(1).text));
        QVERIFY2(t.dialogs.shown.at(1).text.contains(QStringLiteral("l'ultima il 06/04/2024.")),
                 qPrintable(t.dialogs.shown.at(1).text));
        QCOMPARE(w.lstDatiCliente->topLevelItemCount(), 0);

        const QList<TScheda> finale = leggiSchede(archivio);
        QCOMPARE(finale.size(), kDelCliente + kSalvateDallAltro);
        for (int k = 0; k < kDelCliente; ++k) {
            TScheda attesa = iniziali.at(k);
            attesa.setField(TScheda::Cliente, QStringLiteral("Cliente anonimo"));
            for (const TScheda::Campo c : {TScheda::Recapito, TScheda::Email, TScheda::Segnalazioni,
                                           TScheda::Intolleranze, TScheda::Preferenze, TScheda::Note})
                attesa.setField(c, QString());
            QVERIFY2(finale.at(k) == attesa, qPrintable(QString::number(k + 1)));
        }
        QSet<QString> altri;
        for (qsizetype k = kDelCliente; k < finale.size(); ++k) {
            const TScheda& s = finale.at(k);
            QCOMPARE(s.field(TScheda::Note), s.field(TScheda::Cliente));
            QCOMPARE(s.field(TScheda::Intolleranze), QStringLiteral("sesamo"));
            altri.insert(s.field(TScheda::Cliente));
        }
        QCOMPARE(altri.size(), kSalvateDallAltro);
        const QString registro = leggiFile(t.path(QString::fromUtf16(NomeRegistroTrattamenti)));
        QVERIFY(registro.endsWith(QStringLiteral(" | anonimizzazione di un cliente | 240 prenotazioni\n")));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--salva")
        return salvaAltrove(QString::fromLocal8Bit(argv[2]));
    TestDatiCliente test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_daticliente.moc"
