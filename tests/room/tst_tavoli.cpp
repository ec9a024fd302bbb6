/*
 * Tests how a booking's tables and times are read. TavoliIndicati turns the free text of a
 * booking's tables into table keys, and OrarioDi and PastoDi give the time a booking holds them,
 * from its end time or its meal's length. SiIncontrano says whether two bookings of one date
 * overlap, and CercaTavoliGiaAssegnati scans an archive file for other bookings holding any of the
 * same tables then. DomandaTavoliGiaAssegnati words the question asked at Save. Prenotazione
 * carries a booking's texts with defaults, scheda turns it into a TScheda, and archivio writes a
 * list of them into a fresh archive file.
 */
#include "register/archive/Archivio.h"
#include "room/Tavoli.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// By default a confirmed dinner on 14/12/2026 at 20:30 with "00:00" as the end, which the tests
// treat as no end given.
struct Prenotazione {
    QString data = QStringLiteral("14/12/2026");
    QString menu = QStringLiteral("Cena");
    QString tavoli;
    QString stato = QStringLiteral("Confermata");
    QString cliente = QStringLiteral("Rossi Mario");
    QString ora = QStringLiteral("20:30");
    QString fine = QStringLiteral("00:00");
};

// The arrival goes into OraRit and the end into OraRic.
TScheda scheda(const Prenotazione& p) {
    TScheda s;
    s.setField(TScheda::DataRit, p.data);
    s.setField(TScheda::Menu, p.menu);
    s.setField(TScheda::Tavoli, p.tavoli);
    s.setField(TScheda::Stato, p.stato);
    s.setField(TScheda::Cliente, p.cliente);
    s.setField(TScheda::OraRit, p.ora);
    s.setField(TScheda::OraRic, p.fine);
    return s;
}

// A booking on the default date with the given arrival, end and meal, and no tables.
Prenotazione alle(const QString& ora, const QString& fine, const QString& menu = QStringLiteral("Cena")) {
    Prenotazione p;
    p.ora = ora;
    p.fine = fine;
    p.menu = menu;
    return p;
}

} // namespace

// Needed so Prenotazione can be a column of the data tables.
Q_DECLARE_METATYPE(Prenotazione)

// Which tables a booking names, when it holds them, and which other bookings hold one of them at the same time.
class TestTavoli final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts the files made, so each call of archivio writes a new "N.tav" in the one folder that
    // lives as long as the test object.
    int m_numero = 0;

    // Appends the bookings in order, so the first is at position 1 (see giaAssegnati). It returns
    // an empty path if opening, any append or closing fails.
    QString archivio(const QList<Prenotazione>& prenotazioni) {
        const QString path = m_dir.filePath(QStringLiteral("%1.tav").arg(++m_numero));
        TArchivio a;
        if (!a.Apri(path))
            return {};
        for (const Prenotazione& p : prenotazioni)
            if (!a.Accoda(scheda(p)))
                return {};
        return a.Chiudi() ? path : QString();
    }

private Q_SLOTS:
    void tavoliIndicati_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("tavoli");
        const QStringList dueTre{QStringLiteral("2"), QStringLiteral("3")};
        // Each separator reads the same two tables.
        QTest::newRow("plus") << QStringLiteral("2+3") << dueTre;
        QTest::newRow("slash") << QStringLiteral("2/3") << dueTre;
        QTest::newRow("e") << QStringLiteral("2 e 3") << dueTre;
        QTest::newRow("comma") << QStringLiteral("2, 3") << dueTre;
        // The prefixes "tav." and "T" are dropped before the number.
        QTest::newRow("tav. 2 e 3") << QStringLiteral("tav. 2 e 3") << dueTre;
        QTest::newRow("T2 / T3") << QStringLiteral("T2 / T3") << dueTre;
        QTest::newRow("Tavolo 12") << QStringLiteral("Tavolo 12") << QStringList{QStringLiteral("12")};
        // Leading zeros go, so "02" and "2" are one table and appear once.
        QTest::newRow("leading zeros") << QStringLiteral("02, 2, 003") << dueTre;
        // "0" and "00" are both table 0, kept once.
        QTest::newRow("table zero") << QStringLiteral("0 e 00") << QStringList{QStringLiteral("0")};
        // A range gives every table from one end to the other.
        QTest::newRow("a range") << QStringLiteral("6-8")
                                 << QStringList{QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
        QTest::newRow("a range with blanks and more")
            << QStringLiteral("6 - 7, 10")
            << QStringList{QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("10")};
        // A range this wide is not expanded: only its two ends are kept.
        QTest::newRow("a slip of the keys: the ends only")
            << QStringLiteral("1-500") << QStringList{QStringLiteral("1"), QStringLiteral("500")};
        // Letters after a number stay, lowercased.
        QTest::newRow("letters after the number")
            << QStringLiteral("2A, 2b") << QStringList{QStringLiteral("2a"), QStringLiteral("2b")};
        // Numbers inside the parentheses are not tables.
        QTest::newRow("a comment") << QStringLiteral("9 (3 coperti, sala interna)") << QStringList{QStringLiteral("9")};
        // An unclosed parenthesis drops the rest of the text.
        QTest::newRow("an unclosed comment") << QStringLiteral("4 (vicino 5") << QStringList{QStringLiteral("4")};
        QTest::newRow("rooms") << QStringLiteral("Sala 1, Terrazza 1")
                               << QStringList{QStringLiteral("sala 1"), QStringLiteral("terrazza 1")};
        // A room's name carries on to a bare number that follows it, until another room is named.
        QTest::newRow("the room goes on")
            << QStringLiteral("Terrazza 1 e 2, Sala 3")
            << QStringList{QStringLiteral("terrazza 1"), QStringLiteral("terrazza 2"), QStringLiteral("sala 3")};
        QTest::newRow("a range in a room")
            << QStringLiteral("sala 6-7") << QStringList{QStringLiteral("sala 6"), QStringLiteral("sala 7")};
        // A name without a number does not carry on, so "4" stays a bare number.
        QTest::newRow("a named table, then a number")
            << QStringLiteral("Terrazza, 4") << QStringList{QStringLiteral("terrazza"), QStringLiteral("4")};
        // Words after a number are a remark, not a table.
        QTest::newRow("a remark after the number")
            << QStringLiteral("12 vicino alla finestra") << QStringList{QStringLiteral("12")};
        QTest::newRow("a name") << QStringLiteral("  Terrazza ") << QStringList{QStringLiteral("terrazza")};
        QTest::newRow("a name in capitals") << QStringLiteral("TERRAZZA") << QStringList{QStringLiteral("terrazza")};
        QTest::newRow("blank") << QStringLiteral("   ") << QStringList{};
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void tavoliIndicati() {
        QFETCH(QString, testo);
        QFETCH(QStringList, tavoli);
        QCOMPARE(TavoliIndicati(testo), tavoli);
    }

    // From the arrival to the end given, or for the meal's length; none without an arrival.
    void orario_data() {
        QTest::addColumn<Prenotazione>("p");
        QTest::addColumn<QString>("orario"); // empty: none
        // With an end given, that end is used whatever the meal.
        QTest::newRow("the end given") << alle(QStringLiteral("19:00"), QStringLiteral("20:45"))
                                       << QStringLiteral("19:00–20:45");
        // An end earlier than the arrival is read as after midnight.
        QTest::newRow("past midnight") << alle(QStringLiteral("23:00"), QStringLiteral("01:30"))
                                       << QStringLiteral("23:00–01:30");
        // No end: the dinner's length applies, 20:30 + 2 h 15 = 22:45.
        QTest::newRow("no end: dinner") << alle(QStringLiteral("20:30"), QStringLiteral("00:00"))
                                        << QStringLiteral("20:30–22:45");
        // "cena 2° turno" counts as dinner: 21:00 + 2 h 15 = 23:15.
        QTest::newRow("no end: dinner, second seating")
            << alle(QStringLiteral("21:00"), QStringLiteral("00:00"), QStringLiteral("cena 2° turno"))
            << QStringLiteral("21:00–23:15");
        // A lunch lasts 1 h 45: 12:30 gives 14:15.
        QTest::newRow("no end: lunch") << alle(QStringLiteral("12:30"), QStringLiteral("00:00"),
                                               QStringLiteral("Pranzo"))
                                       << QStringLiteral("12:30–14:15");
        // A breakfast lasts 1 h, whatever the case of the menu text.
        QTest::newRow("no end: breakfast")
            << alle(QStringLiteral("08:00"), QStringLiteral("00:00"), QStringLiteral("COLAZIONE"))
            << QStringLiteral("08:00–09:00");
        // Any other meal lasts 2 h: 18:00 gives 20:00.
        QTest::newRow("no end: another meal")
            << alle(QStringLiteral("18:00"), QStringLiteral("00:00"), QStringLiteral("Aperitivo"))
            << QStringLiteral("18:00–20:00");
        // 20:00 plus the default dinner length of 2 h 15 gives 22:15.
        QTest::newRow("an end equal to the arrival is none")
            << alle(QStringLiteral("20:00"), QStringLiteral("20:00")) << QStringLiteral("20:00–22:15");
        // An arrival of 00:00 counts as none, so there is no time at all.
        QTest::newRow("no arrival") << alle(QStringLiteral("00:00"), QStringLiteral("22:00")) << QStringLiteral("");
        // An arrival that is not a valid time gives no time either.
        QTest::newRow("an arrival that is no time")
            << alle(QStringLiteral("25:10"), QStringLiteral("22:00")) << QStringLiteral("");
    }
    void orario() {
        QFETCH(Prenotazione, p);
        QFETCH(QString, orario);
        const std::optional<Orario> o = OrarioDi(scheda(p));
        // TestoOrario joins the two times with an en dash.
        QCOMPARE(o ? TestoOrario(*o) : QString(), orario);
    }

    void meals_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("pasto");
        QTest::newRow("Cena") << QStringLiteral("Cena") << int(Pasto::Cena);
        // Leading blanks and words after the meal's name still give dinner.
        QTest::newRow("second seating") << QStringLiteral(" cena 2° turno") << int(Pasto::Cena);
        // A longer word that only starts with "Cena" is another meal.
        QTest::newRow("a longer word") << QStringLiteral("Cenacolo") << int(Pasto::Altro);
        QTest::newRow("PRANZO") << QStringLiteral("PRANZO") << int(Pasto::Pranzo);
        QTest::newRow("Colazione") << QStringLiteral("Colazione") << int(Pasto::Colazione);
        // An empty menu is Altro.
        QTest::newRow("empty") << QStringLiteral("") << int(Pasto::Altro);
    }
    void meals() {
        QFETCH(QString, menu);
        QFETCH(int, pasto);
        QCOMPARE(int(PastoDi(menu)), pasto);
    }

    // Two bookings of one date meet when their times overlap, whatever their meals; without an arrival time, by
    // their meal.
    void siIncontrano_data() {
        QTest::addColumn<Prenotazione>("a");
        QTest::addColumn<Prenotazione>("b");
        QTest::addColumn<bool>("incontro");
        const QString nessuna = QStringLiteral("00:00");
        // The first ends at 20:45, before the second comes at 21:00.
        QTest::newRow("a second seating after the first") << alle(QStringLiteral("19:00"), QStringLiteral("20:45"))
                                                          << alle(QStringLiteral("21:00"), nessuna) << false;
        // An end equal to the next arrival does not count as meeting.
        QTest::newRow("the first ends as the second comes") << alle(QStringLiteral("19:00"), QStringLiteral("21:00"))
                                                            << alle(QStringLiteral("21:00"), nessuna) << false;
        QTest::newRow("the first is still at table")
            << alle(QStringLiteral("19:00"), QStringLiteral("21:15")) << alle(QStringLiteral("21:00"), nessuna) << true;
        // 19:00 + 2 h 15 = 21:15, past the 21:00 arrival.
        QTest::newRow("no end: a dinner lasts 2 h 15")
            << alle(QStringLiteral("19:00"), nessuna) << alle(QStringLiteral("21:00"), nessuna) << true;
        // 12:00 + 1 h 45 = 13:45, exactly the second arrival, so the two do not meet.
        QTest::newRow("no end: a lunch lasts 1 h 45")
            << alle(QStringLiteral("12:00"), nessuna, QStringLiteral("Pranzo"))
            << alle(QStringLiteral("13:45"), nessuna, QStringLiteral("Pranzo")) << false;
        QTest::newRow("different meal texts that overlap")
            << alle(QStringLiteral("20:00"), nessuna)
            << alle(QStringLiteral("21:00"), nessuna, QStringLiteral("Cena 2° turno")) << true;
        // 22:30–01:00 and 23:45 + 2 h 15 overlap past midnight on the same date.
        QTest::newRow("past midnight meets a late arrival")
            << alle(QStringLiteral("22:30"), QStringLiteral("01:00")) << alle(QStringLiteral("23:45"), nessuna) << true;
        // A night ending at 01:00 does not reach an 08:00 breakfast of the same date.
        QTest::newRow("past midnight does not reach the morning")
            << alle(QStringLiteral("22:30"), QStringLiteral("01:00"))
            << alle(QStringLiteral("08:00"), nessuna, QStringLiteral("Colazione")) << false;
        // Without an arrival the menus are compared ignoring case and outer blanks, so " CENA"
        // matches "Cena" even at 13:00.
        QTest::newRow("no arrival, same meal")
            << alle(nessuna, nessuna) << alle(QStringLiteral("13:00"), nessuna, QStringLiteral(" CENA")) << true;
        // "Cena 2° turno" is not the menu "Cena" here, though PastoDi reads both as dinner.
        QTest::newRow("no arrival, another meal")
            << alle(nessuna, nessuna) << alle(QStringLiteral("20:00"), nessuna, QStringLiteral("Cena 2° turno"))
            << false;
    }
    void siIncontrano() {
        QFETCH(Prenotazione, a);
        QFETCH(Prenotazione, b);
        QFETCH(bool, incontro);
        // Checked both ways, so the result must not depend on the order of the two.
        QCOMPARE(SiIncontrano(scheda(a), scheda(b)), incontro);
        QCOMPARE(SiIncontrano(scheda(b), scheda(a)), incontro);
    }

    // The lengths are one setting: a longer dinner makes two seatings meet.
    void mealLengthsAreASetting() {
        // By default 19:00 + 2 h 15 = 21:15 comes before 21:20; with 150 minutes the first seating
        // lasts until 21:30, so the two meet.
        DurataPasti lunga;
        lunga.cena = 150;
        const TScheda prima = scheda(alle(QStringLiteral("19:00"), QStringLiteral("00:00")));
        const TScheda seconda = scheda(alle(QStringLiteral("21:20"), QStringLiteral("00:00")));
        QVERIFY(!SiIncontrano(prima, seconda));
        QVERIFY(SiIncontrano(prima, seconda, lunga));
    }

    // The booking being saved is "Cena" of 14/12/2026 at 20:30 on tables 2+3 unless the row says otherwise; the
    // archive holds one other booking. `posizione` is the saved booking's own position (0: a new one).
    void giaAssegnati_data() {
        QTest::addColumn<Prenotazione>("salvata");
        QTest::addColumn<Prenotazione>("altra");
        QTest::addColumn<qint64>("posizione");
        QTest::addColumn<bool>("conflitto");
        Prenotazione salvata;
        salvata.tavoli = QStringLiteral("2+3");
        // The other booking is the same dinner at the same time, for another customer.
        const auto altra = [](const QString& tavoli) {
            Prenotazione p;
            p.tavoli = tavoli;
            p.cliente = QStringLiteral("Bianchi Anna");
            return p;
        };
        // "T3" is table 3, which the saved booking also names.
        QTest::newRow("shares table 3") << salvata << altra(QStringLiteral("T3")) << qint64(0) << true;
        QTest::newRow("other tables") << salvata << altra(QStringLiteral("4, 5")) << qint64(0) << false;
        // Table 9 only; the 3 inside the comment is not a table.
        QTest::newRow("a comment names no table")
            << salvata << altra(QStringLiteral("9 (3 coperti, sala interna)")) << qint64(0) << false;
        // The earlier seating ends at 20:15, before the 20:30 arrival.
        Prenotazione prima = altra(QStringLiteral("3"));
        prima.ora = QStringLiteral("18:00");
        prima.fine = QStringLiteral("20:15");
        QTest::newRow("an earlier seating") << salvata << prima << qint64(0) << false;
        Prenotazione domani = altra(QStringLiteral("3"));
        domani.data = QStringLiteral("15/12/2026");
        QTest::newRow("another day") << salvata << domani << qint64(0) << false;
        // A cancelled or no-show booking, on either side, holds no table; the state text's case
        // differs between the two.
        for (const char* stato : {"Annullata", "non presentata"}) {
            Prenotazione libera = altra(QStringLiteral("3"));
            libera.stato = QLatin1String(stato);
            QTest::addRow("the other is %s", stato) << salvata << libera << qint64(0) << false;
            Prenotazione salvataLibera = salvata;
            salvataLibera.stato = QLatin1String(stato);
            QTest::addRow("the saved one is %s", stato)
                << salvataLibera << altra(QStringLiteral("3")) << qint64(0) << false;
        }
        // An arrived booking still holds its tables.
        Prenotazione arrivata = altra(QStringLiteral("3"));
        arrivata.stato = QStringLiteral("Arrivata");
        QTest::newRow("the other has arrived") << salvata << arrivata << qint64(0) << true;
        // Position 1 is the other booking's own place, so it is skipped as the saved booking's
        // stored copy.
        QTest::newRow("its own stored self") << salvata << altra(QStringLiteral("3")) << qint64(1) << false;
        Prenotazione terrazza = salvata;
        terrazza.tavoli = QStringLiteral("Terrazza");
        // Named tables match with case ignored.
        QTest::newRow("a named table") << terrazza << altra(QStringLiteral("terrazza")) << qint64(0) << true;
        Prenotazione senzaTavoli = salvata;
        senzaTavoli.tavoli.clear();
        // With no tables named there is nothing to clash.
        QTest::newRow("no tables given") << senzaTavoli << altra(QString()) << qint64(0) << false;
    }
    void giaAssegnati() {
        QFETCH(Prenotazione, salvata);
        QFETCH(Prenotazione, altra);
        QFETCH(qint64, posizione);
        QFETCH(bool, conflitto);
        const EsitoTavoli esito = CercaTavoliGiaAssegnati(archivio({altra}), scheda(salvata), posizione);
        // letto true means the archive was read, so an empty list really means no conflict.
        QVERIFY(esito.letto);
        QCOMPARE(esito.prenotazioni.size(), conflitto ? 1 : 0);
        if (conflitto) {
            // The archive holds one booking, at position 1.
            QCOMPARE(esito.prenotazioni.first().posizione, 1);
            QCOMPARE(esito.prenotazioni.first().cliente, QStringLiteral("Bianchi Anna"));
        }
    }

    void domandaNominaOgniPrenotazioneConIlSuoOrario() {
        Prenotazione salvata = alle(QStringLiteral("20:30"), QStringLiteral("22:30"));
        salvata.tavoli = QStringLiteral("2+3");
        // 19:45 with no end is a dinner until 22:00, overlapping 20:30–22:30 on table 2.
        Prenotazione a = alle(QStringLiteral("19:45"), QStringLiteral("00:00"));
        a.tavoli = QStringLiteral("2");
        a.cliente = QStringLiteral("Bianchi Anna");
        // No arrival: it meets the saved dinner by menu, on table 3.
        Prenotazione b = alle(QStringLiteral("00:00"), QStringLiteral("00:00"));
        b.tavoli = QStringLiteral("T3 e T4");
        b.cliente = QStringLiteral("Verdi Luca");
        // Same time as a, but on table 7, which the saved booking does not name.
        Prenotazione libero = a;
        libero.tavoli = QStringLiteral("7");
        const EsitoTavoli esito = CercaTavoliGiaAssegnati(archivio({a, libero, b}), scheda(salvata), 0);
        QVERIFY(esito.letto);
        QCOMPARE(esito.prenotazioni.size(), 2);
        // b is third in the archive, after the table-7 booking that is skipped.
        QCOMPARE(esito.prenotazioni.at(1).posizione, 3);
        // Each booking is shown with its computed time, or "senza ora di arrivo", and its tables
        // as typed.
        QCOMPARE(DomandaTavoliGiaAssegnati(scheda(salvata), esito.prenotazioni),
                 QStringLiteral("Attenzione: il giorno 14/12/2026 (20:30–22:30) i tavoli indicati sono già assegnati, "
                                "in tutto o in parte, a:\r\n"
                                "- Bianchi Anna, 19:45–22:00, tavoli 2\r\n"
                                "- Verdi Luca, Cena senza ora di arrivo, tavoli T3 e T4\r\n\r\n"
                                "Si vuole salvare comunque la scheda?"));
        // The saved booking's own heading uses the same wording when it has no arrival.
        QVERIFY(
            DomandaTavoliGiaAssegnati(scheda(b), esito.prenotazioni)
                .startsWith(QStringLiteral("Attenzione: il giorno 14/12/2026 (Cena senza ora di arrivo) i tavoli")));

        // A crowded evening: ten bookings by name, then how many more.
        QList<TavoloGiaAssegnato> molte;
        // Times are minutes from midnight: 1200 is 20:00 and 1335 is 22:15, as the expected text
        // shows.
        for (int i = 1; i <= 13; ++i)
            molte.append({i, QStringLiteral("Cliente %1").arg(i), QStringLiteral("Cena"), Orario{1200, 1335},
                          QStringLiteral("1")});
        const QString lunga = DomandaTavoliGiaAssegnati(scheda(salvata), molte);
        // The first ten are named, and the three left are only counted.
        QVERIFY(
            lunga.contains(QStringLiteral("- Cliente 10, 20:00–22:15, tavoli 1\r\n- e 3 altre prenotazioni\r\n\r\n")));
        QVERIFY(!lunga.contains(QStringLiteral("Cliente 11")));
        // With eleven, the one left over takes the singular wording.
        molte.resize(11);
        QVERIFY(DomandaTavoliGiaAssegnati(scheda(salvata), molte)
                    .contains(QStringLiteral("- e un'altra prenotazione\r\n")));
    }

    void archivioNonLeggibile() {
        // A folder where the archive should be: it cannot be read, and the save must not go on as if it were free.
        const QString path = m_dir.filePath(QStringLiteral("cartella.tav"));
        QVERIFY(QDir().mkpath(path));
        Prenotazione salvata;
        salvata.tavoli = QStringLiteral("1");
        // letto is false and errore is filled, so the caller can tell a failed read from no
        // conflict.
        const EsitoTavoli esito = CercaTavoliGiaAssegnati(path, scheda(salvata), 0);
        QVERIFY(!esito.letto);
        QVERIFY(!esito.errore.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTavoli)
#include "tst_tavoli.moc"
