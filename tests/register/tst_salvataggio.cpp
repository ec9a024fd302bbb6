#include "register/Salvataggio.h"

#include <QTest>

// A form that passes every check: 05 Marzo 2024 at 20:30, end of meal 22:15.
static ModuloSalvataggio modulo() {
    return {QStringLiteral("05"),          QStringLiteral("Marzo"), QStringLiteral("2024"),
            QStringLiteral("20"),          QStringLiteral("30"),    QStringLiteral("Rossi Mario"),
            QStringLiteral("333 1234567"), QStringLiteral("22"),    QStringLiteral("15")};
}

class TestSalvataggio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstFailingCheck_data();
    void firstFailingCheck();
    void builtSlots_data();
    void builtSlots();
    void leaveRules_data();
    void leaveRules();
    void defaults();
};

using Campo = QString ModuloSalvataggio::*;
using Modifiche = QList<QPair<Campo, QString>>;
Q_DECLARE_METATYPE(Modifiche)

void TestSalvataggio::firstFailingCheck_data() {
    QTest::addColumn<Modifiche>("changes");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("tail"); // what the message says after "è necessario indicare "
    using C = Modifiche;
    const auto m = [](Campo c, const char* v) { return qMakePair(c, QString::fromUtf8(v)); };
    QTest::newRow("1 day empty") << C{m(&ModuloSalvataggio::giornoRit, " ")} << "txtGiornoRit"
                                 << "il giorno a cui la prenotazione si riferisce.";
    QTest::newRow("2 day one digit") << C{m(&ModuloSalvataggio::giornoRit, " 5 ")} << "txtGiornoRit"
                                     << "con due cifre il giorno a cui la prenotazione si riferisce.";
    QTest::newRow("3 month empty") << C{m(&ModuloSalvataggio::meseRit, "")} << "txtMeseRit"
                                   << "il mese a cui la prenotazione si riferisce.";
    QTest::newRow("4 hour empty") << C{m(&ModuloSalvataggio::oreRit, "")} << "txtOreRit"
                                  << "l'ora a cui la prenotazione si riferisce.";
    QTest::newRow("5 minutes empty") << C{m(&ModuloSalvataggio::minutiRit, "")} << "txtMinutiRit"
                                     << "i minuti dell'ora a cui la prenotazione si riferisce.";
    QTest::newRow("6 hour one digit") << C{m(&ModuloSalvataggio::oreRit, "7")} << "txtOreRit"
                                      << "con due cifre l'ora a cui la prenotazione si riferisce.";
    QTest::newRow("7 minutes one digit") << C{m(&ModuloSalvataggio::minutiRit, "5")} << "txtMinutiRit"
                                         << "con due cifre i minuti a cui la prenotazione si riferisce.";
    QTest::newRow("8 customer blank") << C{m(&ModuloSalvataggio::cliente, "  ")} << "txtCliente"
                                      << "il nome del cliente.";
    QTest::newRow("9 telephone empty") << C{m(&ModuloSalvataggio::recapito, "")} << "txtRecapito"
                                       << "il telefono preferenziale del cliente.";
    QTest::newRow("10 end hour empty") << C{m(&ModuloSalvataggio::oreRic, "")} << "txtOreRic"
                                       << "l'ora di fine pasto.";
    QTest::newRow("11 end minutes empty") << C{m(&ModuloSalvataggio::minutiRic, "")} << "txtMinutiRic"
                                          << "i minuti dell'ora di fine pasto.";
    QTest::newRow("12 end hour one digit") << C{m(&ModuloSalvataggio::oreRic, "9")} << "txtOreRic"
                                           << "con due cifre l'ora di fine pasto.";
    QTest::newRow("13 end minutes one digit") << C{m(&ModuloSalvataggio::minutiRic, "0")} << "txtMinutiRic"
                                              << "con due cifre i minuti di fine pasto.";
    QTest::newRow("day, month and hour missing: the day only")
        << C{m(&ModuloSalvataggio::giornoRit, ""), m(&ModuloSalvataggio::meseRit, ""),
             m(&ModuloSalvataggio::oreRit, "")}
        << "txtGiornoRit"
        << "il giorno a cui la prenotazione si riferisce.";
    QTest::newRow("minutes missing before hour too short")
        << C{m(&ModuloSalvataggio::oreRit, "7"), m(&ModuloSalvataggio::minutiRit, "")} << "txtMinutiRit"
        << "i minuti dell'ora a cui la prenotazione si riferisce.";
}

void TestSalvataggio::firstFailingCheck() {
    QFETCH(Modifiche, changes);
    QFETCH(QString, focus);
    QFETCH(QString, tail);
    ModuloSalvataggio m = modulo();
    for (const auto& [campo, valore] : changes)
        m.*campo = valore;
    const EsitoSalvataggio esito = ControllaSalvataggio(m);
    QVERIFY(esito.errore);
    QCOMPARE(esito.errore->controllo, focus);
    QCOMPARE(esito.errore->messaggio,
             QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ") + tail);
    QCOMPARE(esito.errore->box, BoxSalvataggio::Avviso);
    // Nothing is built before the thirteen checks pass.
    QVERIFY(!esito.oraRit && !esito.oraRic && !esito.dataRit);
}

void TestSalvataggio::builtSlots_data() {
    QTest::addColumn<QString>("giorno");
    QTest::addColumn<QString>("mese");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("data");   // the built booking date, empty when the month check stops
    QTest::addColumn<QString>("errore"); // the message, empty when the save may go on
    QTest::addColumn<QString>("focus");
    const QString invalid =
        QStringLiteral("\n\r\n\rPer poter salvare la scheda è necessario indicare una data valida.");
    QTest::newRow("valid") << "05"
                           << "Marzo"
                           << "2024"
                           << "05/03/2024"
                           << ""
                           << "";
    QTest::newRow("capitals and blanks pass the month check") << " 12 "
                                                              << " DICEMBRE "
                                                              << "2024"
                                                              << "12/12/2024"
                                                              << ""
                                                              << "";
    QTest::newRow("29 February leap year") << "29"
                                           << "Febbraio"
                                           << "2024"
                                           << "29/02/2024"
                                           << ""
                                           << "";
    QTest::newRow("29 February other year")
        << "29"
        << "Febbraio"
        << "2023"
        << "29/02/2023" << QStringLiteral("Attenzione: la data 29/02/2023 non esiste.") + invalid << "txtGiornoRit";
    QTest::newRow("31 February") << "31"
                                 << "Febbraio"
                                 << "2024"
                                 << "31/02/2024"
                                 << QStringLiteral("Attenzione: la data 31/02/2024 non esiste.") + invalid
                                 << "txtGiornoRit";
    QTest::newRow("not a month") << "05"
                                 << "Marz"
                                 << "2024"
                                 << ""
                                 << QStringLiteral("Attenzione: selezionare il mese dal menu a cascata.\n\r\n\rPer "
                                                   "poter salvare la scheda è necessario indicare una data valida.")
                                 << "txtMeseRit";
}

void TestSalvataggio::builtSlots() {
    QFETCH(QString, giorno);
    QFETCH(QString, mese);
    QFETCH(QString, anno);
    QFETCH(QString, data);
    QFETCH(QString, errore);
    QFETCH(QString, focus);
    ModuloSalvataggio m = modulo();
    m.giornoRit = giorno;
    m.meseRit = mese;
    m.annoRit = anno;
    m.oreRit = QStringLiteral(" 20");
    m.minutiRic = QStringLiteral("15 ");
    const EsitoSalvataggio esito = ControllaSalvataggio(m);
    // The times are built from trimmed parts even when a later check stops the save.
    QCOMPARE(esito.oraRit.value_or(QString()), QStringLiteral("20:30"));
    QCOMPARE(esito.oraRic.value_or(QString()), QStringLiteral("22:15"));
    QCOMPARE(esito.dataRit.value_or(QString()), data);
    QCOMPARE(esito.errore ? esito.errore->messaggio : QString(), errore);
    QCOMPARE(esito.errore ? esito.errore->controllo : QString(), focus);
    if (esito.errore && esito.errore->controllo == QLatin1String("txtGiornoRit"))
        QCOMPARE(esito.errore->box, BoxSalvataggio::Semplice);
    else if (esito.errore)
        QCOMPARE(esito.errore->box, BoxSalvataggio::Avviso);
}

void TestSalvataggio::leaveRules_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("day 31 stays") << "giorno"
                                  << "31"
                                  << "31";
    QTest::newRow("day with blank stays as typed") << "giorno"
                                                   << " 07"
                                                   << " 07";
    QTest::newRow("day 32") << "giorno"
                            << "32"
                            << "";
    QTest::newRow("day 00") << "giorno"
                            << "00"
                            << "";
    QTest::newRow("lone 5 is not padded") << "giorno"
                                          << "5"
                                          << "";
    QTest::newRow("month capitalised with blank") << "mese"
                                                  << " Marzo"
                                                  << " Marzo";
    QTest::newRow("month lower case") << "mese"
                                      << "marzo"
                                      << "";
    QTest::newRow("month capitals") << "mese"
                                    << "MARZO"
                                    << "";
    QTest::newRow("hour 23") << "ore"
                             << "23"
                             << "23";
    QTest::newRow("hour 24") << "ore"
                             << "24"
                             << "";
    QTest::newRow("hour 7") << "ore"
                            << "7"
                            << "";
    QTest::newRow("minutes 59") << "minuti"
                                << "59"
                                << "59";
    QTest::newRow("minutes 60") << "minuti"
                                << "60"
                                << "";
    QTest::newRow("minutes with letter") << "minuti"
                                         << "5a"
                                         << "";
    QTest::newRow("persons blank") << "persone"
                                   << "  "
                                   << "0";
    QTest::newRow("persons 007") << "persone"
                                 << "007"
                                 << "007";
    QTest::newRow("total 45") << "totale"
                              << "45"
                              << "45,00";
    QTest::newRow("total 0,5") << "totale"
                               << "0,5"
                               << "0,50";
    QTest::newRow("total 12,345 rounds half up") << "totale"
                                                 << "12,345"
                                                 << "12,35";
    QTest::newRow("total 1,2,3") << "totale"
                                 << "1,2,3"
                                 << "0,00";
    QTest::newRow("total empty") << "totale"
                                 << ""
                                 << "0,00";
}

void TestSalvataggio::leaveRules() {
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    const QHash<QString, QString (*)(const QString&)> rules = {
        {QStringLiteral("giorno"), &UscitaGiorno},   {QStringLiteral("mese"), &UscitaMese},
        {QStringLiteral("ore"), &UscitaOre},         {QStringLiteral("minuti"), &UscitaMinuti},
        {QStringLiteral("persone"), &UscitaPersone}, {QStringLiteral("totale"), &UscitaTotale},
    };
    QCOMPARE(rules.value(rule)(text), kept);
}

void TestSalvataggio::defaults() {
    QCOMPARE(PredefinitoPersone(QStringLiteral(" ")), QStringLiteral("0"));
    QCOMPARE(PredefinitoPersone(QStringLiteral("4")), QStringLiteral("4"));
    QCOMPARE(PredefinitoTotale(QString()), QStringLiteral("0,00"));
    QCOMPARE(PredefinitoTotale(QStringLiteral("12,50")), QStringLiteral("12,50"));
    QCOMPARE(PredefinitoStato(QString()), QStringLiteral("Confermata"));
    QCOMPARE(PredefinitoStato(QStringLiteral("Annullata")), QStringLiteral("Annullata"));
}

QTEST_GUILESS_MAIN(TestSalvataggio)
#include "tst_salvataggio.moc"
