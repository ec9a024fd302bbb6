// The register beyond the paper book: a table already given at the same time is named before the save, and a
// returning guest's earlier bookings are one command away.
#include "register/RegistroFixture.h"

#include "common/Helpers.h"
#include "support/Guasti.h"

#include <QAccessible>
#include <QDate>
#include <QMap>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(BoxAnswer)

namespace {

struct Prenotazione {
    QString giorno = QStringLiteral("05"), mese = QStringLiteral("Marzo"), anno = QStringLiteral("2024");
    QString cliente, menu = QStringLiteral("Cena"), tavoli, stato = QStringLiteral("Confermata");
    QString recapito, email, intolleranze, preferenze;
    QString ora = QStringLiteral("20:00");
};

TScheda scheda(const Prenotazione& p) {
    TScheda s;
    s.setField(TScheda::GiornoRit, p.giorno);
    s.setField(TScheda::MeseRit, p.mese);
    s.setField(TScheda::AnnoRit, p.anno);
    s.setField(TScheda::DataRit,
               p.giorno + u'/' + QStringLiteral("%1").arg(MonthNames().indexOf(p.mese) + 1, 2, 10, QLatin1Char('0')) +
                   u'/' + p.anno);
    s.setField(TScheda::OreRit, p.ora.left(2));
    s.setField(TScheda::MinutiRit, p.ora.mid(3));
    s.setField(TScheda::OraRit, p.ora);
    s.setField(TScheda::OreRic, QStringLiteral("23"));
    s.setField(TScheda::MinutiRic, QStringLiteral("00"));
    s.setField(TScheda::Stato, p.stato);
    s.setField(TScheda::Cliente, p.cliente);
    s.setField(TScheda::Recapito, p.recapito);
    s.setField(TScheda::Email, p.email);
    s.setField(TScheda::Persone, QStringLiteral("2"));
    s.setField(TScheda::Menu, p.menu);
    s.setField(TScheda::Intolleranze, p.intolleranze);
    s.setField(TScheda::Preferenze, p.preferenze);
    s.setField(TScheda::Tavoli, p.tavoli);
    s.setField(TScheda::Totale, QStringLiteral("0,00"));
    return s;
}

void scrivi(const QString& path, const QList<Prenotazione>& prenotazioni) {
    TArchivio a;
    QVERIFY(a.Apri(path));
    for (const Prenotazione& p : prenotazioni)
        QVERIFY(a.Accoda(scheda(p)).has_value());
    QVERIFY(a.Chiudi());
}

// The dinner of 5 March 2024 as booked so far.
const QList<Prenotazione>& cena() {
    static const QList<Prenotazione> p = [] {
        Prenotazione bianchi;
        bianchi.cliente = QStringLiteral("Bianchi Anna");
        bianchi.ora = QStringLiteral("19:45");
        bianchi.tavoli = QStringLiteral("2+3");
        bianchi.recapito = QStringLiteral("06 7654321");
        Prenotazione annullata;
        annullata.cliente = QStringLiteral("Neri Carlo");
        annullata.tavoli = QStringLiteral("4");
        annullata.stato = QStringLiteral("Annullata");
        Prenotazione pranzo;
        pranzo.cliente = QStringLiteral("Gialli Rita");
        pranzo.menu = QStringLiteral("Pranzo");
        pranzo.ora = QStringLiteral("12:30");
        pranzo.tavoli = QStringLiteral("5");
        Prenotazione terrazza;
        terrazza.cliente = QStringLiteral("Rosa Ugo");
        terrazza.ora = QStringLiteral("21:00");
        terrazza.menu = QStringLiteral("CENA");
        terrazza.tavoli = QStringLiteral("Terrazza");
        return QList<Prenotazione>{bianchi, annullata, pranzo, terrazza};
    }();
    return p;
}

const QString kSalvata = QStringLiteral("La scheda corrente è stata salvata in archivio.");

void salvaConTasti() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
}

} // namespace

class TestTavoliClienti final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The tables at Save, by the time they are held: the question names who holds them then, with their times; No
    // (or Enter, or Escape) stores nothing and goes back to the tables, Sì saves. The booking typed comes at 20:30 and
    // leaves at 22:15 unless the row says otherwise.
    void tavoloGiaAssegnato_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("ora");
        QTest::addColumn<QString>("tavoli");
        QTest::addColumn<QStringList>("nominate"); // the bookings the question names, none: no question
        QTest::addColumn<BoxAnswer>("risposta");
        QTest::addColumn<bool>("salvata");
        const QString cena = QStringLiteral("Cena");
        const QString ora = QStringLiteral("20:30");
        const QStringList bianchi{QStringLiteral("- Bianchi Anna, 19:45–22:00, tavoli 2+3")};
        QTest::newRow("a table held at the same time, No")
            << QStringLiteral("cena") << ora << QStringLiteral("T3") << bianchi << BoxAnswer::No << false;
        QTest::newRow("closed with Escape")
            << cena << ora << QStringLiteral("Tavolo 2") << bianchi << BoxAnswer::Closed << false;
        QTest::newRow("saved anyway") << cena << ora << QStringLiteral("3 e 7") << bianchi << BoxAnswer::Yes << true;
        QTest::newRow("a table named by a word")
            << QStringLiteral(" CENA ") << ora << QStringLiteral("terrazza")
            << QStringList{QStringLiteral("- Rosa Ugo, 21:00–23:15, tavoli Terrazza")} << BoxAnswer::No << false;
        QTest::newRow("another meal's text at the same time")
            << QStringLiteral("Cena 2° turno") << ora << QStringLiteral("2") << bianchi << BoxAnswer::No << false;
        QTest::newRow("a second seating once the first has left")
            << cena << QStringLiteral("22:00") << QStringLiteral("2") << QStringList() << BoxAnswer::No << true;
        QTest::newRow("held only by a cancelled booking")
            << cena << ora << QStringLiteral("4") << QStringList() << BoxAnswer::No << true;
        QTest::newRow("held at lunch") << cena << ora << QStringLiteral("5") << QStringList() << BoxAnswer::No << true;
        QTest::newRow("a table number's digits are not tables")
            << cena << ora << QStringLiteral("23") << QStringList() << BoxAnswer::No << true;
        QTest::newRow("no tables") << cena << ora << QString() << QStringList() << BoxAnswer::No << true;
    }
    void tavoloGiaAssegnato() {
        QFETCH(QString, menu);
        QFETCH(QString, ora);
        QFETCH(QString, tavoli);
        QFETCH(QStringList, nominate);
        QFETCH(BoxAnswer, risposta);
        QFETCH(bool, salvata);

        Registro r;
        scrivi(r.archivio(), cena());
        const QByteArray prima = r.bytes();
        r.compila();
        r.set("txtMenu", menu);
        r.set("txtOreRit", ora.left(2));
        r.set("txtMinutiRit", ora.mid(3));
        r.set("txtTavoli", tavoli);
        r.get("txtCameriere")->setFocus();
        r.t.dialogs.setNextAnswer(risposta);
        salvaConTasti();

        const auto& boxes = r.t.dialogs.shown;
        if (nominate.isEmpty()) {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes.first().text, kSalvata);
        } else {
            QVERIFY(!boxes.isEmpty());
            QCOMPARE(boxes.first().kind, BoxKind::QuestionDefaultNo);
            const QString& domanda = boxes.first().text;
            QVERIFY2(domanda.startsWith(QStringLiteral("Attenzione: il giorno 05/03/2024 (") + ora +
                                        QStringLiteral("–22:15) i tavoli indicati")),
                     qPrintable(domanda));
            for (const QString& riga : nominate)
                QVERIFY2(domanda.contains(QStringLiteral("\r\n") + riga + QStringLiteral("\r\n")), qPrintable(domanda));
            QVERIFY(!domanda.contains(QLatin1String("Neri")) && !domanda.contains(QLatin1String("Gialli")));
            QVERIFY(domanda.endsWith(QStringLiteral("\r\n\r\nSi vuole salvare comunque la scheda?")));
            QCOMPARE(boxes.size(), salvata ? 2 : 1);
        }
        if (salvata) {
            QCOMPARE(boxes.last().text, kSalvata);
            QCOMPARE(r.bytes().size(), prima.size() + TScheda::Dimensione);
            QCOMPARE(r.text("lblPosizione"), QString::number(cena().size() + 1));
        } else {
            QCOMPARE(r.bytes(), prima);
            QVERIFY(r.text("lblPosizione").isEmpty());
            QCOMPARE(r.focused(), QStringLiteral("txtTavoli"));
            QCOMPARE(r.text("txtTavoli"), tavoli);
        }
    }

    // A booking corrected in place is not in its own way; a cancelled booking being saved holds no table.
    void laPropriaSchedaNonConta() {
        Registro r;
        scrivi(r.archivio(), cena());
        r.click("cmdPrimo"); // Bianchi Anna, tables 2+3
        QCOMPARE(r.text("txtCliente"), QStringLiteral("Bianchi Anna"));
        r.set("txtNote", QStringLiteral("compleanno"));
        r.click("cmdSalva");
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QVERIFY2(r.t.dialogs.shown.first().text.startsWith(QLatin1String("Le modifiche apportate")),
                 qPrintable(r.t.dialogs.shown.first().text));

        r.t.dialogs.clear();
        r.click("cmdNuovo");
        r.compila();
        r.set("txtMenu", QStringLiteral("Cena"));
        r.set("txtTavoli", QStringLiteral("2"));
        r.set("txtStato", QStringLiteral("Annullata"));
        r.click("cmdSalva");
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QCOMPARE(r.t.dialogs.shown.first().text, kSalvata);
    }

    // Another workstation is writing the dinner's booking for table 8 when Save is pressed here: the check waits for
    // its lock and names the booking it wrote.
    void salvataDaUnAltroProcesso() {
        Registro r;
        scrivi(r.archivio(), cena());
        Prenotazione altra;
        altra.cliente = QStringLiteral("Altrove Ada");
        altra.ora = QStringLiteral("20:15");
        altra.tavoli = QStringLiteral("8");
        r.compila();
        r.set("txtMenu", QStringLiteral("Cena"));
        r.set("txtTavoli", QStringLiteral("8"));
        // Another workstation in the middle of its save: it holds the archive's lock and appends its booking after 300
        // ms.
        const TScheda suo = scheda(altra);
        const pid_t pid =
            bloccoDiUnAltroProcesso(r.archivio(), F_WRLCK, 300, QByteArray(suo.data(), TScheda::Dimensione));
        QVERIFY(pid > 0);
        r.click("cmdSalva");
        int stato = -1;
        QCOMPARE(::waitpid(pid, &stato, 0), pid);
        QVERIFY(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        QVERIFY(!r.t.dialogs.shown.isEmpty());
        QVERIFY2(r.t.dialogs.shown.first().text.contains(QStringLiteral("- Altrove Ada, 20:15–22:30, tavoli 8")),
                 qPrintable(r.t.dialogs.shown.first().text));
        QCOMPARE(r.bytes().size(), (cena().size() + 1) * TScheda::Dimensione);
    }

    // An archive that cannot be read stops the save as every access error does.
    void archivioIlleggibile() {
        Registro r;
        r.compila();
        r.set("txtTavoli", QStringLiteral("1"));
        QVERIFY(QDir().mkpath(r.archivio())); // a folder where the year's archive should be
        r.click("cmdSalva");
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QCOMPARE(r.t.dialogs.shown.first().kind, BoxKind::Error);
    }

    // The guest of a phone number or an e-mail address, across this year's archive and last year's.
    void clienteNoto() {
        Registro r;
        Prenotazione vecchia;
        vecchia.anno = QStringLiteral("2023");
        vecchia.giorno = QStringLiteral("12");
        vecchia.mese = QStringLiteral("Dicembre");
        vecchia.cliente = QStringLiteral("Verdi Anna");
        vecchia.recapito = QStringLiteral("333 123 4567");
        vecchia.email = QStringLiteral("anna.verdi@example.org");
        vecchia.intolleranze = QStringLiteral("glutine");
        scrivi(r.t.path(QStringLiteral("2023.tav")), {vecchia});
        Prenotazione annullata = vecchia; // a cancelled booking still tells what the guest cannot eat
        annullata.anno = QStringLiteral("2024");
        annullata.giorno = QStringLiteral("10");
        annullata.mese = QStringLiteral("Febbraio");
        annullata.stato = QStringLiteral("Annullata");
        annullata.intolleranze = QStringLiteral("glutine, lattosio");
        annullata.preferenze = QStringLiteral("tavolo in veranda");
        Prenotazione altro;
        altro.cliente = QStringLiteral("Blu Enzo");
        altro.recapito = QStringLiteral("06 5555555");
        scrivi(r.archivio(), {annullata, altro});

        const QString atteso = QStringLiteral(
            "Cliente già noto: Verdi Anna, 2 prenotazioni. Intolleranze: glutine (10/02/2024), lattosio (10/02/2024). "
            "Preferenze: tavolo in veranda (10/02/2024). Visite: 1, l'ultima il 12/12/2023; annullate: 1; non "
            "presentate: 0. Prossima prenotazione: nessuna.");
        auto* copia = r.get<QToolButton>("cmdCopiaCliente");
        QVERIFY(r.text("lblClienteNoto").isEmpty());
        QVERIFY(!copia->isEnabled());

        // The phone typed another way, then left with Tab: the label says who the guest is.
        r.get("txtCliente")->setFocus();
        QTest::keyClicks(r.get("txtCliente"), QStringLiteral("Anna"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(r.focused(), QStringLiteral("txtRecapito"));
        QTest::keyClicks(r.get("txtRecapito"), QStringLiteral("(333) 123-45.67"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(r.text("lblClienteNoto"), atteso);
        QVERIFY(copia->isEnabled());
        QVERIFY(copia->toolTip().endsWith(QLatin1String("(Ctrl+L)")));
        QVERIFY(r.t.dialogs.shown.isEmpty()); // a label, never a box

        // Ctrl+L: the guest's needs added to the form's; the name typed stays, and, since the bookings know no
        // "Anna", no address is taken.
        r.set("txtIntolleranze", QStringLiteral("noci"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(r.text("txtIntolleranze"), QStringLiteral("noci, glutine, lattosio"));
        QCOMPARE(r.text("txtPreferenze"), QStringLiteral("tavolo in veranda"));
        QCOMPARE(r.text("txtCliente"), QStringLiteral("Anna"));
        QCOMPARE(r.text("txtEmail"), QString());

        // New empties the label (the changes dropped with No).
        r.t.dialogs.setNextAnswer(BoxAnswer::No);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(r.text("lblClienteNoto").isEmpty());
        QVERIFY(!copia->isEnabled());
        QVERIFY(r.text("txtIntolleranze").isEmpty());

        // The e-mail alone, in capitals, finds the guest; an empty form's name is taken too.
        r.get("txtEmail")->setFocus();
        QTest::keyClicks(r.get("txtEmail"), QStringLiteral("Anna.Verdi@Example.ORG"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(r.text("lblClienteNoto"), atteso);
        r.click("cmdCopiaCliente");
        QCOMPARE(r.text("txtCliente"), QStringLiteral("Verdi Anna"));

        // A booking shown by the navigation clears it; the guest's own booking is not counted as an earlier one.
        r.t.dialogs.setNextAnswer(BoxAnswer::No);
        r.click("cmdPrimo");
        QCOMPARE(r.text("txtCliente"), QStringLiteral("Verdi Anna"));
        QVERIFY(r.text("lblClienteNoto").isEmpty());
        r.get("txtRecapito")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(r.text("lblClienteNoto"),
                 QStringLiteral("Cliente già noto: Verdi Anna, 1 prenotazione. Intolleranze: glutine (12/12/2023). "
                                "Preferenze: nessuna. Visite: 1, l'ultima il 12/12/2023; annullate: 0; non "
                                "presentate: 0. Prossima prenotazione: nessuna."));

        // Another phone: nobody.
        r.click("cmdAvanti");
        QCOMPARE(r.text("txtCliente"), QStringLiteral("Blu Enzo"));
        r.get("txtRecapito")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(r.text("lblClienteNoto").isEmpty());
        QVERIFY(!copia->isEnabled());
    }

    // The line as a new user meets it: an allergy of an earlier booking is never "nessuna", a number written with
    // the prefix finds the guest, and a mistyped number names the stranger it finds, whose address Ctrl+L does not
    // take. The line is told to a screen reader. Today is 15/12/2026; each stored booking is
    // "date|intolerances|name|telephone|e-mail".
    void rigaClienteNoto_data() {
        QTest::addColumn<QStringList>("archivio");
        QTest::addColumn<QString>("nome");     // typed
        QTest::addColumn<QString>("telefono"); // typed
        QTest::addColumn<QString>("riga");     // what the line holds
        QTest::addColumn<QString>("copiati");  // intolerances|name|e-mail after Ctrl+L
        QTest::newRow("crostacei")
            << QStringList{QStringLiteral("14/12/2026|crostacei|Rossi Mario|081 5551234|"),
                           QStringLiteral("20/12/2026||Rossi Mario|081 5551234|")}
            << QString() << QStringLiteral("081 5551234")
            << QStringLiteral("Cliente già noto: Rossi Mario, 2 prenotazioni. Intolleranze: crostacei (14/12/2026). "
                              "Preferenze: nessuna. Visite: 1, l'ultima il 14/12/2026; annullate: 0; non presentate: "
                              "0. Prossima prenotazione: 20/12/2026.")
            << QStringLiteral("crostacei|Rossi Mario|");
        QTest::newRow("an allergy of years ago")
            << QStringList{QStringLiteral("10/05/2023|crostacei|Rossi Mario|081 5551234|"),
                           QStringLiteral("01/12/2026||Rossi Mario|081 5551234|")}
            << QString() << QStringLiteral("081 5551234")
            << QStringLiteral("Cliente già noto: Rossi Mario, 2 prenotazioni. Intolleranze: crostacei (10/05/2023).")
            << QStringLiteral("crostacei|Rossi Mario|");
        QTest::newRow("+39") << QStringList{QStringLiteral("01/12/2026|glutine|Bianchi Anna|081 5551234|anna@b.it")}
                             << QString() << QStringLiteral("+39 081 5551234")
                             << QStringLiteral("Cliente già noto: Bianchi Anna, 1 prenotazione. Intolleranze: glutine")
                             << QStringLiteral("glutine|Bianchi Anna|anna@b.it");
        QTest::newRow("typo") << QStringList{QStringLiteral("01/12/2026|arachidi|Rossi Mario|081 5551234|rossi@x.it")}
                              << QStringLiteral("Verdi Anna") << QStringLiteral("081 5551234")
                              << QStringLiteral("Cliente già noto: Rossi Mario, 1 prenotazione. Intolleranze: arachidi")
                              << QStringLiteral("arachidi|Verdi Anna|");
    }
    void rigaClienteNoto() {
        QFETCH(QStringList, archivio);
        QFETCH(QString, nome);
        QFETCH(QString, telefono);
        QFETCH(QString, riga);
        QFETCH(QString, copiati);
        Registro r(QStringLiteral("2026"));
        r.t.clock.set(QDateTime(QDate(2026, 12, 15), QTime(18, 0)));
        QMap<QString, QList<Prenotazione>> perAnno; // each in its year's archive
        for (const QString& riga : archivio) {
            const QStringList c = riga.split(u'|');
            Prenotazione p;
            p.giorno = c[0].left(2);
            p.mese = MonthNames().at(c[0].mid(3, 2).toInt() - 1);
            p.anno = c[0].mid(6);
            p.intolleranze = c[1];
            p.cliente = c[2];
            p.recapito = c[3];
            p.email = c[4];
            perAnno[p.anno] << p;
        }
        for (auto a = perAnno.cbegin(); a != perAnno.cend(); ++a)
            scrivi(r.t.path(a.key() + QStringLiteral(".tav")), a.value());

        r.get("txtCliente")->setFocus();
        QTest::keyClicks(r.get("txtCliente"), nome);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(r.get("txtRecapito"), telefono);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(r.text("lblClienteNoto").startsWith(riga), qPrintable(r.text("lblClienteNoto")));
        // A screen reader is told the line (an alert, which the offscreen platform does not pass on) and reads it
        // as the label's name.
        QCOMPARE(QAccessible::queryAccessibleInterface(r.get("lblClienteNoto"))->text(QAccessible::Name),
                 r.text("lblClienteNoto"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(r.text("txtIntolleranze") + u'|' + r.text("txtCliente") + u'|' + r.text("txtEmail"), copiati);
    }

    // Looking a guest up in a year with no archive before it leaves no empty archive of last year behind.
    void annoPrecedenteNonCreato() {
        Registro r(QStringLiteral("2025"));
        r.get("txtRecapito")->setFocus();
        QTest::keyClicks(r.get("txtRecapito"), QStringLiteral("333 1234567"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(r.text("lblClienteNoto").isEmpty());
        QVERIFY(!QFile::exists(r.t.path(QStringLiteral("2024.tav"))));
    }
};

QTEST_MAIN(TestTavoliClienti)
#include "tst_gui_tavoliclienti.moc"
