/*
 * Unit tests for the returning-guest summary. Most tests turn pipe-separated rows into bookings,
 * feed them in order to `RiassuntoCliente` through `riassumi`, and then check three things: the
 * resulting `ClienteNoto` fields, the register's line that `TestoClienteNoto` builds from them,
 * and the field changes `DatiClienteDaCopiare` proposes for a form. Other tests cover how a typed
 * text becomes a search key (`ChiaveTelefono`, `ChiaveDaTesto`) and how `ConfrontoCliente` matches
 * stored bookings on that key. The last test runs `CercaClienteNoto` over archive files written by
 * `accodaSchede` in a temporary folder. Each `_data` slot supplies the rows for the slot of the
 * same name.
 */
#include "SchedeProva.h"
#include "guests/ClienteNoto.h"
#include "guests/ConfrontoCliente.h"
#include "register/archive/Archivio.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One booking as the tables below give it: "dd/mm/yyyy|state|name|intolerances|preferences|e-mail".
TScheda scheda(const QString& riga, const QString& recapito = QString()) {
    // `value(i)` gives an empty string for a missing column, so a short row such as
    // "14/12/2026|Confermata" leaves name, needs and e-mail empty. A row with an empty first
    // column, such as "|Confermata", is an undated booking.
    const QStringList c = riga.split(u'|');
    TScheda s;
    s.setField(TScheda::DataRit, c.value(0));
    // "Confermata" is used only when the row has no second column at all; an empty second column
    // stays empty.
    s.setField(TScheda::Stato, c.value(1, QStringLiteral("Confermata")));
    s.setField(TScheda::Cliente, c.value(2));
    s.setField(TScheda::Intolleranze, c.value(3));
    s.setField(TScheda::Preferenze, c.value(4));
    s.setField(TScheda::Email, c.value(5));
    // The telephone is not a column of the row: it comes from the second argument and is empty by
    // default.
    s.setField(TScheda::Recapito, recapito);
    return s;
}

// Today defaults to 15/12/2026, the date that the `conteggi` rows rely on to tell past visits from
// the next booking.
ClienteNoto riassumi(const QStringList& righe, const QDate& oggi = QDate(2026, 12, 15)) {
    // Bookings are added in the table's order and the result is read once, after the last one.
    RiassuntoCliente r(oggi);
    for (const QString& riga : righe)
        r.aggiungi(scheda(riga));
    return r.risultato();
}

// Renders a list of entries as comparable text: "crostacei@14/12/2026" for a dated entry and plain
// "sedano" for an undated one, joined by ", ".
QString voci(const QList<VoceCliente>& v) {
    QStringList out;
    for (const VoceCliente& x : v)
        out << x.testo + (x.data ? u'@' + x.data->toString(QStringLiteral("dd/MM/yyyy")) : QString());
    return out.join(QStringLiteral(", "));
}

} // namespace

// What the register's line says of a returning guest, and how the guest is told from the bookings.
class TestClienteNoto final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A telephone compared without its separators and the Italian prefix; at least six digits.
    void chiaveTelefono_data() {
        // An empty expected key means the text gives no telephone key at all.
        QTest::addColumn<QString>("recapito");
        QTest::addColumn<QString>("chiave");
        QTest::newRow("plain") << QStringLiteral("081 5551234") << QStringLiteral("0815551234");
        QTest::newRow("+39") << QStringLiteral("+39 081 5551234") << QStringLiteral("0815551234");
        QTest::newRow("0039 with dots and dashes")
            << QStringLiteral("0039 081-555.1234") << QStringLiteral("0815551234");
        QTest::newRow("parentheses and slash") << QStringLiteral("(081) 555/1234") << QStringLiteral("0815551234");
        QTest::newRow("+ 39 spaced") << QStringLiteral("+ 39 333 1234567") << QStringLiteral("3331234567");
        QTest::newRow("another country keeps its prefix")
            << QStringLiteral("+41 22 123 45 67") << QStringLiteral("+41221234567");
        QTest::newRow("39 without + or 00 is no prefix")
            << QStringLiteral("39 333 1234567") << QStringLiteral("393331234567");
        QTest::newRow("a word stays, in lower case")
            << QStringLiteral("333 1234567 CASA") << QStringLiteral("3331234567casa");
        // Only five digits remain, which is under the six-digit minimum, so there is no key.
        QTest::newRow("five digits") << QStringLiteral("12-345") << QString();
        // Six digits counting the "39", but the Italian prefix is dropped first, which leaves
        // five, so there is no key.
        QTest::newRow("six digits only with the prefix") << QStringLiteral("+39 12345") << QString();
        QTest::newRow("blank") << QStringLiteral("   ") << QString();
    }
    void chiaveTelefono() {
        QFETCH(QString, recapito);
        QFETCH(QString, chiave);
        QCOMPARE(ChiaveTelefono(recapito), chiave);
    }

    // Which stored bookings match a key, compared on their bytes.
    void confronto_data() {
        QTest::addColumn<QString>("cerca"); // the text typed into the guest search
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("recapito"); // stored
        QTest::addColumn<QString>("email");    // stored
        QTest::addColumn<QString>("cliente");  // stored
        QTest::addColumn<bool>("trovata");
        // The key type is carried as an int so that it can travel in a QTest column.
        const int tel = int(ChiaveCliente::Tipo::Telefono), mail = int(ChiaveCliente::Tipo::Email),
                  nome = int(ChiaveCliente::Tipo::Nome);
        QTest::newRow("+39 finds the number without it")
            << QStringLiteral("+39 081 5551234") << tel << QStringLiteral("081 5551234") << QString() << QString()
            << true;
        QTest::newRow("and the other way round")
            << QStringLiteral("081-555.12.34") << tel << QStringLiteral("0039 (081) 5551234") << QString() << QString()
            << true;
        QTest::newRow("one digit off") << QStringLiteral("081 5551235") << tel << QStringLiteral("081 5551234")
                                       << QString() << QString() << false;
        // Keys are compared whole: a stored number one digit longer than the searched one does not
        // match it as a prefix.
        QTest::newRow("a longer number is another")
            << QStringLiteral("081 555123") << tel << QStringLiteral("081 5551234") << QString() << QString() << false;
        QTest::newRow("e-mail, case and blanks ignored")
            << QStringLiteral(" Anna.Verdi@Example.ORG ") << mail << QString()
            << QStringLiteral("anna.verdi@example.org") << QString() << true;
        QTest::newRow("accented name, case ignored") << QStringLiteral("NICOLÒ ROSSI") << nome << QString() << QString()
                                                     << QStringLiteral("Nicolò Rossi") << true;
        QTest::newRow("a name is whole") << QStringLiteral("Rossi") << nome << QString() << QString()
                                         << QStringLiteral("Rossi Mario") << false;
        // A text without digits becomes a name key, and a name key is never checked against the
        // stored telephone field, even when the two texts are equal.
        QTest::newRow("a name is never a telephone")
            << QStringLiteral("Rossi") << nome << QStringLiteral("Rossi") << QString() << QString() << false;
    }
    void confronto() {
        QFETCH(QString, cerca);
        QFETCH(int, tipo);
        QFETCH(QString, recapito);
        QFETCH(QString, email);
        QFETCH(QString, cliente);
        QFETCH(bool, trovata);
        // `ChiaveDaTesto` picks the key type from the text itself; the row's `tipo` checks that
        // choice before the match is tried.
        const std::optional<ChiaveCliente> chiave = ChiaveDaTesto(cerca);
        QVERIFY(chiave);
        QCOMPARE(int(chiave->tipo), tipo);
        TScheda s;
        s.setField(TScheda::Recapito, recapito);
        s.setField(TScheda::Email, email);
        s.setField(TScheda::Cliente, cliente);
        QCOMPARE(ConfrontoCliente(*chiave).corrisponde(s), trovata);
        QVERIFY(!ChiaveDaTesto(QStringLiteral("  ")));
        // The two-string constructor takes a telephone and an e-mail address; "0" gives no
        // telephone key and the e-mail is empty, so the comparison is not valid.
        QVERIFY(!ConfrontoCliente(QStringLiteral("0"), QString()).valido());
        // An address that is none, typed for many guests, finds none of them.
        QVERIFY(!ConfrontoCliente(QStringLiteral("0"), QStringLiteral("-")).valido());
        TScheda altro;
        altro.setField(TScheda::Recapito, QStringLiteral("333 7654321"));
        altro.setField(TScheda::Email, QStringLiteral("-"));
        // The telephones differ, and a "-" e-mail, even padded with blanks, is never used to
        // match, so the other booking is not found.
        QVERIFY(!ConfrontoCliente(QStringLiteral("081 5551234"), QStringLiteral(" - ")).corrisponde(altro));
        altro.setField(TScheda::Email, QStringLiteral("a@b.it"));
        // The telephones still differ, but the e-mail matches once trimmed and compared without
        // case, and one matching key is enough.
        QVERIFY(ConfrontoCliente(QStringLiteral("081 5551234"), QStringLiteral("A@B.it ")).corrisponde(altro));
    }

    // Every intolerance ever recorded, once, with its latest booking's date; "nessuna" only when none holds one.
    void unioneIntolleranze_data() {
        QTest::addColumn<QStringList>("prenotazioni");
        QTest::addColumn<QString>("intolleranze");
        QTest::addColumn<QString>("testo"); // what the line says of them
        QTest::newRow("an allergy of an earlier booking stays")
            << QStringList{QStringLiteral("14/12/2026|Confermata||crostacei"),
                           QStringLiteral("20/12/2026|Confermata||")}
            << QStringLiteral("crostacei@14/12/2026") << QStringLiteral("Intolleranze: crostacei (14/12/2026).");
        // Traced: "noci" is recorded on 05/01/2026 and "NOCI" on 01/02/2026, so the later spelling
        // and date win. The cancelled booking still contributes. Commas, semicolons and slashes
        // all split the text, and the entries are ordered newest date first.
        QTest::newRow("split, trimmed, case ignored, the latest spelling, the latest booked first")
            << QStringList{QStringLiteral("10/03/2025|Confermata||Glutine, lattosio"),
                           QStringLiteral("05/01/2026|Confermata||  glutine ;noci"),
                           QStringLiteral("01/02/2026|Annullata||Arachidi / NOCI")}
            << QStringLiteral("NOCI@01/02/2026, Arachidi@01/02/2026, glutine@05/01/2026, lattosio@10/03/2025")
            << QStringLiteral("Intolleranze: NOCI (01/02/2026), Arachidi (01/02/2026), glutine (05/01/2026), "
                              "lattosio (10/03/2025).");
        // The undated booking's entry comes after every dated one and is printed without a date.
        QTest::newRow("a booking without a date gives its texts last")
            << QStringList{QStringLiteral("|Confermata||sedano"), QStringLiteral("14/12/2026|Confermata||uova")}
            << QStringLiteral("uova@14/12/2026, sedano") << QStringLiteral("Intolleranze: uova (14/12/2026), sedano.");
        // With nothing recorded in any booking, the list is empty and the line says "nessuna".
        QTest::newRow("none recorded") << QStringList{QStringLiteral("14/12/2026|Confermata||")} << QString()
                                       << QStringLiteral("Intolleranze: nessuna.");
    }
    void unioneIntolleranze() {
        QFETCH(QStringList, prenotazioni);
        QFETCH(QString, intolleranze);
        QFETCH(QString, testo);
        const ClienteNoto c = riassumi(prenotazioni);
        QCOMPARE(voci(c.intolleranze), intolleranze);
        // On failure the whole generated line is printed, so a mismatch can be read directly.
        QVERIFY2(TestoClienteNoto(c).contains(testo), qPrintable(TestoClienteNoto(c)));
    }

    // Preferences are split at commas, never at a slash.
    void preferenze() {
        // Preferences are the fifth column. The slash stays inside "vino rosso/bianco", and the
        // older "Finestra" merges into the later "finestra", which keeps its own spelling and
        // date.
        const ClienteNoto c = riassumi({QStringLiteral("14/12/2026|Confermata|||vino rosso/bianco, finestra"),
                                        QStringLiteral("01/12/2026|Confermata|||Finestra")});
        QCOMPARE(voci(c.preferenze), QStringLiteral("vino rosso/bianco@14/12/2026, finestra@14/12/2026"));
    }

    // The line names the guest as recorded, every name when the bookings disagree; "Usa dati cliente" takes a name
    // or an e-mail address only where the form has none and the bookings agree, and always every need.
    void nomiDiscordi_data() {
        QTest::addColumn<QStringList>("prenotazioni");
        QTest::addColumn<QString>("modulo");  // name|e-mail|intolerances|preferences of the form
        QTest::addColumn<QString>("inizio");  // how the line begins
        QTest::addColumn<QString>("copiati"); // the form after the copy
        QTest::newRow("one guest") << QStringList{QStringLiteral("01/12/2026|Confermata|Verdi Anna|glutine||a@b.it"),
                                                  QStringLiteral("10/12/2026|Confermata|VERDI ANNA|||A@B.IT")}
                                   << QStringLiteral("|||")
                                   << QStringLiteral("Cliente già noto: VERDI ANNA, 2 prenotazioni.")
                                   << QStringLiteral("VERDI ANNA|A@B.IT|glutine|");
        QTest::newRow("two names: none taken")
            << QStringList{QStringLiteral("01/12/2026|Confermata|Verdi Anna|glutine||a@b.it"),
                           QStringLiteral("10/12/2026|Confermata|Bianchi Ugo|||a@b.it")}
            << QStringLiteral("|||")
            << QStringLiteral("Cliente già noto con nomi diversi: Bianchi Ugo / Verdi Anna, 2 prenotazioni.")
            << QStringLiteral("|a@b.it|glutine|");
        QTest::newRow("two addresses: none taken")
            << QStringList{QStringLiteral("01/12/2026|Confermata|Verdi Anna|||a@b.it"),
                           QStringLiteral("10/12/2026|Confermata|Verdi Anna|||c@d.it")}
            << QStringLiteral("|||") << QStringLiteral("Cliente già noto: Verdi Anna, 2 prenotazioni.")
            << QStringLiteral("Verdi Anna|||");
        // The form keeps its own name and address. Its "noci" already matches the recorded "Noci"
        // without case, so only "glutine" is appended after ", ", and "finestra" fills the empty
        // preferences.
        QTest::newRow("the form's name and needs stay, the recorded ones are added")
            << QStringList{QStringLiteral("01/12/2026|Confermata|Verdi Anna|glutine, Noci|finestra|a@b.it")}
            << QStringLiteral("Anna|x@y.it|noci|") << QStringLiteral("Cliente già noto: Verdi Anna, 1 prenotazione.")
            << QStringLiteral("Anna|x@y.it|noci, glutine|finestra");
        // The form's name differs from the recorded one, so the recorded address is not copied;
        // the recorded intolerance still is.
        QTest::newRow("a stranger found by a mistyped telephone: no address taken")
            << QStringList{QStringLiteral("01/12/2026|Confermata|Rossi Mario|arachidi||rossi@x.it")}
            << QStringLiteral("Verdi Anna|||") << QStringLiteral("Cliente già noto: Rossi Mario, 1 prenotazione.")
            << QStringLiteral("Verdi Anna||arachidi|");
        QTest::newRow("no name recorded")
            << QStringList{QStringLiteral("01/12/2026|Confermata||||")} << QStringLiteral("|||")
            << QStringLiteral("Cliente già noto (senza nome), 1 prenotazione.") << QStringLiteral("|||");
    }
    void nomiDiscordi() {
        QFETCH(QStringList, prenotazioni);
        QFETCH(QString, modulo);
        QFETCH(QString, inizio);
        QFETCH(QString, copiati);
        const ClienteNoto c = riassumi(prenotazioni);
        QVERIFY2(TestoClienteNoto(c).startsWith(inizio), qPrintable(TestoClienteNoto(c)));
        // The order of these fields is the order of the columns in `modulo` and `copiati`.
        const TScheda::Campo campi[] = {TScheda::Cliente, TScheda::Email, TScheda::Intolleranze, TScheda::Preferenze};
        TScheda s;
        for (int i = 0; i < 4; ++i)
            s.setField(campi[i], modulo.split(u'|').at(i));
        // The proposed field/text pairs are applied as the window would apply them, and each pair
        // must change its field.
        for (const auto& [campo, testo] : DatiClienteDaCopiare(c, s)) {
            QVERIFY2(s.field(campo) != testo, "a field that would not change is left out");
            s.setField(campo, testo);
        }
        QStringList dopo;
        for (const TScheda::Campo campo : campi)
            dopo << s.field(campo);
        QCOMPARE(dopo.join(u'|'), copiati);
    }

    // Visits before today (or marked arrived), cancellations, no-shows, the last visit and the next booking. Today is
    // 15/12/2026.
    void conteggi_data() {
        QTest::addColumn<QStringList>("prenotazioni");
        QTest::addColumn<QString>("atteso"); // visits|cancelled|not presented|last visit|next
        // Traced: 10/12 and 01/11 are before today and count as visits, including the one still
        // "Da confermare", so there are 2. The 15/12 booking is today and not marked arrived, so
        // it is the next booking rather than a visit, even though 20/12 is also ahead.
        QTest::newRow("past, today and future")
            << QStringList{QStringLiteral("10/12/2026|Confermata"), QStringLiteral("01/11/2026|Da confermare"),
                           QStringLiteral("15/12/2026|Confermata"), QStringLiteral("20/12/2026|Confermata")}
            << QStringLiteral("2|0|0|10/12/2026|15/12/2026");
        // Traced: both "Annullata" bookings count as cancelled (2) and "Non presentata" as 1. The
        // only visit is 05/12. The next booking is 22/12, because the cancelled 18/12 is skipped.
        QTest::newRow("cancelled and missed are no visits, nor the next booking")
            << QStringList{QStringLiteral("12/12/2026|Annullata"), QStringLiteral("13/12/2026|Non presentata"),
                           QStringLiteral("18/12/2026|Annullata"), QStringLiteral("22/12/2026|Da confermare"),
                           QStringLiteral("05/12/2026|Confermata")}
            << QStringLiteral("1|2|1|05/12/2026|22/12/2026");
        // Marked arrived, today's booking counts as a visit and as the last visit, and there is no
        // next booking.
        QTest::newRow("arrived today is a visit")
            << QStringList{QStringLiteral("15/12/2026|Arrivata")} << QStringLiteral("1|0|0|15/12/2026|");
        QTest::newRow("an undated booking is neither")
            << QStringList{QStringLiteral("|Confermata")} << QStringLiteral("0|0|0||");
    }
    void conteggi() {
        QFETCH(QStringList, prenotazioni);
        QFETCH(QString, atteso);
        const ClienteNoto c = riassumi(prenotazioni);
        // Renders an absent date as an empty column, so a missing last visit or next booking
        // appears as "" in the expected text.
        const auto data = [](const std::optional<QDate>& d) {
            return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
        };
        QCOMPARE(QStringList({QString::number(c.visite), QString::number(c.annullate), QString::number(c.nonPresentate),
                              data(c.ultimaVisita), data(c.prossima)})
                     .join(u'|'),
                 atteso);
        // `prenotazioni` counts every booking added, whatever its state or date.
        QCOMPARE(c.prenotazioni, prenotazioni.size());
    }

    // Pins the full line: intolerances, then preferences, then the counts, then the next booking,
    // each sentence ending with ".".
    void testoCompleto() {
        const ClienteNoto c = riassumi({QStringLiteral("14/12/2026|Confermata|Rossi Mario|crostacei"),
                                        QStringLiteral("20/12/2026|Confermata|Rossi Mario|")});
        QCOMPARE(TestoClienteNoto(c),
                 QStringLiteral("Cliente già noto: Rossi Mario, 2 prenotazioni. Intolleranze: crostacei (14/12/2026). "
                                "Preferenze: nessuna. Visite: 1, l'ultima il 14/12/2026; annullate: 0; non "
                                "presentate: 0. Prossima prenotazione: 20/12/2026."));
    }

    // The look-up across two archives: by telephone or e-mail, the form's own booking left out, a missing year never
    // created.
    void ricercaNegliArchivi() {
        // The temporary folder and its archives are removed when the test ends.
        QTemporaryDir dir;
        const QString y2025 = dir.filePath(QStringLiteral("2025.tav"));
        const QString y2026 = dir.filePath(QStringLiteral("2026.tav"));
        const QString y2024 = dir.filePath(QStringLiteral("2024.tav"));
        QVERIFY(accodaSchede(
            y2025,
            {scheda(QStringLiteral("10/03/2025|Confermata|Rossi Mario|glutine"), QStringLiteral("+39 333 1234567")),
             scheda(QStringLiteral("11/03/2025|Confermata|Bianchi Anna|noci"), QStringLiteral("06 5550000"))}));
        QVERIFY(accodaSchede(y2026, {scheda(QStringLiteral("05/01/2026|Confermata|Rossi Mario|||M.Rossi@Example.it")),
                                     scheda(QStringLiteral("14/12/2026|Confermata|Rossi Mario|da non vedere"),
                                            QStringLiteral("3331234567"))}));
        // The 2024 archive does not exist, and the second booking of 2026 is the one left out.
        // Only the 2025 booking carries the number, written with +39, so the count is 1 and its
        // date is that of "glutine".
        const auto perTelefono = CercaClienteNoto({{y2024, 0}, {y2025, 0}, {y2026, 2}}, QStringLiteral("333-123.45.67"),
                                                  QString(), QDate(2026, 12, 15));
        QVERIFY(perTelefono);
        QCOMPARE(perTelefono->prenotazioni, 1);
        QCOMPARE(voci(perTelefono->intolleranze), QStringLiteral("glutine@10/03/2025"));
        // With the e-mail as well, the 05/01/2026 booking also matches, without regard to case, so
        // the count becomes 2; the excluded booking still is not counted.
        const auto entrambi = CercaClienteNoto({{y2025, 0}, {y2026, 2}}, QStringLiteral("3331234567"),
                                               QStringLiteral("m.rossi@example.IT"), QDate(2026, 12, 15));
        QVERIFY(entrambi);
        QCOMPARE(entrambi->prenotazioni, 2);
        // "0" gives no valid key and no e-mail is given, so there is no result.
        QVERIFY(!CercaClienteNoto({{y2025, 0}}, QStringLiteral("0"), QString(), QDate(2026, 12, 15)));
        // Looking a guest up in a missing archive must not create its file.
        QVERIFY(!QFile::exists(y2024));
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestClienteNoto)
#include "tst_clientenoto.moc"
