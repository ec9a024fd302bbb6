/*
 * Tests how long intolerances are kept. `IntolleranzeScadute` rules on a single date,
 * `MesiConservazione` reads the period from the room's file, and `ApplicaConservazione` empties
 * expired intolerances across the yearly archives after making the day's copy of each.
 * `ConservazioneDelGiorno` wraps that into a run of at most once a day: it writes a line to the
 * record of operations and deletes old daily copies even when no period is set. The tests build
 * archives in a temporary folder with `accodaSchede` and the `prenotazione` helper.
 */
#include "SchedeProva.h"
#include "guests/Conservazione.h"
#include "guests/RegistroTrattamenti.h"
#include "register/archive/Archivio.h"
#include "register/archive/CopiaSicurezza.h"
#include "room/FileSala.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every booking has the same guest and telephone; only the date and the intolerances vary, so only
// the date rule decides.
TScheda prenotazione(const QString& data, const QString& intolleranze) {
    SchedaProva p;
    p.data = data;
    p.cliente = QStringLiteral("Rossi Mario");
    p.recapito = QStringLiteral("333 1234567");
    p.intolleranze = intolleranze;
    return p.scheda();
}

// Returns an empty string when the record file does not exist, which is how a test tells that no
// run was logged.
QString registro(const QString& cartella) {
    QFile f(cartella + QStringView(NomeRegistroTrattamenti));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// The intolerances kept for a number of months after the booking's date, then emptied once a day.
class TestConservazione final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A booking keeps them through the day `mesi` months after its date, and loses them the day after; a month after
    // the 31st is the month's last day.
    void scadenza_data() {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<int>("mesi");
        QTest::addColumn<QDate>("oggi");
        QTest::addColumn<bool>("scadute");
        // Traced: 31 Jan plus one month clamps to 28 Feb 2025. The intolerances are kept on that
        // day and expired on 1 March.
        QTest::newRow("31 Jan + 1, last day of February") << QDate(2025, 1, 31) << 1 << QDate(2025, 2, 28) << false;
        QTest::newRow("31 Jan + 1, 1 March") << QDate(2025, 1, 31) << 1 << QDate(2025, 3, 1) << true;
        QTest::newRow("leap year: 31 Jan + 1, 29 February") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29) << false;
        QTest::newRow("leap year: 31 Jan + 1, 1 March") << QDate(2024, 1, 31) << 1 << QDate(2024, 3, 1) << true;
        QTest::newRow("29 Feb + 12, 28 Feb") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28) << false;
        QTest::newRow("29 Feb + 12, 1 March") << QDate(2024, 2, 29) << 12 << QDate(2025, 3, 1) << true;
        QTest::newRow("30 Nov + 3, 28 Feb") << QDate(2025, 11, 30) << 3 << QDate(2026, 2, 28) << false;
        QTest::newRow("30 Nov + 3, 1 March") << QDate(2025, 11, 30) << 3 << QDate(2026, 3, 1) << true;
        QTest::newRow("31 Dec + 24 across two years") << QDate(2023, 12, 31) << 24 << QDate(2025, 12, 31) << false;
        QTest::newRow("31 Dec + 24, next day") << QDate(2023, 12, 31) << 24 << QDate(2026, 1, 1) << true;
        // With 0 months the booking's own day is the last day the intolerances are kept.
        QTest::newRow("0 months: kept through the day") << QDate(2025, 3, 15) << 0 << QDate(2025, 3, 15) << false;
        QTest::newRow("0 months: gone the day after") << QDate(2025, 3, 15) << 0 << QDate(2025, 3, 16) << true;
        // A booking dated after today is never expired.
        QTest::newRow("a future booking") << QDate(2026, 5, 1) << 1 << QDate(2025, 3, 16) << false;
    }
    void scadenza() {
        QFETCH(QDate, data);
        QFETCH(int, mesi);
        QFETCH(QDate, oggi);
        QFETCH(bool, scadute);
        QCOMPARE(IntolleranzeScadute(data, mesi, oggi), scadute);
    }

    // The period is the room's setting: none without the room's file, or with one that cannot be used.
    void periodoDellaSala() {
        QTemporaryDir dir;
        const QString cartella = dir.path() + u'/';
        // There is no room file yet, so there is no period.
        QCOMPARE(MesiConservazione(cartella), std::nullopt);
        ImpostazioniSala sala;
        sala.tavoli = {{QStringLiteral("1"), QStringLiteral("Sala"), 4}};
        sala.conservaIntolleranze = 18;
        QCOMPARE(ScriviSala(cartella, sala, std::nullopt).esito, EsitoScritturaSala::Esito::Scritta);
        QCOMPARE(MesiConservazione(cartella), std::optional<int>(18));
        QFile rotto(PercorsoSala(cartella));
        QVERIFY(rotto.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Once the file is overwritten with text that is not JSON, the period is absent again
        // rather than the earlier 18.
        rotto.write("{ non è JSON");
        rotto.close();
        QCOMPARE(MesiConservazione(cartella), std::nullopt);
    }

    // Only the intolerances of the bookings past the period go, in every year, after the day's copy; an undated
    // booking keeps them.
    void applica() {
        QTemporaryDir dir;
        const QString cartella = dir.path() + u'/';
        const QString a2024 = PercorsoArchivio(cartella, QStringLiteral("2024"));
        const QString a2025 = PercorsoArchivio(cartella, QStringLiteral("2025"));
        const QString a2026 = PercorsoArchivio(cartella, QStringLiteral("2026"));
        QVERIFY(accodaSchede(a2024, {prenotazione(QStringLiteral("29/02/2024"), QStringLiteral("crostacei")),
                                     prenotazione(QStringLiteral("10/03/2024"), QString())}));
        QVERIFY(accodaSchede(a2025, {prenotazione(QStringLiteral("31/01/2025"), QStringLiteral("glutine")),
                                     prenotazione(QStringLiteral("01/02/2025"), QStringLiteral("lattosio")),
                                     prenotazione(QStringLiteral("pippo"), QStringLiteral("noci"))}));
        QVERIFY(accodaSchede(a2026, {prenotazione(QStringLiteral("15/01/2026"), QStringLiteral("sedano"))}));
        // The 2025 bookings are placed first, then the 2024 ones: indices 0–2 are 2025 and 3–4 are
        // 2024, as used below.
        const QList<TScheda> prima = leggiSchede(a2025) + leggiSchede(a2024);
        // Traced with 13 months: 29/02/2024 lasts through 29/03/2025 and 31/01/2025 through
        // 28/02/2026, so both expire. 01/02/2025 lasts through 01/03/2026 and is kept, as are
        // 15/01/2026 and the undated "pippo" booking.
        const QDate oggi(2026, 3, 1); // with 13 months, 31/01/2025 lasts through 28/02/2026
        const EsitoRiscritture esito = ApplicaConservazione(cartella, 13, oggi);
        // Only the 2024 and 2025 archives change, so 2 files are written.
        QCOMPARE(esito.scritte, 2);
        QVERIFY(esito.errori.isEmpty());
        const QList<TScheda> y2024 = leggiSchede(a2024);
        const QList<TScheda> y2025 = leggiSchede(a2025);
        QCOMPARE(y2024.at(0).field(TScheda::Intolleranze), QString());
        QCOMPARE(y2025.at(0).field(TScheda::Intolleranze), QString());
        QCOMPARE(y2025.at(1).field(TScheda::Intolleranze), QStringLiteral("lattosio"));
        QCOMPARE(y2025.at(2).field(TScheda::Intolleranze), QStringLiteral("noci"));
        QCOMPARE(leggiSchede(a2026).at(0).field(TScheda::Intolleranze), QStringLiteral("sedano"));
        // Everything else as it was.
        for (const auto& [dopo, era] : {std::pair{y2024.at(0), prima.at(3)}, std::pair{y2025.at(0), prima.at(0)}}) {
            TScheda attesa = era;
            attesa.setField(TScheda::Intolleranze, QString());
            QVERIFY(dopo == attesa);
        }
        // The 2024 booking that had no intolerances is left exactly as it was.
        QVERIFY(y2024.at(1) == prima.at(4));
        // A daily copy is made for each archive that is rewritten.
        QVERIFY(QFile::exists(PercorsoCopia(a2024, oggi)));
        QVERIFY(QFile::exists(PercorsoCopia(a2025, oggi)));
        QVERIFY(!QFile::exists(PercorsoCopia(a2026, oggi))); // nothing written there
        // A second run finds nothing left to empty and writes nothing.
        QCOMPARE(ApplicaConservazione(cartella, 13, oggi).scritte, 0);
    }

    // Once a day for every workstation, and only with a period set; the run is written into the record of operations;
    // the daily copies past their 30 days go every day, period or not.
    void unaVoltaAlGiorno() {
        QTemporaryDir dir;
        const QString cartella = dir.path() + u'/';
        const QString a2024 = PercorsoArchivio(cartella, QStringLiteral("2024"));
        QVERIFY(accodaSchede(a2024, {prenotazione(QStringLiteral("01/01/2024"), QStringLiteral("glutine")),
                                     prenotazione(QStringLiteral("02/06/2024"), QStringLiteral("uova"))}));
        // The backup folder is given two empty daily copies whose names carry the year and the
        // copy's date.
        QVERIFY(QDir().mkpath(cartella + QStringLiteral("backup")));
        const QString vecchia = cartella + QStringLiteral("backup/2024_2024-09-01.tav");
        const QString recente = cartella + QStringLiteral("backup/2024_2024-09-02.tav");
        for (const QString& c : {vecchia, recente}) {
            QFile f(c);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        const QDateTime primo(QDate(2024, 10, 1), QTime(8, 0));
        // With no period there is no run, but the copy dated 1 September, 30 days before, is
        // deleted and the one dated 2 September stays.
        QVERIFY(!ConservazioneDelGiorno(cartella, std::nullopt, primo));
        QVERIFY(!QFile::exists(vecchia));
        QVERIFY(QFile::exists(recente));
        QVERIFY(registro(cartella).isEmpty());

        QString errore;
        // With 6 months, 01/01/2024 is past by 1 October and 02/06/2024 is not, so 1 booking is
        // written.
        const auto esito = ConservazioneDelGiorno(cartella, 6, primo, &errore);
        QVERIFY2(esito, qPrintable(errore));
        QCOMPARE(esito->scritte, 1);
        // An hour later on the same day there is no second run.
        QVERIFY(!ConservazioneDelGiorno(cartella, 6, primo.addSecs(3600)));
        const QStringList righe = registro(cartella).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(righe.size(), 1);
        // The log line begins with the date, time and workstation and ends with the operation and
        // its count; it names no guest.
        QVERIFY2(righe.first().startsWith(QStringLiteral("01/10/2024 08:00:00 | postazione ")),
                 qPrintable(righe.first()));
        QVERIFY(righe.first().endsWith(
            QStringLiteral(" | cancellazione delle intolleranze oltre il periodo di conservazione | 1 prenotazione")));

        // The next day the run comes again; the booking of June is past 6 months on 3 December.
        const auto domani = ConservazioneDelGiorno(cartella, 6, QDateTime(QDate(2024, 12, 3), QTime(9, 0)));
        QVERIFY(domani);
        QCOMPARE(domani->scritte, 1);
        // Two runs give two newline-terminated lines in the record.
        QCOMPARE(registro(cartella).count(u'\n'), 2);
        // By 3 December the 2 September copy is also past its days and is deleted.
        QVERIFY(!QFile::exists(recente));
    }
};

QTEST_GUILESS_MAIN(TestConservazione)
#include "tst_conservazione.moc"
