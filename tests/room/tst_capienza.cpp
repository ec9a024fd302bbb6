/*
 * Checks how the room's capacity is counted from bookings built with the `Prenotazione` helpers.
 * `SommaCoperti` adds the other bookings to a booking's meal and arrival quarter.
 * `DomandaCapienza` turns those sums and the room's limits into the question asked before saving.
 * `LeggiRiempimento` reads a year's archive into a month of covers by day and meal, and
 * `TestoRiempimento` marks a cell over its limit.
 */
#include "room/Capienza.h"
#include "room/SchedeProva.h"

#include <QTest>

// Lets `QTest::addColumn` and `QFETCH` carry a whole booking as one column of data.
Q_DECLARE_METATYPE(Prenotazione)

// The covers of a meal and of a quarter of an hour, against what the kitchen can take.
class TestCapienza final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Beside a dinner of 14/12/2026 at 20:30 for 4: what one other booking of the day adds to the meal's covers and to
    // the covers arriving from 20:30 to 20:44.
    void somme_data() {
        QTest::addColumn<Prenotazione>("altra");
        QTest::addColumn<qint64>("pasto");
        QTest::addColumn<qint64>("quarto");
        // Each row copies this default (a dinner for 2 at 20:30) and changes only what the case is
        // about.
        const Prenotazione p;
        QTest::newRow("the same meal, an earlier quarter")
            << Prenotazione(p).a(QStringLiteral("20:00")).per(6) << qint64(6) << qint64(0);
        // A second seating counts as the same dinner: 20:44 is still within the 20:30–20:44
        // quarter, so its 3 covers count both ways.
        QTest::newRow("a second seating is the same meal, in the same quarter")
            << Prenotazione(p).a(QStringLiteral("20:44")).per(3).pasto(QStringLiteral("cena 2° turno")) << qint64(3)
            << qint64(3);
        // A different meal adds nothing to the dinner, but its 20:35 arrival still falls in the
        // quarter.
        QTest::newRow("another meal arriving in the quarter")
            << Prenotazione(p).a(QStringLiteral("20:35")).per(5).pasto(QStringLiteral("Aperitivo")) << qint64(0)
            << qint64(5);
        QTest::newRow("the next quarter") << Prenotazione(p).a(QStringLiteral("20:45")) << qint64(2) << qint64(0);
        // "00:00" stands for no arrival time, so the booking adds to the meal only.
        QTest::newRow("no arrival time: the meal only")
            << Prenotazione(p).a(QStringLiteral("00:00")).per(7) << qint64(7) << qint64(0);
        QTest::newRow("cancelled counts nothing")
            << Prenotazione(p).per(10).inStato(QStringLiteral("Annullata")) << qint64(0) << qint64(0);
        // The lower-case spelling shows that the state is matched regardless of case.
        QTest::newRow("not presented counts nothing")
            << Prenotazione(p).per(10).inStato(QStringLiteral("non presentata")) << qint64(0) << qint64(0);
        QTest::newRow("arrived counts") << Prenotazione(p).per(10).inStato(QStringLiteral("Arrivata")) << qint64(10)
                                        << qint64(10);
    }
    void somme() {
        QFETCH(Prenotazione, altra);
        QFETCH(qint64, pasto);
        QFETCH(qint64, quarto);
        // The 4 covers of the booking itself are never in the sums; only `altra` is counted.
        const CopertiAccanto accanto = SommaCoperti({altra.scheda()}, Prenotazione().per(4).scheda());
        QCOMPARE(accanto.pasto, pasto);
        QCOMPARE(accanto.quarto, std::optional<qint64>(quarto));
        // Without an arrival time the booking has no quarter.
        QCOMPARE(SommaCoperti({altra.scheda()}, Prenotazione().a(QStringLiteral("00:00")).scheda()).quarto,
                 std::nullopt);
    }

    // The question names each limit passed, with the totals with and without the booking; at the limit, without a
    // limit, or for a booking that holds no table, there is nothing to ask.
    void domanda() {
        ImpostazioniSala sala;
        sala.copertiPasto = 80;
        sala.copertiQuarto = 24;
        const TScheda sei = Prenotazione().per(6).scheda();
        // 78 + 6 = 84 passes the 80 per meal, and 20 + 6 = 26 passes the 24 per quarter, so both
        // limits are listed.
        QCOMPARE(DomandaCapienza(sala, sei, {78, 20}),
                 QStringLiteral("Attenzione: con questa prenotazione si supera la capienza indicata nelle impostazioni "
                                "della sala:\r\n"
                                "- Cena del 14/12/2026: 84 coperti con questa prenotazione, 78 senza; il massimo per "
                                "pasto è 80;\r\n"
                                "- arrivi dalle 20:30 alle 20:44: 26 nuovi coperti con questa prenotazione, 20 senza; "
                                "il massimo per quarto d'ora è 24.\r\n\r\n"
                                "Si vuole salvare comunque la scheda?"));
        // 74 + 6 = 80 only reaches the meal limit, while 19 + 6 = 25 passes the quarter's 24, so
        // only the quarter is named.
        const QString soloQuarto = DomandaCapienza(sala, sei, {74, 19});
        QVERIFY2(soloQuarto.contains(QStringLiteral("25 nuovi coperti")) &&
                     !soloQuarto.contains(QStringLiteral("Cena")),
                 qPrintable(soloQuarto));
        // 80 and 24 both reach their limits exactly and pass neither, so nothing is asked.
        QCOMPARE(DomandaCapienza(sala, sei, {74, 18}), QString());
        // With no quarter sum, only the meal's line is listed.
        QCOMPARE(DomandaCapienza(sala, sei, {78, std::nullopt}).count(QStringLiteral("\r\n- ")), 1);
        // Default settings set no limit, so even 1000 covers ask nothing.
        QCOMPARE(DomandaCapienza(ImpostazioniSala(), sei, {1000, 1000}), QString());
        QCOMPARE(DomandaCapienza(sala, Prenotazione().per(6).inStato(QStringLiteral("Annullata")).scheda(), {78, 20}),
                 QString());
        // The meal's name is shown as the booking gives it, and 90 covers pass 80 even from a
        // count of 0.
        QVERIFY(DomandaCapienza(sala, Prenotazione().per(90).pasto(QStringLiteral("Brunch")).scheda(), {0, 0})
                    .contains(QStringLiteral("- Brunch del 14/12/2026: 90 coperti")));
    }

    // A month's covers by day and meal, read from the year's archive; the cell's text says "!" beyond the capacity.
    void riempimentoDelMese() {
        // December holds dinner 4 + 3 on the 14th, lunch 2 on the 1st, and breakfast 5 and brunch
        // 6 on the 31st. The cancelled 9 is left out, and the 8 on 14/11 belongs to November.
        const QString path = archivioDi(
            m_dir, {Prenotazione().per(4), Prenotazione().per(3).pasto(QStringLiteral("cena 2° turno")),
                    Prenotazione().per(9).inStato(QStringLiteral("Annullata")),
                    Prenotazione().per(2).pasto(QStringLiteral("Pranzo")).il(QStringLiteral("01/12/2026")),
                    Prenotazione().per(5).pasto(QStringLiteral("Colazione")).il(QStringLiteral("31/12/2026")),
                    Prenotazione().per(6).pasto(QStringLiteral("Brunch")).il(QStringLiteral("31/12/2026")),
                    Prenotazione().per(8).il(QStringLiteral("14/11/2026"))});
        QVERIFY(!path.isEmpty());
        const RiempimentoMese mese = LeggiRiempimento(path, 2026, 12);
        QVERIFY(mese.letto);
        QCOMPARE(mese.giorni.size(), 31);
        // Days are numbered from 1, so they are stored at index day − 1; the meal's enum value
        // picks the column.
        const auto coperti = [&mese](int giorno, Pasto pasto) {
            return mese.giorni.at(giorno - 1).at(std::size_t(pasto));
        };
        QCOMPARE(coperti(14, Pasto::Cena), 7);
        QCOMPARE(coperti(1, Pasto::Pranzo), 2);
        QCOMPARE(coperti(31, Pasto::Colazione), 5);
        // Brunch has no meal of its own and falls under `Pasto::Altro`.
        QCOMPARE(coperti(31, Pasto::Altro), 6);
        qint64 tutti = 0;
        for (const CopertiPasti& g : mese.giorni)
            for (qint64 n : g)
                tutti += n;
        // 4 + 3 + 2 + 5 + 6 = 20.
        QCOMPARE(tutti, 20);
        // The month's length follows the calendar: February 2026 has 28 days.
        QCOMPARE(LeggiRiempimento(path, 2026, 2).giorni.size(), 28);
        QCOMPARE(LeggiRiempimento(path, 2026, 11).giorni.at(13).at(std::size_t(Pasto::Cena)), 8);

        // Only a count beyond the limit is marked. Reaching it exactly, or having no limit, shows
        // the bare number.
        QCOMPARE(TestoRiempimento(84, 80), QStringLiteral("84 !"));
        QCOMPARE(TestoRiempimento(80, 80), QStringLiteral("80"));
        QCOMPARE(TestoRiempimento(500, std::nullopt), QStringLiteral("500"));
    }
};

QTEST_GUILESS_MAIN(TestCapienza)
#include "tst_capienza.moc"
