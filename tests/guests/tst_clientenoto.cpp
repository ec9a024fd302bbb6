#include "guests/ClienteNoto.h"
#include "register/archive/Archivio.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Ospite {
    QString data;
    QString recapito;
    QString email;
    QString intolleranze;
    QString preferenze;
    QString stato = QStringLiteral("Confermata");
    QString cliente = QStringLiteral("Rossi Mario");
};

bool scrivi(const QString& path, const QList<Ospite>& ospiti) {
    TArchivio a;
    if (!a.Apri(path))
        return false;
    for (const Ospite& o : ospiti) {
        TScheda s;
        s.setField(TScheda::DataRit, o.data);
        s.setField(TScheda::Recapito, o.recapito);
        s.setField(TScheda::Email, o.email);
        s.setField(TScheda::Intolleranze, o.intolleranze);
        s.setField(TScheda::Preferenze, o.preferenze);
        s.setField(TScheda::Stato, o.stato);
        s.setField(TScheda::Cliente, o.cliente);
        if (!a.Accoda(s))
            return false;
    }
    return a.Chiudi();
}

} // namespace

// A returning guest found by telephone or e-mail across this year's archive and last year's.
class TestClienteNoto final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_2025, m_2026;

private Q_SLOTS:
    void initTestCase() {
        m_2025 = m_dir.filePath(QStringLiteral("2025.tav"));
        m_2026 = m_dir.filePath(QStringLiteral("2026.tav"));
        // Last year: two bookings of the guest, the later one cancelled (it still counts), and someone else.
        QVERIFY(scrivi(
            m_2025,
            {{QStringLiteral("10/03/2025"), QStringLiteral("333 1234567"), QString(), QStringLiteral("glutine"),
              QStringLiteral("finestra")},
             {QStringLiteral("20/11/2025"), QStringLiteral("+39-333-1234567x"), QStringLiteral("m.rossi@example.it"),
              QStringLiteral("glutine, lattosio"), QStringLiteral("veranda"), QStringLiteral("Annullata")},
             {QStringLiteral("21/11/2025"), QStringLiteral("06 555 0000"), QStringLiteral("altro@example.it"),
              QStringLiteral("noci"), QString(), QStringLiteral("Confermata"), QStringLiteral("Bianchi Anna")}}));
        // This year: the guest again, by e-mail only, at an earlier date than the one below; and the form's own
        // booking (position 2), which never counts.
        QVERIFY(scrivi(m_2026, {{QStringLiteral("05/01/2026"), QString(), QStringLiteral("M.Rossi@Example.IT"),
                                 QStringLiteral("nessuna"), QString()},
                                {QStringLiteral("14/12/2026"), QStringLiteral("3331234567"),
                                 QStringLiteral("m.rossi@example.it"), QStringLiteral("da non vedere"), QString()}}));
    }

    void cifreTelefono() {
        QCOMPARE(CifreTelefono(u"+39 06-123 4567 (casa)"), QStringLiteral("39061234567"));
        QCOMPARE(CifreTelefono(u"nessuno"), QString());
    }

    void ricerca_data() {
        QTest::addColumn<QString>("recapito");
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("prenotazioni");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("intolleranze");
        // The phone's digits "3331234567" match the first booking of 2025 only; "+39-333…" has other digits.
        QTest::newRow("by telephone, blanks ignored") << QStringLiteral("333-123 45 67") << QString() << 1
                                                      << QStringLiteral("10/03/2025") << QStringLiteral("glutine");
        QTest::newRow("by e-mail across two years, case ignored")
            << QString() << QStringLiteral(" m.ROSSI@example.it ") << 2 << QStringLiteral("05/01/2026")
            << QStringLiteral("nessuna");
        QTest::newRow("either matches") << QStringLiteral("3331234567") << QStringLiteral("m.rossi@example.it") << 3
                                        << QStringLiteral("05/01/2026") << QStringLiteral("nessuna");
        QTest::newRow("a cancelled booking counts")
            << QStringLiteral("39 333 1234567") << QString() << 1 << QStringLiteral("20/11/2025")
            << QStringLiteral("glutine, lattosio");
        QTest::newRow("too few digits find nobody") << QStringLiteral("0") << QString() << 0 << QString() << QString();
        QTest::newRow("unknown") << QStringLiteral("02 9999999") << QStringLiteral("x@y.it") << 0 << QString()
                                 << QString();
    }

    void ricerca() {
        QFETCH(QString, recapito);
        QFETCH(QString, email);
        QFETCH(int, prenotazioni);
        QFETCH(QString, data);
        QFETCH(QString, intolleranze);
        const auto noto = CercaClienteNoto({{m_2025, 0}, {m_2026, 2}}, recapito, email);
        QCOMPARE(noto.has_value(), prenotazioni > 0);
        if (!noto)
            return;
        QCOMPARE(noto->prenotazioni, prenotazioni);
        QCOMPARE(noto->data, data);
        QCOMPARE(noto->intolleranze, intolleranze);
    }

    void testo() {
        const auto noto = CercaClienteNoto({{m_2025, 0}, {m_2026, 2}}, QStringLiteral("39 333 1234567"), QString());
        QVERIFY(noto);
        QCOMPARE(TestoClienteNoto(*noto), QStringLiteral("Cliente già noto: 1 prenotazione, il 20/11/2025. "
                                                         "Intolleranze: glutine, lattosio. Preferenze: veranda."));
        ClienteNoto due;
        due.prenotazioni = 2;
        due.data = QStringLiteral("05/01/2026");
        QCOMPARE(TestoClienteNoto(due), QStringLiteral("Cliente già noto: 2 prenotazioni, l'ultima il 05/01/2026. "
                                                       "Intolleranze: nessuna. Preferenze: nessuna."));
    }

    // "Usa dati cliente": the guest's needs over the form's, the name and e-mail address only where the form has none,
    // never a blank over what the form holds.
    void datiDaCopiare_data() {
        // Intolerances, preferences, customer and e-mail, separated by '|'.
        QTest::addColumn<QString>("modulo");  // in the form
        QTest::addColumn<QString>("cliente"); // of the guest's last booking
        QTest::addColumn<QString>("copiati"); // in the form after the copy
        QTest::newRow("empty form") << QStringLiteral("|||") << QStringLiteral("glutine|veranda|Verdi Anna|a@b.it")
                                    << QStringLiteral("glutine|veranda|Verdi Anna|a@b.it");
        QTest::newRow("typed name and e-mail stay")
            << QStringLiteral("noci||Anna|anna@c.it") << QStringLiteral("glutine|veranda|Verdi Anna|a@b.it")
            << QStringLiteral("glutine|veranda|Anna|anna@c.it");
        QTest::newRow("the guest's blanks empty nothing")
            << QStringLiteral("noci|finestra||") << QStringLiteral("|||") << QStringLiteral("noci|finestra||");
    }
    void datiDaCopiare() {
        QFETCH(QString, modulo);
        QFETCH(QString, cliente);
        QFETCH(QString, copiati);
        const TScheda::Campo campi[] = {TScheda::Intolleranze, TScheda::Preferenze, TScheda::Cliente, TScheda::Email};
        TScheda scheda;
        for (int i = 0; i < 4; ++i)
            scheda.setField(campi[i], modulo.split(u'|').at(i));
        const QStringList guest = cliente.split(u'|');
        ClienteNoto noto;
        noto.intolleranze = guest[0];
        noto.preferenze = guest[1];
        noto.cliente = guest[2];
        noto.email = guest[3];
        const auto dati = DatiClienteDaCopiare(noto, scheda);
        for (const auto& [campo, testo] : dati) {
            QVERIFY2(scheda.field(campo) != testo, "a field that would not change is left out");
            scheda.setField(campo, testo);
        }
        for (int i = 0; i < 4; ++i)
            QCOMPARE(scheda.field(campi[i]), copiati.split(u'|').at(i));
    }

    void annoMancanteNonCreato() {
        const QString mancante = m_dir.filePath(QStringLiteral("2024.tav"));
        const auto noto = CercaClienteNoto({{mancante, 0}, {m_2025, 0}}, QStringLiteral("3331234567"), QString());
        QVERIFY(noto);
        QVERIFY(!QFile::exists(mancante));
    }
};

QTEST_GUILESS_MAIN(TestClienteNoto)
#include "tst_clientenoto.moc"
