#include "register/Sovrascrittura.h"
#include "register/archive/Archivio.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

TScheda prenotazione(const QString& cliente, const QString& tavoli = QStringLiteral("4"),
                     const QString& note = QString()) {
    TScheda s;
    s.setField(TScheda::GiornoRit, QStringLiteral("05"));
    s.setField(TScheda::MeseRit, QStringLiteral("Marzo"));
    s.setField(TScheda::AnnoRit, QStringLiteral("2024"));
    s.setField(TScheda::DataRit, QStringLiteral("05/03/2024"));
    s.setField(TScheda::OraRit, QStringLiteral("20:30"));
    s.setField(TScheda::Stato, QStringLiteral("Confermata"));
    s.setField(TScheda::Cliente, cliente);
    s.setField(TScheda::Tavoli, tavoli);
    s.setField(TScheda::Note, note);
    return s;
}

TScheda conCampo(TScheda s, TScheda::Campo c, const QString& testo) {
    s.setField(c, testo);
    return s;
}

} // namespace

Q_DECLARE_METATYPE(TScheda)

// Saving over a stored booking never undoes another workstation's change without asking, and a save whose outcome
// was left unknown is settled by looking at the archive.
class TestSovrascrittura final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What stands at the booking's position when Save writes over it; the form was loaded with `caricata`.
    void sovrascriviSeInvariata_data() {
        QTest::addColumn<TScheda>("inArchivio");
        QTest::addColumn<bool>("conTentata");
        QTest::addColumn<bool>("scritta");
        const TScheda caricata = prenotazione(QStringLiteral("Rossi Mario"));
        const TScheda nuova = conCampo(caricata, TScheda::Note, QStringLiteral("seggiolone"));
        QTest::newRow("as loaded: written") << caricata << false << true;
        QTest::newRow("bytes past a field's text differ, its text does not: written") << [&] {
            TScheda s = caricata;
            s.data()[TScheda::Disposizione[TScheda::Cliente].offset + 40] = 'x';
            return s;
        }() << false << true;
        QTest::newRow("another workstation changed the tables: asked")
            << conCampo(caricata, TScheda::Tavoli, QStringLiteral("7")) << false << false;
        QTest::newRow("another workstation made this very change: written") << nuova << false << true;
        QTest::newRow("this workstation's own write whose outcome was unknown: written")
            << conCampo(caricata, TScheda::Note, QStringLiteral("prima prova")) << true << true;
        QTest::newRow("another change where an own unknown write was: asked")
            << conCampo(caricata, TScheda::Stato, QStringLiteral("Annullata")) << true << false;
    }
    void sovrascriviSeInvariata() {
        QFETCH(TScheda, inArchivio);
        QFETCH(bool, conTentata);
        QFETCH(bool, scritta);
        const TScheda caricata = prenotazione(QStringLiteral("Rossi Mario"));
        const TScheda nuova = conCampo(caricata, TScheda::Note, QStringLiteral("seggiolone"));
        const TScheda tentata = conCampo(caricata, TScheda::Note, QStringLiteral("prima prova"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("2024.tav"));
        TArchivio a;
        QVERIFY(a.Apri(path));
        QVERIFY(a.Accoda(prenotazione(QStringLiteral("Primo"))));
        QVERIFY(a.Accoda(inArchivio));
        QVERIFY(a.Accoda(prenotazione(QStringLiteral("Terzo"))));

        const EsitoSovrascrittura esito =
            SovrascriviSeInvariata(a, 2, caricata, nuova, conTentata ? std::optional(tentata) : std::nullopt);
        QCOMPARE(esito.tipo, scritta ? EsitoSovrascrittura::Tipo::Scritta : EsitoSovrascrittura::Tipo::Cambiata);
        QVERIFY(esito.attuale == inArchivio);
        TScheda letta;
        QVERIFY(a.Leggi(2, letta));
        QVERIFY(letta == (scritta ? nuova : inArchivio));
        QVERIFY(a.Leggi(1, letta));
        QCOMPARE(letta.field(TScheda::Cliente), QStringLiteral("Primo"));
        QVERIFY(a.Leggi(3, letta));
        QCOMPARE(letta.field(TScheda::Cliente), QStringLiteral("Terzo"));
        QVERIFY(a.Chiudi());
    }

    // The question names the booking, each field the other workstation changed with its value before (and here,
    // where this form changed it too), each field changed only here, and what each answer does; the fields Save
    // builds from others show only when nothing else differs.
    void domanda() {
        const TScheda caricata = prenotazione(QStringLiteral("Rossi Mario"), QStringLiteral("4"));
        TScheda altrui = conCampo(caricata, TScheda::Tavoli, QStringLiteral("7+8"));
        altrui = conCampo(altrui, TScheda::Intolleranze, QStringLiteral("glutine"));
        altrui = conCampo(altrui, TScheda::OraRit, QStringLiteral("21:00"));
        altrui = conCampo(altrui, TScheda::OreRit, QStringLiteral("21"));
        TScheda modulo = conCampo(caricata, TScheda::Note, QStringLiteral("finestra"));
        modulo = conCampo(modulo, TScheda::Tavoli, QStringLiteral("5"));
        const QString testo = DomandaSchedaModificata(altrui, caricata, modulo);
        QVERIFY2(testo.startsWith(QStringLiteral("La scheda è stata modificata da un'altra postazione")),
                 qPrintable(testo));
        for (const QString& parte : {
                 QStringLiteral("la prenotazione di Rossi Mario del 05/03/2024, ore 21:00."),
                 QStringLiteral("L'altra postazione ha cambiato:\n"),
                 QStringLiteral("\n- Tavoli assegnati: «7+8» (era «4»; in questa postazione: «5»)"),
                 QStringLiteral("\n- Intolleranze alimentari: «glutine» (era (vuoto))"),
                 QStringLiteral("\n- Ore arrivo: «21» (era (vuoto))"),
                 QStringLiteral("In questa postazione è stato cambiato:\n- Note: «finestra» (era (vuoto))"),
                 QStringLiteral("\nSì: "),
                 QStringLiteral("\nNo: "),
                 QStringLiteral("\nAnnulla: "),
             })
            QVERIFY2(testo.contains(parte), qPrintable(testo));
        QVERIFY2(!testo.contains(QStringLiteral("Ora arrivo:")) && !testo.contains(QStringLiteral("Cliente:")),
                 qPrintable(testo));
        QCOMPARE(testo.count(QStringLiteral("Tavoli assegnati")), 1);

        // Only a built field differs (a booking written by another program): it is shown.
        const QString costruiti = DomandaSchedaModificata(
            conCampo(caricata, TScheda::DataRic, QStringLiteral("06/03/2024")), caricata, caricata);
        QVERIFY2(costruiti.contains(QStringLiteral("- Data fine pasto: «06/03/2024»")), qPrintable(costruiti));
        QVERIFY2(!costruiti.contains(QStringLiteral("In questa postazione")), qPrintable(costruiti));
    }

    // A write whose outcome was unknown: the booking at its position is this one (marked meanwhile or not), another
    // one, or none yet.
    void verifica_data() {
        QTest::addColumn<int>("posizione");
        QTest::addColumn<QString>("stato"); // the state it holds when looked for
        QTest::addColumn<int>("esito");
        QTest::newRow("there") << 2 << QStringLiteral("Confermata") << int(EsitoVerifica::Presente);
        QTest::newRow("there, marked arrived since") << 2 << QStringLiteral("Arrivata") << int(EsitoVerifica::Presente);
        QTest::newRow("another booking at its place")
            << 1 << QStringLiteral("Confermata") << int(EsitoVerifica::Assente);
        QTest::newRow("the archive ends before it") << 3 << QStringLiteral("Confermata") << int(EsitoVerifica::Assente);
    }
    void verifica() {
        QFETCH(int, posizione);
        QFETCH(QString, stato);
        QFETCH(int, esito);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("2024.tav"));
        const TScheda nostra = prenotazione(QStringLiteral("Bianchi"));
        TArchivio a;
        QVERIFY(a.Apri(path));
        QVERIFY(a.Accoda(prenotazione(QStringLiteral("Rossi"))));
        QVERIFY(a.Accoda(conCampo(nostra, TScheda::Stato, stato)));
        QVERIFY(a.Chiudi());
        QCOMPARE(int(VerificaScrittura(path, posizione, nostra, {})), esito);
    }

    // An archive that cannot be read for another reason than the network is no answer about the booking.
    void verificaSenzaArchivio() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("manca/2024.tav"));
        QCOMPARE(VerificaScrittura(path, 1, prenotazione(QStringLiteral("Rossi")), {}), EsitoVerifica::Errore);
    }
};

QTEST_APPLESS_MAIN(TestSovrascrittura)
#include "tst_sovrascrittura.moc"
