#include "room/SchedeProva.h"
#include "room/TavoliLiberi.h"

#include <QDir>
#include <QTest>

Q_DECLARE_METATYPE(Prenotazione)

namespace {

// Tables 1 (2 seats), 2 and 3 (4 each) in the Sala, 4 (6) on the Terrazza; the joins 1+2 (6), 2+3 (8), 3+4 (10).
ImpostazioniSala sala() {
    ImpostazioniSala s;
    s.tavoli = {{QStringLiteral("1"), QStringLiteral("Sala"), 2},
                {QStringLiteral("2"), QStringLiteral("Sala"), 4},
                {QStringLiteral("3"), QStringLiteral("Sala"), 4},
                {QStringLiteral("4"), QStringLiteral("Terrazza"), 6}};
    s.unioni = {{{QStringLiteral("1"), QStringLiteral("2")}, 6},
                {{QStringLiteral("2"), QStringLiteral("3")}, 8},
                {{QStringLiteral("3"), QStringLiteral("4")}, 10}};
    return s;
}

QStringList testi(const QList<PostoSala>& posti) {
    QStringList out;
    for (const PostoSala& p : posti)
        out << p.testo;
    return out;
}

} // namespace

// "Have you a table for five at 20:30?": the room's tables and joins that seat the party and that nobody holds at
// that time, best fit first.
class TestTavoliLiberi final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // The request is a dinner of 14/12/2026 at 20:30 with no end given (so until 22:45), for `persone`; the day holds
    // the one booking `altra` (none when it has no tables).
    void proposte_data() {
        QTest::addColumn<int>("persone");
        QTest::addColumn<Prenotazione>("altra");
        QTest::addColumn<int>("cena"); // the room's length of a dinner in minutes, 0: the default 2 h 15
        QTest::addColumn<QStringList>("proposte");
        const Prenotazione nessuna;
        const QString l = QStringLiteral("1,2,3,4,1+2,2+3,3+4");
        const auto lista = [](const char* t) { return QString::fromLatin1(t).split(u',', Qt::SkipEmptyParts); };
        QTest::newRow("two in an empty room: fewest seats left first") << 2 << nessuna << 0 << l.split(u',');
        QTest::newRow("five: a table before a join of as many seats") << 5 << nessuna << 0 << lista("4,1+2,2+3,3+4");
        QTest::newRow("seven: joins only") << 7 << nessuna << 0 << lista("2+3,3+4");
        QTest::newRow("eleven: nothing seats them") << 11 << nessuna << 0 << QStringList();
        QTest::newRow("a table held at the same time")
            << 5 << tavoli(QStringLiteral("4")).a(QStringLiteral("20:00")) << 0 << lista("1+2,2+3");
        QTest::newRow("a join's text holds each of its tables")
            << 2 << tavoli(QStringLiteral("2+3")).a(QStringLiteral("19:30")) << 0 << lista("1,4");
        QTest::newRow("a seating that has left")
            << 5 << tavoli(QStringLiteral("T4")).a(QStringLiteral("18:00")).finoA(QStringLiteral("20:30")) << 0
            << lista("4,1+2,2+3,3+4");
        QTest::newRow("a seating still at table")
            << 5 << tavoli(QStringLiteral("4")).a(QStringLiteral("18:00")).finoA(QStringLiteral("20:45")) << 0
            << lista("1+2,2+3");
        QTest::newRow("a later seating that comes before the party leaves")
            << 5 << tavoli(QStringLiteral("4")).a(QStringLiteral("22:00")) << 0 << lista("1+2,2+3");
        QTest::newRow("a dinner of the default length has left")
            << 5 << tavoli(QStringLiteral("4")).a(QStringLiteral("18:15")) << 0 << lista("4,1+2,2+3,3+4");
        QTest::newRow("a dinner of the room's longer length has not")
            << 5 << tavoli(QStringLiteral("4")).a(QStringLiteral("18:15")) << 150 << lista("1+2,2+3");
        QTest::newRow("cancelled holds nothing")
            << 5 << tavoli(QStringLiteral("4")).inStato(QStringLiteral("Annullata")) << 0 << lista("4,1+2,2+3,3+4");
        QTest::newRow("not presented holds nothing")
            << 5 << tavoli(QStringLiteral("4")).inStato(QStringLiteral("Non presentata")) << 0
            << lista("4,1+2,2+3,3+4");
        QTest::newRow("arrived holds") << 5 << tavoli(QStringLiteral("4")).inStato(QStringLiteral("Arrivata")) << 0
                                       << lista("1+2,2+3");
        QTest::newRow("no arrival time: the same meal holds")
            << 5 << tavoli(QStringLiteral("4")).a(QStringLiteral("00:00")) << 0 << lista("1+2,2+3");
        QTest::newRow("no arrival time: another meal holds nothing")
            << 5 << tavoli(QStringLiteral("4")).a(QStringLiteral("00:00")).pasto(QStringLiteral("Pranzo")) << 0
            << lista("4,1+2,2+3,3+4");
        QTest::newRow("an old free text: a table the room lacks, a comment")
            << 5 << tavoli(QStringLiteral("9 (il 4 era occupato)")) << 0 << lista("4,1+2,2+3,3+4");
    }
    void proposte() {
        QFETCH(int, persone);
        QFETCH(Prenotazione, altra);
        QFETCH(int, cena);
        QFETCH(QStringList, proposte);
        ImpostazioniSala s = sala();
        if (cena > 0)
            s.durate.cena = cena;
        const QList<TScheda> giornata = altra.tavoli.isEmpty() ? QList<TScheda>() : QList<TScheda>{altra.scheda()};
        QCOMPARE(testi(ProposteTavoli(s, giornata, Prenotazione().per(persone).scheda())), proposte);
    }

    // Each answer with what the list shows: the area (a join's areas), the seats, and whether it is a join.
    void leVociDellElenco() {
        const QList<PostoSala> p = ProposteTavoli(sala(), {}, Prenotazione().per(6).scheda());
        QCOMPARE(p.size(), 4);
        QCOMPARE(p.at(0).area, QStringLiteral("Terrazza"));
        QVERIFY(!p.at(0).unione);
        QCOMPARE(p.at(1).area, QStringLiteral("Sala"));
        QCOMPARE(p.at(1).posti, 6);
        QVERIFY(p.at(1).unione);
        QCOMPARE(p.at(3).area, QStringLiteral("Sala / Terrazza"));
    }

    // From the archive: the request's own day only, and not the booking being changed itself.
    void dallArchivio() {
        const QString path = archivioDi(m_dir, {tavoli(QStringLiteral("4")), tavoli(QStringLiteral("2")),
                                                tavoli(QStringLiteral("3")).il(QStringLiteral("15/12/2026"))});
        QVERIFY(!path.isEmpty());
        const TScheda richiesta = Prenotazione().per(5).scheda();
        EsitoTavoliLiberi esito = CercaTavoliLiberi(path, sala(), richiesta, 0);
        QVERIFY(esito.letto);
        QCOMPARE(testi(esito.proposte), QStringList());
        // Booking 1 is the one being changed: its table 4 is free for it; table 3 is held on another day only.
        esito = CercaTavoliLiberi(path, sala(), richiesta, 1);
        QCOMPARE(testi(esito.proposte), (QStringList{QStringLiteral("4"), QStringLiteral("3+4")}));

        const QString cartella = m_dir.filePath(QStringLiteral("cartella.tav"));
        QVERIFY(QDir().mkpath(cartella));
        esito = CercaTavoliLiberi(cartella, sala(), richiesta, 0);
        QVERIFY(!esito.letto);
        QVERIFY(!esito.errore.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTavoliLiberi)
#include "tst_tavoliliberi.moc"
