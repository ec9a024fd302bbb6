/*
 * Tests the booking selection by day, month or interval and the summary loaded from an archive.
 * Single-record cases call Selezione::prova directly; summary cases first write bookings into a
 * fresh archive in a temporary folder, then check the listed lines, title, total text and covers
 * text. Bookings are built as Prenotazione values and turned into records by scheda, while del
 * fills the split date fields from one "dd/mm/yyyy" string, so most rows differ only in date,
 * amount or one changed field. Each data-driven slot reads its _data table through QFETCH, whose
 * column names and types must match the table's.
 */
#include "register/archive/Archivio.h"
#include "search/RigaRiepilogo.h"
#include "summaries/Selezione.h"
#include "support/Faults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Booking fields kept as the text the archive stores; the defaults give a confirmed two-person
// "Cena" booking for one client, so a row only sets the field it is about.
struct Prenotazione {
    QString giorno, mese, anno, data, totale;
    QString stato = QStringLiteral("Confermata");
    QString cliente = QStringLiteral("Rossi Mario");
    QString menu = QStringLiteral("Cena");
    QString persone = QStringLiteral("2");
};

// Copies each booking field into a TScheda record; the time is the same for every booking since no
// case here varies it.
TScheda scheda(const Prenotazione& p) {
    TScheda s;
    s.setField(TScheda::GiornoRit, p.giorno);
    s.setField(TScheda::MeseRit, p.mese);
    s.setField(TScheda::AnnoRit, p.anno);
    s.setField(TScheda::DataRit, p.data);
    s.setField(TScheda::OraRit, QStringLiteral("20:30"));
    s.setField(TScheda::Cliente, p.cliente);
    s.setField(TScheda::Stato, p.stato);
    s.setField(TScheda::Totale, p.totale);
    s.setField(TScheda::Menu, p.menu);
    s.setField(TScheda::Persone, p.persone);
    return s;
}

// A booking of the given date "dd/mm/yyyy" with its day, month name and year fields filled as the register does.
Prenotazione del(const QString& data, const QString& totale = QStringLiteral("10,00")) {
    static const QStringList mesi = {QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
                                     QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
                                     QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
                                     QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};
    // Slices fixed positions, so the date must be exactly "dd/mm/yyyy" with a month from 01 to 12
    // or at() goes out of range: "05/07/2022" gives day "05", month index 7 - 1 = 6, which is
    // "Luglio", and year "2022".
    return {data.left(2), mesi.at(data.mid(3, 2).toInt() - 1), data.mid(6), data, totale};
}

// The June 2022 month selection shared by the summary tests.
Selezione giugno2022() {
    return Selezione::Mese(QStringLiteral("Giugno"), QStringLiteral("2022"));
}

} // namespace

// Registers the outcome enum with the meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(Selezione::Esito)

class TestSelezione : public QObject {
    Q_OBJECT

private:
    // Every archive written during the run lives in this folder and goes when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Numbers the archive files so each call of archivio writes a new one.
    int m_numero = 0;

    // Writes the bookings to a fresh archive and returns its path.
    QString archivio(const QList<Prenotazione>& prenotazioni) {
        // Pre-increment gives 1.tav, 2.tav and so on, so no two rows ever share an archive.
        const QString path = m_dir.filePath(QStringLiteral("%1.tav").arg(++m_numero));
        TArchivio a;
        // Any failure of Apri, Accoda or Chiudi gives back an empty path instead of stopping the
        // test here.
        if (!a.Apri(path))
            return {};
        for (const auto& p : prenotazioni) {
            if (!a.Accoda(scheda(p)))
                return {};
        }
        return a.Chiudi() ? path : QString();
    }

private Q_SLOTS:
    // Each row gives a selection, one booking, the expected outcome and the title the selection
    // writes into prova's out parameter; an empty expected title means prova must write none.
    void prova_data() {
        QTest::addColumn<Selezione>("selezione");
        QTest::addColumn<Prenotazione>("prenotazione");
        QTest::addColumn<Selezione::Esito>("esito");
        QTest::addColumn<QString>("titolo");
        using E = Selezione::Esito;
        const Selezione giorno =
            Selezione::Giorno(QStringLiteral("05"), QStringLiteral("Giugno"), QStringLiteral("2022"));
        const Selezione intervallo =
            Selezione::Intervallo(QStringLiteral("01"), QStringLiteral("06"), QStringLiteral("30"),
                                  QStringLiteral("06"), QStringLiteral("2022"));
        // The day title shows the booking's own date field, the month title the selection's month
        // in lower case, the interval title the selection's bounds.
        const QString titoloGiorno = QStringLiteral("Prenotazioni del giorno 05/06/2022.");
        const QString titoloMese = QStringLiteral("Prenotazioni del mese di giugno.");
        const QString titoloIntervallo = QStringLiteral("Prenotazioni dal 01/06/2022 al 30/06/2022.");

        QTest::newRow("day: same day") << giorno << del(QStringLiteral("05/06/2022")) << E::Elencata << titoloGiorno;
        QTest::newRow("day: other day") << giorno << del(QStringLiteral("06/06/2022")) << E::Scartata << QString();
        QTest::newRow("day: other month") << giorno << del(QStringLiteral("05/07/2022")) << E::Scartata << QString();
        QTest::newRow("day: other year") << giorno << del(QStringLiteral("05/06/2021")) << E::Scartata << QString();
        Prenotazione minuscolo = del(QStringLiteral("05/06/2022"));
        minuscolo.mese = QStringLiteral("giugno");
        // The month name is compared with its case, so "giugno" misses a "Giugno" selection and
        // writes no title.
        QTest::newRow("day: month compared with its case") << giorno << minuscolo << E::Scartata << QString();
        Prenotazione annullata = del(QStringLiteral("05/06/2022"));
        annullata.stato = QStringLiteral("Annullata");
        // Cancellation does not keep a booking out of the list; it only keeps it out of the covers
        // count.
        QTest::newRow("day: cancelled booking listed") << giorno << annullata << E::Elencata << titoloGiorno;
        // The title comes before the year test: a wrong year in the booking date keeps the record out but titles.
        Prenotazione dataAltroAnno = del(QStringLiteral("05/06/2022"));
        dataAltroAnno.data = QStringLiteral("05/06/2021");
        QTest::newRow("day: wrong year in the booking date")
            << giorno << dataAltroAnno << E::Scartata << QStringLiteral("Prenotazioni del giorno 05/06/2021.");
        Prenotazione dataCorta = del(QStringLiteral("05/06/2022"));
        // A two-digit year is titled as written and then discarded, like any year other than the
        // selection's.
        dataCorta.data = QStringLiteral("05/06/22");
        QTest::newRow("day: two-digit year in the booking date")
            << giorno << dataCorta << E::Scartata << QStringLiteral("Prenotazioni del giorno 05/06/22.");
        Prenotazione sostituito = del(QStringLiteral("05/06/2022"));
        sostituito.mese = QStringLiteral("Giugno?");
        // The stored month has "?" where the selection has a character beyond what the archive
        // stores, so a selection holding such text must not match the record it would be stored
        // as.
        QTest::newRow("day: calendar text the archive cannot hold matches nothing")
            << Selezione::Giorno(QStringLiteral("05"), QStringLiteral("Giugno\u4E00"), QStringLiteral("2022"))
            << sostituito << E::Scartata << QString();

        QTest::newRow("month: a day of the month")
            << giugno2022() << del(QStringLiteral("17/06/2022")) << E::Elencata << titoloMese;
        QTest::newRow("month: other month")
            << giugno2022() << del(QStringLiteral("17/07/2022")) << E::Scartata << QString();
        QTest::newRow("month: other year")
            << giugno2022() << del(QStringLiteral("17/06/2023")) << E::Scartata << QString();
        Prenotazione meseAltroAnno = del(QStringLiteral("17/06/2022"));
        meseAltroAnno.data = QStringLiteral("17/06/2023");
        // A month selection also titles before its year test: the year in the date field keeps the
        // record out, yet the month title is written.
        QTest::newRow("month: wrong year in the booking date")
            << giugno2022() << meseAltroAnno << E::Scartata << titoloMese;

        // Both interval bounds are included: 01/06 and 30/06 are listed, 31/05 and 01/07 are not.
        QTest::newRow("interval: first day included")
            << intervallo << del(QStringLiteral("01/06/2022")) << E::Elencata << titoloIntervallo;
        QTest::newRow("interval: last day included")
            << intervallo << del(QStringLiteral("30/06/2022")) << E::Elencata << titoloIntervallo;
        QTest::newRow("interval: day before")
            << intervallo << del(QStringLiteral("31/05/2022")) << E::Scartata << QString();
        QTest::newRow("interval: day after")
            << intervallo << del(QStringLiteral("01/07/2022")) << E::Scartata << QString();
        Prenotazione soloData = del(QStringLiteral("15/06/2022"));
        soloData.giorno = soloData.mese = soloData.anno = QString();
        // With day, month and year fields empty the record is still listed, since an interval
        // reads only the "dd/mm/yyyy" date field.
        QTest::newRow("interval: only the booking date counts")
            << intervallo << soloData << E::Elencata << titoloIntervallo;
        Prenotazione senzaData = del(QStringLiteral("15/06/2022"));
        senzaData.data = QStringLiteral("15-06-2022");
        // A date with dashes cannot be read, so the outcome is an error with no title, not a
        // discard.
        QTest::newRow("interval: booking date not a date") << intervallo << senzaData << E::Errore << QString();
        // A start of 31/02/2022 is no real date, so every record gives an error.
        QTest::newRow("interval: start not a date")
            << Selezione::Intervallo(QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("30"),
                                     QStringLiteral("06"), QStringLiteral("2022"))
            << del(QStringLiteral("15/06/2022")) << E::Errore << QString();
    }

    // The out parameter starts empty, so a row expecting an empty title checks that prova leaves
    // it untouched.
    void prova() {
        QFETCH(Selezione, selezione);
        QFETCH(Prenotazione, prenotazione);
        QFETCH(Selezione::Esito, esito);
        QFETCH(QString, titolo);
        QString ottenuto;
        QCOMPARE(selezione.prova(scheda(prenotazione), ottenuto), esito);
        QCOMPARE(ottenuto, titolo);
    }

    // Before any record is read the title depends only on the kind of selection, so empty fields
    // are enough here.
    void titoliIniziali() {
        QCOMPARE(Selezione::Giorno({}, {}, {}).titoloIniziale(), QStringLiteral("Prenotazioni del giorno."));
        QCOMPARE(Selezione::Mese({}, {}).titoloIniziale(), QStringLiteral("Prenotazioni del mese."));
        QCOMPARE(Selezione::Intervallo({}, {}, {}, {}, {}).titoloIniziale(),
                 QStringLiteral("Prenotazioni per intervallo di tempo."));
    }

    void elencaInOrdineDiArchivio() {
        const QList<Prenotazione> p = {del(QStringLiteral("20/06/2022"), QStringLiteral("12,50")),
                                       del(QStringLiteral("03/07/2022"), QStringLiteral("99,00")),
                                       del(QStringLiteral("05/06/2022"), QStringLiteral("7,50"))};
        // Lines come in archive order, not date order: 20/06 before 05/06, with 03/07 left out,
        // and the total is 12,50 + 7,50 = € 20,00.
        const Riepilogo r = CaricaRiepilogo(archivio(p), giugno2022());
        QVERIFY(r.completo);
        QCOMPARE(r.righe.testi(), (QStringList{RigaRiepilogo(scheda(p[0])), RigaRiepilogo(scheda(p[2]))}));
        QCOMPARE(r.titolo, QStringLiteral("Prenotazioni del mese di giugno."));
        QCOMPARE(TestoTotale(r), QStringLiteral("€ 20,00"));
    }

    // Totals are exact decimal sums with the euro sign and at least two decimals: 0,10 + 0,20 +
    // 0,30 gives 0,60 with no remainder, 5,1 + 5,025 keeps three decimals as 10,125, and 0,00006
    // is rounded to four decimals as 0,0001.
    void totale_data() {
        QTest::addColumn<QStringList>("importi");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("two amounts") << QStringList{QStringLiteral("12,50"), QStringLiteral("7,50")}
                                     << QStringLiteral("€ 20,00");
        QTest::newRow("no rounding remainder")
            << QStringList{QStringLiteral("0,10"), QStringLiteral("0,20"), QStringLiteral("0,30")}
            << QStringLiteral("€ 0,60");
        QTest::newRow("nothing listed") << QStringList{} << QStringLiteral("€ 0,00");
        QTest::newRow("whole sum") << QStringList{QStringLiteral("1234")} << QStringLiteral("€ 1234,00");
        QTest::newRow("three decimals kept")
            << QStringList{QStringLiteral("5,1"), QStringLiteral("5,025")} << QStringLiteral("€ 10,125");
        QTest::newRow("rounded to four decimals")
            << QStringList{QStringLiteral("0,00006")} << QStringLiteral("€ 0,0001");
    }

    void totale() {
        QFETCH(QStringList, importi);
        QFETCH(QString, atteso);
        QList<Prenotazione> p;
        // Every amount gets a booking on 10/06/2022 inside June, so the line count must equal the
        // number of amounts.
        for (const QString& importo : importi)
            p.append(del(QStringLiteral("10/06/2022"), importo));
        const Riepilogo r = CaricaRiepilogo(archivio(p), giugno2022());
        QVERIFY(r.completo);
        QCOMPARE(r.righe.size(), importi.size());
        QCOMPARE(TestoTotale(r), atteso);
    }

    // A failure keeps what was done: the lines listed so far (the failing one included) and the unformatted sum.
    void caricamentoInterrotto_data() {
        QTest::addColumn<QList<Prenotazione>>("prenotazioni");
        QTest::addColumn<Selezione>("selezione");
        QTest::addColumn<int>("righe");
        QTest::addColumn<QString>("totale");
        // "12.50" with a dot is not an amount: loading stops at the second line, which is still
        // listed, and the sum so far, 12,50, stays unformatted as "12,5" with no euro sign.
        QTest::newRow("amount not a number")
            << QList<Prenotazione>{del(QStringLiteral("01/06/2022"), QStringLiteral("12,50")),
                                   del(QStringLiteral("02/06/2022"), QStringLiteral("12.50")),
                                   del(QStringLiteral("03/06/2022"), QStringLiteral("7,50"))}
            << giugno2022() << 2 << QStringLiteral("12,5");
        // A first amount that is empty stops loading at once: one line listed and the sum still
        // "0,00".
        QTest::newRow("first amount empty")
            << QList<Prenotazione>{del(QStringLiteral("01/06/2022"), QString()),
                                   del(QStringLiteral("03/06/2022"), QStringLiteral("7,50"))}
            << giugno2022() << 1 << QStringLiteral("0,00");
        Prenotazione senzaData = del(QStringLiteral("02/06/2022"));
        senzaData.data = QString();
        // Unlike a bad amount, a date the interval cannot read stops before that record is listed,
        // so only the first line and its 4,25 remain.
        QTest::newRow("interval: booking date missing")
            << QList<Prenotazione>{del(QStringLiteral("01/06/2022"), QStringLiteral("4,25")), senzaData,
                                   del(QStringLiteral("03/06/2022"))}
            << Selezione::Intervallo(QStringLiteral("01"), QStringLiteral("06"), QStringLiteral("30"),
                                     QStringLiteral("06"), QStringLiteral("2022"))
            << 1 << QStringLiteral("4,25");
    }

    void caricamentoInterrotto() {
        QFETCH(QList<Prenotazione>, prenotazioni);
        QFETCH(Selezione, selezione);
        QFETCH(int, righe);
        QFETCH(QString, totale);
        const Riepilogo r = CaricaRiepilogo(archivio(prenotazioni), selezione);
        QVERIFY(!r.completo);
        QCOMPARE(r.righe.size(), righe);
        // Every row's first booking is readable, so the first line always matches it.
        QCOMPARE(r.righe.riga(0), RigaRiepilogo(scheda(prenotazioni.first())));
        QCOMPARE(TestoTotale(r), totale);
    }

    // The covers of the listed bookings that are not cancelled, by meal; other meals together.
    void coperti_data() {
        QTest::addColumn<QList<Prenotazione>>("prenotazioni");
        QTest::addColumn<QString>("atteso");
        // Builds a booking on 10/06/2022, confirmed unless told otherwise, with the meal and guest
        // count given as text.
        const auto p = [](const QString& menu, const QString& persone,
                          const QString& stato = QStringLiteral("Confermata"),
                          const QString& data = QStringLiteral("10/06/2022")) {
            Prenotazione x = del(data);
            x.menu = menu;
            x.persone = persone;
            x.stato = stato;
            return x;
        };
        // Cena 4 plus "cena" 2 still to be confirmed makes Cena 6; the cancelled lunch is left out
        // and "PRANZO" "005" counts as 5; the July dinner is outside the selection.
        QTest::newRow("the three meals, case ignored, cancelled and other months left out")
            << QList<Prenotazione>{p(QStringLiteral("Cena"), QStringLiteral("4")),
                                   p(QStringLiteral("cena"), QStringLiteral("2"), QStringLiteral("Da confermare")),
                                   p(QStringLiteral("Pranzo"), QStringLiteral("3"), QStringLiteral("Annullata")),
                                   p(QStringLiteral("PRANZO"), QStringLiteral("005")),
                                   p(QStringLiteral("Colazione"), QStringLiteral("2")),
                                   p(QStringLiteral("Cena"), QStringLiteral("10"), QStringLiteral("Confermata"),
                                     QStringLiteral("10/07/2022"))}
            << QStringLiteral("Coperti: Colazione 2 · Pranzo 5 · Cena 6");
        QTest::newRow("arrived guests count, not presented ones do not")
            << QList<Prenotazione>{p(QStringLiteral("Cena"), QStringLiteral("4"), QStringLiteral("Arrivata")),
                                   p(QStringLiteral("Cena"), QStringLiteral("3"), QStringLiteral("Non presentata"))}
            << QStringLiteral("Coperti: Colazione 0 · Pranzo 0 · Cena 4");
        // "Aperitivo" 6 plus the empty meal 1 give Altro 7, while the dinner with "x" guests adds
        // nothing; Altro shows only when it is not zero.
        QTest::newRow("other meals as Altro")
            << QList<Prenotazione>{p(QStringLiteral("Aperitivo"), QStringLiteral("6")),
                                   p(QString(), QStringLiteral("1")), p(QStringLiteral("Cena"), QStringLiteral("x"))}
            << QStringLiteral("Coperti: Colazione 0 · Pranzo 0 · Cena 0 · Altro 7");
        // Only the first word decides the meal, and it must be whole: "Cenacolo" is not a dinner
        // and goes to Altro.
        QTest::newRow("a meal by its first word: a second sitting is a dinner")
            << QList<Prenotazione>{p(QStringLiteral("Cena 2° turno"), QStringLiteral("5")),
                                   p(QStringLiteral("pranzo di lavoro"), QStringLiteral("2")),
                                   p(QStringLiteral("Cenacolo"), QStringLiteral("3"))}
            << QStringLiteral("Coperti: Colazione 0 · Pranzo 2 · Cena 5 · Altro 3");
        QTest::newRow("nothing listed") << QList<Prenotazione>{}
                                        << QStringLiteral("Coperti: Colazione 0 · Pranzo 0 · Cena 0");
    }

    void coperti() {
        QFETCH(QList<Prenotazione>, prenotazioni);
        QFETCH(QString, atteso);
        const Riepilogo r = CaricaRiepilogo(archivio(prenotazioni), giugno2022());
        QVERIFY(r.completo);
        QCOMPARE(TestoCoperti(r.coperti), atteso);
    }

    // An archive file that does not exist is created empty and the summary is complete, with no
    // lines, no title and € 0,00.
    void archivioMancanteCreatoVuoto() {
        const QString path = m_dir.filePath(QStringLiteral("1999.tav"));
        const Riepilogo r = CaricaRiepilogo(path, giugno2022());
        QVERIFY(r.completo);
        QVERIFY(r.righe.isEmpty());
        QVERIFY(r.titolo.isEmpty());
        QCOMPARE(TestoTotale(r), QStringLiteral("€ 0,00"));
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFile(path).size(), 0);
    }

    // A folder where the archive should be cannot be read: the summary is incomplete and the total
    // shows unformatted, without the euro sign.
    void archivioInaccessibile() {
        const QString cartella = m_dir.filePath(QStringLiteral("cartella.tav"));
        QVERIFY(QDir().mkpath(cartella));
        const Riepilogo r = CaricaRiepilogo(cartella, giugno2022());
        QVERIFY(!r.completo);
        QVERIFY(r.righe.isEmpty());
        QCOMPARE(TestoTotale(r), QStringLiteral("0,00"));
    }

    // Archives written by another program, the damaged one included.
    void archiviScrittiAltrove() {
        const QString copia = m_dir.filePath(QStringLiteral("2024.tav"));
        QVERIFY(QFile::copy(testDataPath(QStringLiteral("fixtures/2024.tav")), copia));
        // Works on a copy so the test-data file is never changed; in March 2024 that archive holds
        // one booking.
        Riepilogo r = CaricaRiepilogo(copia, Selezione::Mese(QStringLiteral("Marzo"), QStringLiteral("2024")));
        QVERIFY(r.completo);
        QCOMPARE(r.righe.size(), 1);
        QVERIFY(r.righe.riga(0).contains(QStringLiteral("Cliente 2 Caffè")));
        QCOMPARE(TestoTotale(r), QStringLiteral("€ 12,50"));

        const QString danneggiato = m_dir.filePath(QStringLiteral("damaged.tav"));
        QVERIFY(QFile::copy(testDataPath(QStringLiteral("fixtures/damaged.tav")), danneggiato));
        // The damaged archive still gives a complete summary with its one record of 03/03/2024.
        r = CaricaRiepilogo(danneggiato,
                            Selezione::Giorno(QStringLiteral("03"), QStringLiteral("Marzo"), QStringLiteral("2024")));
        QVERIFY(r.completo);
        QCOMPARE(r.righe.size(), 1);
        QCOMPARE(r.titolo, QStringLiteral("Prenotazioni del giorno 03/03/2024."));
    }

    void righeStampate() {
        const QStringList righe = {QStringLiteral("riga 1"), QStringLiteral("riga 2")};
        // The total text is trimmed and set after "TOTALE:", under a dashed line; with no lines
        // only those two remain.
        QCOMPARE(RigheStampaRiepilogo(righe, QStringLiteral(" € 20,00 ")),
                 (QStringList{QStringLiteral("riga 1"), QStringLiteral("riga 2"),
                              QStringLiteral("--------------------------"), QStringLiteral("TOTALE:       € 20,00")}));
        QCOMPARE(RigheStampaRiepilogo({}, QStringLiteral("€ 0,00")),
                 (QStringList{QStringLiteral("--------------------------"), QStringLiteral("TOTALE:       € 0,00")}));
        QCOMPARE(TitoloStampaRiepilogo(QStringLiteral(" Prenotazioni del mese di giugno. ")),
                 QStringLiteral("Tipologia riepilogo: Prenotazioni del mese di giugno."));
    }
};

QTEST_GUILESS_MAIN(TestSelezione)
#include "tst_selezione.moc"
