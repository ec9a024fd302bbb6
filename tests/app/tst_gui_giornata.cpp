// A day's work with the keys alone, on the real windows: log in, open the register, enter and save a booking, find
// it, open it from the search list, print its preview, export the year, go back to the main menu and leave. Every
// key is counted; the figure is printed for the record.
#include "access/Password.h"
#include "access/PasswordStore.h"
#include "app/Avvio.h"
#include "app/Programma.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "report/PreviewWindow.h"
#include "report/PrintService.h"
#include "report/Report.h"
#include "support/FixedClock.h"
#include "support/Recorders.h"
#include "support/Tastiera.h"
#include "widgets/Servizi.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// The printing of the program as the user meets it: the real preview window, from which the print is asked for; the
// print dialog itself is left out and the print recorded with its pages' texts.
class AnteprimaVera final : public PrintService {
public:
    bool print(Report& report, QWidget*) override {
        QStringList testi;
        for (int i = 0; i < report.pageCount(); ++i)
            testi << report.pageTexts(i);
        stampe << testi.join(u'\n');
        return true;
    }
    void preview(Report& report, QWidget* parent) override {
        ++anteprime;
        PreviewWindow window(
            report, [this, &report](QWidget* over) { print(report, over); }, parent);
        window.exec();
    }
    int anteprime = 0;
    QStringList stampe;
};

// Plays keys on whatever has the focus (see premi), and counts them.
class Tastiera {
public:
    void operator()(const QString& keys) { conteggio += ::premi(keys); }
    int conteggio = 0;
};

// The modal window just opened, made active as the window system makes it.
QWidget* modale() {
    QWidget* w = QApplication::activeModalWidget();
    if (w) {
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("%s not active", qPrintable(w->objectName()));
    }
    return w;
}

QString focused() {
    QWidget* f = QApplication::focusWidget();
    if (f && qobject_cast<QComboBox*>(f->parentWidget()))
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

} // namespace

class TestGiornata final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void giornataConLaSolaTastiera() {
        QTemporaryDir cartella;
        RecordingDialogs dialogs;
        RecordingOpener opener;
        FixedClock clock; // 7 March 2024, 09:05
        AnteprimaVera printer;
        int uscite = 0;
        Servizi servizi{
            dialogs, opener, clock, printer, cartella.path() + u'/', [&] { ++uscite; }, cartella.path() + u'/'};
        QVERIFY(PasswordStore::change(servizi.programFolder, QStringLiteral("pergolamirtosa")));
        Programma programma(servizi);
        FinestreProgramma& f = programma.finestre();
        Tastiera premi;
        QStringList fasi; // keys per phase, for the record

        const auto fase = [&](const char* nome, int prima) {
            fasi << QStringLiteral("%1 %2").arg(QLatin1String(nome)).arg(premi.conteggio - prima);
        };

        // Log in: the password and Enter; the main menu opens with the focus on the register.
        QWidget* login = static_cast<QWidget*>(f.password);
        login->show();
        QApplication::setActiveWindow(login);
        QVERIFY(QTest::qWaitForWindowActive(login));
        int prima = premi.conteggio;
        premi(QStringLiteral("pergolamirtosa{ENTER}"));
        QWidget* avvio = static_cast<QWidget*>(f.avvio);
        QVERIFY(avvio->isVisible());
        QApplication::setActiveWindow(avvio);
        QVERIFY(QTest::qWaitForWindowActive(avvio));
        QCOMPARE(focused(), QStringLiteral("imgPrenotazioni"));
        fase("login", prima);

        // The register, on the year the clock gives: Enter opens it, Enter moves to "Apri", Enter opens the year.
        prima = premi.conteggio;
        premi(QStringLiteral("{ENTER}"));
        QWidget* registro = static_cast<QWidget*>(f.prenotazioni);
        QVERIFY(registro->isVisible());
        QApplication::setActiveWindow(registro);
        QVERIFY(QTest::qWaitForWindowActive(registro));
        premi(QStringLiteral("{ENTER}{ENTER}"));
        QCOMPARE(focused(), QStringLiteral("txtGiornoRit"));
        fase("register", prima);

        // A whole booking: the lists opened with F4 and searched by typing, the texts typed, Tab to move on.
        prima = premi.conteggio;
        premi(QStringLiteral("{F4}12{ENTER}{TAB}"           // day
                             "{F4}mar{ENTER}{TAB}"          // month
                             "{F4}20{ENTER}{TAB}"           // hour
                             "{F4}30{ENTER}{TAB}"           // minutes
                             "{TAB}"                        // state: Confermata
                             "Rossi Mario{TAB}"             // customer
                             "3331234567{TAB}"              // telephone
                             "{BS}4{TAB}"                   // persons
                             "{F4}ce{ENTER}{TAB}"           // meal: Cena
                             "mario@example.it{TAB}"        // e-mail
                             "Tavolo in veranda{TAB}"       // requests
                             "Glutine{TAB}"                 // intolerances
                             "Vino rosso{TAB}"              // preferences
                             "12{TAB}"                      // tables
                             "Luca{TAB}"                    // waiter
                             "Anniversario{TAB}"            // notes
                             "{F4}22{ENTER}{TAB}"           // end of the meal, hour
                             "{F4}15{ENTER}{TAB}"           // and minutes
                             "{BS}{BS}{BS}{BS}120,50{SAVE}" // total, and Save
                             ));
        fase("booking", prima);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.at(0).text, QStringLiteral("La scheda corrente è stata salvata in archivio."));
        TArchivio archivio;
        TScheda salvata;
        QVERIFY(archivio.Apri(servizi.programFolder + QStringLiteral("2024.tav")));
        QVERIFY(archivio.Leggi(1, salvata));
        QVERIFY(archivio.Chiudi());
        QStringList campi;
        for (int i = 0; i < TScheda::NumeroCampi; ++i)
            campi << salvata.field(static_cast<TScheda::Campo>(i));
        QCOMPARE(campi.join(u'|'),
                 QStringLiteral("12|Marzo|2024|12/03/2024|20|30|20:30|12|Marzo|2024|12/03/2024|22|15|22:15|Confermata|"
                                "Rossi Mario|3331234567|4|Cena|mario@example.it|Tavolo in veranda|Glutine|Vino "
                                "rosso|12|Luca|Anniversario|120,50"));

        // A new form, then the search: the customer's filter, "Cerca" (Shift+Tab round to it), Tab to the list,
        // which selects its line, and Enter on it.
        prima = premi.conteggio;
        dialogs.clear();
        premi(QStringLiteral("{NEW}"));
        QString ricerca;
        QTimer::singleShot(0, this, [&] {
            QWidget* w = modale();
            if (!w)
                return;
            ricerca = w->objectName() + u':' + focused();
            premi(QStringLiteral("{TAB}{TAB}rossi{BACKTAB}{BACKTAB}{BACKTAB}{ENTER}"));
            ricerca += u'|' + focused();
            premi(QStringLiteral("{TAB}{TAB}{ENTER}"));
            if (QApplication::activeModalWidget() == w)
                w->close(); // not opened: the check below fails, and the test goes on
        });
        premi(QStringLiteral("{FIND}"));
        fase("search", prima);
        QCOMPARE(ricerca, QStringLiteral("frmTrovaPrenotazioni:txtDataRit|txtTrova"));
        // Back in the register, active again as the window system leaves it.
        QApplication::setActiveWindow(registro);
        QVERIFY(QTest::qWaitForWindowActive(registro));
        QCOMPARE(f.prenotazioni->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("1"));
        QCOMPARE(f.prenotazioni->findChild<QWidget*>(QStringLiteral("txtCliente"))->property("text").toString(),
                 QStringLiteral("Rossi Mario"));

        // The sheet's preview, printed from it with Ctrl+P and closed with Escape.
        prima = premi.conteggio;
        QTimer::singleShot(0, this, [&] {
            if (qobject_cast<PreviewWindow*>(modale()))
                premi(QStringLiteral("{PRINT}{ESC}"));
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        premi(QStringLiteral("{PREVIEW}"));
        fase("preview", prima);
        QCOMPARE(printer.anteprime, 1);
        QCOMPARE(printer.stampe.size(), 1);
        QVERIFY(printer.stampe.at(0).contains(QLatin1String("Rossi Mario")));
        QVERIFY(!QApplication::activeModalWidget());
        QApplication::setActiveWindow(registro);
        QVERIFY(QTest::qWaitForWindowActive(registro));

        // The export: the window opens on its command, Enter exports (Yes, then No to opening the file), Escape.
        prima = premi.conteggio;
        dialogs.clear();
        dialogs.setNextAnswer(BoxAnswer::Yes);
        dialogs.setNextAnswer(BoxAnswer::No);
        QString esportazione;
        QTimer::singleShot(0, this, [&] {
            QWidget* w = modale();
            if (!w)
                return;
            esportazione = w->objectName() + u':' + focused();
            premi(QStringLiteral("{ENTER}{ESC}"));
            if (QApplication::activeModalWidget() == w)
                w->close();
        });
        premi(QStringLiteral("{EXPORT}"));
        fase("export", prima);
        QCOMPARE(esportazione, QStringLiteral("frmExpPrenotazioni:cmdEsporta"));
        QCOMPARE(dialogs.shown.size(), 2);
        QVERIFY(QFile::exists(servizi.programFolder + QStringLiteral("Prenotazioni_Tavoli.xlsx")));
        QVERIFY(opener.opened.isEmpty());
        QApplication::setActiveWindow(registro);
        QVERIFY(QTest::qWaitForWindowActive(registro));

        // Back to the main menu, and out of the program from its "Esci" (Shift+Tab round to it).
        prima = premi.conteggio;
        premi(QStringLiteral("{EXIT}"));
        QVERIFY(!registro->isVisible());
        QVERIFY(avvio->isVisible());
        QApplication::setActiveWindow(avvio);
        QVERIFY(QTest::qWaitForWindowActive(avvio));
        QCOMPARE(focused(), QStringLiteral("imgPrenotazioni"));
        premi(QStringLiteral("{BACKTAB}{BACKTAB}{BACKTAB}"));
        QCOMPARE(focused(), QStringLiteral("imgEsci"));
        premi(QStringLiteral("{ENTER}"));
        fase("exit", prima);
        QCOMPARE(uscite, 1);

        qInfo("A day's work with the keys alone: %d keys (%s)", premi.conteggio,
              qPrintable(fasi.join(QLatin1String(", "))));
    }
};

QTEST_MAIN(TestGiornata)
#include "tst_gui_giornata.moc"
