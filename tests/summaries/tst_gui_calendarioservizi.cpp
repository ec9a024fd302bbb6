/*
 * Drives the service-calendar window as a user would. Each test builds the program's long-lived
 * windows afresh over TestServizi, fills combo boxes and year fields by object name, and presses a
 * button. It then checks which dialog TestServizi recorded, where the focus went, and which window
 * is left visible. lblMemory and lblFile are hidden labels: after a choice they hold the chosen
 * mode and the full path of that year's archive, and while the calendar is open lblMemory reads
 * "avvio". init shows the calendar maximized and waits for it to be active. cleanup destroys the
 * program before the services it was built on.
 */
#include "app/Avvio.h"
#include "app/Programma.h"
#include "summaries/CalendarioServizi.h"
#include "summaries/RiepAnnuale.h"
#include "summaries/RiepGiornaliero.h"
#include "summaries/RiepIntervallo.h"
#include "summaries/RiepMensile.h"
#include "support/TestServizi.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

using Campi = QList<QPair<QString, QString>>;
// Lets BoxKind be a QTest data column.
Q_DECLARE_METATYPE(BoxKind)

class TestCalendarioServizi : public QObject {
    Q_OBJECT

private:
    // Holds the test's clock, its record of shown dialogs and its archive paths. Programma is
    // built over ts->servizi, so it must go first.
    std::unique_ptr<TestServizi> ts;
    std::unique_ptr<Programma> programma; // the long-lived windows, as the program creates them
    // The window pointers below point into the program's windows. They are valid only between init
    // and cleanup.
    FinestreProgramma f;
    TfrmAvvio* avvio = nullptr;
    TfrmCalendarioServizi* cal = nullptr;
    TfrmRiepAnnuale* oggi = nullptr;
    TfrmRiepGiornaliero* giorno = nullptr;
    TfrmRiepMensile* mese = nullptr;
    TfrmRiepIntervallo* intervallo = nullptr;

    // Looks up a control by object name under the calendar. qFatal stops the whole run when the
    // name is missing, so a renamed control fails at once instead of dereferencing null.
    template <class T = QWidget> T* w(const QString& name) const {
        auto* found = cal->findChild<T*>(name);
        if (!found)
            qFatal("missing control %s", qPrintable(name));
        return found;
    }
    QString testo(const QString& name) const { return fieldText(w(name)); }
    void imposta(const Campi& campi) {
        for (const auto& [name, value] : campi)
            setFieldText(w(name), value);
    }
    // Also true when the focus sits on a descendant of the widget, such as the inner editor of a
    // compound control.
    static bool haIlFuoco(QWidget* widget) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == widget || widget->isAncestorOf(focus));
    }

private Q_SLOTS:
    // Runs before every test function and every data row, so the dialog record, the clock and the
    // field contents start fresh each time.
    void init() {
        ts = std::make_unique<TestServizi>();
        programma = std::make_unique<Programma>(ts->servizi);
        f = programma->finestre();
        avvio = f.avvio;
        cal = f.calendarioServizi;
        oggi = f.riepAnnuale;
        giorno = f.riepGiornaliero;
        mese = f.riepMensile;
        intervallo = f.riepIntervallo;
        cal->showMaximized();
        // The window must be active before setFocus and the focus checks can take effect.
        QVERIFY(QTest::qWaitForWindowActive(cal));
    }

    // Program first: it was built on ts->servizi.
    void cleanup() {
        programma.reset();
        ts.reset();
    }

    void designAndLists() {
        QCOMPARE(cal->windowTitle(), QStringLiteral(" Ornelta - Calendario Servizi"));
        // The day list holds 1 to 31 from index 0.
        QCOMPARE(w<QComboBox>(QStringLiteral("txtGiornoGI"))->itemText(30), QStringLiteral("31"));
        QCOMPARE(w<QComboBox>(QStringLiteral("txtMeseME"))->itemText(11), QStringLiteral("Dicembre"));
        // The interval's months are 12 two-digit entries, while the day and month sections use
        // month names.
        QCOMPARE(w<QComboBox>(QStringLiteral("txtMeseIN02"))->count(), 12);
        QCOMPARE(w<QComboBox>(QStringLiteral("txtMeseIN02"))->itemText(0), QStringLiteral("01"));
        QCOMPARE(w<QLineEdit>(QStringLiteral("txtAnnoIN"))->maxLength(), 4);
        QCOMPARE(w<QPushButton>(QStringLiteral("btnMese"))->text(), QStringLiteral("Visualizza"));
        QCOMPARE(testo(QStringLiteral("lblBarra")), QStringLiteral("-"));
        QCOMPARE(testo(QStringLiteral("lblIstruzioni")),
                 QStringLiteral("Seleziona il riepilogo dei servizi ai tavoli da visualizzare in base alle "
                                "prenotazioni registrate."));
        QVERIFY(!w(QStringLiteral("lblMemory"))->isVisible());
        QVERIFY(!w(QStringLiteral("lblFile"))->isVisible());
    }

    // Every showing puts today's date in the today section and the year everywhere, and empties the rest.
    void mostraAzzeraICampi() {
        // Fills fields in every section and sets a two-digit year, all to be overwritten or
        // emptied by the next showing.
        imposta({{QStringLiteral("txtGiornoOG"), QStringLiteral("31")},
                 {QStringLiteral("txtGiornoGI"), QStringLiteral("12")},
                 {QStringLiteral("txtMeseGI"), QStringLiteral("Maggio")},
                 {QStringLiteral("txtMeseME"), QStringLiteral("Luglio")},
                 {QStringLiteral("txtGiornoIN01"), QStringLiteral("01")},
                 {QStringLiteral("txtMeseIN02"), QStringLiteral("03")},
                 {QStringLiteral("txtAnnoME"), QStringLiteral("19")}});
        cal->hide();
        // Moves the clock to 4 November 2025, one minute before midnight, before showing again.
        ts->clock.set(QDateTime(QDate(2025, 11, 4), QTime(23, 59)));
        cal->showMaximized();
        QCOMPARE(testo(QStringLiteral("lblMemory")), QStringLiteral("avvio"));
        // Today's day is zero-padded and its month written by name.
        QCOMPARE(testo(QStringLiteral("txtGiornoOG")), QStringLiteral("04"));
        QCOMPARE(testo(QStringLiteral("txtMeseOG")), QStringLiteral("Novembre"));
        for (const char* anno : {"txtAnnoOG", "txtAnnoGI", "txtAnnoME", "txtAnnoIN"})
            QCOMPARE(testo(QLatin1String(anno)), QStringLiteral("2025"));
        for (const char* vuoto :
             {"txtGiornoGI", "txtMeseGI", "txtMeseME", "txtGiornoIN01", "txtMeseIN01", "txtGiornoIN02", "txtMeseIN02"})
            QCOMPARE(testo(QLatin1String(vuoto)), QString());
    }

    void controlli_data() {
        QTest::addColumn<QString>("bottone");
        QTest::addColumn<Campi>("campi");
        QTest::addColumn<BoxKind>("tipo");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("fuoco");
        const QString giornoMsg =
            QStringLiteral("Attenzione: selezionare il giorno prima di premere il pulsante Visualizza.");
        const QString meseMsg =
            QStringLiteral("Attenzione: selezionare il mese prima di premere il pulsante Visualizza.");
        const QString annoMsg = QStringLiteral(
            "Attenzione: indicare l'anno solare utilizzando quattro cifre prima di premere il pulsante Visualizza.");
        // Warning for a missing field. Plain is used for a date that does not exist and for an
        // interval in the wrong order.
        const auto W = BoxKind::Warning;
        const auto P = BoxKind::Plain;
        const Campi intervallo = {{QStringLiteral("txtGiornoIN01"), QStringLiteral("10")},
                                  {QStringLiteral("txtMeseIN01"), QStringLiteral("06")},
                                  {QStringLiteral("txtGiornoIN02"), QStringLiteral("20")},
                                  {QStringLiteral("txtMeseIN02"), QStringLiteral("06")},
                                  {QStringLiteral("txtAnnoIN"), QStringLiteral("2022")}};
        // Starts from a valid 10–20 June 2022 interval and replaces only the named fields. A name
        // not already in the base set is ignored.
        const auto con = [&](Campi c) {
            Campi all = intervallo;
            for (const auto& p : c) {
                for (auto& q : all) {
                    if (q.first == p.first)
                        q.second = p.second;
                }
            }
            return all;
        };

        // A single blank counts as an empty day.
        QTest::newRow("today: day emptied") << "btnOggi" << Campi{{QStringLiteral("txtGiornoOG"), QStringLiteral(" ")}}
                                            << W << giornoMsg << "txtGiornoOG";
        QTest::newRow("today: month emptied")
            << "btnOggi" << Campi{{QStringLiteral("txtMeseOG"), QString()}} << W << meseMsg << "txtMeseOG";
        QTest::newRow("today: three-digit year")
            << "btnOggi" << Campi{{QStringLiteral("txtAnnoOG"), QStringLiteral("202")}} << W << annoMsg << "txtAnnoOG";
        // An empty message selects the passing branch of controlli. " 202" is four characters long
        // and passes.
        QTest::newRow("today: year untrimmed") << "btnOggi"
                                               << Campi{{QStringLiteral("txtAnnoOG"), QStringLiteral(" 202")},
                                                        {QStringLiteral("txtGiornoOG"), QStringLiteral("01")}}
                                               << W << QString() << QString();
        // Four characters are not enough by themselves: "../x" is still refused.
        QTest::newRow("today: pasted path in the year")
            << "btnOggi" << Campi{{QStringLiteral("txtAnnoOG"), QStringLiteral("../x")}} << W << annoMsg << "txtAnnoOG";
        // The day section starts empty after showing, so its day is checked first.
        QTest::newRow("day: fresh section") << "btnGiorno" << Campi{} << W << giornoMsg << "txtGiornoGI";
        QTest::newRow("day: month missing")
            << "btnGiorno" << Campi{{QStringLiteral("txtGiornoGI"), QStringLiteral("03")}} << W << meseMsg
            << "txtMeseGI";
        QTest::newRow("day: year emptied") << "btnGiorno"
                                           << Campi{{QStringLiteral("txtGiornoGI"), QStringLiteral("03")},
                                                    {QStringLiteral("txtMeseGI"), QStringLiteral("Marzo")},
                                                    {QStringLiteral("txtAnnoGI"), QString()}}
                                           << W << annoMsg << "txtAnnoGI";
        // The month section has no day field, so its first check is the month.
        QTest::newRow("month: no day asked") << "btnMese" << Campi{} << W << meseMsg << "txtMeseME";
        // The start day is checked before the year, so the empty year brings no message.
        QTest::newRow("interval: start day first, year not looked at")
            << "btnIntervallo"
            << con({{QStringLiteral("txtGiornoIN01"), QString()}, {QStringLiteral("txtAnnoIN"), QString()}}) << W
            << QStringLiteral("Attenzione: selezionare il giorno di inizio intervallo prima di premere il "
                              "pulsante Visualizza.")
            << "txtGiornoIN01";
        QTest::newRow("interval: start month")
            << "btnIntervallo" << con({{QStringLiteral("txtMeseIN01"), QString()}}) << W
            << QStringLiteral("Attenzione: selezionare il mese di inizio intervallo "
                              "prima di premere il pulsante Visualizza.")
            << "txtMeseIN01";
        QTest::newRow("interval: end day")
            << "btnIntervallo" << con({{QStringLiteral("txtGiornoIN02"), QString()}}) << W
            << QStringLiteral("Attenzione: selezionare il giorno di fine intervallo "
                              "prima di premere il pulsante Visualizza.")
            << "txtGiornoIN02";
        QTest::newRow("interval: end month")
            << "btnIntervallo" << con({{QStringLiteral("txtMeseIN02"), QString()}}) << W
            << QStringLiteral("Attenzione: selezionare il mese di fine intervallo "
                              "prima di premere il pulsante Visualizza.")
            << "txtMeseIN02";
        QTest::newRow("interval: year") << "btnIntervallo" << con({{QStringLiteral("txtAnnoIN"), QStringLiteral("22")}})
                                        << W << annoMsg << "txtAnnoIN";
        // 31/02/2022 does not exist. The message is a Plain box, and the focus goes to the start
        // day.
        QTest::newRow("interval: start does not exist")
            << "btnIntervallo"
            << con({{QStringLiteral("txtGiornoIN01"), QStringLiteral("31")},
                    {QStringLiteral("txtMeseIN01"), QStringLiteral("02")}})
            << P
            << QStringLiteral("Attenzione: la data 31/02/2022 non esiste.\n\r\n\rPer poter procedere è necessario "
                              "indicare una data valida.")
            << "txtGiornoIN01";
        QTest::newRow("interval: end does not exist")
            << "btnIntervallo"
            << con({{QStringLiteral("txtGiornoIN02"), QStringLiteral("31")},
                    {QStringLiteral("txtMeseIN02"), QStringLiteral("04")}})
            << P
            << QStringLiteral("Attenzione: la data 31/04/2022 non esiste.\n\r\n\rPer poter procedere è necessario "
                              "indicare una data valida.")
            << "txtGiornoIN02";
        // The order message leaves the focus where it was (on a button, put there before the click).
        QTest::newRow("interval: end before start")
            << "btnIntervallo" << con({{QStringLiteral("txtGiornoIN02"), QStringLiteral("05")}}) << P
            << QStringLiteral("Attenzione: la data di fine intervallo (05/06/2022) non può essere anteriore a quella "
                              "di inizio intervallo (10/06/2022).\n\r\n\rPer poter visualizzare il riepilogo è "
                              "necessario indicare un intervallo di tempo valido.")
            << "btnMese";
    }

    void controlli() {
        QFETCH(QString, bottone);
        QFETCH(Campi, campi);
        QFETCH(BoxKind, tipo);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        // Passing case: no dialog is shown and the calendar hides.
        if (messaggio.isEmpty()) {
            // A year with a leading blank is four characters long untrimmed: it passes.
            imposta(campi);
            w<QPushButton>(bottone)->click();
            QVERIFY(ts->dialogs.shown.isEmpty());
            QVERIFY(!cal->isVisible());
            return;
        }
        imposta(campi);
        // The focus is put on btnMese before the click, so the order row can check that it stays
        // there.
        w(QStringLiteral("btnMese"))->setFocus();
        QTRY_VERIFY(haIlFuoco(w(QStringLiteral("btnMese"))));
        // A refused click must leave lblFile and lblMemory as they were.
        const QString primaFile = testo(QStringLiteral("lblFile"));
        w<QPushButton>(bottone)->click();
        // Exactly one message for each refused click.
        QCOMPARE(ts->dialogs.shown.size(), 1);
        QCOMPARE(ts->dialogs.shown.first().kind, tipo);
        QCOMPARE(ts->dialogs.shown.first().text, messaggio);
        QTRY_VERIFY(haIlFuoco(w(fuoco)));
        QVERIFY(cal->isVisible());
        QCOMPARE(testo(QStringLiteral("lblMemory")), QStringLiteral("avvio"));
        QCOMPARE(testo(QStringLiteral("lblFile")), primaFile);
    }

    void consegna_data() {
        QTest::addColumn<QString>("bottone");
        QTest::addColumn<Campi>("campi");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("archivio");
        // Today's fields as filled in on showing give year 2024, so the archive is 2024.tav.
        QTest::newRow("today as filled in") << "btnOggi" << Campi{} << "oggi"
                                            << "frmRiepAnnuale"
                                            << "2024.tav";
        // The today section does not check that the date exists. "0000" has four digits, so it
        // leads to 0000.tav.
        QTest::newRow("today changed by hand, 31 February")
            << "btnOggi"
            << Campi{{QStringLiteral("txtGiornoOG"), QStringLiteral("31")},
                     {QStringLiteral("txtMeseOG"), QStringLiteral("Febbraio")},
                     {QStringLiteral("txtAnnoOG"), QStringLiteral("0000")}}
            << "oggi"
            << "frmRiepAnnuale"
            << "0000.tav";
        // The day section accepts 31 February too; only the interval section checked dates for
        // existence in controlli.
        QTest::newRow("day") << "btnGiorno"
                             << Campi{{QStringLiteral("txtGiornoGI"), QStringLiteral("31")},
                                      {QStringLiteral("txtMeseGI"), QStringLiteral("Febbraio")},
                                      {QStringLiteral("txtAnnoGI"), QStringLiteral("2023")}}
                             << "giorno"
                             << "frmRiepGiornaliero"
                             << "2023.tav";
        // The month section uses the year filled in on showing.
        QTest::newRow("month") << "btnMese" << Campi{{QStringLiteral("txtMeseME"), QStringLiteral("Giugno")}} << "mese"
                               << "frmRiepMensile"
                               << "2024.tav";
        // A start equal to its end is accepted. 29/02/2024 exists, since 2024 is a leap year.
        QTest::newRow("interval of one day") << "btnIntervallo"
                                             << Campi{{QStringLiteral("txtGiornoIN01"), QStringLiteral("29")},
                                                      {QStringLiteral("txtMeseIN01"), QStringLiteral("02")},
                                                      {QStringLiteral("txtGiornoIN02"), QStringLiteral("29")},
                                                      {QStringLiteral("txtMeseIN02"), QStringLiteral("02")}}
                                             << "intervallo"
                                             << "frmRiepIntervallo"
                                             << "2024.tav";
        // imgEsci returns to the start window and leaves lblFile empty.
        QTest::newRow("exit picture") << "imgEsci" << Campi{} << "avvio"
                                      << "frmAvvio" << QString();
    }

    void consegna() {
        QFETCH(QString, bottone);
        QFETCH(Campi, campi);
        QFETCH(QString, modo);
        QFETCH(QString, finestra);
        QFETCH(QString, archivio);
        imposta(campi);
        // Tries a push button first; imgEsci is found as a tool button.
        if (auto* b = cal->findChild<QPushButton*>(bottone))
            b->click();
        else
            w<QToolButton>(bottone)->click();
        QVERIFY(ts->dialogs.shown.isEmpty());
        QVERIFY(!cal->isVisible());
        QCOMPARE(testo(QStringLiteral("lblMemory")), modo);
        // lblFile holds the full path, not only the file name.
        QCOMPARE(testo(QStringLiteral("lblFile")), archivio.isEmpty() ? QString() : ts->path(archivio));
        // Exactly one of the five windows stays visible, matched by object name.
        const QList<QWidget*> finestre = {avvio, oggi, giorno, mese, intervallo};
        for (QWidget* x : finestre)
            QCOMPARE(x->isVisible(), x->objectName() == finestra);
        if (!archivio.isEmpty())
            QVERIFY(QFile::exists(ts->path(archivio))); // the summary has looked at the year
    }

    // Closing without a choice brings back the start window.
    void chiusuraSenzaScelta() {
        cal->close();
        QVERIFY(avvio->isVisible());
        QVERIFY(!cal->isVisible());
    }

    void tasti() {
        auto* giornoIN01 = w<QComboBox>(QStringLiteral("txtGiornoIN01"));
        giornoIN01->setFocus();
        QTRY_VERIFY(haIlFuoco(giornoIN01));
        // Neither "5" nor "a" typed here leaves any text in the day combo.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5a"));
        QCOMPARE(giornoIN01->currentText(), QString());
        // Index 4 is "05"; Backspace clears it, so the start day is empty for the check at the
        // end.
        giornoIN01->setCurrentIndex(4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(giornoIN01->currentText(), QString());

        // Enter walks the interval chain to its button and does not press it.
        const QStringList catena = {QStringLiteral("txtMeseIN01"), QStringLiteral("txtGiornoIN02"),
                                    QStringLiteral("txtMeseIN02"), QStringLiteral("txtAnnoIN"),
                                    QStringLiteral("btnIntervallo")};
        for (const QString& prossimo : catena) {
            // Return moves the focus to the next field of the interval chain.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY2(haIlFuoco(w(prossimo)), qPrintable(prossimo));
            if (prossimo == QLatin1String("txtAnnoIN")) {
                auto* anno = w<QLineEdit>(prossimo);
                anno->clear();
                // Only digits are kept, and the length limit of 4 drops the fifth: "2a0-2.45"
                // becomes "2024".
                QTest::keyClicks(anno, QStringLiteral("2a0-2.45"));
                QCOMPARE(anno->text(), QStringLiteral("2024"));
            }
        }
        // Walking the chain shows no dialog and keeps the calendar open.
        QVERIFY(ts->dialogs.shown.isEmpty());
        QVERIFY(cal->isVisible());

        // At the end of the chain, Enter once more presses "Visualizza", as the space bar would: the interval's
        // check speaks of its empty start day.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // One dialog, about the start day cleared by Backspace above.
        QCOMPARE(ts->dialogs.shown.size(), 1);
        QVERIFY(ts->dialogs.shown.first().text.contains(QStringLiteral("giorno di inizio intervallo")));
    }

    // Taking the focus clears a drop-down's selection but keeps its text, so that picking the same entry again
    // writes it into the field.
    void selezioneAzzerataAlFuoco() {
        auto* meseGI = w<QComboBox>(QStringLiteral("txtMeseGI"));
        // Index 5 is Giugno.
        meseGI->setCurrentIndex(5);
        // The focus moves away and then comes back, so the drop-down takes the focus anew.
        w(QStringLiteral("txtAnnoGI"))->setFocus();
        QTRY_VERIFY(haIlFuoco(w(QStringLiteral("txtAnnoGI"))));
        meseGI->setFocus();
        QTRY_VERIFY(haIlFuoco(meseGI));
        QCOMPARE(meseGI->currentIndex(), -1);
        QCOMPARE(meseGI->currentText(), QStringLiteral("Giugno"));
    }
};

// Focus and window activation need a full QApplication.
QTEST_MAIN(TestCalendarioServizi)
#include "tst_gui_calendarioservizi.moc"
