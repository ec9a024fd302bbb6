// The evening's service as the board reads it from the archive: which bookings, in which order, what they add up
// to for the room and the kitchen, which are late, and a mark that changes a booking's state and nothing else.
#include "register/archive/Archivio.h"
#include "register/archive/CopiaSicurezza.h"
#include "service/ElencoServizio.h"
#include "service/RiepilogoServizio.h"
#include "service/SegnaStato.h"
#include "support/FixedClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One booking as the tests write it: every field is text as the archive keeps it, except the
// number of guests. The defaults are 20:00, two guests, Confermata, menu Cena, 14/12/2024, so a
// row sets only the fields its case is about.
struct P {
    QString ora = QStringLiteral("20:00");
    QString cliente;
    int persone = 2;
    QString stato = QStringLiteral("Confermata");
    QString intolleranze;
    QString tavoli;
    QString menu = QStringLiteral("Cena");
    QString data = QStringLiteral("14/12/2024");
};

// Copies only these eight fields into a TScheda record. Any other field keeps TScheda's own
// default, which is why segno can compare whole records built the same way.
TScheda scheda(const P& p) {
    TScheda s;
    s.setField(TScheda::DataRit, p.data);
    s.setField(TScheda::OraRit, p.ora);
    s.setField(TScheda::Cliente, p.cliente);
    s.setField(TScheda::Persone, QString::number(p.persone));
    s.setField(TScheda::Stato, p.stato);
    s.setField(TScheda::Intolleranze, p.intolleranze);
    s.setField(TScheda::Tavoli, p.tavoli);
    s.setField(TScheda::Menu, p.menu);
    return s;
}

// Builds the board's row straight from P, with no archive behind it, so the summary functions can
// be tested on their own. arrivo and tipoStato are derived from the text by MinutiArrivo and
// StatoDi. posizione defaults to 1 for every row, so ordering by position is tested only through a
// real archive.
PrenotazioneServizio riga(const P& p, qint64 posizione = 1) {
    PrenotazioneServizio r;
    r.posizione = posizione;
    r.ora = p.ora;
    r.arrivo = MinutiArrivo(p.ora);
    r.cliente = p.cliente;
    r.persone = p.persone;
    r.stato = p.stato;
    r.tipoStato = StatoDi(p.stato);
    r.intolleranze = p.intolleranze;
    r.tavoli = p.tavoli;
    return r;
}

// Sets only time, customer, guests and state. Date and menu keep P's defaults, which is why ordine
// loads 14/12/2024 with Pasto::Cena.
P p(const char* ora, const char* cliente, int persone = 2, const char* stato = "Confermata") {
    P x;
    x.ora = QString::fromUtf8(ora);
    x.cliente = QString::fromUtf8(cliente);
    x.persone = persone;
    x.stato = QString::fromUtf8(stato);
    return x;
}

// "C D A B": the customers in that order.
QStringList lista(const char* nomi) {
    // SkipEmptyParts keeps a doubled blank from adding an empty name.
    return QString::fromUtf8(nomi).split(u' ', Qt::SkipEmptyParts);
}

// Keeps the rows' order, so comparing with lista() checks the order as well as who is there.
QStringList clienti(const QList<PrenotazioneServizio>& righe) {
    QStringList out;
    for (const PrenotazioneServizio& r : righe)
        out << r.cliente;
    return out;
}

} // namespace

// Needed so that QList<P> can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(QList<P>)

class TestServizio final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each archive gets its own numbered subdirectory. The file name 2024.tav can then repeat
    // across calls and tests without one archive overwriting another.
    int m_numero = 0;

    // Appends the bookings in list order, so their archive positions are 1, 2, 3 and so on.
    // Returns an empty path if opening, any append or closing fails.
    QString archivio(const QList<P>& prenotazioni) {
        QDir().mkpath(m_dir.filePath(QString::number(++m_numero)));
        const QString path = m_dir.filePath(QString::number(m_numero) + QStringLiteral("/2024.tav"));
        TArchivio a;
        if (!a.Apri(path))
            return {};
        for (const P& x : prenotazioni)
            if (!a.Accoda(scheda(x)))
                return {};
        return a.Chiudi() ? path : QString();
    }

private Q_SLOTS:
    // By arrival time, then by their place in the archive; cancelled ones last; no arrival time first.
    void ordine_data() {
        // Row one: C and D share 20:17 and keep their archive order (positions 3 and 4), ahead of
        // A at 20:30. Row two: "annullata " with a trailing blank and lower case still counts as
        // cancelled. "Non presentata" does not count as cancelled, so D at 22:00 follows B. The
        // cancelled sort by time among themselves: C at 19:00, then A at 21:00.
        QTest::addColumn<QList<P>>("archivio");
        QTest::addColumn<QStringList>("ordine");
        QTest::newRow("entry order is not the board's")
            << QList<P>{p("20:30", "A"), p("21:00", "B"), p("20:17", "C"), p("20:17", "D")} << lista("C D A B");
        QTest::newRow("cancelled last, in their own order")
            << QList<P>{p("21:00", "A", 2, "Annullata"), p("20:00", "B"), p("19:00", "C", 2, "annullata "),
                        p("22:00", "D", 2, "Non presentata")}
            << lista("B D C A");
        // 00:00 counts as having no arrival time, and such a booking comes before every timed one.
        QTest::newRow("no arrival time first") << QList<P>{p("19:30", "A"), p("00:00", "B")} << lista("B A");
    }
    void ordine() {
        QFETCH(QList<P>, archivio);
        QFETCH(QStringList, ordine);
        const Servizio s = CaricaServizio(this->archivio(archivio), QDate(2024, 12, 14), Pasto::Cena);
        // Checked first, so that an unread archive's empty list cannot pass for a right order.
        QVERIFY(s.letto);
        QCOMPARE(clienti(s.prenotazioni), ordine);
    }

    // One date and one meal by its first word, or every meal; each with its position in the archive.
    void dataEPasto() {
        // "pranzo" in lower case must still match Pasto::Pranzo.
        P pranzo = p("12:30", "Pranzo");
        pranzo.menu = QStringLiteral("pranzo");
        P turno = p("21:30", "Turno");
        // Matches Cena by its first word only.
        turno.menu = QStringLiteral("Cena 2° turno");
        P domani = p("20:00", "Domani");
        domani.data = QStringLiteral("15/12/2024");
        // Brunch matches no meal asked for here and shows up only when every meal is asked for.
        P brunch = p("11:00", "Brunch");
        brunch.menu = QStringLiteral("Brunch");
        // Archive positions: Pranzo 1, Cena 2, Domani 3, Turno 4, Brunch 5.
        const QString path = archivio({pranzo, p("20:00", "Cena"), domani, turno, brunch});
        const QDate data(2024, 12, 14);

        const Servizio cena = CaricaServizio(path, data, Pasto::Cena);
        QCOMPARE(clienti(cena.prenotazioni), (lista("Cena Turno")));
        // Turno is second in the list but keeps its archive position 4, not its index in the list.
        QCOMPARE(cena.prenotazioni.at(1).posizione, 4);
        QCOMPARE(clienti(CaricaServizio(path, data, Pasto::Pranzo).prenotazioni), lista("Pranzo"));
        // With no meal given, all of the day's bookings come, sorted by time: 11:00, 12:30, 20:00,
        // 21:30. Domani stays out because of its date.
        QCOMPARE(clienti(CaricaServizio(path, data, std::nullopt).prenotazioni), (lista("Brunch Pranzo Cena Turno")));
        QVERIFY(CaricaServizio(path, QDate(2024, 12, 16), std::nullopt).prenotazioni.isEmpty());

        // A directory named like an archive cannot be read: letto is false and errore says why.
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("cartella.tav"))));
        const Servizio illeggibile = CaricaServizio(m_dir.filePath(QStringLiteral("cartella.tav")), data, Pasto::Cena);
        QVERIFY(!illeggibile.letto);
        QVERIFY(!illeggibile.errore.isEmpty());
    }

    void coperti() {
        const QList<PrenotazioneServizio> righe{
            riga(p("20:00", "A", 4, "Confermata")), riga(p("20:10", "B", 3, "Da confermare")),
            riga(p("20:20", "C", 5, "Arrivata")),   riga(p("20:30", "D", 2, "Non presentata")),
            riga(p("20:40", "E", 6, "Annullata")),  riga(p("20:50", "F", 1, "a voce")),
        };
        // previsti 13 = A 4 + B 3 + C 5 + F 1. D (not presented) and E (cancelled) are left out.
        // daArrivare 8 = A 4 + B 3 + F 1, so the unknown state "a voce" counts as still to arrive.
        // arrivati is C's 5; nonPresentati is D's 2.
        const CopertiServizio c = ContaCoperti(righe);
        QCOMPARE(c.previsti(), 13);
        QCOMPARE(c.arrivati, 5);
        QCOMPARE(c.daArrivare, 8);
        QCOMPARE(c.nonPresentati, 2);
        QCOMPARE(TestoCopertiServizio(c),
                 QStringLiteral("Coperti previsti 13 · arrivati 5 · da arrivare 8 · non presentati 2"));
    }

    // The covers that arrive in each quarter of an hour: the quarter's first and last minute, only the bookings that
    // hold a table, those without an arrival time last.
    void quarti_data() {
        QTest::addColumn<QList<P>>("prenotazioni");
        QTest::addColumn<QString>("testo");
        // 20:00 and 20:14 fall in one quarter: 6 + 8 = 14.
        QTest::newRow("one quarter") << QList<P>{p("20:00", "A", 6), p("20:14", "B", 8)}
                                     << QStringLiteral("20:00–20:14 · 14 coperti");
        // 20:14 closes the first quarter and 20:15 opens the next. 21:59 falls in 21:45–21:59.
        // Quarters with nobody in them are not listed, and one guest reads "coperto" in the
        // singular.
        QTest::newRow("the next quarter begins at :15")
            << QList<P>{p("20:15", "A", 1), p("20:14", "B", 2), p("21:59", "C", 3)}
            << QStringLiteral("20:00–20:14 · 2 coperti | 20:15–20:29 · 1 coperto | 21:45–21:59 · 3 coperti");
        QTest::newRow("cancelled and not presented count nothing")
            << QList<P>{p("20:00", "A", 2, "Annullata"), p("20:05", "B", 3, "Non presentata"),
                        p("20:10", "C", 4, "Arrivata")}
            << QStringLiteral("20:00–20:14 · 4 coperti");
        // 00:00 goes last as "senza ora", after the timed quarters.
        QTest::newRow("no arrival time") << QList<P>{p("00:00", "A", 3), p("19:00", "B", 2)}
                                         << QStringLiteral("19:00–19:14 · 2 coperti | senza ora · 3 coperti");
        // When no booking holds a table, the text is "nessuno".
        QTest::newRow("nobody") << QList<P>{p("20:00", "A", 2, "Annullata")} << QStringLiteral("nessuno");
    }
    void quarti() {
        QFETCH(QList<P>, prenotazioni);
        QFETCH(QString, testo);
        QList<PrenotazioneServizio> righe;
        for (const P& x : prenotazioni)
            righe << riga(x);
        // No capacity is passed here, so no quarter prints "su N".
        QCOMPARE(TestoQuarti(CopertiPerQuarto(righe)), testo);
    }

    // Against the kitchen's most new covers a quarter of an hour: each quarter says it, and says when it is beyond.
    void quartiControLaCapienza() {
        // Capacity 16: a quarter of exactly 16 is within it, while 18 is beyond. The group with no
        // time gets no comparison, even at 20.
        const QList<PrenotazioneServizio> righe{riga(p("20:00", "A", 16)), riga(p("20:30", "B", 18)),
                                                riga(p("00:00", "C", 20))};
        QCOMPARE(TestoQuarti(CopertiPerQuarto(righe), 16),
                 QStringLiteral("20:00–20:14 · 16 coperti su 16 | 20:30–20:44 · 18 coperti su 16, oltre la capienza | "
                                "senza ora · 20 coperti"));
    }

    // Each intolerance once, however it is written, with the number of bookings and their tables.
    void allergeni_data() {
        QTest::addColumn<QList<P>>("prenotazioni");
        QTest::addColumn<QString>("testo");
        // Every booking here is at 20:00 with two guests. Only the intolerance, tables, state and
        // customer vary.
        const auto con = [](const char* intolleranze, const char* tavoli, const char* stato = "Confermata",
                            const char* cliente = "Rossi") {
            P x = p("20:00", cliente, 2, stato);
            x.intolleranze = QString::fromUtf8(intolleranze);
            x.tavoli = QString::fromUtf8(tavoli);
            return x;
        };
        // " Glutine ", "glutine" and "GLUTINE" become one key. Tables 12, 4, 9 print as 4, 9, 12.
        // Glutine, at 3, comes before lattosio at 2.
        QTest::newRow("grouped trimmed and case-insensitive, the most frequent first")
            << QList<P>{con(" Glutine ", "12"), con("lattosio", "2"), con("glutine, Lattosio", "4"),
                        con("GLUTINE", "9")}
            << QStringLiteral("glutine 3 (tav. 4, 9, 12) · lattosio 2 (tav. 2, 4)");
        // Split at ";", "/" and "+". Equal counts fall back to alphabetical order: noci, sedano,
        // soia, uova.
        QTest::newRow("split at the usual signs")
            << QList<P>{con("noci; uova / sedano+soia", "1")}
            << QStringLiteral("noci 1 (tav. 1) · sedano 1 (tav. 1) · soia 1 (tav. 1) · uova 1 (tav. 1)");
        QTest::newRow("one booking counts once")
            << QList<P>{con("glutine, glutine", "3")} << QStringLiteral("glutine 1 (tav. 3)");
        // "tav. 2 e 3" gives 2 and 3, "2A (finestra)" gives 2a, and "Sala 1" gives sala 1. Table 2
        // is named twice but listed once.
        QTest::newRow("tables read as the room check reads them")
            << QList<P>{con("glutine", "tav. 2 e 3"), con("glutine", "2A (finestra)"), con("glutine", "Sala 1")}
            << QStringLiteral("glutine 3 (tav. 2, 2a, 3, sala 1)");
        // A booking with no table is named by its guest, after the tables and a semicolon.
        QTest::newRow("without a table, the guest")
            << QList<P>{con("arachidi", "", "Confermata", "Verdi Ugo"), con("arachidi", "7")}
            << QStringLiteral("arachidi 2 (tav. 7; Verdi Ugo)");
        QTest::newRow("no dish for who does not come")
            << QList<P>{con("glutine", "1", "Annullata"), con("glutine", "2", "Non presentata"),
                        con("glutine", "3", "Arrivata")}
            << QStringLiteral("glutine 1 (tav. 3)");
        // An intolerance of blanks alone counts as none.
        QTest::newRow("none") << QList<P>{con("  ", "1")} << QStringLiteral("nessuna");
    }
    void allergeni() {
        QFETCH(QList<P>, prenotazioni);
        QFETCH(QString, testo);
        QList<PrenotazioneServizio> righe;
        for (const P& x : prenotazioni)
            righe << riga(x);
        QCOMPARE(TestoAllergeni(RiepilogoAllergeni(righe)), testo);
    }

    // Late: a booking still expected of today, more than 15 minutes past its arrival, by the clock.
    void ritardo_data() {
        // Kept as QByteArray because riga(p(...)) takes const char*.
        QTest::addColumn<QByteArray>("stato");
        QTest::addColumn<QByteArray>("ora");
        QTest::addColumn<QDateTime>("adesso");
        QTest::addColumn<bool>("inRitardo");
        const QDate oggi(2024, 12, 14);
        const QByteArray conf("Confermata");
        // 15 minutes 59 seconds past is still not late; 20:16 is.
        QTest::newRow("15 minutes past: not yet")
            << conf << QByteArray("20:00") << QDateTime(oggi, QTime(20, 15, 59)) << false;
        QTest::newRow("16 minutes past") << conf << QByteArray("20:00") << QDateTime(oggi, QTime(20, 16)) << true;
        QTest::newRow("to be confirmed") << QByteArray("Da confermare") << QByteArray("20:00")
                                         << QDateTime(oggi, QTime(21, 0)) << true;
        QTest::newRow("arrived") << QByteArray("Arrivata") << QByteArray("20:00") << QDateTime(oggi, QTime(21, 0))
                                 << false;
        QTest::newRow("cancelled") << QByteArray("Annullata") << QByteArray("20:00") << QDateTime(oggi, QTime(21, 0))
                                   << false;
        QTest::newRow("not presented") << QByteArray("Non presentata") << QByteArray("20:00")
                                       << QDateTime(oggi, QTime(21, 0)) << false;
        // The booking's day is 14/12 while the clock reads the 15th, so it is not late.
        QTest::newRow("another day") << conf << QByteArray("20:00") << QDateTime(oggi.addDays(1), QTime(21, 0))
                                     << false;
        // 00:00 means no arrival time and is never late.
        QTest::newRow("no arrival time") << conf << QByteArray("00:00") << QDateTime(oggi, QTime(21, 0)) << false;
    }
    void ritardo() {
        QFETCH(QByteArray, stato);
        QFETCH(QByteArray, ora);
        QFETCH(QDateTime, adesso);
        QFETCH(bool, inRitardo);
        FixedClock clock(adesso);
        QCOMPARE(InRitardo(riga(p(ora.constData(), "A", 2, stato.constData())), QDate(2024, 12, 14), clock.now()),
                 inRitardo);
    }

    // A mark changes the state alone, of the booking as the archive holds it now, after the day's copy.
    void segno() {
        // The booking as the board of 14/12/2024 listed it.
        const auto elencata = [](const char* ora, const char* cliente) {
            // The date, time and customer the board showed. SegnaStato compares them with the
            // archive's current record before writing.
            return SegnoAtteso{QStringLiteral("14/12/2024"), QLatin1String(ora), QLatin1String(cliente)};
        };
        // Booking A at position 1, booking B at position 2.
        const QString path = archivio({p("20:00", "A"), p("20:30", "B")});
        // Another workstation changed booking 1 after the board read it.
        TScheda altrove = scheda(p("20:00", "A"));
        altrove.setField(TScheda::Note, QStringLiteral("tavolo vicino alla finestra"));
        {
            TArchivio a;
            QVERIFY(a.Apri(path));
            QVERIFY(a.Scrivi(1, altrove));
            QVERIFY(a.Chiudi());
        }
        const QDate oggi(2024, 12, 14);
        QVERIFY(!QFile::exists(PercorsoCopia(path, oggi)));
        const EsitoSegno esito = SegnaStato(path, 1, Stato::Arrivata, oggi, elencata("20:00", "A"));
        QVERIFY2(esito.fatto, qPrintable(esito.errore));
        QVERIFY(!esito.avvisoCopia);
        QVERIFY(QFile::exists(PercorsoCopia(path, oggi)));

        TArchivio a;
        TScheda letta;
        QVERIFY(a.Apri(path));
        QVERIFY(a.Leggi(1, letta));
        QCOMPARE(letta.field(TScheda::Stato), QStringLiteral("Arrivata"));
        // The stored record equals the other workstation's version with only Stato changed. The
        // mark works on the current record and keeps that Note.
        altrove.setField(TScheda::Stato, QStringLiteral("Arrivata"));
        QVERIFY(letta == altrove);
        QVERIFY(a.Leggi(2, letta));
        QVERIFY(letta == scheda(p("20:30", "B")));
        QVERIFY(a.Chiudi());

        // A booking that is not there is an error, and nothing is written.
        const EsitoSegno fuori = SegnaStato(path, 3, Stato::Arrivata, oggi, elencata("20:30", "B"));
        QVERIFY(!fuori.fatto);
        QVERIFY(!fuori.errore.isEmpty());

        // A booking another workstation moved to another day after the board read it is not marked.
        {
            TScheda spostata = scheda(p("20:30", "B"));
            spostata.setField(TScheda::DataRit, QStringLiteral("15/12/2024"));
            TArchivio b;
            QVERIFY(b.Apri(path));
            QVERIFY(b.Scrivi(2, spostata));
            QVERIFY(b.Chiudi());
        }
        const EsitoSegno spostata = SegnaStato(path, 2, Stato::NonPresentata, oggi, elencata("20:30", "B"));
        // cambiata reports that the record no longer matches what the board listed, here its date.
        QVERIFY(!spostata.fatto && spostata.cambiata);
        QVERIFY(a.Apri(path));
        QVERIFY(a.Leggi(2, letta));
        // The moved booking keeps its state: nothing was written.
        QCOMPARE(letta.field(TScheda::Stato), QStringLiteral("Confermata"));
        QVERIFY(a.Chiudi());
    }

    // Guests without a booking: today, now, the meal, "Arrivata"; the rest as a new booking has it.
    void senzaPrenotazione() {
        // 7 March 2024 at 21:04 gives a zero-padded day "07", the month by name, and minutes "04".
        // Money uses a decimal comma ("0,00"). Guests and the other time fields start at zero.
        const TScheda s = SchedaSenzaPrenotazione(QDateTime(QDate(2024, 3, 7), QTime(21, 4)), Pasto::Cena);
        const QList<QPair<TScheda::Campo, const char*>> attesi{
            {TScheda::GiornoRit, "07"},   {TScheda::MeseRit, "Marzo"}, {TScheda::AnnoRit, "2024"},
            {TScheda::OreRit, "21"},      {TScheda::MinutiRit, "04"},  {TScheda::OraRit, "21:04"},
            {TScheda::Stato, "Arrivata"}, {TScheda::Menu, "Cena"},     {TScheda::Persone, "0"},
            {TScheda::OreRic, "00"},      {TScheda::MinutiRic, "00"},  {TScheda::Totale, "0,00"},
            {TScheda::Cliente, ""},       {TScheda::Tavoli, ""},
        };
        for (const auto& [campo, testo] : attesi)
            QCOMPARE(s.field(campo), QString::fromUtf8(testo));
    }

    void pastoDellOra_data() {
        QTest::addColumn<QTime>("ora");
        QTest::addColumn<int>("pasto");
        // Boundaries: Colazione up to 10:59, Pranzo from 11:00 to 16:59, Cena from 17:00.
        QTest::newRow("07:30") << QTime(7, 30) << int(Pasto::Colazione);
        QTest::newRow("10:59") << QTime(10, 59) << int(Pasto::Colazione);
        QTest::newRow("11:00") << QTime(11, 0) << int(Pasto::Pranzo);
        QTest::newRow("16:59") << QTime(16, 59) << int(Pasto::Pranzo);
        QTest::newRow("17:00") << QTime(17, 0) << int(Pasto::Cena);
        QTest::newRow("23:30") << QTime(23, 30) << int(Pasto::Cena);
    }
    void pastoDellOra() {
        QFETCH(QTime, ora);
        QFETCH(int, pasto);
        QCOMPARE(int(PastoDellOra(ora)), pasto);
    }
};

// No widgets are needed, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestServizio)
#include "tst_servizio.moc"
