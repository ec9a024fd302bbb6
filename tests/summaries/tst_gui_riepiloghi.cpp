/*
 * Checks the calendar's summary windows (today, day, month, interval) as the program builds them:
 * each test starts with fresh services, a new Programma and the 2022 archive written by init. apri
 * shows the calendar, fills one section's fields, presses its button and returns whichever summary
 * window came up. The tests then read that window's heading, lines, total, covers, count, focus,
 * find, print, close and help. The fake dialogs and printer in TestServizi record what the windows
 * would have shown or printed.
 */
#include "app/Avvio.h"
#include "app/Programma.h"
#include "common/Helpers.h"
#include "help/HelpTexts.h"
#include "register/archive/Archivio.h"
#include "search/LineList.h"
#include "search/RigaRiepilogo.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

using Campi = QList<QPair<QString, QString>>;

// date "dd/mm/yyyy", customer, state, amount, meal
struct Prenotazione {
    // menu defaults to empty, so a four-field initializer, as in importoNonNumerico, gives a
    // booking with no meal.
    QString data, cliente, stato, totale, menu = QString();
};

// Splits the "dd/mm/yyyy" date into its parts: "05/06/2022" gives day "05", MonthNames().at(5) and
// year "2022". The month must be 01–12 or at() goes out of range. Time, contact and four persons
// are the same for every booking.
TScheda scheda(const Prenotazione& p) {
    TScheda s;
    s.setField(TScheda::GiornoRit, p.data.left(2));
    s.setField(TScheda::MeseRit, MonthNames().at(p.data.mid(3, 2).toInt() - 1));
    s.setField(TScheda::AnnoRit, p.data.mid(6));
    s.setField(TScheda::DataRit, p.data);
    s.setField(TScheda::OraRit, QStringLiteral("13:00"));
    s.setField(TScheda::Cliente, p.cliente);
    s.setField(TScheda::Recapito, QStringLiteral("0612345"));
    s.setField(TScheda::Persone, QStringLiteral("4"));
    s.setField(TScheda::Stato, p.stato);
    s.setField(TScheda::Totale, p.totale);
    s.setField(TScheda::Menu, p.menu);
    return s;
}

// The year 2022 in entry order, not in date order.
const QList<Prenotazione>& anno2022() {
    // Static, so the indices in riepilogo_data's righe (0 Rossi, 1 Bianchi, 2 Verdi, 3 Neri, 4
    // Rossini) always name the same bookings.
    static const QList<Prenotazione> p = {
        {QStringLiteral("05/06/2022"), QStringLiteral("Rossi Mario"), QStringLiteral("Confermata"),
         QStringLiteral("12,50"), QStringLiteral("Pranzo")},
        {QStringLiteral("20/06/2022"), QStringLiteral("Bianchi Anna"), QStringLiteral("Annullata"),
         QStringLiteral("7,50"), QStringLiteral("Cena")},
        {QStringLiteral("05/06/2022"), QStringLiteral("Verdi Luca"), QStringLiteral("Da confermare"),
         QStringLiteral("0,10"), QStringLiteral(" PRANZO")},
        {QStringLiteral("10/07/2022"), QStringLiteral("Neri Paola"), QStringLiteral("Confermata"),
         QStringLiteral("30,00"), QStringLiteral("Cena")},
        {QStringLiteral("01/06/2022"), QStringLiteral("Rossini Carlo"), QStringLiteral("Confermata"),
         QStringLiteral("0,00"), QStringLiteral("Merenda")},
    };
    return p;
}

} // namespace

// Registers ArgomentoGuida as a metatype so guida_data can use it as a column type and guida can
// QFETCH it.
Q_DECLARE_METATYPE(ArgomentoGuida)

class TestRiepiloghi : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServizi> ts;
    std::unique_ptr<Programma> programma; // the long-lived windows, as the program creates them
    // A copy of the program's window set, taken in init; the pointers below are read from it.
    FinestreProgramma f;
    TfrmAvvio* avvio = nullptr;
    TfrmCalendarioServizi* cal = nullptr;
    TfrmRiepAnnuale* oggi = nullptr;
    TfrmRiepGiornaliero* giorno = nullptr;
    TfrmRiepMensile* mese = nullptr;
    TfrmRiepIntervallo* intervallo = nullptr;

    // Finds a control by object name and reads its text; a missing control ends the run instead of
    // comparing against empty text.
    static QString testo(QWidget* window, const char* name) {
        auto* control = window->findChild<QWidget*>(QLatin1String(name));
        if (!control)
            qFatal("missing control %s", name);
        return fieldText(control);
    }
    static LineListView* lista(QWidget* window) {
        return window->findChild<LineListView*>(QStringLiteral("lstRecords"));
    }
    // No null check: a button that is not found is dereferenced.
    static void clic(QWidget* window, const char* name) {
        window->findChild<QAbstractButton*>(QLatin1String(name))->click();
    }

    // Appends the bookings, in the given order, to the archive file named after the year, e.g.
    // "2022.tav".
    void scrivi(const QString& anno, const QList<Prenotazione>& prenotazioni) {
        TArchivio a;
        QVERIFY(a.Apri(ts->path(anno + QLatin1String(".tav"))));
        for (const auto& p : prenotazioni)
            QVERIFY(a.Accoda(scheda(p)).has_value());
        QVERIFY(a.Chiudi());
    }

    // Fills a calendar section and presses its button; returns the summary window that came up.
    QWidget* apri(const char* bottone, const Campi& campi) {
        // Shown again each time, because opening a summary hides the calendar (riepilogo checks
        // this).
        cal->showMaximized();
        for (const auto& [name, value] : campi)
            setFieldText(cal->findChild<QWidget*>(name), value);
        clic(cal, bottone);
        // The first visible summary among the four is returned; nullptr if none appeared, which
        // riepilogo's QVERIFY(r) catches.
        for (QWidget* x : QList<QWidget*>{oggi, giorno, mese, intervallo}) {
            if (x->isVisible())
                return x;
        }
        return nullptr;
    }
    QWidget* apriMese(const QString& nome, const QString& anno) {
        return apri("btnMese", {{QStringLiteral("txtMeseME"), nome}, {QStringLiteral("txtAnnoME"), anno}});
    }

private Q_SLOTS:
    // A fresh TestServizi per test, so archive files, recorded dialogs and print jobs start empty
    // for each one.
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
        scrivi(QStringLiteral("2022"), anno2022());
    }

    // programma goes first, since its windows were built on ts's services.
    void cleanup() {
        programma.reset();
        ts.reset();
    }

    // One row per calendar section: button, fields to fill, expected window objectName and title,
    // heading, anno2022 indices of the expected lines, total and covers.
    void riepilogo_data() {
        QTest::addColumn<QString>("bottone");
        QTest::addColumn<Campi>("campi");
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("didascalia");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QList<int>>("righe");
        QTest::addColumn<QString>("totale");
        QTest::addColumn<QString>("coperti"); // four persons each, cancelled bookings aside
        const QString delGiorno = QStringLiteral(" Ornelta - Calendario prenotazioni del giorno");
        // Only the 05/06 bookings, rows 0 and 2: 12,50 + 0,10 = 12,60. Verdi's " PRANZO" is
        // counted with Rossi's "Pranzo", 4 + 4 = 8.
        QTest::newRow("today section") << "btnOggi"
                                       << Campi{{QStringLiteral("txtGiornoOG"), QStringLiteral("05")},
                                                {QStringLiteral("txtMeseOG"), QStringLiteral("Giugno")},
                                                {QStringLiteral("txtAnnoOG"), QStringLiteral("2022")}}
                                       << "frmRiepAnnuale" << delGiorno << "Prenotazioni del giorno 05/06/2022."
                                       << QList<int>{0, 2} << "€ 12,60"
                                       << QStringLiteral("Coperti: Colazione 0 · Pranzo 8 · Cena 0");
        // The cancelled booking is still listed and its 7,50 is in the total, but its persons give
        // no covers.
        QTest::newRow("day, cancelled booking counted")
            << "btnGiorno"
            << Campi{{QStringLiteral("txtGiornoGI"), QStringLiteral("20")},
                     {QStringLiteral("txtMeseGI"), QStringLiteral("Giugno")},
                     {QStringLiteral("txtAnnoGI"), QStringLiteral("2022")}}
            << "frmRiepGiornaliero" << delGiorno << "Prenotazioni del giorno 20/06/2022." << QList<int>{1} << "€ 7,50"
            << QStringLiteral("Coperti: Colazione 0 · Pranzo 0 · Cena 0");
        // July's Neri is left out: 12,50 + 7,50 + 0,10 + 0,00 = 20,10. Rossini's "Merenda" adds an
        // "Altro 4" part that the other rows lack. Rossini's line comes last although its date is
        // earliest, so lines keep entry order.
        QTest::newRow("month") << "btnMese"
                               << Campi{{QStringLiteral("txtMeseME"), QStringLiteral("Giugno")},
                                        {QStringLiteral("txtAnnoME"), QStringLiteral("2022")}}
                               << "frmRiepMensile"
                               << " Ornelta - Calendario prenotazioni del mese"
                               << "Prenotazioni del mese di giugno." << QList<int>{0, 1, 2, 4} << "€ 20,10"
                               << QStringLiteral("Coperti: Colazione 0 · Pranzo 8 · Cena 0 · Altro 4");
        // Months are typed as numbers here. 05/06 and 10/07 are both included, and 01/06 is not:
        // 12,50 + 7,50 + 0,10 + 30,00 = 50,10. Cena 4 is Neri alone, because Bianchi is cancelled.
        QTest::newRow("interval, both ends included")
            << "btnIntervallo"
            << Campi{{QStringLiteral("txtGiornoIN01"), QStringLiteral("05")},
                     {QStringLiteral("txtMeseIN01"), QStringLiteral("06")},
                     {QStringLiteral("txtGiornoIN02"), QStringLiteral("10")},
                     {QStringLiteral("txtMeseIN02"), QStringLiteral("07")},
                     {QStringLiteral("txtAnnoIN"), QStringLiteral("2022")}}
            << "frmRiepIntervallo"
            << " Ornelta - Calendario prenotazioni per intervallo di tempo"
            << "Prenotazioni dal 05/06/2022 al 10/07/2022." << QList<int>{0, 1, 2, 3} << "€ 50,10"
            << QStringLiteral("Coperti: Colazione 0 · Pranzo 8 · Cena 4");
    }

    // The expected lines are built with RigaRiepilogo from the same records, so the test fixes
    // which lines appear and their order, not their layout.
    void riepilogo() {
        QFETCH(QString, bottone);
        QFETCH(Campi, campi);
        QFETCH(QString, finestra);
        QFETCH(QString, didascalia);
        QFETCH(QString, titolo);
        QFETCH(QList<int>, righe);
        QFETCH(QString, totale);
        QFETCH(QString, coperti);
        QWidget* r = apri(qPrintable(bottone), campi);
        QVERIFY(r);
        QCOMPARE(r->objectName(), finestra);
        QCOMPARE(r->windowTitle(), didascalia);
        QVERIFY(!cal->isVisible());
        QCOMPARE(testo(r, "titTipologia"), titolo);
        QStringList attese;
        for (int i : righe)
            attese << RigaRiepilogo(scheda(anno2022().at(i)));
        QCOMPARE(lista(r)->lines(), attese);
        // Each line is laid out as wide as it needs, on one row or two, to be scrolled into view whole.
        const QFontMetrics metriche(lista(r)->model()->index(0, 0).data(Qt::FontRole).value<QFont>());
        for (int riga = 0; riga < lista(r)->count(); ++riga) {
            const QModelIndex voce = lista(r)->model()->index(riga, 0);
            // Each newline-separated part of a line must fit within the width the item's size hint
            // reports.
            for (const QString& parte : voce.data(Qt::DisplayRole).toString().split(u'\n'))
                QVERIFY(voce.data(Qt::SizeHintRole).toSize().width() >= metriche.horizontalAdvance(parte));
        }
        QCOMPARE(testo(r, "lblTotale"), totale);
        QCOMPARE(testo(r, "lblCoperti"), coperti);
        QCOMPARE(testo(r, "panInfo"),
                 QStringLiteral("Il presente riepilogo contiene %1 prenotazioni.").arg(righe.size()));
        // Focus moves to the find field only once the window is active, hence the wait and the
        // retrying compare.
        QVERIFY(QTest::qWaitForWindowActive(r));
        QTRY_COMPARE(QApplication::focusWidget(), r->findChild<QWidget*>(QStringLiteral("txtTrova")));
    }

    // A year with no archive gives an empty month, a heading without a month name, and an empty
    // 2030.tav file left on disk.
    void annoMancanteCreatoVuoto() {
        QWidget* r = apriMese(QStringLiteral("Giugno"), QStringLiteral("2030"));
        QVERIFY(r);
        QVERIFY(lista(r)->lines().isEmpty());
        QCOMPARE(testo(r, "titTipologia"), QStringLiteral("Prenotazioni del mese."));
        QCOMPARE(testo(r, "lblTotale"), QStringLiteral("€ 0,00"));
        QCOMPARE(testo(r, "panInfo"), QStringLiteral("Il presente riepilogo contiene 0 prenotazioni."));
        QVERIFY(QFile::exists(ts->path(QStringLiteral("2030.tav"))));
    }

    // A booking whose amount is not a number ends the loading silently: its line stays, the total is the sum
    // before it, unformatted; the count describes the lines on screen, not an earlier showing.
    void importoNonNumerico() {
        // Showing June first, with 4 lines, lets the later count of 2 prove that panInfo is
        // recomputed rather than left over.
        QWidget* r = apriMese(QStringLiteral("Giugno"), QStringLiteral("2022"));
        QCOMPARE(testo(r, "panInfo"), QStringLiteral("Il presente riepilogo contiene 4 prenotazioni."));
        clic(r, "btnEsci");
        // The second amount uses a dot. The result is 2 lines: its line stays, "Terzo" never
        // loads, and the total is only the first 12,50, printed as "12,5".
        scrivi(QStringLiteral("2023"), {{QStringLiteral("02/03/2023"), QStringLiteral("Primo"),
                                         QStringLiteral("Confermata"), QStringLiteral("12,50")},
                                        {QStringLiteral("03/03/2023"), QStringLiteral("Secondo"),
                                         QStringLiteral("Confermata"), QStringLiteral("12.50")},
                                        {QStringLiteral("04/03/2023"), QStringLiteral("Terzo"),
                                         QStringLiteral("Confermata"), QStringLiteral("1,00")}});
        r = apriMese(QStringLiteral("Marzo"), QStringLiteral("2023"));
        QVERIFY(ts->dialogs.shown.isEmpty());
        QCOMPARE(lista(r)->count(), 2);
        QVERIFY(lista(r)->lines().at(1).contains(QStringLiteral("Secondo")));
        QCOMPARE(testo(r, "titTipologia"), QStringLiteral("Prenotazioni del mese di marzo."));
        QCOMPARE(testo(r, "lblTotale"), QStringLiteral("12,5"));
        QCOMPARE(testo(r, "panInfo"), QStringLiteral("Il presente riepilogo contiene 2 prenotazioni."));
    }

    void trova() {
        QWidget* r = apriMese(QStringLiteral("Giugno"), QStringLiteral("2022"));
        auto* txtTrova = r->findChild<QLineEdit*>(QStringLiteral("txtTrova"));
        txtTrova->setText(QStringLiteral("rossi"));
        clic(r, "btnTrova");
        QCOMPARE(lista(r)->selectedRow(), 0);
        clic(r, "btnTrova");
        QCOMPARE(lista(r)->selectedRow(), 3); // Rossini, the next line holding the text
        clic(r, "btnTrova");
        QCOMPARE(lista(r)->selectedRow(), 0); // wraps to the top
        // Enter in the find field does nothing of its own.
        QTest::keyClick(txtTrova, Qt::Key_Return);
        QCOMPARE(lista(r)->selectedRow(), 0);
        QVERIFY(ts->dialogs.shown.isEmpty());

        // Shown again, the window starts a new search from the top.
        clic(r, "btnEsci");
        // The window is reused: txtTrova still points to the same field, now emptied.
        r = apriMese(QStringLiteral("Giugno"), QStringLiteral("2022"));
        QCOMPARE(txtTrova->text(), QString());
        // Selecting row 2 before searching must not make the search start after it.
        lista(r)->selectRow(2);
        txtTrova->setText(QStringLiteral("rossi"));
        clic(r, "btnTrova");
        QCOMPARE(lista(r)->selectedRow(), 0);
    }

    // August 2022 has no bookings, so finding yields exactly one information box.
    void trovaInListaVuota() {
        QWidget* r = apriMese(QStringLiteral("Agosto"), QStringLiteral("2022"));
        r->findChild<QLineEdit*>(QStringLiteral("txtTrova"))->setText(QStringLiteral("rossi"));
        clic(r, "btnTrova");
        QCOMPARE(ts->dialogs.shown.size(), 1);
        QCOMPARE(ts->dialogs.shown.first().kind, BoxKind::Information);
        QCOMPARE(ts->dialogs.shown.first().text,
                 QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
    }

    // The total line is matched as printed, label and amount separated by spaces.
    void stampa_data() {
        QTest::addColumn<QString>("mese");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<int>("righe");
        QTest::addColumn<QString>("totale");
        QTest::newRow("filled") << "Giugno"
                                << "Tipologia riepilogo: Prenotazioni del mese di giugno." << 4
                                << "TOTALE:       € 20,10";
        QTest::newRow("empty") << "Agosto"
                               << "Tipologia riepilogo: Prenotazioni del mese." << 0 << "TOTALE:       € 0,00";
    }

    void stampa() {
        QFETCH(QString, mese);
        QFETCH(QString, titolo);
        QFETCH(int, righe);
        QFETCH(QString, totale);
        QWidget* r = apriMese(mese, QStringLiteral("2022"));
        lista(r)->selectRow(0); // the selection plays no part
        clic(r, "btnStampa");
        // A single job, printed directly, not previewed.
        QCOMPARE(ts->printer.jobs.size(), 1);
        const auto& job = ts->printer.jobs.first();
        QVERIFY(!job.preview);
        QCOMPARE(job.reportName, QStringLiteral("Riepilogo dati"));
        QStringList testi;
        for (const QStringList& pagina : job.pages)
            testi += pagina;
        const QString tutto = testi.join(u'\n');
        QVERIFY2(tutto.contains(titolo), qPrintable(tutto));
        QCOMPARE(lista(r)->count(), righe);
        // The list lines in their order, then the rule and the total.
        qsizetype dopo = tutto.indexOf(titolo);
        for (const QString& riga : lista(r)->lines() + QStringList{QString(26, u'-'), totale}) {
            const qsizetype at = tutto.indexOf(riga, dopo);
            QVERIFY2(at > dopo, qPrintable(riga));
            dopo = at;
        }
    }

    // Leaving empties the list and brings back the start window, not the calendar.
    void esciTornaAlMenu() {
        QWidget* r = apriMese(QStringLiteral("Giugno"), QStringLiteral("2022"));
        clic(r, "btnEsci");
        QVERIFY(!r->isVisible());
        QVERIFY(avvio->isVisible());
        QVERIFY(!cal->isVisible());
        QCOMPARE(lista(r)->count(), 0);

        // The window's own close control does the same.
        r = apriMese(QStringLiteral("Giugno"), QStringLiteral("2022"));
        // The start window is hidden first, so seeing it again proves that closing showed it.
        avvio->hide();
        r->close();
        QVERIFY(avvio->isVisible());
        QCOMPARE(lista(r)->count(), 0);

        // And Escape, from the find field where the summary puts the focus, or from the list.
        for (const char* dove : {"txtTrova", "lstRecords"}) {
            r = apriMese(QStringLiteral("Giugno"), QStringLiteral("2022"));
            avvio->hide();
            r->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(r));
            r->findChild<QWidget*>(QLatin1String(dove))->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY2(!r->isVisible(), dove);
            QVERIFY(avvio->isVisible());
        }
    }

    // Only the month window has its own help topic; the calendar and the other summaries share
    // Calendario.
    void guida_data() {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<ArgomentoGuida>("argomento");
        QTest::newRow("calendar") << "frmCalendarioServizi" << ArgomentoGuida::Calendario;
        QTest::newRow("today") << "frmRiepAnnuale" << ArgomentoGuida::Calendario;
        QTest::newRow("day") << "frmRiepGiornaliero" << ArgomentoGuida::Calendario;
        QTest::newRow("month") << "frmRiepMensile" << ArgomentoGuida::CalendarioMensile;
        QTest::newRow("interval") << "frmRiepIntervallo" << ArgomentoGuida::Calendario;
    }

    // Picks the window by objectName; a name missing from the list would leave w null.
    void guida() {
        QFETCH(QString, finestra);
        QFETCH(ArgomentoGuida, argomento);
        QWidget* w = nullptr;
        for (QWidget* x : QList<QWidget*>{cal, oggi, giorno, mese, intervallo}) {
            if (x->objectName() == finestra)
                w = x;
        }
        w->show();
        QString mostrato;
        // A zero timer fires inside the modal help's event loop. It reads the help text and closes
        // the dialog so clic returns. With no modal open, mostrato stays empty and the check
        // fails.
        QTimer::singleShot(0, [&] {
            QWidget* modale = QApplication::activeModalWidget();
            if (!modale)
                return;
            if (auto* testoGuida = modale->findChild<QPlainTextEdit*>(QStringLiteral("txtGuida")))
                mostrato = testoGuida->toPlainText();
            modale->close();
        });
        clic(w, "imgGuida");
        QVERIFY2(mostrato.startsWith(ParagrafiGuida(argomento).first()), qPrintable(mostrato));
        QVERIFY(w->isVisible());
    }

    // A summary shown alone, with no calendar, lists nothing and does not fail.
    void senzaCalendario() {
        // An empty window set with no calendar, so the month summary has nothing to take its month
        // from.
        FinestreProgramma sola;
        TfrmRiepMensile r(ts->servizi, sola);
        r.show();
        QCOMPARE(r.findChild<LineListView*>(QStringLiteral("lstRecords"))->count(), 0);
        QCOMPARE(testo(&r, "titTipologia"), QStringLiteral("Prenotazioni del mese."));
        r.close();
    }
};

QTEST_MAIN(TestRiepiloghi)
#include "tst_gui_riepiloghi.moc"
