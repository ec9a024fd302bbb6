// The register in a described room: "Tavoli liberi" answers "a table for six at 20:30?" and writes the pick into the
// tables, and Save asks before a booking names a table the room lacks, has fewer seats than persons, or takes the
// kitchen beyond its capacity.
#include "register/RegistroFixture.h"

#include "room/FileSala.h"
#include "room/Sala.h"
#include "room/SchedeProva.h"
#include "support/Tastiera.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

// Drives the register window through a Registro fixture: each test writes a room description with
// ScriviSala, seeds the archive with accoda, fills the form, then presses keys or clicks buttons
// as a user would. Ctrl+B asks for free tables and Ctrl+S or cmdSalva saves. The message boxes
// raised are read back from r.t.dialogs.shown, and the answer to the next question is set
// beforehand with setNextAnswer. Results are checked on the form (field text, focus, list
// visibility), on the archive's bytes and records, and on sala.json in the program folder.
// BoxAnswer is registered as a metatype so it can be a column of the data-driven tests.
Q_DECLARE_METATYPE(BoxAnswer)

namespace {

// The guide's example: tables 1 to 6 of four seats in the Sala, Terrazza 1 and 2 of six, the joins 1+2 and 2+3 of
// eight; at most 60 covers a meal and 16 new covers a quarter of an hour.
ImpostazioniSala trattoria() {
    ImpostazioniSala s;
    for (int n = 1; n <= 6; ++n)
        s.tavoli.append({QString::number(n), QStringLiteral("Sala"), 4});
    s.tavoli.append({QStringLiteral("Terrazza 1"), QStringLiteral("Terrazza"), 6});
    s.tavoli.append({QStringLiteral("Terrazza 2"), QStringLiteral("Terrazza"), 6});
    // Each join lists the names of the tables it merges and the seats it offers together, here 8
    // for two tables of 4.
    s.unioni = {{{QStringLiteral("1"), QStringLiteral("2")}, 8}, {{QStringLiteral("2"), QStringLiteral("3")}, 8}};
    s.copertiPasto = 60;
    s.copertiQuarto = 16;
    return s;
}

// A dinner of `giorno` March 2024 already booked.
Prenotazione cena(const char* giorno, const char* ora, int persone, const QString& tavoli) {
    // The leading :: reaches the global tavoli builder, because inside this function the bare name
    // tavoli is the QString parameter.
    return ::tavoli(tavoli).il(QLatin1String(giorno) + QStringLiteral("/03/2024")).a(QLatin1String(ora)).per(persone);
}

void tasto(Qt::Key key, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    // The key goes to whatever widget has the focus, so callers set the focus or the active window
    // before calling this.
    QTest::keyClick(QApplication::focusWidget(), key, modificatori);
}

// Flattens the free-table list into rows of its first three columns (table, area, seats) so a
// whole proposal can be compared in one QCOMPARE.
QList<QStringList> voci(const QTreeWidget* lista) {
    QList<QStringList> out;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        out << QStringList{lista->topLevelItem(i)->text(0), lista->topLevelItem(i)->text(1),
                           lista->topLevelItem(i)->text(2)};
    return out;
}

// The text shown after saving a new booking; saving changes to an existing one shows a different
// message, checked in senzaSala.
const QString kSalvata = QStringLiteral("La scheda corrente è stata salvata in archivio.");

} // namespace

// The room file is written per test under r.t.servizi.programFolder, so each test builds its own
// Registro and no state carries over between slots.
class TestSalaRegistro final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Six on Saturday 9 March at 20:30: the terrace's two tables of six first, then the joins of eight; with table 2
    // held at that time, the joins that take it are not offered. The pick goes into the tables by keys, and Save
    // asks nothing more.
    void tavoliLiberiNelCampo() {
        Registro r;
        // Checked only here; the other tests call ScriviSala without checking its result.
        QVERIFY(ScriviSala(r.t.servizi.programFolder, trattoria(), std::nullopt).esito ==
                EsitoScritturaSala::Esito::Scritta);
        r.compila();
        r.set("txtGiornoRit", QStringLiteral("09"));
        r.set("txtPersone", QStringLiteral("6"));
        r.set("txtMenu", QStringLiteral("Cena"));
        r.get("txtCliente")->setFocus();
        // The focus is in txtCliente, not in a field the search needs, so the list has to take the
        // focus itself.
        tasto(Qt::Key_B, Qt::ControlModifier);
        auto* lista = r.get<QTreeWidget>("lstTavoliLiberi");
        QVERIFY(r.t.dialogs.shown.isEmpty());
        QVERIFY(lista->isVisible());
        QCOMPARE(r.focused(), QStringLiteral("lstTavoliLiberi"));
        QCOMPARE(lista->headerItem()->text(0), QStringLiteral("Tavoli"));
        // Six persons rule out the Sala's tables of 4, so the list holds the two terrace tables of
        // 6, then the joins of 8, in that order.
        QCOMPARE(voci(lista),
                 (QList<QStringList>{{QStringLiteral("Terrazza 1"), QStringLiteral("Terrazza"), QStringLiteral("6")},
                                     {QStringLiteral("Terrazza 2"), QStringLiteral("Terrazza"), QStringLiteral("6")},
                                     {QStringLiteral("1+2"), QStringLiteral("Sala"), QStringLiteral("8")},
                                     {QStringLiteral("2+3"), QStringLiteral("Sala"), QStringLiteral("8")}}));
        // The list opens with its first row current, so two DOWNs land on the third row, 1+2.
        premi(QStringLiteral("{DOWN}{DOWN}{ENTER}"));
        QCOMPARE(r.text("txtTavoli"), QStringLiteral("1+2"));
        QCOMPARE(r.focused(), QStringLiteral("txtTavoli"));
        // Choosing a row hides the list and moves the focus to the tables field it just filled.
        QVERIFY(!lista->isVisible());

        // Escape puts the list away and leaves the tables as they were.
        tasto(Qt::Key_B, Qt::ControlModifier);
        premi(QStringLiteral("{DOWN}{ESC}"));
        QVERIFY(!lista->isVisible());
        QCOMPARE(r.text("txtTavoli"), QStringLiteral("1+2"));

        // A four-person dinner at 19:30 on table 2 of the same day is taken to still hold table 2
        // at 20:30, so both joins that use table 2 drop out.
        QVERIFY(accoda(r.archivio(), {cena("09", "19:30", 4, QStringLiteral("2"))}));
        tasto(Qt::Key_B, Qt::ControlModifier);
        // Only Terrazza 1 and Terrazza 2 remain, and one DOWN picks the second of them.
        QCOMPARE(voci(lista).size(), 2);
        premi(QStringLiteral("{DOWN}{ENTER}"));
        QCOMPARE(r.text("txtTavoli"), QStringLiteral("Terrazza 2"));
        // Terrazza 2 seats six and the day's covers stay well under the limits, so the save raises
        // no question, only the saved message.
        tasto(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QCOMPARE(r.t.dialogs.shown.first().text, kSalvata);
        // Record 1 is the 19:30 dinner added with accoda, so the booking just saved is record 2.
        QCOMPARE(leggiArchivio(r.archivio(), 2).field(TScheda::Tavoli), QStringLiteral("Terrazza 2"));
    }

    // What the search needs of the form, each missing piece named with the focus on its field; nothing free is said.
    void cosaServeAllaRicerca_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no day") << QStringLiteral("txtGiornoRit") << QString()
                                << QStringLiteral("Attenzione: per cercare i tavoli liberi è necessario indicare il "
                                                  "giorno della prenotazione.")
                                << QStringLiteral("txtGiornoRit");
        // The month is set to Febbraio in the test body, so day 31 forms a date that does not
        // exist.
        QTest::newRow("a date that does not exist")
            << QStringLiteral("txtGiornoRit") << QStringLiteral("31")
            << QStringLiteral("Attenzione: la data 31/02/2024 non esiste.") << QStringLiteral("txtGiornoRit");
        QTest::newRow("no arrival time") << QStringLiteral("txtOreRit") << QString()
                                         << QStringLiteral("Attenzione: per cercare i tavoli liberi è necessario "
                                                           "indicare l'ora di arrivo.")
                                         << QStringLiteral("txtOreRit");
        QTest::newRow("no persons") << QStringLiteral("txtPersone") << QStringLiteral("0")
                                    << QStringLiteral("Attenzione: per cercare i tavoli liberi è necessario indicare "
                                                      "il numero delle persone.")
                                    << QStringLiteral("txtPersone");
        // The largest offer in the room seats 8, so 40 persons fit nowhere. The date and minutes
        // in the message come from the form as compila leaves it, day 05 and minutes 30. The focus
        // goes to the tables field, not to the persons field.
        QTest::newRow("nothing seats them") << QStringLiteral("txtPersone") << QStringLiteral("40")
                                            << QStringLiteral("Nessun tavolo libero per 40 persone il 05/02/2024 alle "
                                                              "20:30.")
                                            << QStringLiteral("txtTavoli");
    }
    void cosaServeAllaRicerca() {
        QFETCH(QString, campo);
        QFETCH(QString, valore);
        QFETCH(QString, messaggio);
        QFETCH(QString, focus);
        Registro r;
        ScriviSala(r.t.servizi.programFolder, trattoria(), std::nullopt);
        r.compila();
        // Month, hour and persons are set to valid values first, so each row breaks exactly one
        // field in the line that follows.
        r.set("txtMeseRit", QStringLiteral("Febbraio"));
        r.set("txtOreRit", QStringLiteral("20"));
        r.set("txtPersone", QStringLiteral("2"));
        r.set(qPrintable(campo), valore);
        // The focus starts in txtNote, so a focus in the row's field shows that the command moved
        // it there.
        r.get("txtNote")->setFocus();
        tasto(Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QCOMPARE(r.t.dialogs.shown.first().text, messaggio);
        QCOMPARE(r.focused(), focus);
        QVERIFY(!r.get("lstTavoliLiberi")->isVisible());
    }

    // Without the room's settings the command says so and offers them: No leaves everything as it was; Sì opens the
    // settings, and a room described there answers at once.
    void senzaSala() {
        Registro r;
        r.compila();
        r.set("txtPersone", QStringLiteral("6"));
        r.get("txtNote")->setFocus();
        // No ScriviSala call in this test, so the room is not described and the search cannot run.
        tasto(Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        // The question defaults to No. No answer has been set, so the box is taken as refused: the
        // list stays hidden and no sala.json is created.
        QCOMPARE(r.t.dialogs.shown.first().kind, BoxKind::QuestionDefaultNo);
        QCOMPARE(r.t.dialogs.shown.first().text,
                 QStringLiteral("Attenzione: la sala non è ancora descritta: per proporre i tavoli liberi il programma "
                                "deve conoscere i tavoli e i loro posti.\r\n\r\nAprire le impostazioni della sala?"));
        QVERIFY(!r.get("lstTavoliLiberi")->isVisible());
        QVERIFY(!QFile::exists(r.t.path(QStringLiteral("sala.json"))));

        r.t.dialogs.clear();
        r.t.dialogs.setNextAnswer(BoxAnswer::Yes);
        // The settings window is modal: it is driven from the event loop it runs.
        bool aperta = false;
        QTimer sala;
        sala.setInterval(20);
        // Ctrl+B below opens the settings window modally and does not return until it closes. This
        // timer therefore runs inside that window's event loop, polling every 20 ms until the
        // window is active.
        connect(&sala, &QTimer::timeout, this, [&sala, &aperta] {
            auto* finestra = qobject_cast<TfrmSala*>(QApplication::activeModalWidget());
            // Ticks before the modal window appears do nothing, and the timer keeps polling.
            if (!finestra)
                return;
            // The timer is stopped before the window is driven, so a later tick cannot drive it a
            // second time.
            sala.stop();
            aperta = true;
            // tasto sends keys to the focused widget, so the settings window has to be the active
            // one before the keys are sent.
            QApplication::setActiveWindow(finestra);
            // Ctrl+T in the table grid and then 8 with Enter describe one table of 8 seats. Ctrl+S
            // saves it and Ctrl+W closes the window, which ends the modal loop.
            QTest::keyClick(finestra->grdTavoli, Qt::Key_T, Qt::ControlModifier);
            premi(QStringLiteral("8{ENTER}"));
            tasto(Qt::Key_S, Qt::ControlModifier);
            tasto(Qt::Key_W, Qt::ControlModifier);
        });
        sala.start();
        tasto(Qt::Key_B, Qt::ControlModifier);
        // aperta shows the timer really found and drove the window, rather than the command
        // returning without opening it.
        QVERIFY(aperta);
        QCOMPARE(r.t.dialogs.shown.size(), 2);
        QCOMPARE(r.t.dialogs.shown.last().text, QStringLiteral("Le impostazioni della sala sono state salvate."));
        // The table added in the grid is named 1, has no area and seats 8, and the search offers
        // it at once, without a second Ctrl+B.
        QCOMPARE(voci(r.get<QTreeWidget>("lstTavoliLiberi")),
                 (QList<QStringList>{{QStringLiteral("1"), QString(), QStringLiteral("8")}}));

        // A damaged file is named, and never replaced unasked.
        QFile file(r.t.path(QStringLiteral("sala.json")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // An array left unterminated makes the file invalid JSON.
        file.write("{\"tavoli\": [");
        file.close();
        r.t.dialogs.clear();
        // The settings window has closed, so the register is made active again before its keys are
        // sent.
        QApplication::setActiveWindow(r.w.get());
        r.get("txtNote")->setFocus();
        tasto(Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QVERIFY(r.t.dialogs.shown.first().text.startsWith(
            QStringLiteral("Attenzione: il file delle impostazioni della sala ") +
            r.t.path(QStringLiteral("sala.json")) + QStringLiteral(" non si può usare: non è un testo JSON valido")));
        QVERIFY(r.t.dialogs.shown.first().text.endsWith(QStringLiteral("Aprire le impostazioni della sala?")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file still holds the bytes written above, so the invalid file was not overwritten.
        QCOMPARE(file.readAll(), QByteArray("{\"tavoli\": ["));
        file.close();

        // Saved with the file damaged: it is named once in the session, and the booking is saved as without a room.
        r.t.dialogs.clear();
        r.get("txtNote")->setFocus();
        tasto(Qt::Key_S, Qt::ControlModifier);
        // The first box warns that the settings cannot be used and the second confirms the save,
        // so the invalid file does not stop the save.
        QCOMPARE(r.t.dialogs.shown.size(), 2);
        QVERIFY(r.t.dialogs.shown.at(0).text.endsWith(
            QStringLiteral("Il programma continua senza le impostazioni della sala.")));
        QCOMPARE(r.t.dialogs.shown.at(1).text, QStringLiteral("La scheda corrente è stata salvata in archivio."));
        r.t.dialogs.clear();
        r.get("txtNote")->setFocus();
        // Typing into the note changes the booking, so the next save reports changes to an
        // existing record.
        QTest::keyClicks(r.get("txtNote"), QStringLiteral("x"));
        tasto(Qt::Key_S, Qt::ControlModifier);
        // Only the save message appears: the invalid file is reported once per session, not at
        // every save.
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QCOMPARE(r.t.dialogs.shown.at(0).text,
                 QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    }

    // The questions at Save in a described room. The dinner of 5 March already has 40 covers from 19:00 (table 3)
    // and 12 from 20:15 (table 4); the booking typed is a dinner at 20:30 unless the row says otherwise.
    void domandeAlSalvataggio_data() {
        QTest::addColumn<QString>("ora");
        QTest::addColumn<QString>("tavoli");
        QTest::addColumn<int>("persone");
        QTest::addColumn<QString>("stato");
        QTest::addColumn<QString>("domanda"); // the whole question, or its start; empty: none
        QTest::addColumn<BoxAnswer>("risposta");
        QTest::addColumn<QString>("focus"); // where a No leaves the cursor
        // The time used by most rows; the quarter row uses 20:15 so that it falls in the same
        // quarter as the 12 covers booked at that time.
        const QString ora = QStringLiteral("20:30");
        const QString confermata = QStringLiteral("Confermata");
        const QString salvare = QStringLiteral("\r\n\r\nSi vuole salvare comunque la scheda?");
        const QString sconosciuto =
            QStringLiteral("Attenzione: tavolo 14 sconosciuto: la sala non ha un tavolo con questo nome.") + salvare;
        const QString capienza = QStringLiteral("Attenzione: con questa prenotazione si supera la capienza indicata "
                                                "nelle impostazioni della sala:\r\n");
        QTest::newRow("a table the room lacks, No") << ora << QStringLiteral("14") << 2 << confermata << sconosciuto
                                                    << BoxAnswer::No << QStringLiteral("txtTavoli");
        QTest::newRow("a table the room lacks, Escape") << ora << QStringLiteral("14") << 2 << confermata << sconosciuto
                                                        << BoxAnswer::Closed << QStringLiteral("txtTavoli");
        QTest::newRow("a table the room lacks, Sì")
            << ora << QStringLiteral("14") << 2 << confermata << sconosciuto << BoxAnswer::Yes << QString();
        // Tavolo 1 is matched to the room's table 1 of 4 seats, and 5 persons exceed that.
        QTest::newRow("fewer seats than persons")
            << ora << QStringLiteral("Tavolo 1") << 5 << confermata
            << QStringLiteral("Attenzione: il tavolo indicato (Tavolo 1) ha 4 posti, meno delle 5 persone della "
                              "prenotazione.") +
                   salvare
            << BoxAnswer::No << QStringLiteral("txtTavoli");
        // Together the two terrace tables seat 12, so the seats raise no question. The covers do:
        // 40 + 12 = 52 already booked, plus 9 gives 61, over the 60 per meal.
        QTest::newRow("the meal's covers")
            << ora << QStringLiteral("Terrazza 1, Terrazza 2") << 9 << confermata
            << capienza +
                   QStringLiteral("- Cena del 05/03/2024: 61 coperti con questa prenotazione, 52 senza; il massimo "
                                  "per pasto è 60.") +
                   salvare
            << BoxAnswer::No << QStringLiteral("txtPersone");
        // The quarter runs from 20:15 to 20:29. It already has 12 new covers, and 5 more make 17,
        // over the 16 per quarter.
        QTest::newRow("the quarter's new covers")
            << QStringLiteral("20:15") << QStringLiteral("Terrazza 2") << 5 << confermata
            << capienza +
                   QStringLiteral("- arrivi dalle 20:15 alle 20:29: 17 nuovi coperti con questa prenotazione, 12 "
                                  "senza; il massimo per quarto d'ora è 16.") +
                   salvare
            << BoxAnswer::No << QStringLiteral("txtPersone");
        // Only the opening of the capacity question is compared, since the row checks only that a
        // Yes saves.
        QTest::newRow("beyond the capacity, Sì") << ora << QStringLiteral("Terrazza 1, Terrazza 2") << 9 << confermata
                                                 << capienza << BoxAnswer::Yes << QString();
        // 52 + 6 = 58 stays within 60. The 12 covers at 20:15 are not counted in the quarter of a
        // 20:30 arrival, because 12 + 6 would pass 16.
        QTest::newRow("within everything")
            << ora << QStringLiteral("Terrazza 1") << 6 << confermata << QString() << BoxAnswer::No << QString();
        // Table 14 is unknown and 30 persons would bring the meal to 82 covers, yet a booking
        // whose state is Annullata raises no question.
        QTest::newRow("a cancelled booking is asked nothing")
            << ora << QStringLiteral("14") << 30 << QStringLiteral("Annullata") << QString() << BoxAnswer::No
            << QString();
    }
    void domandeAlSalvataggio() {
        QFETCH(QString, ora);
        QFETCH(QString, tavoli);
        QFETCH(int, persone);
        QFETCH(QString, stato);
        QFETCH(QString, domanda);
        QFETCH(BoxAnswer, risposta);
        QFETCH(QString, focus);
        Registro r;
        ScriviSala(r.t.servizi.programFolder, trattoria(), std::nullopt);
        QVERIFY(accoda(r.archivio(),
                       {cena("05", "19:00", 40, QStringLiteral("3")), cena("05", "20:15", 12, QStringLiteral("4"))}));
        // A refused save is checked by comparing the whole archive with these bytes.
        const QByteArray prima = r.bytes();
        r.compila();
        // The row's time is split as hh:mm into the hour and minute fields.
        r.set("txtOreRit", ora.left(2));
        r.set("txtMinutiRit", ora.mid(3));
        r.set("txtMenu", QStringLiteral("Cena"));
        r.set("txtTavoli", tavoli);
        r.set("txtPersone", QString::number(persone));
        r.set("txtStato", stato);
        r.get("txtCameriere")->setFocus();
        // Scripted before Ctrl+S so that it answers whichever question the save raises.
        r.t.dialogs.setNextAnswer(risposta);
        tasto(Qt::Key_S, Qt::ControlModifier);

        const auto& boxes = r.t.dialogs.shown;
        // The booking is saved when no question is raised or when the question is answered Yes.
        const bool salvata = domanda.isEmpty() || risposta == BoxAnswer::Yes;
        // No question: only the saved box. Question answered Yes: the question and the saved box.
        // Question refused: only the question.
        QCOMPARE(boxes.size(), domanda.isEmpty() ? 1 : salvata ? 2 : 1);
        if (!domanda.isEmpty()) {
            QCOMPARE(boxes.first().kind, BoxKind::QuestionDefaultNo);
            QVERIFY2(boxes.first().text.startsWith(domanda), qPrintable(boxes.first().text));
        }
        if (salvata) {
            QCOMPARE(boxes.last().text, kSalvata);
            // A save of a new booking adds exactly one record of TScheda::Dimensione bytes to the
            // archive.
            QCOMPARE(r.bytes().size(), prima.size() + TScheda::Dimensione);
        } else {
            // A No or a closed box leaves the archive as it was and puts the focus on the field
            // that caused the question.
            QCOMPARE(r.bytes(), prima);
            QCOMPARE(r.focused(), focus);
        }
    }

    // A booking of before the room was described keeps its free text: saved again for its total it is asked
    // nothing; changed in its persons it is asked, and its tables stay as written.
    void vecchieSchede() {
        Registro r;
        ScriviSala(r.t.servizi.programFolder, trattoria(), std::nullopt);
        QVERIFY(accoda(r.archivio(), {cena("05", "20:00", 2, QStringLiteral("sala interna 9"))}));
        // Loads the first record, the dinner whose tables field holds free text the room does not
        // know.
        r.click("cmdPrimo");
        // Only the total changes, and the save raises no question about the unknown table.
        r.set("txtTotale", QStringLiteral("80,00"));
        r.click("cmdSalva");
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QVERIFY(r.t.dialogs.shown.first().text.startsWith(QStringLiteral("Le modifiche apportate")));
        QCOMPARE(leggiArchivio(r.archivio(), 1).field(TScheda::Totale), QStringLiteral("80,00"));

        r.t.dialogs.clear();
        // Changing the persons triggers the checks again, so the unknown table is now asked about.
        r.set("txtPersone", QStringLiteral("3"));
        r.t.dialogs.setNextAnswer(BoxAnswer::Yes);
        r.click("cmdSalva");
        QCOMPARE(r.t.dialogs.shown.size(), 2);
        QVERIFY(r.t.dialogs.shown.first().text.startsWith(QStringLiteral("Attenzione: tavolo sala interna 9 "
                                                                         "sconosciuto")));
        const TScheda salvata = leggiArchivio(r.archivio(), 1);
        QCOMPARE(salvata.field(TScheda::Persone), QStringLiteral("3"));
        // The tables field is saved as it was written, not replaced with a table of the room.
        QCOMPARE(salvata.field(TScheda::Tavoli), QStringLiteral("sala interna 9"));
    }

    // The meal lengths are the room's: with a dinner of 3 h 20 a 19:00 dinner still holds table 3 at 21:30.
    void durataDallaSala() {
        Registro r;
        ImpostazioniSala sala = trattoria();
        // The capacity limits are removed, so the only question left at Save comes from a table
        // already taken.
        sala.copertiPasto.reset();
        sala.copertiQuarto.reset();
        QVERIFY(accoda(r.archivio(), {cena("05", "19:00", 4, QStringLiteral("3"))}));
        // With 135 minutes the 19:00 dinner ends at 21:15, before the 21:30 arrival, so table 3 is
        // free. With 200 minutes it runs until 22:20, so table 3 is still held.
        for (const int durata : {135, 200}) {
            sala.durate.cena = durata;
            // Each pass starts from no room file, so the file holds the duration just set.
            QFile::remove(r.t.path(QStringLiteral("sala.json")));
            ScriviSala(r.t.servizi.programFolder, sala, std::nullopt);
            r.t.dialogs.clear();
            // A new, empty record each pass, so the second pass does not edit the booking saved by
            // the first.
            r.click("cmdNuovo");
            r.compila();
            r.set("txtOreRit", QStringLiteral("21"));
            r.set("txtOreRic", QStringLiteral("00"));
            r.set("txtMinutiRic", QStringLiteral("00"));
            r.set("txtMenu", QStringLiteral("Cena"));
            r.set("txtTavoli", QStringLiteral("3"));
            r.click("cmdSalva");
            QVERIFY(!r.t.dialogs.shown.isEmpty());
            // Some box always appears. Only the 200-minute pass opens with the warning for the
            // day, and the 135-minute pass shows the save message.
            QCOMPARE(r.t.dialogs.shown.first().text.startsWith(QStringLiteral("Attenzione: il giorno 05/03/2024")),
                     durata == 200);
        }
    }
};

// Builds the QApplication that the widgets and the modal settings window need, and runs every slot
// in turn.
QTEST_MAIN(TestSalaRegistro)
#include "tst_gui_salaregistro.moc"
