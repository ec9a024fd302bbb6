/*
 * Tests anonymising one guest's bookings. It first runs AnonimizzaScheda on a single booking, then
 * follows the whole path from CercaPrenotazioniCliente through AnonimizzaPrenotazioni to the
 * user's message over two yearly archives, and finally handles a booking changed between the
 * search and the rewrite. The totals check snapshots every summary, board and cover count before
 * the rewrite and compares them afterwards. Archives are built in a QTemporaryDir through
 * TArchivio, and prenotazione fills the fields anonymisation is meant to clear.
 */
#include "SchedeProva.h"
#include "guests/Anonimizzazione.h"
#include "register/archive/Archivio.h"
#include "register/archive/CopiaSicurezza.h"
#include "service/ElencoServizio.h"
#include "service/RiepilogoServizio.h"
#include "summaries/Selezione.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A booking of the given day of March 2024, with every field filled.
TScheda prenotazione(int giorno, const QString& cliente, const QString& recapito, const QString& stato,
                     const QString& menu, int persone, const QString& totale) {
    SchedaProva p;
    // The day is zero-padded so the date keeps the DD/MM/YYYY shape SchedaProva slices: 5 gives
    // 05/03/2024.
    p.data = QStringLiteral("%1/03/2024").arg(giorno, 2, 10, QLatin1Char('0'));
    p.cliente = cliente;
    p.recapito = recapito;
    p.email = cliente.left(3).toLower() + QStringLiteral("@example.it");
    p.intolleranze = QStringLiteral("glutine");
    p.stato = stato;
    p.menu = menu;
    p.persone = persone;
    p.totale = totale;
    return p.scheda();
}

// Every total a summary, the board or the export shows, as one text per period.
QStringList totali(const QString& archivio) {
    QStringList out;
    QList<Selezione> selezioni{Selezione::Mese(QStringLiteral("Marzo"), QStringLiteral("2024")),
                               Selezione::Intervallo(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"),
                                                     QStringLiteral("12"), QStringLiteral("2024"))};
    for (int g = 1; g <= 12; ++g)
        selezioni << Selezione::Giorno(QStringLiteral("%1").arg(g, 2, 10, QLatin1Char('0')), QStringLiteral("Marzo"),
                                       QStringLiteral("2024"));
    for (const Selezione& s : selezioni) {
        const Riepilogo r = CaricaRiepilogo(archivio, s);
        out << QStringLiteral("%1 righe, %2, %3 sommate, %4")
                   .arg(r.righe.size())
                   .arg(TestoTotale(r))
                   .arg(r.sommate)
                   .arg(TestoCoperti(r.coperti));
    }
    for (int g = 1; g <= 12; ++g) {
        const Servizio sv = CaricaServizio(archivio, QDate(2024, 3, g), std::nullopt);
        out << TestoCopertiServizio(ContaCoperti(sv.prenotazioni)) + QStringLiteral(" | ") +
                   TestoQuarti(CopertiPerQuarto(sv.prenotazioni));
    }
    return out;
}

} // namespace

// Anonymising a guest: the name becomes "Cliente anonimo", every other trace of the guest goes, the accounts stay.
class TestAnonimizzazione final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One booking: what goes and what stays.
    void scheda() {
        TScheda s = prenotazione(5, QStringLiteral("Rossi Mario"), QStringLiteral("333 1234567"),
                                 QStringLiteral("Confermata"), QStringLiteral("Cena"), 4, QStringLiteral("120,50"));
        const TScheda prima = s;
        QVERIFY(AnonimizzaScheda(s));
        QCOMPARE(s.field(TScheda::Cliente), QStringLiteral("Cliente anonimo"));
        // The six fields holding the guest's contacts and notes must be empty afterwards.
        for (const TScheda::Campo c : {TScheda::Recapito, TScheda::Email, TScheda::Segnalazioni, TScheda::Intolleranze,
                                       TScheda::Preferenze, TScheda::Note})
            QVERIFY2(s.field(c).isEmpty(), qPrintable(TScheda::nomeCampo(c)));
        // Every other field, including the dates, state, covers and total, must be unchanged,
        // which is what keeps the accounts intact.
        for (int i = 0; i < TScheda::NumeroCampi; ++i) {
            const auto c = static_cast<TScheda::Campo>(i);
            if (c != TScheda::Cliente && c != TScheda::Recapito && c != TScheda::Email && c != TScheda::Segnalazioni &&
                c != TScheda::Intolleranze && c != TScheda::Preferenze && c != TScheda::Note)
                QVERIFY2(s.field(c) == prima.field(c), qPrintable(TScheda::nomeCampo(c)));
        }
        // A booking that is already anonymised reports that nothing changed.
        QVERIFY(!AnonimizzaScheda(s)); // once is enough
    }

    // Across two years, every total of every summary, of the board and of the covers is what it was; the other
    // guests' bookings are untouched to the byte; the day's copy holds the archive as it was.
    void totaliInvariati() {
        QTemporaryDir dir;
        const QString cartella = dir.path() + u'/';
        const QString a2024 = PercorsoArchivio(cartella, QStringLiteral("2024"));
        const QString a2023 = PercorsoArchivio(cartella, QStringLiteral("2023"));
        const QStringList stati{QStringLiteral("Confermata"), QStringLiteral("Annullata"), QStringLiteral("Arrivata"),
                                QStringLiteral("Non presentata"), QStringLiteral("Da confermare")};
        const QStringList pasti{QStringLiteral("Cena"), QStringLiteral("Pranzo"), QStringLiteral("Colazione"),
                                QStringLiteral("Merenda")};
        {
            TArchivio a;
            QVERIFY(a.Apri(a2024));
            // Creates 36 bookings over 1–12 March. Every third one (k = 0, 3, …, 33, 12 in all)
            // belongs to the guest, with the phone written as +39 333 1234567 for odd k and
            // 333-123.45.67 for even k. States, meals, covers and totals cycle so the summaries
            // have varied rows; k = 5 gives a total of 15,05.
            for (int k = 0; k < 36; ++k) {
                const bool ospite = k % 3 == 0;
                const TScheda s = prenotazione(
                    k % 12 + 1, ospite ? QStringLiteral("Rossi Mario") : QStringLiteral("Cliente %1").arg(k),
                    ospite ? (k % 2 ? QStringLiteral("+39 333 1234567") : QStringLiteral("333-123.45.67"))
                           : QStringLiteral("06 55500%1").arg(k, 2, 10, QLatin1Char('0')),
                    stati.at(k % stati.size()), pasti.at(k % pasti.size()), k % 6 + 1,
                    QStringLiteral("%1,%2").arg(10 + k).arg(k % 100, 2, 10, QLatin1Char('0')));
                QVERIFY(a.Accoda(s));
            }
            QVERIFY(a.Chiudi());
            QVERIFY(a.Apri(a2023));
            // The 2023 archive adds one booking under a shorter spelling of the name and a bare
            // number, which brings the count to 13.
            QVERIFY(a.Accoda(prenotazione(1, QStringLiteral("Rossi M."), QStringLiteral("3331234567"),
                                          QStringLiteral("Confermata"), QStringLiteral("Cena"), 2,
                                          QStringLiteral("50,00"))));
            QVERIFY(a.Chiudi());
        }
        const QStringList prima = totali(a2024);
        const QList<TScheda> schedePrima = leggiSchede(a2024);

        // Phones must match regardless of blanks, dashes, dots and the +39 prefix, or the 13 below
        // would not all be found.
        const ChiaveCliente chiave{ChiaveCliente::Tipo::Telefono, QStringLiteral("333 1234567")};
        const EsitoPrenotazioniCliente trovate = CercaPrenotazioniCliente(cartella, chiave);
        QVERIFY(trovate.errori.isEmpty());
        QCOMPARE(trovate.prenotazioni.size(), 13);
        // The 2023 booking comes first, and the next one found is at position 1 of its archive.
        QCOMPARE(trovate.prenotazioni.first().anno, 2023);
        QCOMPARE(trovate.prenotazioni.at(1).posizione, 1);

        const QDate oggi(2024, 3, 20);
        // Nothing changed since the search, so all 13 are written, none are left, and no warning
        // about the day's copy is expected.
        const EsitoRiscritture esito = AnonimizzaPrenotazioni(cartella, trovate.prenotazioni, chiave, oggi);
        QCOMPARE(esito.scritte, 13);
        QCOMPARE(esito.lasciate, 0);
        QVERIFY(esito.errori.isEmpty());
        QVERIFY(!esito.avvisoCopia);

        QCOMPARE(totali(a2024), prima);
        const QList<TScheda> schedeDopo = leggiSchede(a2024);
        QCOMPARE(schedeDopo.size(), schedePrima.size());
        // The guest's bookings (k divisible by 3) must equal what AnonimizzaScheda alone makes of
        // each old record, so nothing else in them was rewritten.
        for (qsizetype k = 0; k < schedeDopo.size(); ++k) {
            if (k % 3 != 0) {
                QVERIFY2(schedeDopo[k] == schedePrima[k], "another guest's booking changed");
                continue;
            }
            TScheda attesa = schedePrima[k];
            QVERIFY(AnonimizzaScheda(attesa));
            QVERIFY(schedeDopo[k] == attesa);
        }
        // After the rewrite the phone key no longer finds anything.
        QVERIFY(CercaPrenotazioniCliente(cartella, chiave).prenotazioni.isEmpty());
        // The day's copies hold the bookings as they were, until they expire.
        QFile copia(PercorsoCopia(a2024, oggi));
        QVERIFY(copia.open(QIODevice::ReadOnly));
        QVERIFY(copia.readAll().contains("Rossi Mario"));

        // With today 20/03/2024 and copies kept 30 days, the last copy goes on day 20 + 30 = 50,
        // and 50 − 31 = 19 April.
        const QString risposta = EsitoAnonimizzazione(esito, dir.filePath(QStringLiteral("backup")), oggi);
        QVERIFY2(risposta.startsWith(QStringLiteral("Sono state rese anonime 13 prenotazioni.")), qPrintable(risposta));
        QVERIFY2(risposta.contains(QStringLiteral("vengono eliminate dopo 30 giorni, l'ultima il 19/04/2024.")),
                 qPrintable(risposta));

        // The year's workbooks exported into the folder are named, as they still hold the old data.
        QVERIFY(!AvvisoFileEsportati(cartella));
        // Empty files are enough for the warning to name them, and both names go into one
        // sentence.
        for (const char* nome : {"Prenotazioni_Tavoli.xls", "Prenotazioni_Tavoli.xlsx"}) {
            QFile f(dir.filePath(QLatin1String(nome)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(
            AvvisoFileEsportati(cartella).value_or(QString()),
            QStringLiteral("I file Prenotazioni_Tavoli.xls e Prenotazioni_Tavoli.xlsx esportati nella cartella dei "
                           "dati contengono ancora i dati precedenti finché l'anno non viene esportato di nuovo."));
    }

    // A booking that another workstation gave to another guest between the list and the rewrite is left as it is.
    void cambiataNelFrattempo() {
        QTemporaryDir dir;
        const QString cartella = dir.path() + u'/';
        const QString archivio = PercorsoArchivio(cartella, QStringLiteral("2024"));
        {
            TArchivio a;
            QVERIFY(a.Apri(archivio));
            for (int k = 1; k <= 2; ++k)
                QVERIFY(a.Accoda(prenotazione(k, QStringLiteral("Rossi Mario"), QStringLiteral("333 1234567"),
                                              QStringLiteral("Confermata"), QStringLiteral("Cena"), 2,
                                              QStringLiteral("0,00"))));
            QVERIFY(a.Chiudi());
        }
        // The key is lowercase yet must find Rossi Mario, so names match regardless of case.
        const ChiaveCliente chiave{ChiaveCliente::Tipo::Nome, QStringLiteral("rossi mario")};
        const auto trovate = CercaPrenotazioniCliente(cartella, chiave).prenotazioni;
        QCOMPARE(trovate.size(), 2);
        const TScheda altra =
            prenotazione(2, QStringLiteral("Verdi Anna"), QStringLiteral("06 1234567"), QStringLiteral("Confermata"),
                         QStringLiteral("Cena"), 2, QStringLiteral("0,00"));
        {
            TArchivio a;
            QVERIFY(a.Apri(archivio));
            // Scrivi counts positions from 1: position 2 overwrites the second booking, which is
            // read back below at index 1.
            QVERIFY(a.Scrivi(2, altra));
            QVERIFY(a.Chiudi());
        }
        // The stale list still names both positions. The booking that no longer matches the key is
        // counted as left, not overwritten.
        const EsitoRiscritture esito = AnonimizzaPrenotazioni(cartella, trovate, chiave, QDate(2024, 3, 20));
        QCOMPARE(esito.scritte, 1);
        QCOMPARE(esito.lasciate, 1);
        QVERIFY(leggiSchede(archivio).at(1) == altra);
        // An empty backup path is accepted, and a single booking takes the singular wording.
        QVERIFY(
            EsitoAnonimizzazione(esito, QString(), QDate(2024, 3, 20))
                .startsWith(QStringLiteral("È stata resa anonima 1 prenotazione. Prenotazioni lasciate com'erano")));
    }
};

// Creates only a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAnonimizzazione)
#include "tst_anonimizzazione.moc"
