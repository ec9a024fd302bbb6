/*
 * Drives the table-bookings register window end to end through its named widgets, the way a user
 * would: clicks, typed text, focus and the Enter key. Each test builds a fresh Registro, acts on
 * it, then checks the message boxes that were recorded, the widget texts, the focused widget and
 * the archive bytes on disk. The archive is a flat file of records, each TScheda::Dimensione bytes
 * long, and a record's place in the file matches the number in lblPosizione. Byte slices taken
 * with left and mid therefore prove that a save touched only the one record meant. The fixed clock
 * makes the year, the dates and the daily backup names repeatable.
 */
#include "register/RegistroFixture.h"

#include "app/Avvio.h"
#include "register/archive/CopiaSicurezza.h"
#include "support/Faults.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

// QTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class TestGuiPrenotazioni : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void yearPanel();
    void leavingShowsTheMainMenuAndComingBackAsksTheYear();
    void firstOnAMissingArchiveCreatesItEmpty();
    void navigation_data();
    void navigation();
    void navigationShowsEveryFieldAsStored();
    void saveChecks_data();
    void saveChecks();
    void saveAppendsThenOverwrites();
    void saveOverwritesOnlyTheShownBooking();
    void duplicateThenSaveAppendsACopy();
    void duplicateAndNewOnAFormNotStored();
    void archiveThatCannotBeWritten();
    void archiveThatCannotBeReached();
    void modalWindows_data();
    void modalWindows();
    void sheetPreviewAndPrint();
    void positionShowsSevenDigits();
    void saveCopiesTheArchiveOnceADay();
    void saveGoesOnWhenTheCopyFails();
};

// Covers the year panel on start, the refusal of years that are not four digits, the key filter on
// txtAnno, and the switch to the form once a valid year is opened.
void TestGuiPrenotazioni::yearPanel() {
    // With an empty year the window stays on the year panel, as the checks below confirm, so this
    // test can drive that panel itself.
    Registro r{QString()};
    QCOMPARE(r.text("txtAnno"), QStringLiteral("2024")); // the fixed clock's year
    QVERIFY(r.get("panAvvio")->isVisible());
    QVERIFY(!r.get("panContainer")->isVisible());
    QCOMPARE(r.focused(), QStringLiteral("txtAnno"));
    QCOMPARE(r.w->windowTitle(), QStringLiteral(" Ornelta 3.0 - Registro prenotazioni tavoli"));

    // Three digits are refused with a single warning box, and the panel stays up for another try.
    r.set("txtAnno", QStringLiteral("202"));
    r.click("btnApri");
    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Warning);
    QCOMPARE(r.t.dialogs.shown.at(0).text,
             QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
    QVERIFY(r.get("panAvvio")->isVisible());

    // A pasted year that is not four digits never reaches the archive path.
    r.set("txtAnno", QStringLiteral("../x"));
    r.click("btnApri");
    QCOMPARE(r.t.dialogs.shown.size(), 2);
    QCOMPARE(r.t.dialogs.shown.at(1).text,
             QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
    QVERIFY(r.get("panAvvio")->isVisible());
    // lblFile staying empty shows that the refused year formed no archive path.
    QVERIFY(r.text("lblFile").isEmpty());

    // Digits only, at most four; Enter moves to "Apri".
    r.set("txtAnno", QString());
    // Typed keys 2, a, 0, -, 2, space, 5, 7: the filter drops the non-digits, leaving 2 0 2 5 7,
    // and refuses the fifth digit, so 2025 remains.
    QTest::keyClicks(r.get("txtAnno"), QStringLiteral("2a0-2 57"));
    QCOMPARE(r.text("txtAnno"), QStringLiteral("2025"));
    QTest::keyClick(r.get("txtAnno"), Qt::Key_Return);
    QCOMPARE(r.focused(), QStringLiteral("btnApri"));
    // Enter on the focused button activates it and opens year 2025.
    QTest::keyClick(r.get("btnApri"), Qt::Key_Return);

    QVERIFY(r.get("panContainer")->isVisible());
    QVERIFY(!r.get("panAvvio")->isVisible());
    QCOMPARE(r.w->windowTitle(), QStringLiteral(" Ornelta 3.0 - Registro prenotazioni tavoli anno 2025"));
    // The archive path is the year followed by .tav, in the test directory.
    QCOMPARE(r.text("lblFile"), r.t.path(QStringLiteral("2025.tav")));
    QCOMPARE(r.text("lblAnnoRit"), QStringLiteral("2025"));
    QCOMPARE(r.text("lblAnnoRic"), QStringLiteral("2025"));
    // An empty position marks a form that is not stored yet, so the first Save appends.
    QCOMPARE(r.text("lblPosizione"), QString());
    QCOMPARE(r.text("txtStato"), QStringLiteral("Confermata"));
    QCOMPARE(r.text("txtTotale"), QStringLiteral("0,00"));
    QCOMPARE(r.text("panInfo"), QStringLiteral("Pronto per stampare una nuova scheda..."));
    // Focus goes to the first field of the start date, ready for input.
    QCOMPARE(r.focused(), QStringLiteral("txtGiornoRit"));
    QVERIFY2(!QFileInfo::exists(r.t.path(QStringLiteral("2025.tav"))), "opening a year touches no file");
}

// Esci hides the register and shows the start window. Showing the register again resets it to the
// year panel, filled with the clock's year and not the one opened before.
void TestGuiPrenotazioni::leavingShowsTheMainMenuAndComingBackAsksTheYear() {
    Registro r(QStringLiteral("2023"));
    // The start window is registered before the click, because Esci shows the window that is
    // registered.
    TfrmAvvio avvio(r.t.servizi, r.finestre);
    r.finestre.avvio = &avvio;
    r.click("cmdEsci");
    QVERIFY(avvio.isVisible());
    QVERIFY(!r.w->isVisible());

    r.w->show();
    QVERIFY(r.get("panAvvio")->isVisible());
    QVERIFY(!r.get("panContainer")->isVisible());
    QCOMPARE(r.text("txtAnno"), QStringLiteral("2024"));
}

// First on a year whose file does not exist creates it with zero bytes, then reports it as empty;
// the position stays blank.
void TestGuiPrenotazioni::firstOnAMissingArchiveCreatesItEmpty() {
    Registro r;
    QVERIFY(!QFileInfo::exists(r.archivio()));
    r.click("cmdPrimo");
    QVERIFY(QFileInfo::exists(r.archivio()));
    QCOMPARE(QFileInfo(r.archivio()).size(), 0);
    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Information);
    QCOMPARE(r.t.dialogs.shown.at(0).text, QStringLiteral("L'archivio non contiene nessuna scheda."));
    QCOMPARE(r.text("lblPosizione"), QString());
}

// Each row gives the archive size, the position label before the command, the command, the
// expected label after it, and which booking the form should then show.
void TestGuiPrenotazioni::navigation_data() {
    QTest::addColumn<int>("bookings");
    QTest::addColumn<QString>("start"); // lblPosizione before the command
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("position"); // lblPosizione after
    QTest::addColumn<int>("shown");        // booking put in the form, 0 when the form is left alone
    QTest::addColumn<bool>("message");

    // On an empty archive with a new form, every navigation command shows the empty-archive box
    // and leaves the form alone.
    for (const char* c : {"cmdPrimo", "cmdUltimo", "cmdAvanti", "cmdIndietro"})
        QTest::addRow("empty, new form, %s", c) << 0 << "" << c << "" << 0 << true;
    // A stale position of 2 on an empty archive: Next clears the label and Previous keeps it, and
    // both show the box.
    QTest::newRow("empty, stale 2, Next empties") << 0 << "2"
                                                  << "cmdAvanti"
                                                  << "" << 0 << true;
    QTest::newRow("empty, stale 2, Previous keeps") << 0 << "2"
                                                    << "cmdIndietro"
                                                    << "2" << 0 << true;
    // At position 1 on an empty archive, Previous expects no box, unlike the stale 2 row above.
    QTest::newRow("empty, at 1, Previous silent") << 0 << "1"
                                                  << "cmdIndietro"
                                                  << "1" << 0 << false;

    // With one booking, every command on a new form shows booking 1.
    QTest::newRow("one, new form, First") << 1 << ""
                                          << "cmdPrimo"
                                          << "1" << 1 << false;
    QTest::newRow("one, new form, Last") << 1 << ""
                                         << "cmdUltimo"
                                         << "1" << 1 << false;
    QTest::newRow("one, new form, Next") << 1 << ""
                                         << "cmdAvanti"
                                         << "1" << 1 << false;
    QTest::newRow("one, new form, Previous") << 1 << ""
                                             << "cmdIndietro"
                                             << "1" << 1 << false;
    // At the only booking, Next and Previous are silent no-ops: shown is 0, so the form keeps its
    // own text.
    QTest::newRow("one, at 1, Next silent") << 1 << "1"
                                            << "cmdAvanti"
                                            << "1" << 0 << false;
    QTest::newRow("one, at 1, Previous silent") << 1 << "1"
                                                << "cmdIndietro"
                                                << "1" << 0 << false;

    // From a new form, both Next and Previous land on booking 1, while Last lands on booking 3.
    QTest::newRow("three, new form, Next") << 3 << ""
                                           << "cmdAvanti"
                                           << "1" << 1 << false;
    QTest::newRow("three, new form, Previous") << 3 << ""
                                               << "cmdIndietro"
                                               << "1" << 1 << false;
    QTest::newRow("three, new form, Last") << 3 << ""
                                           << "cmdUltimo"
                                           << "3" << 3 << false;
    // Next and Previous step by one; Previous at 1 and Next at 3 change nothing and show no box.
    QTest::newRow("three, at 1, Next") << 3 << "1"
                                       << "cmdAvanti"
                                       << "2" << 2 << false;
    QTest::newRow("three, at 1, Previous silent") << 3 << "1"
                                                  << "cmdIndietro"
                                                  << "1" << 0 << false;
    QTest::newRow("three, at 2, Next") << 3 << "2"
                                       << "cmdAvanti"
                                       << "3" << 3 << false;
    QTest::newRow("three, at 2, Previous") << 3 << "2"
                                           << "cmdIndietro"
                                           << "1" << 1 << false;
    QTest::newRow("three, at 3, Next silent") << 3 << "3"
                                              << "cmdAvanti"
                                              << "3" << 0 << false;
    QTest::newRow("three, at 3, Previous") << 3 << "3"
                                           << "cmdIndietro"
                                           << "2" << 2 << false;
    // First and Last jump straight to either end from any position.
    QTest::newRow("three, at 3, First") << 3 << "3"
                                        << "cmdPrimo"
                                        << "1" << 1 << false;
    QTest::newRow("three, at 1, Last") << 3 << "1"
                                       << "cmdUltimo"
                                       << "3" << 3 << false;
}

// Runs one navigation row against an archive of the given size and checks the label, the form
// content, the boxes shown and the archive bytes.
void TestGuiPrenotazioni::navigation() {
    QFETCH(int, bookings);
    QFETCH(QString, start);
    QFETCH(QString, command);
    QFETCH(QString, position);
    QFETCH(int, shown);
    QFETCH(bool, message);

    Registro r;
    // Booking k is written with customer "Cliente k", which is what the check on txtCliente
    // expects.
    scriviArchivio(r.archivio(), bookings);
    const QByteArray before = r.bytes();
    // A marker customer shows whether the command replaced the form or left it alone.
    r.set("txtCliente", QStringLiteral("nel modulo"));
    // Setting the label by hand stands the form at a position without navigating to it first.
    r.set("lblPosizione", start);

    // Command names are ASCII widget names, so the Latin-1 bytes are exactly the name that click
    // looks up.
    r.click(command.toLatin1().constData());

    QCOMPARE(r.text("lblPosizione"), position);
    QCOMPARE(r.text("txtCliente"), shown ? QStringLiteral("Cliente %1").arg(shown) : QStringLiteral("nel modulo"));
    QCOMPARE(r.t.dialogs.shown.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Information);
        QCOMPARE(r.t.dialogs.shown.at(0).text, QStringLiteral("L'archivio non contiene nessuna scheda."));
    }
    // Navigation never writes: the archive stays byte for byte as it was.
    QCOMPARE(r.bytes(), before);
}

// Walks a fixture archive and compares every field of every booking with a text listing that has
// one line per booking and fields split by '|', in TScheda field order.
void TestGuiPrenotazioni::navigationShowsEveryFieldAsStored() {
    Registro r;
    QVERIFY(QFile::copy(testDataPath(QStringLiteral("fixtures/2024.tav")), r.archivio()));
    QFile list(testDataPath(QStringLiteral("fixtures/2024.txt")));
    QVERIFY(list.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece left after the final newline, so the listing yields
    // exactly three lines.
    const QStringList lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);

    for (int k = 1; k <= 3; ++k) {
        r.click(k == 1 ? "cmdPrimo" : "cmdAvanti");
        QCOMPARE(r.text("lblPosizione"), QString::number(k));
        const QStringList fields = lines.at(k - 1).split(QLatin1Char('|'));
        QCOMPARE(fields.size(), TScheda::NumeroCampi);
        // RaccogliScheda gathers the form back into a TScheda. Listing values are trimmed before
        // comparing, so padding in the text file does not count.
        const TScheda collected = r.w->RaccogliScheda();
        for (int i = 0; i < TScheda::NumeroCampi; ++i) {
            const auto campo = static_cast<TScheda::Campo>(i);
            QCOMPARE(collected.field(campo), fields.at(i).trimmed());
        }
        // State and end date are also checked on the widgets themselves, against the untrimmed
        // listing values.
        QCOMPARE(r.text("txtStato"), fields.at(TScheda::Stato));
        QCOMPARE(r.text("lblDataRic"), fields.at(TScheda::DataRic));
    }
    QVERIFY(r.t.dialogs.shown.isEmpty());
}

// Each row spoils one field of a filled form and expects one box of the given kind and text, with
// focus moved to the field at fault.
void TestGuiPrenotazioni::saveChecks_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString need = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ");
    const QString valid = QStringLiteral("Per poter salvare la scheda è necessario indicare una data valida.");
    QTest::newRow("day empty") << "Marzo"
                               << "txtGiornoRit"
                               << "" << int(BoxKind::Warning)
                               << need + QStringLiteral("il giorno a cui la prenotazione si riferisce.")
                               << "txtGiornoRit";
    QTest::newRow("hour one digit") << "Marzo"
                                    << "txtOreRit"
                                    << "7" << int(BoxKind::Warning)
                                    << need + QStringLiteral("con due cifre l'ora a cui la prenotazione si riferisce.")
                                    << "txtOreRit";
    QTest::newRow("customer blank") << "Marzo"
                                    << "txtCliente"
                                    << "   " << int(BoxKind::Warning) << need + QStringLiteral("il nome del cliente.")
                                    << "txtCliente";
    QTest::newRow("end minutes empty") << "Marzo"
                                       << "txtMinutiRic"
                                       << "" << int(BoxKind::Warning)
                                       << need + QStringLiteral("i minuti dell'ora di fine pasto.") << "txtMinutiRic";
    // Lower-case abbreviated text in the month box is refused. The message joins the month warning
    // and the valid-date sentence with "\n\r\n\r".
    QTest::newRow("month pasted in lower case, abbreviated")
        << "Marzo"
        << "txtMeseRit"
        << "mar" << int(BoxKind::Warning)
        << QStringLiteral("Attenzione: selezionare il mese dal menu a cascata.\n\r\n\r") + valid << "txtMeseRit";
    // A day that does not exist in the month is reported in a Plain box rather than a Warning,
    // with the date written as dd/mm/yyyy in the clock's year.
    QTest::newRow("31 February") << "Febbraio"
                                 << "txtGiornoRit"
                                 << "31" << int(BoxKind::Plain)
                                 << QStringLiteral("Attenzione: la data 31/02/2024 non esiste.\n\r\n\r") + valid
                                 << "txtGiornoRit";
}

// Applies one spoiled field to a valid form and checks that Save refuses it before touching the
// archive.
void TestGuiPrenotazioni::saveChecks() {
    QFETCH(QString, month);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    Registro r;
    // compila fills a valid form: customer Rossi Mario, day 05, Marzo, 20:30 to 22:15, as other
    // tests here show.
    r.compila();
    // The month is set before the spoiled field, because the 31 February row needs Febbraio in
    // place when the day is checked.
    r.set("txtMeseRit", month);
    r.set(field.toLatin1().constData(), value);
    // Focus is moved away first, so the focus check proves that Save moved it back to the faulty
    // field.
    r.get("txtNote")->setFocus();

    r.click("cmdSalva");

    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(int(r.t.dialogs.shown.at(0).kind), kind);
    QCOMPARE(r.t.dialogs.shown.at(0).text, message);
    QCOMPARE(r.focused(), focus);
    QVERIFY2(!QFileInfo::exists(r.archivio()), "a refused save does not even open the archive");
    QCOMPARE(r.text("lblPosizione"), QString());
}

// A Save from a new form appends record 8 to seven; a second Save at position 8 overwrites it in
// place.
void TestGuiPrenotazioni::saveAppendsThenOverwrites() {
    Registro r;
    scriviArchivio(r.archivio(), 7);
    const QByteArray seven = r.bytes();
    r.compila();
    // Blank people, total and state are filled on save with 0, 0,00 and Confermata.
    r.set("txtPersone", QString());
    r.set("txtTotale", QString());
    r.set("txtStato", QString());
    // An upper-case full month name passes and is stored as typed, unlike the abbreviated
    // lower-case row in saveChecks.
    r.set("txtMeseRit", QStringLiteral("MARZO"));
    // Surrounding spaces are trimmed from the customer before storing.
    r.set("txtCliente", QStringLiteral("  Rossi Mario "));

    r.click("cmdSalva");
    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Information);
    QCOMPARE(r.t.dialogs.shown.at(0).text, QStringLiteral("La scheda corrente è stata salvata in archivio."));
    QCOMPARE(r.text("lblPosizione"), QStringLiteral("8"));
    QCOMPARE(r.text("txtPersone"), QStringLiteral("0"));
    QCOMPARE(r.text("txtTotale"), QStringLiteral("0,00"));
    QCOMPARE(r.text("txtStato"), QStringLiteral("Confermata"));
    QCOMPARE(r.text("lblOraRit"), QStringLiteral("20:30"));
    QCOMPARE(r.text("lblOraRic"), QStringLiteral("22:15"));
    QCOMPARE(r.text("lblDataRit"), QStringLiteral("05/03/2024"));

    QByteArray after = r.bytes();
    // The file grew by exactly one record, and the first seven records are untouched.
    QCOMPARE(after.size(), 8 * TScheda::Dimensione);
    QCOMPARE(after.left(7 * TScheda::Dimensione), seven);
    const TScheda stored = leggiArchivio(r.archivio(), 8);
    QCOMPARE(stored.field(TScheda::MeseRit), QStringLiteral("MARZO"));
    QCOMPARE(stored.field(TScheda::DataRit), QStringLiteral("05/03/2024"));
    // In the stored record the end-of-meal day, month and date equal the start ones.
    QCOMPARE(stored.field(TScheda::GiornoRic), stored.field(TScheda::GiornoRit));
    QCOMPARE(stored.field(TScheda::MeseRic), stored.field(TScheda::MeseRit));
    QCOMPARE(stored.field(TScheda::DataRic), stored.field(TScheda::DataRit));
    QCOMPARE(stored.field(TScheda::AnnoRic), QStringLiteral("2024"));
    QCOMPARE(stored.field(TScheda::OraRit), QStringLiteral("20:30"));
    QCOMPARE(stored.field(TScheda::OraRic), QStringLiteral("22:15"));
    QCOMPARE(stored.field(TScheda::Cliente), QStringLiteral("Rossi Mario"));
    QCOMPARE(stored.field(TScheda::Persone), QStringLiteral("0"));
    QCOMPARE(stored.field(TScheda::Totale), QStringLiteral("0,00"));
    QCOMPARE(stored.field(TScheda::Stato), QStringLiteral("Confermata"));
    // The form after saving collects to exactly the stored record, so the widgets show what was
    // written.
    QCOMPARE(stored, r.w->RaccogliScheda());

    // Boxes are cleared so the second save is judged only by its own message.
    r.t.dialogs.clear();
    r.set("txtNote", QStringLiteral("seconda versione"));
    // With position 8 shown, Save overwrites record 8: it shows a different message, and the size
    // and the first seven records stay the same.
    r.click("cmdSalva");
    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Information);
    QCOMPARE(r.t.dialogs.shown.at(0).text,
             QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    QCOMPARE(r.text("lblPosizione"), QStringLiteral("8"));
    after = r.bytes();
    QCOMPARE(after.size(), 8 * TScheda::Dimensione);
    QCOMPARE(after.left(7 * TScheda::Dimensione), seven);
    QCOMPARE(leggiArchivio(r.archivio(), 8).field(TScheda::Note), QStringLiteral("seconda versione"));
}

// On a three-booking fixture, changing booking 2 rewrites only its slice of the file.
void TestGuiPrenotazioni::saveOverwritesOnlyTheShownBooking() {
    Registro r;
    QVERIFY(QFile::copy(testDataPath(QStringLiteral("fixtures/2024.tav")), r.archivio()));
    // Owner read and write are set so the copied fixture can be written, whatever its own
    // permissions.
    QVERIFY(QFile::setPermissions(r.archivio(), QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray before = r.bytes();
    // Last then Previous reaches booking 2 of 3.
    r.click("cmdUltimo");
    r.click("cmdIndietro");
    QCOMPARE(r.text("lblPosizione"), QStringLiteral("2"));
    r.set("txtCliente", QStringLiteral("Bianchi"));
    r.click("cmdSalva");

    const QByteArray after = r.bytes();
    const int size = TScheda::Dimensione;
    QCOMPARE(after.size(), before.size());
    // Record 1 and everything from record 3 on are byte-equal; only the second slice may differ.
    QCOMPARE(after.left(size), before.left(size));
    QCOMPARE(after.mid(2 * size), before.mid(2 * size));
    QCOMPARE(leggiArchivio(r.archivio(), 2).field(TScheda::Cliente), QStringLiteral("Bianchi"));
    // Fields that were not edited, such as Intolleranze, keep their stored values.
    QCOMPARE(leggiArchivio(r.archivio(), 2).field(TScheda::Intolleranze), QStringLiteral("glutine"));
}

// Duplicate turns the shown booking into an unsaved copy; saving it appends, and the source record
// stays as stored.
void TestGuiPrenotazioni::duplicateThenSaveAppendsACopy() {
    Registro r;
    scriviArchivio(r.archivio(), 3);
    r.click("cmdUltimo");
    r.set("txtNote", QStringLiteral("da copiare"));
    r.set("txtOreRic", QStringLiteral("23"));
    // Unsaved edits made before Duplicate, including the built time label, carry over into the
    // copy.
    r.set("lblOraRit", QStringLiteral("12:00"));
    const QByteArray before = r.bytes();

    // Duplicate clears both dates' day and month and the position, so the next Save appends, and
    // it asks the user to edit and then save.
    r.click("cmdDuplica");
    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Information);
    QCOMPARE(r.t.dialogs.shown.at(0).text,
             QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\rAl termine "
                            "premere Salva per inserire la scheda in archivio."));
    for (const char* emptied : {"txtGiornoRit", "txtMeseRit", "txtGiornoRic", "txtMeseRic", "lblPosizione"})
        QVERIFY2(r.text(emptied).isEmpty(), emptied);
    QCOMPARE(r.text("txtCliente"), QStringLiteral("Cliente 3"));
    QCOMPARE(r.text("txtNote"), QStringLiteral("da copiare"));
    QCOMPARE(r.text("txtOreRic"), QStringLiteral("23"));
    QCOMPARE(r.text("lblOraRit"), QStringLiteral("12:00"));
    QCOMPARE(r.focused(), QStringLiteral("txtGiornoRit"));

    r.t.dialogs.clear();
    // compila overwrites the form, so the date and the customer are set again afterwards.
    r.compila();
    r.set("txtGiornoRit", QStringLiteral("10"));
    r.set("txtMeseRit", QStringLiteral("Aprile"));
    r.set("txtCliente", QStringLiteral("Cliente 3"));
    r.click("cmdSalva");
    // The copy is appended as 4, and the three records before it are unchanged.
    QCOMPARE(r.text("lblPosizione"), QStringLiteral("4"));
    QCOMPARE(r.bytes().left(before.size()), before);
    const TScheda copy = leggiArchivio(r.archivio(), 4);
    // Save rebuilds the start date from day, month and year: 10 and Aprile in 2024 give
    // 10/04/2024.
    QCOMPARE(copy.field(TScheda::DataRit), QStringLiteral("10/04/2024"));
    QCOMPARE(copy.field(TScheda::Note), QStringLiteral("da copiare"));
    // Record 3 keeps its stored day 03; the edits made before Duplicate went only into the copy.
    QCOMPARE(leggiArchivio(r.archivio(), 3).field(TScheda::GiornoRit), QStringLiteral("03"));
}

// Duplicate is refused on a form with no position, and New resets the form while leaving some
// built labels alone.
void TestGuiPrenotazioni::duplicateAndNewOnAFormNotStored() {
    Registro r;
    scriviArchivio(r.archivio(), 2);
    r.compila();
    // A warning box appears, and day and month stay as compila set them.
    r.click("cmdDuplica");
    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Warning);
    QCOMPARE(r.t.dialogs.shown.at(0).text,
             QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata "
                            "inserita in archivio."));
    QCOMPARE(r.text("txtGiornoRit"), QStringLiteral("05"));
    QCOMPARE(r.text("txtMeseRit"), QStringLiteral("Marzo"));

    // New after a booking was shown: the form is empty again, the built slots are left for Save to rebuild.
    r.click("cmdUltimo");
    // A hand-set start-date label must survive New, as the expected list below shows.
    r.set("lblDataRit", QStringLiteral("02/05/2024"));
    r.set("txtEmail", QStringLiteral("a@b.it"));
    r.get("txtNote")->setFocus();
    r.click("cmdNuovo");
    // Expected texts after New: time fields 00, state Confermata, people 0, total 0,00, text
    // fields and position empty, and the year label kept.
    const QList<QPair<const char*, QString>> cleared = {
        {"txtGiornoRit", {}},
        {"txtMeseRit", {}},
        {"txtOreRit", QStringLiteral("00")},
        {"txtMinutiRit", QStringLiteral("00")},
        {"txtStato", QStringLiteral("Confermata")},
        {"txtCliente", {}},
        {"txtPersone", QStringLiteral("0")},
        {"txtEmail", {}},
        {"txtTotale", QStringLiteral("0,00")},
        {"txtOreRic", QStringLiteral("00")},
        {"txtGiornoRic", {}},
        {"lblPosizione", {}},
        {"lblDataRit", QStringLiteral("02/05/2024")},
        {"lblAnnoRit", QStringLiteral("2024")},
    };
    for (const auto& [name, value] : cleared)
        QVERIFY2(r.text(name) == value, name);
    // The month box has no selected item at all, not just empty text.
    QCOMPARE(r.get<QComboBox>("txtMeseRit")->currentIndex(), -1);
    QCOMPARE(r.focused(), QStringLiteral("txtGiornoRit"));
}

// A save that cannot grow the archive shows an error, keeps the form and leaves the file intact; a
// later save of the same form works.
void TestGuiPrenotazioni::archiveThatCannotBeWritten() {
    Registro r;
    scriviArchivio(r.archivio(), 1);
    const QByteArray before = r.bytes();
    r.compila();
    r.set("txtNote", QStringLiteral("non deve perdersi"));
    {
        // The archive cannot grow beyond its one booking.
        FileSizeLimit limit(static_cast<rlim_t>(before.size()));
        r.click("cmdSalva");
    }
    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Error);
    QCOMPARE(r.t.dialogs.shown.at(0).text, kAccessoNegato);
    QCOMPARE(r.text("lblPosizione"), QString());
    // A failed save loses neither the form's content nor its blank position.
    QCOMPARE(r.text("txtNote"), QStringLiteral("non deve perdersi"));
    QCOMPARE(r.text("txtCliente"), QStringLiteral("Rossi Mario"));
    // No partial record is left behind: the bytes are identical to before.
    QCOMPARE(r.bytes(), before);

    // Once the archive can grow again, the same form is saved.
    r.t.dialogs.clear();
    // The same form, still unplaced, is appended as record 2.
    r.click("cmdSalva");
    QCOMPARE(r.text("lblPosizione"), QStringLiteral("2"));
    QCOMPARE(leggiArchivio(r.archivio(), 2).field(TScheda::Note), QStringLiteral("non deve perdersi"));
}

// When the archive path cannot be reached, every command keeps the form and position as they were
// and reports an error, except that Duplicate still clears the form.
void TestGuiPrenotazioni::archiveThatCannotBeReached() {
    Registro r;
    scriviArchivio(r.archivio(), 2);
    r.click("cmdUltimo");
    // lblFile is pointed at a path under a folder that does not exist, so the following archive
    // accesses fail.
    r.set("lblFile", r.t.path(QStringLiteral("manca/2024.tav")));

    // Navigation: an error box, the form and its position as they were.
    for (const char* command : {"cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"}) {
        r.t.dialogs.clear();
        r.click(command);
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Error);
        QCOMPARE(r.t.dialogs.shown.at(0).text, kAccessoNegato);
        QCOMPARE(r.text("lblPosizione"), QStringLiteral("2"));
        QCOMPARE(r.text("txtCliente"), QStringLiteral("Cliente 2"));
    }

    // Save over the shown booking: the same error, nothing changed.
    r.t.dialogs.clear();
    // compila changes the form, and the failing save over position 2 keeps both the new content
    // and the position.
    r.compila();
    r.click("cmdSalva");
    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Error);
    QCOMPARE(r.text("lblPosizione"), QStringLiteral("2"));
    QCOMPARE(r.text("txtCliente"), QStringLiteral("Rossi Mario"));

    // Duplicate reports in a warning box and keeps the copy it made.
    r.t.dialogs.clear();
    // Duplicate reports the failure in a Warning box rather than an Error box, yet the form is
    // already cleared as a copy.
    r.click("cmdDuplica");
    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Warning);
    QCOMPARE(r.t.dialogs.shown.at(0).text, kAccessoNegato);
    QCOMPARE(r.text("lblPosizione"), QString());
    QCOMPARE(r.text("txtGiornoRit"), QString());
    QCOMPARE(r.text("txtCliente"), QStringLiteral("Rossi Mario"));
    // No command created the missing folder.
    QVERIFY(!QFileInfo::exists(r.t.path(QStringLiteral("manca"))));
}

// Maps each command to the objectName of the modal window it opens.
void TestGuiPrenotazioni::modalWindows_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::newRow("Find") << "cmdTrova"
                          << "frmTrovaPrenotazioni";
    QTest::newRow("Export") << "cmdEsporta"
                            << "frmExpPrenotazioni";
    QTest::newRow("Help") << "cmdGuida"
                          << "frmGuida";
}

// Opens a modal window from a command and checks its name, its parent and that it is destroyed
// once closed.
void TestGuiPrenotazioni::modalWindows() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    Registro r;
    QString seen;
    QString memory;
    QWidget* parent = nullptr;
    // The single shot fires inside the modal window's own event loop, while the click is still
    // blocked; it records the window's details and closes it so the click can return. If no modal
    // window is open, seen stays empty and the check fails.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen = modal->objectName();
        parent = modal->parentWidget();
        if (auto* lbl = modal->findChild<QLabel*>(QStringLiteral("lblMemory")))
            memory = lbl->text();
        modal->close();
    });
    r.click(command.toLatin1().constData());
    QCOMPARE(seen, window);
    // The modal window's parent is the register window.
    QCOMPARE(parent, static_cast<QWidget*>(r.w.get()));
    if (command == QLatin1String("cmdTrova"))
        QCOMPARE(memory, QStringLiteral("prenotazioni"));
    // No QDialog child remains after closing, so the window was deleted and not just hidden.
    QVERIFY2(r.w->findChildren<QDialog*>().isEmpty(), "the modal window is destroyed after use");
}

// Preview and Print each record one print job, in order: the first flagged as preview with the
// report name "Scheda informativa", the second not.
void TestGuiPrenotazioni::sheetPreviewAndPrint() {
    Registro r;
    r.compila();
    r.click("cmdAnteprima");
    // Confirm is turned off before Print, and a second job is still recorded.
    r.t.printer.confirm = false;
    r.click("cmdStampa");
    QCOMPARE(r.t.printer.jobs.size(), 2);
    QVERIFY(r.t.printer.jobs.at(0).preview);
    QVERIFY(!r.t.printer.jobs.at(1).preview);
    QCOMPARE(r.t.printer.jobs.at(0).reportName, QStringLiteral("Scheda informativa"));
    QVERIFY(r.t.dialogs.shown.isEmpty());
}

// Up to ten million bookings the position between Previous and Next shows whole, without reaching either.
void TestGuiPrenotazioni::positionShowsSevenDigits() {
    Registro r;
    auto* posizione = r.get<QLabel>("lblPosizione");
    const QRect indietro = r.get("cmdIndietro")->geometry(), avanti = r.get("cmdAvanti")->geometry();
    // The rectangle strictly between the buttons runs from one pixel right of Previous to one
    // pixel left of Next, and from Previous's top to Next's bottom.
    const QRect tra(QPoint(indietro.right() + 1, indietro.top()), QPoint(avanti.left() - 1, avanti.bottom()));
    QVERIFY2(tra.contains(posizione->geometry()), "the label lies between Previous and Next");
    // 1000000 and 9999999 are the smallest and largest seven-digit values.
    for (const qint64 p : {1000000, 9999999}) {
        // MostraScheda with an empty booking sets just the position label to p.
        r.w->MostraScheda(TScheda(), p);
        QCOMPARE(posizione->text(), QString::number(p));
        // The text's width in the label's own font must fit inside the label's content area.
        QVERIFY2(QFontMetrics(posizione->font()).horizontalAdvance(posizione->text()) <=
                     posizione->contentsRect().width(),
                 qPrintable(posizione->text()));
    }
}

// The day's first save leaves the archive as it was before it in backup/; later saves that day copy nothing.
void TestGuiPrenotazioni::saveCopiesTheArchiveOnceADay() {
    Registro r;
    scriviArchivio(r.archivio(), 2);
    const QByteArray before = r.bytes();
    // PercorsoCopia builds the copy path from the archive path and the clock's date.
    const QString copia = PercorsoCopia(r.archivio(), r.t.clock.now().date());

    r.compila();
    r.click("cmdSalva");
    // The save appended record 3, and the copy holds the two-record file as it was before that
    // save.
    QCOMPARE(r.bytes().size(), 3 * TScheda::Dimensione);
    QFile f(copia);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();

    // A second save the same day overwrites record 3 but leaves the copy untouched.
    r.set("txtNote", QStringLiteral("seconda versione"));
    r.click("cmdSalva");
    QCOMPARE(leggiArchivio(r.archivio(), 3).field(TScheda::Note), QStringLiteral("seconda versione"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Hidden files are counted too, so exactly one file exists in the copies folder.
    QCOMPARE(QDir(CartellaCopie(r.archivio())).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // Both saves showed only information boxes.
    for (const auto& box : r.t.dialogs.shown)
        QCOMPARE(box.kind, BoxKind::Information);
}

// A copy that cannot be made (a file stands where the copies' folder should be) never stops the save; the user is
// warned once per session, not at every save nor every day.
void TestGuiPrenotazioni::saveGoesOnWhenTheCopyFails() {
    Registro r;
    scriviArchivio(r.archivio(), 1);
    // An empty file named backup takes the place where the copies folder would go.
    QFile ostacolo(r.t.path(QStringLiteral("backup")));
    QVERIFY(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();

    r.compila();
    r.click("cmdSalva");
    // The copy warning comes first, then the save confirmation, so the copy is tried before the
    // record is written.
    QCOMPARE(r.t.dialogs.shown.size(), 2);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Warning);
    QVERIFY2(r.t.dialogs.shown.at(0).text.startsWith(
                 QStringLiteral("Attenzione: non è stato possibile creare la copia di sicurezza giornaliera")),
             qPrintable(r.t.dialogs.shown.at(0).text));
    QCOMPARE(r.t.dialogs.shown.at(1).text, QStringLiteral("La scheda corrente è stata salvata in archivio."));
    // The archive still grew to two records, and the form moved to position 2.
    QCOMPARE(r.bytes().size(), 2 * TScheda::Dimensione);
    QCOMPARE(r.text("lblPosizione"), QStringLiteral("2"));

    r.t.dialogs.clear();
    // The clock is moved a day ahead, so a new day's copy is due and fails again, yet no second
    // warning appears.
    r.t.clock.set(r.t.clock.now().addDays(1));
    // New clears the position, so this save appends record 3.
    r.click("cmdNuovo");
    r.compila();
    r.click("cmdSalva");
    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Information);
    QCOMPARE(r.bytes().size(), 3 * TScheda::Dimensione);
}

// QTEST_MAIN builds the application object and runs each private slot in order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestGuiPrenotazioni)
#include "tst_gui_prenotazioni.moc"
