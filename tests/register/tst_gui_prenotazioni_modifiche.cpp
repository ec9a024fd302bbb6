// The register changes only what the user changed, and drops nothing the user changed without asking: a stored
// value the user only looked at (a list opened and closed, a booking shown while the focus was in a field) is saved
// as it was stored; New, Duplicate, the four navigation commands, closing the window and opening a booking from the
// search ask "Salvare le modifiche alla scheda corrente?" when the form holds changes the user typed or picked.
#include "register/RegistroFixture.h"

#include "register/archive/Scheda.h"
#include "search/LineList.h"
#include "search/TrovaPrenotazioni.h"
#include "support/Tastiera.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTimer>

Q_DECLARE_METATYPE(BoxAnswer)

namespace {

void scriviScheda(const QString& path, const QString& giorno, const QString& mese, const QString& stato,
                  const QString& cliente = QStringLiteral("Rossi Mario")) {
    TArchivio a;
    QVERIFY(a.Apri(path));
    TScheda s;
    s.setField(TScheda::GiornoRit, giorno);
    s.setField(TScheda::MeseRit, mese);
    s.setField(TScheda::AnnoRit, QStringLiteral("2024"));
    s.setField(TScheda::OreRit, QStringLiteral("20"));
    s.setField(TScheda::MinutiRit, QStringLiteral("30"));
    s.setField(TScheda::OreRic, QStringLiteral("22"));
    s.setField(TScheda::MinutiRic, QStringLiteral("00"));
    s.setField(TScheda::Stato, stato);
    s.setField(TScheda::Cliente, cliente);
    s.setField(TScheda::Recapito, QStringLiteral("333 1234567"));
    s.setField(TScheda::Persone, QStringLiteral("2"));
    s.setField(TScheda::Totale, QStringLiteral("0,00"));
    QVERIFY(a.Accoda(s).has_value());
    QVERIFY(a.Chiudi());
}

// Three whole bookings, "Cliente 1" to "Cliente 3" on the 1st to the 3rd of May.
void scriviTre(const QString& path) {
    for (int k = 1; k <= 3; ++k) {
        scriviScheda(path, QStringLiteral("0%1").arg(k), QStringLiteral("Maggio"), QStringLiteral("Confermata"),
                     QStringLiteral("Cliente %1").arg(k));
    }
}

const QString kSalvate = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kSalvare = QStringLiteral("Salvare le modifiche alla scheda corrente?");

// The boxes shown, each by a short name: "ask" the question, "saved" the modification saved, "copy" the duplicate's
// notice, "customer" the missing customer, or the text itself.
QStringList boxes(const Registro& r) {
    QStringList names;
    for (const auto& box : r.t.dialogs.shown) {
        if (box.text == kSalvare) {
            names << (box.kind == BoxKind::QuestionCancel ? QStringLiteral("ask") : QStringLiteral("ask, wrong box"));
        } else if (box.text == kSalvate) {
            names << QStringLiteral("saved");
        } else if (box.text.startsWith(QLatin1String("E' ora possibile"))) {
            names << QStringLiteral("copy");
        } else if (box.text.endsWith(QLatin1String("il nome del cliente."))) {
            names << QStringLiteral("customer");
        } else {
            names << box.text;
        }
    }
    return names;
}

} // namespace

class TestGuiPrenotazioniModifiche : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedValuesStay_data();
    void storedValuesStay();
    void unsavedChangesAsked_data();
    void unsavedChangesAsked();
    void openingFromTheSearchAsks_data();
    void openingFromTheSearchAsks();
};

// A booking stored with values the form's rules would not give (capitals, lower case, one digit) is shown by Last
// while the focus is in one of its fields (where an earlier warning left it); the user only looks, or opens and
// closes a list, and saves. What the user did not change is saved as stored; a list opened and left normalises on
// leaving, as leaving any field does.
void TestGuiPrenotazioniModifiche::storedValuesStay_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("box");        // the box Save shows
    QTest::addColumn<QStringList>("stored"); // day, month and state stored afterwards

    const auto row = [](const char* name, const char* field, const char* day, const char* month, const char* state,
                        const char* keys, const QString& box, const char* stored) {
        QTest::newRow(name) << QString::fromLatin1(field) << QString::fromLatin1(day) << QString::fromUtf8(month)
                            << QString::fromUtf8(state) << QString::fromLatin1(keys) << box
                            << QString::fromUtf8(stored).split(u'|');
    };
    const QString mese = QStringLiteral(
        "Attenzione: per salvare la scheda è necessario indicare il mese a cui la prenotazione si riferisce.");
    const QString dueCifre =
        QStringLiteral("Attenzione: per salvare la scheda è necessario indicare con due cifre il giorno a cui la "
                       "prenotazione si riferisce.");
    row("MARZO shown while in the month", "txtMeseRit", "05", "MARZO", "Confermata", "", kSalvate,
        "05|MARZO|Confermata");
    row("marzo shown while in the month", "txtMeseRit", "05", "marzo", "Confermata", "", kSalvate,
        "05|marzo|Confermata");
    row("one-digit day shown while in the day", "txtGiornoRit", "5", "Marzo", "Confermata", "", dueCifre,
        "5|Marzo|Confermata");
    row("CONFERMATA, list opened by F4 and closed", "txtStato", "05", "Marzo", "CONFERMATA", "{F4}{ESC}", kSalvate,
        "05|Marzo|CONFERMATA");
    row("da confermare, list opened by Alt+Down, closed, left and entered again", "txtStato", "05", "Marzo",
        "da confermare", "{ALTDOWN}{ESC}{TAB}{BACKTAB}", kSalvate, "05|Marzo|da confermare");
    row("MARZO, list opened by F4 and closed", "txtMeseRit", "05", "MARZO", "Confermata", "{F4}{ESC}", kSalvate,
        "05|MARZO|Confermata");
    row("marzo, list opened and closed, then left", "txtMeseRit", "05", "marzo", "Confermata", "{F4}{ESC}{TAB}", mese,
        "05|marzo|Confermata");
    row("MARZO, list opened and its entry taken with Enter", "txtMeseRit", "05", "MARZO", "Confermata",
        "{ALTDOWN}{ENTER}", kSalvate, "05|Marzo|Confermata");
    row("one-digit day, list opened and closed", "txtGiornoRit", "5", "Marzo", "Confermata", "{F4}{ESC}", dueCifre,
        "5|Marzo|Confermata");
}

void TestGuiPrenotazioniModifiche::storedValuesStay() {
    QFETCH(QString, field);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, state);
    QFETCH(QString, keys);
    QFETCH(QString, box);
    QFETCH(QStringList, stored);
    Registro r;
    scriviScheda(r.archivio(), day, month, state);
    r.get(field.toLatin1().constData())->setFocus();
    premi(QStringLiteral("{LAST}"));
    QCOMPARE(r.text("lblPosizione"), QStringLiteral("1"));
    premi(keys);
    premi(QStringLiteral("{SAVE}"));

    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).text, box);
    const TScheda s = leggiArchivio(r.archivio(), 1);
    QCOMPARE((QStringList{s.field(TScheda::GiornoRit), s.field(TScheda::MeseRit), s.field(TScheda::Stato)}), stored);
}

// Archive of three bookings, booking 2 shown; the user changes the customer (or not), then a command. Each answer
// to the question: Sì saves and goes on, No goes on and drops the change, Annulla (or Escape) stays.
void TestGuiPrenotazioniModifiche::unsavedChangesAsked_data() {
    QTest::addColumn<QString>("change");   // the user's keys in txtCliente, or another field's name and keys
    QTest::addColumn<QString>("command");  // keys, or "close" for the window's close button
    QTest::addColumn<BoxAnswer>("answer"); // the question's answer
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("form"); // position, customer, and whether the register is still shown
    QTest::addColumn<QString>("booking2");

    const BoxAnswer yes = BoxAnswer::Yes, no = BoxAnswer::No, cancel = BoxAnswer::Cancel;
    const QString typed = QStringLiteral("{END} X");
    const QString kept = QStringLiteral("2|Cliente 2 X|shown");
    const QString stored = QStringLiteral("Cliente 2");
    const QString changed = QStringLiteral("Cliente 2 X");
    const QStringList ask{QStringLiteral("ask")};
    const QStringList askSaved{QStringLiteral("ask"), QStringLiteral("saved")};

    const struct {
        const char* name;
        const char* keys;
        const char* after; // the form after the command from booking 2 with the change in its customer
        const char* extra; // a box of the command's own, after the question and the save
    } commands[] = {
        {"New", "{NEW}", "||shown", nullptr},
        {"Duplicate", "{DUPLICATE}", "|Cliente 2 X|shown", "copy"},
        {"First", "{FIRST}", "1|Cliente 1|shown", nullptr},
        {"Previous", "{PREVIOUS}", "1|Cliente 1|shown", nullptr},
        {"Next", "{NEXT}", "3|Cliente 3|shown", nullptr},
        {"Last", "{LAST}", "3|Cliente 3|shown", nullptr},
        {"Exit", "{EXIT}", "2|Cliente 2 X|hidden", nullptr},
        {"close button", "close", "2|Cliente 2 X|hidden", nullptr},
    };
    for (const auto& c : commands) {
        const QString keys = QString::fromLatin1(c.keys);
        QStringList goesOn = ask, saves = askSaved, plain;
        if (c.extra) {
            goesOn << QLatin1String(c.extra);
            saves << QLatin1String(c.extra);
            plain << QLatin1String(c.extra);
        }
        const QString after = QString::fromLatin1(c.after);
        QTest::addRow("%s, Sì", c.name) << typed << keys << yes << saves << after << changed;
        QTest::addRow("%s, No", c.name) << typed << keys << no << goesOn << after << stored;
        QTest::addRow("%s, Annulla", c.name) << typed << keys << cancel << ask << kept << stored;
        // Only what the user changed counts: the program's own writing (the booking shown) asks nothing.
        QTest::addRow("%s, nothing changed", c.name)
            << QString() << keys << yes << plain << QString(after).replace(QLatin1String("2 X"), QLatin1String("2"))
            << stored;
    }
    QTest::newRow("Escape on the question is Annulla")
        << typed << "{FIRST}" << BoxAnswer::Closed << ask << kept << stored;
    QTest::newRow("Sì with a Save that stops: the command does not go on")
        << "{SELECTALL}{BS}"
        << "{NEXT}" << yes << QStringList{QStringLiteral("ask"), QStringLiteral("customer")} << "2||shown" << stored;
    QTest::newRow("a change saved already asks nothing")
        << typed + QStringLiteral("{SAVE}") << "{NEW}" << yes << QStringList{} << "||shown" << changed;
    QTest::newRow("Next from the last booking drops nothing and asks nothing")
        << QStringLiteral("{LAST}") + typed << "{NEXT}" << yes << QStringList{} << "3|Cliente 3 X|shown" << stored;
    QTest::newRow("the current-time arrow is the user's change")
        << "{NOW}"
        << "{FIRST}" << no << ask << "1|Cliente 1|shown" << stored;
    QTest::newRow("a list opened and closed is no change")
        << "{BACKTAB}{F4}{ESC}"
        << "{FIRST}" << yes << QStringList{} << "1|Cliente 1|shown" << stored;
}

void TestGuiPrenotazioniModifiche::unsavedChangesAsked() {
    QFETCH(QString, change);
    QFETCH(QString, command);
    QFETCH(BoxAnswer, answer);
    QFETCH(QStringList, shown);
    QFETCH(QString, form);
    QFETCH(QString, booking2);
    Registro r;
    scriviTre(r.archivio());
    premi(QStringLiteral("{FIRST}{NEXT}"));
    QCOMPARE(r.text("lblPosizione"), QStringLiteral("2"));
    r.get("txtCliente")->setFocus();
    premi(change);
    r.t.dialogs.clear();

    r.t.dialogs.setNextAnswer(answer);
    if (command == QLatin1String("close"))
        r.w->close();
    else
        premi(command);

    QCOMPARE(boxes(r), shown);
    const QString now = r.text("lblPosizione") + u'|' + r.text("txtCliente") + u'|' +
                        (r.w->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    QCOMPARE(now, form);
    QCOMPARE(leggiArchivio(r.archivio(), 2).field(TScheda::Cliente), booking2);
    QCOMPARE(leggiArchivio(r.archivio(), 1).field(TScheda::Cliente), QStringLiteral("Cliente 1"));
}

// The search opens booking 3 (Enter on its line) while the register shows booking 2 with the customer changed: the
// question comes first; Annulla keeps the search window open on its list and the register's form as it was.
void TestGuiPrenotazioniModifiche::openingFromTheSearchAsks_data() {
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("searchStays");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("booking2");
    QTest::newRow("Sì") << BoxAnswer::Yes << QStringList{QStringLiteral("ask"), QStringLiteral("saved")} << false
                        << "3|Cliente 3"
                        << "Cliente 2 X";
    QTest::newRow("No") << BoxAnswer::No << QStringList{QStringLiteral("ask")} << false << "3|Cliente 3"
                        << "Cliente 2";
    QTest::newRow("Annulla") << BoxAnswer::Cancel << QStringList{QStringLiteral("ask")} << true << "2|Cliente 2 X"
                             << "Cliente 2";
}

void TestGuiPrenotazioniModifiche::openingFromTheSearchAsks() {
    QFETCH(BoxAnswer, answer);
    QFETCH(QStringList, shown);
    QFETCH(bool, searchStays);
    QFETCH(QString, form);
    QFETCH(QString, booking2);
    Registro r;
    scriviTre(r.archivio());
    premi(QStringLiteral("{FIRST}{NEXT}"));
    r.get("txtCliente")->setFocus();
    premi(QStringLiteral("{END} X"));
    r.t.dialogs.clear();
    r.t.dialogs.setNextAnswer(answer);

    bool stayed = false;
    std::optional<int> selected;
    QTimer::singleShot(0, r.w.get(), [&] {
        auto* search = qobject_cast<TfrmTrovaPrenotazioni*>(QApplication::activeModalWidget());
        if (!search)
            return;
        search->btnCerca->click();
        search->lstRecords->setFocus();
        QTest::keyClick(search->lstRecords, Qt::Key_End);
        QTest::keyClick(search->lstRecords, Qt::Key_Home);
        QTest::keyClick(search->lstRecords, Qt::Key_Down);
        QTest::keyClick(search->lstRecords, Qt::Key_Down);
        selected = search->lstRecords->selectedRow();
        QTest::keyClick(search->lstRecords, Qt::Key_Enter, Qt::KeypadModifier);
        stayed = search->isVisible();
        if (stayed)
            search->btnChiudi->click();
    });
    premi(QStringLiteral("{FIND}"));

    QCOMPARE(selected, std::optional<int>(2));
    QCOMPARE(boxes(r), shown);
    QCOMPARE(stayed, searchStays);
    QCOMPARE(r.text("lblPosizione") + u'|' + r.text("txtCliente"), form);
    QCOMPARE(leggiArchivio(r.archivio(), 2).field(TScheda::Cliente), booking2);
}

QTEST_MAIN(TestGuiPrenotazioniModifiche)
#include "tst_gui_prenotazioni_modifiche.moc"
