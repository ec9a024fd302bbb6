#include "register/archive/Archivio.h"
#include "room/Tavoli.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Prenotazione {
    QString data = QStringLiteral("14/12/2026");
    QString menu = QStringLiteral("Cena");
    QString tavoli;
    QString stato = QStringLiteral("Confermata");
    QString cliente = QStringLiteral("Rossi Mario");
    QString ora = QStringLiteral("20:30");
};

TScheda scheda(const Prenotazione& p) {
    TScheda s;
    s.setField(TScheda::DataRit, p.data);
    s.setField(TScheda::Menu, p.menu);
    s.setField(TScheda::Tavoli, p.tavoli);
    s.setField(TScheda::Stato, p.stato);
    s.setField(TScheda::Cliente, p.cliente);
    s.setField(TScheda::OraRit, p.ora);
    return s;
}

} // namespace

Q_DECLARE_METATYPE(Prenotazione)

// Which tables a booking names, and which other bookings already hold one of them for the same date and meal.
class TestTavoli final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_numero = 0;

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
        QTest::newRow("plus") << QStringLiteral("2+3") << dueTre;
        QTest::newRow("e") << QStringLiteral("2 e 3") << dueTre;
        QTest::newRow("comma") << QStringLiteral("2,3") << dueTre;
        QTest::newRow("letters and slash") << QStringLiteral("T2 / T3") << dueTre;
        QTest::newRow("a whole number") << QStringLiteral("Tavolo 12") << QStringList{QStringLiteral("12")};
        QTest::newRow("leading zeros") << QStringLiteral("02, 2, 003") << dueTre;
        QTest::newRow("table zero") << QStringLiteral("0 e 00") << QStringList{QStringLiteral("0")};
        QTest::newRow("a name") << QStringLiteral("  Terrazza ") << QStringList{QStringLiteral("terrazza")};
        QTest::newRow("a name in capitals") << QStringLiteral("TERRAZZA") << QStringList{QStringLiteral("terrazza")};
        QTest::newRow("a name with a number counts the number")
            << QStringLiteral("Sala 1") << QStringList{QStringLiteral("1")};
        QTest::newRow("blank") << QStringLiteral("   ") << QStringList{};
        QTest::newRow("empty") << QString() << QStringList{};
    }

    void tavoliIndicati() {
        QFETCH(QString, testo);
        QFETCH(QStringList, tavoli);
        QCOMPARE(TavoliIndicati(testo), tavoli);
    }

    // The booking being saved is "Cena" of 14/12/2026 on tables 2+3 unless the row says otherwise; the archive
    // holds one other booking. `posizione` is the saved booking's own position (0: a new one).
    void giaAssegnati_data() {
        QTest::addColumn<Prenotazione>("salvata");
        QTest::addColumn<Prenotazione>("altra");
        QTest::addColumn<qint64>("posizione");
        QTest::addColumn<bool>("conflitto");
        Prenotazione salvata;
        salvata.tavoli = QStringLiteral("2+3");
        const auto altra = [](const QString& tavoli) {
            Prenotazione p;
            p.tavoli = tavoli;
            p.cliente = QStringLiteral("Bianchi Anna");
            return p;
        };
        QTest::newRow("shares table 3") << salvata << altra(QStringLiteral("T3")) << qint64(0) << true;
        QTest::newRow("other tables") << salvata << altra(QStringLiteral("4, 5")) << qint64(0) << false;
        QTest::newRow("12 is not 1 or 2") << salvata << altra(QStringLiteral("Tavolo 12")) << qint64(0) << false;
        Prenotazione pranzo = altra(QStringLiteral("3"));
        pranzo.menu = QStringLiteral("Pranzo");
        QTest::newRow("another meal") << salvata << pranzo << qint64(0) << false;
        Prenotazione maiuscole = altra(QStringLiteral("3"));
        maiuscole.menu = QStringLiteral("  CENA ");
        QTest::newRow("the meal in capitals") << salvata << maiuscole << qint64(0) << true;
        Prenotazione domani = altra(QStringLiteral("3"));
        domani.data = QStringLiteral("15/12/2026");
        QTest::newRow("another day") << salvata << domani << qint64(0) << false;
        Prenotazione annullata = altra(QStringLiteral("3"));
        annullata.stato = QStringLiteral("Annullata");
        QTest::newRow("the other is cancelled") << salvata << annullata << qint64(0) << false;
        Prenotazione salvataAnnullata = salvata;
        salvataAnnullata.stato = QStringLiteral("annullata");
        QTest::newRow("the saved one is cancelled")
            << salvataAnnullata << altra(QStringLiteral("3")) << qint64(0) << false;
        QTest::newRow("its own stored self") << salvata << altra(QStringLiteral("3")) << qint64(1) << false;
        Prenotazione terrazza = salvata;
        terrazza.tavoli = QStringLiteral("Terrazza");
        QTest::newRow("a named table") << terrazza << altra(QStringLiteral("terrazza")) << qint64(0) << true;
        Prenotazione senzaTavoli = salvata;
        senzaTavoli.tavoli.clear();
        QTest::newRow("no tables given") << senzaTavoli << altra(QString()) << qint64(0) << false;
    }

    void giaAssegnati() {
        QFETCH(Prenotazione, salvata);
        QFETCH(Prenotazione, altra);
        QFETCH(qint64, posizione);
        QFETCH(bool, conflitto);
        const EsitoTavoli esito = CercaTavoliGiaAssegnati(archivio({altra}), scheda(salvata), posizione);
        QVERIFY(esito.letto);
        QCOMPARE(esito.prenotazioni.size(), conflitto ? 1 : 0);
        if (conflitto) {
            QCOMPARE(esito.prenotazioni.first().posizione, 1);
            QCOMPARE(esito.prenotazioni.first().cliente, QStringLiteral("Bianchi Anna"));
        }
    }

    void domandaNominaOgniPrenotazione() {
        Prenotazione salvata;
        salvata.tavoli = QStringLiteral("2+3");
        Prenotazione a;
        a.tavoli = QStringLiteral("2");
        a.cliente = QStringLiteral("Bianchi Anna");
        a.ora = QStringLiteral("19:45");
        Prenotazione b = a;
        b.tavoli = QStringLiteral("T3 e T4");
        b.cliente = QStringLiteral("Verdi Luca");
        b.ora = QStringLiteral("21:00");
        Prenotazione libero = a;
        libero.tavoli = QStringLiteral("7");
        const EsitoTavoli esito = CercaTavoliGiaAssegnati(archivio({a, libero, b}), scheda(salvata), 0);
        QVERIFY(esito.letto);
        QCOMPARE(esito.prenotazioni.size(), 2);
        QCOMPARE(esito.prenotazioni.at(1).posizione, 3);
        QCOMPARE(DomandaTavoliGiaAssegnati(scheda(salvata), esito.prenotazioni),
                 QStringLiteral("Attenzione: per lo stesso pasto del giorno 14/12/2026 (Cena) i tavoli indicati sono "
                                "già assegnati, in tutto o in parte, a:\r\n"
                                "- Bianchi Anna, ore 19:45, tavoli 2\r\n"
                                "- Verdi Luca, ore 21:00, tavoli T3 e T4\r\n\r\n"
                                "Si vuole salvare comunque la scheda?"));

        // A crowded evening: ten bookings by name, then how many more.
        QList<TavoloGiaAssegnato> molte;
        for (int i = 1; i <= 13; ++i)
            molte.append({i, QStringLiteral("Cliente %1").arg(i), QStringLiteral("20:00"), QStringLiteral("1")});
        const QString lunga = DomandaTavoliGiaAssegnati(scheda(salvata), molte);
        QVERIFY(
            lunga.contains(QStringLiteral("- Cliente 10, ore 20:00, tavoli 1\r\n- e 3 altre prenotazioni\r\n\r\n")));
        QVERIFY(!lunga.contains(QStringLiteral("Cliente 11")));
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
        const EsitoTavoli esito = CercaTavoliGiaAssegnati(path, scheda(salvata), 0);
        QVERIFY(!esito.letto);
        QVERIFY(!esito.errore.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTavoli)
#include "tst_tavoli.moc"
