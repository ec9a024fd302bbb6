/*
 * Tests the room's settings file, "sala.json", and the checks built on it. ScriviSala writes an
 * ImpostazioniSala into a folder, given the content the save started from (nullopt when it started
 * from no file), and answers Scritta or Cambiata. LeggiSala reads the file back into a SalaLetta
 * holding a state, a reason, a readable flag and the raw bytes. The helpers scrivi and leggi put
 * and take the file's bytes directly, so a test can plant a damaged, older or newer file and then
 * check exactly what stays on disk. The window's side is tested as well: ModuloDaSala and
 * SalaDaModulo convert between settings and texts, ControllaSala names a broken rule and where the
 * focus goes, and the Domanda functions build the questions asked at Save.
 */
#include "files/MotivoErrore.h"
#include "files/PuntiDiProva.h"
#include "room/FileSala.h"
#include "support/Guasti.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Needed so ErroreSala::Dove can be a column of regole_data.
Q_DECLARE_METATYPE(ErroreSala::Dove)

namespace {

// The optional limits are all set, while a first-version file leaves them empty, and the dinner is
// 150 minutes rather than the 2 h 15 default. A round trip that drops or resets one of these
// fields therefore fails the comparison.
ImpostazioniSala salaDiProva() {
    ImpostazioniSala s;
    // Two tables in the "Sala" area and one on the terrace. These names are the keys that
    // postiETavoliSconosciuti looks up.
    s.tavoli = {{QStringLiteral("1"), QStringLiteral("Sala"), 2},
                {QStringLiteral("2"), QStringLiteral("Sala"), 4},
                {QStringLiteral("Terrazza 1"), QStringLiteral("Terrazza"), 6}};
    // A join of tables 1 and 2 with 6 seats, equal to the sum of their own seats.
    s.unioni = {{{QStringLiteral("1"), QStringLiteral("2")}, 6}};
    // Read back later as letta.durate().cena.
    s.durate.cena = 150;
    s.copertiPasto = 80;
    s.copertiQuarto = 20;
    s.conservaIntolleranze = 24;
    return s;
}

// Writes raw bytes as sala.json, bypassing ScriviSala. It returns an empty path on a failed open
// or a short write, which is why callers QVERIFY that the result is not empty.
QString scrivi(const QTemporaryDir& dir, const QByteArray& byte) {
    QFile f(dir.filePath(QStringLiteral("sala.json")));
    if (!f.open(QIODevice::WriteOnly) || f.write(byte) != byte.size())
        return {};
    return f.fileName();
}

// Gives the bytes left on disk, or an empty array when the file cannot be opened (for instance
// after it was removed).
QByteArray leggi(const QTemporaryDir& dir) {
    QFile f(dir.filePath(QStringLiteral("sala.json")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ScriviSala and LeggiSala are given the folder with a trailing slash.
QString cartella(const QTemporaryDir& dir) {
    return dir.path() + u'/';
}

} // namespace

// The room's settings in "sala.json": written whole through the private folder and read back, a damaged file named
// and left alone, an earlier version's file read with defaults, and two workstations saving at once.
class TestSala final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scrittaERiletta() {
        QTemporaryDir dir;
        // With no file yet, the state is Mancante and the meal lengths are the defaults.
        QCOMPARE(LeggiSala(cartella(dir)).stato, SalaLetta::Stato::Mancante);
        QCOMPARE(LeggiSala(cartella(dir)).durate(), DurataPasti());

        // nullopt as the starting content means the save expects no file to be there.
        const EsitoScritturaSala esito = ScriviSala(cartella(dir), salaDiProva(), std::nullopt);
        QCOMPARE(esito.esito, EsitoScritturaSala::Esito::Scritta);
        // The returned contenuto is exactly the bytes written, so it can serve as the starting
        // point of the next save, as it does below.
        QCOMPARE(leggi(dir), esito.contenuto);
        const SalaLetta letta = LeggiSala(cartella(dir));
        QCOMPARE(letta.stato, SalaLetta::Stato::Letta);
        QCOMPARE(letta.sala, salaDiProva());
        QCOMPARE(letta.durate().cena, 150);
        // The read keeps the raw bytes too, equal to what the save reported.
        QCOMPARE(letta.contenuto, std::optional<QByteArray>(esito.contenuto));
        // A person can read it: one key a line, the names as typed.
        QVERIFY(esito.contenuto.contains("\n        {\n            \"area\": \"Terrazza\",\n"));
        QVERIFY(esito.contenuto.contains("\"copertiQuarto\": 20"));
        // The JSON key differs from the field's name, conservaIntolleranze.
        QVERIFY(esito.contenuto.contains("\"conservaIntolleranzeMesi\": 24"));
        // Only the owner can read and write in an ordinary folder; compare 0660 in a group folder
        // below.
        QCOMPARE(modoDi(dir.filePath(QStringLiteral("sala.json"))), 0600);
        // The replacement leaves no temporary file behind in the folder.
        QVERIFY(temporaneiIn(dir.path()).isEmpty());

        // Replaced whole, no limit written as null.
        ImpostazioniSala senzaLimiti = salaDiProva();
        // The limits are optionals; reset means "no limit".
        senzaLimiti.copertiPasto.reset();
        senzaLimiti.conservaIntolleranze.reset();
        // The previous save's content is the starting point, so this save replaces the file. With
        // nullopt it would answer Cambiata, as cambiataNelFrattempo shows.
        QCOMPARE(ScriviSala(cartella(dir), senzaLimiti, esito.contenuto).esito, EsitoScritturaSala::Esito::Scritta);
        QVERIFY(leggi(dir).contains("\"copertiPasto\": null"));
        QCOMPARE(LeggiSala(cartella(dir)).sala, senzaLimiti);
    }

    // In a folder shared by a group (its setgid bit on) the file is the group's too.
    void modiDellaCartella() {
        QTemporaryDir dir;
        // 02770 is setgid plus read, write and search for owner and group, with nothing for
        // others.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 02770) == 0);
        QCOMPARE(ScriviSala(cartella(dir), salaDiProva(), std::nullopt).esito, EsitoScritturaSala::Esito::Scritta);
        // The group gets read and write on the file as well.
        QCOMPARE(modoDi(dir.filePath(QStringLiteral("sala.json"))), 0660);
    }

    // What is not the settings is named, the program goes on without it (the register's meal lengths are its own),
    // and reading never touches it. A file that breaks a rule of the room is still shown to the window.
    void danneggiata_data() {
        // leggibile tells a file the window can still show (it parsed, but breaks a rule of the
        // room) from one it cannot.
        QTest::addColumn<QByteArray>("byte");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<bool>("leggibile");
        // The first six rows are broken in shape or type, so leggibile is false.
        QTest::newRow("not JSON") << QByteArray("{\"tavoli\": [") << QStringLiteral("non è un testo JSON valido")
                                  << false;
        QTest::newRow("a list") << QByteArray("[]") << QStringLiteral("non contiene un oggetto JSON") << false;
        QTest::newRow("tables not a list")
            << QByteArray("{\"tavoli\": 4}") << QStringLiteral("«tavoli» non è un elenco") << false;
        QTest::newRow("a table without a name")
            << QByteArray("{\"tavoli\": [{\"posti\": 4}]}") << QStringLiteral("il tavolo n. 1 non ha un nome") << false;
        QTest::newRow("seats in words") << QByteArray("{\"tavoli\": [{\"nome\": \"1\", \"posti\": \"quattro\"}]}")
                                        << QStringLiteral("i posti del tavolo «1» non sono un numero intero") << false;
        QTest::newRow("a length in hours")
            << QByteArray("{\"durataPasti\": {\"cena\": 2.5}}")
            << QStringLiteral("la durata della cena non è un numero intero di minuti") << false;
        // "1" and "Tavolo 1" collide, because ChiaveTavolo drops the word "Tavolo" (see
        // nomiEUnioni). The rows are counted from 1 in the message.
        QTest::newRow("a table named twice")
            << QByteArray("{\"tavoli\": [{\"nome\": \"1\", \"posti\": 4}, {\"nome\": \"Tavolo 1\", \"posti\": 2}]}")
            << QStringLiteral("il tavolo «Tavolo 1» è indicato due volte, alle righe 1 e 2") << true;
        // A join naming table 14, which the file does not list; the join is shown as its tables
        // joined by "+".
        QTest::newRow("a join of an unknown table")
            << QByteArray("{\"tavoli\": [{\"nome\": \"1\", \"posti\": 4}], \"unioni\": [{\"tavoli\": [\"1\", \"14\"], "
                          "\"posti\": 8}]}")
            << QStringLiteral("l'unione «1+14» indica un tavolo sconosciuto: 14") << true;
        // Zero seats is outside 1 to 9999, a rule check rather than a type check, so the file
        // stays readable.
        QTest::newRow("no seats") << QByteArray("{\"tavoli\": [{\"nome\": \"1\", \"posti\": 0}]}")
                                  << QStringLiteral(
                                         "i posti del tavolo «1» devono essere un numero intero tra 1 e 9999")
                                  << true;
    }
    void danneggiata() {
        QFETCH(QByteArray, byte);
        QFETCH(QString, motivo);
        QFETCH(bool, leggibile);
        QTemporaryDir dir;
        QVERIFY(!scrivi(dir, byte).isEmpty());
        const SalaLetta letta = LeggiSala(cartella(dir));
        QCOMPARE(letta.stato, SalaLetta::Stato::Danneggiata);
        // startsWith: the reason may go on after the expected text.
        QVERIFY2(letta.motivo.startsWith(motivo), qPrintable(letta.motivo));
        QCOMPARE(letta.leggibile, leggibile);
        // The damaged bytes are kept as read, so they can be passed back as the starting point of
        // a save.
        QCOMPARE(letta.contenuto, std::optional<QByteArray>(byte));
        // A damaged file gives the default meal lengths, not partial ones.
        QCOMPARE(letta.durate(), DurataPasti());
        // The message names the file's full path and then the reason.
        const QString messaggio = MessaggioSalaDanneggiata(cartella(dir), letta);
        QVERIFY2(messaggio.startsWith(QStringLiteral("Attenzione: il file delle impostazioni della sala ") +
                                      dir.filePath(QStringLiteral("sala.json")) +
                                      QStringLiteral(" non si può usare: ") + motivo),
                 qPrintable(messaggio));
        // Reading and building the message left the file untouched.
        QCOMPARE(leggi(dir), byte);
        // A save that does not start from it never replaces it; one that does (the user was asked) does.
        QCOMPARE(ScriviSala(cartella(dir), salaDiProva(), std::nullopt).esito, EsitoScritturaSala::Esito::Cambiata);
        QCOMPARE(leggi(dir), byte);
        // Passing the damaged bytes as the starting point is the confirmed overwrite: the file is
        // replaced and reads back whole.
        QCOMPARE(ScriviSala(cartella(dir), salaDiProva(), byte).esito, EsitoScritturaSala::Esito::Scritta);
        QCOMPARE(LeggiSala(cartella(dir)).sala, salaDiProva());
    }

    // A link or a folder at the name is not followed nor read.
    void nonUnFile() {
        QTemporaryDir dir;
        QTemporaryDir altrove;
        // A valid file elsewhere, so the only fault at the name is the link itself.
        QVERIFY(!scrivi(altrove, JsonSala(salaDiProva())).isEmpty());
        // On Unix QFile::link makes a symbolic link.
        QVERIFY(QFile::link(altrove.filePath(QStringLiteral("sala.json")), dir.filePath(QStringLiteral("sala.json"))));
        SalaLetta letta = LeggiSala(cartella(dir));
        QCOMPARE(letta.stato, SalaLetta::Stato::Danneggiata);
        QVERIFY2(letta.motivo.contains(QStringLiteral("collegamento simbolico")), qPrintable(letta.motivo));
        // Nothing is read through the link: no raw bytes at all.
        QVERIFY(!letta.contenuto);

        QTemporaryDir conCartella;
        // A folder named sala.json in place of the file.
        QVERIFY(QDir(conCartella.path()).mkdir(QStringLiteral("sala.json")));
        letta = LeggiSala(cartella(conCartella));
        QCOMPARE(letta.stato, SalaLetta::Stato::Danneggiata);
        // The reason is the text for the EISDIR error, as MotivoErrore gives it.
        QCOMPARE(letta.motivo, MotivoErrore(EISDIR));
    }

    // A file of the first version without the fields added since, or written by hand, takes their defaults; one of
    // a later version is read for what this version knows, and what it does not know is written back as it was.
    void versioni() {
        QTemporaryDir dir;
        // A version 1 file whose table has no area: the area reads as an empty string.
        QVERIFY(!scrivi(dir, "{\"versione\": 1, \"tavoli\": [{\"nome\": \"12\", \"posti\": 4}]}").isEmpty());
        SalaLetta letta = LeggiSala(cartella(dir));
        QCOMPARE(letta.stato, SalaLetta::Stato::Letta);
        QCOMPARE(letta.sala.tavoli, (QList<TavoloSala>{{QStringLiteral("12"), QString(), 4}}));
        QCOMPARE(letta.sala.durate, DurataPasti());
        QVERIFY(!letta.sala.copertiPasto && !letta.sala.copertiQuarto && !letta.sala.conservaIntolleranze);
        QVERIFY(letta.sala.unioni.isEmpty());

        // A file with no "versione" key at all, and no tables, is still read.
        QVERIFY(!scrivi(dir, "{\"tavoli\": []}").isEmpty());
        QCOMPARE(LeggiSala(cartella(dir)).stato, SalaLetta::Stato::Letta);

        // A later version carrying a key this program does not know, "turni".
        const QByteArray recente = "{\"versione\": 3, \"tavoli\": [{\"nome\": \"12\", \"posti\": 4}], "
                                   "\"turni\": [\"19:00\", \"21:00\"]}";
        QVERIFY(!scrivi(dir, recente).isEmpty());
        letta = LeggiSala(cartella(dir));
        QCOMPARE(letta.stato, SalaLetta::Stato::Letta);
        // The version is kept as read, not lowered to this program's own.
        QCOMPARE(letta.sala.versione, 3);
        QCOMPARE(letta.sala.tavoli.size(), 1);
        // The save starts from the later file's own bytes, so it is allowed to replace it.
        QCOMPARE(ScriviSala(cartella(dir), letta.sala, recente).esito, EsitoScritturaSala::Esito::Scritta);
        const QJsonObject scritto = QJsonDocument::fromJson(leggi(dir)).object();
        // The unknown "turni" list is carried over whole into the new file.
        QCOMPARE(scritto.value(QStringLiteral("turni")).toArray().size(), 2);
        // The written version is this program's ImpostazioniSala::Versione, not copied from the
        // file.
        QCOMPARE(scritto.value(QStringLiteral("versione")).toInt(), ImpostazioniSala::Versione);
    }

    // The save replaces only what it started from: a file another workstation changed or made meanwhile stays.
    void cambiataNelFrattempo() {
        QTemporaryDir dir;
        // prima is the content another save would have started from.
        const QByteArray prima = ScriviSala(cartella(dir), salaDiProva(), std::nullopt).contenuto;
        ImpostazioniSala altra = salaDiProva();
        altra.tavoli.removeLast();
        // A save from prima succeeds and makes a new file, dopo.
        QCOMPARE(ScriviSala(cartella(dir), altra, prima).esito, EsitoScritturaSala::Esito::Scritta);
        const QByteArray dopo = leggi(dir);
        // A second save still starting from prima is refused, since the file on disk is now dopo.
        QCOMPARE(ScriviSala(cartella(dir), salaDiProva(), prima).esito, EsitoScritturaSala::Esito::Cambiata);
        // nullopt expects no file, but there is one, so this is refused too.
        QCOMPARE(ScriviSala(cartella(dir), salaDiProva(), std::nullopt).esito, EsitoScritturaSala::Esito::Cambiata);
        QCOMPARE(leggi(dir), dopo);
        // The file is removed; a save that started from dopo finds no file at all.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("sala.json"))));
        QCOMPARE(ScriviSala(cartella(dir), salaDiProva(), dopo).esito, EsitoScritturaSala::Esito::Cambiata);
        // A refused save never creates the file.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("sala.json"))));
        QVERIFY(temporaneiIn(dir.path()).isEmpty());
    }

    // Two workstations saving at once from the same file: the other one holds the file's lock, and replaces the file,
    // while this one waits for the lock. This one then finds a new file, not the one it started from, and is told;
    // the other's whole file stays.
    void dueSalvataggiInsieme() {
        QTemporaryDir dir;
        // base is the file both workstations start from.
        const QByteArray base = ScriviSala(cartella(dir), salaDiProva(), std::nullopt).contenuto;
        ImpostazioniSala loro = salaDiProva();
        // The two saves make different edits, so the final file shows whose save won.
        loro.tavoli.append({QStringLiteral("Terrazza 2"), QStringLiteral("Terrazza"), 8});
        ImpostazioniSala nostra = salaDiProva();
        nostra.copertiPasto = 60;
        // A marker file the child creates once it holds the lock.
        const QString segno = dir.filePath(QStringLiteral("bloccata"));

        // A separate process plays the other workstation, so the lock is contended between
        // processes.
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            // At the test point "sala bloccata" the hook writes the marker and keeps the lock for
            // 300 ms, long enough for the parent's save to arrive while it is held.
            ImpostaGancioProva([&segno](const char* punto, const QByteArray&) {
                if (qstrcmp(punto, "sala bloccata") == 0) {
                    QFile(segno).open(QIODevice::WriteOnly);
                    ::usleep(300000);
                }
            });
            ::_exit(ScriviSala(cartella(dir), loro, base).esito == EsitoScritturaSala::Esito::Scritta ? 0 : 1);
        }
        // The parent's save starts only once the marker shows the child holds the lock.
        QVERIFY(attendiFile(segno));
        // After waiting for the lock, the parent finds the child's new file instead of base and is
        // refused.
        QCOMPARE(ScriviSala(cartella(dir), nostra, base).esito, EsitoScritturaSala::Esito::Cambiata);
        int stato = 0;
        // Reaps the child and checks that its own save succeeded.
        QCOMPARE(::waitpid(pid, &stato, 0), pid);
        QVERIFY(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        // The file is the child's, byte for byte as JsonSala renders it, with no mix of the two
        // edits.
        QCOMPARE(leggi(dir), JsonSala(loro));
        QVERIFY(temporaneiIn(dir.path()).isEmpty());
    }

    // The window's texts: each rule with its message and the place the focus goes to.
    void regole_data() {
        // A table row is [name, area, seats] and a join row is [tables, seats]; riga and colonna
        // count from 0 and are -1 for a single field.
        QTest::addColumn<QList<QStringList>>("tavoli");
        QTest::addColumn<QList<QStringList>>("unioni");
        QTest::addColumn<QString>("copertiPasto");
        QTest::addColumn<ErroreSala::Dove>("dove");
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("messaggio"); // empty: the texts pass
        // The third table has no area and seats with blanks around them, and still passes.
        const QList<QStringList> sala{{QStringLiteral("1"), QStringLiteral("Sala"), QStringLiteral("2")},
                                      {QStringLiteral("2"), QStringLiteral("Sala"), QStringLiteral("4")},
                                      {QStringLiteral("Terrazza 1"), QString(), QStringLiteral(" 6 ")}};
        // "tav. 1 e 2" is read as tables 1 and 2 (checked in regole).
        const QList<QStringList> unione{{QStringLiteral("tav. 1 e 2"), QStringLiteral("6")}};
        // Copies sala with one cell replaced, where riga and colonna count from 0.
        const auto con = [&sala](int riga, int colonna, const QString& testo) {
            QList<QStringList> t = sala;
            t[riga][colonna] = testo;
            return t;
        };
        using D = ErroreSala::Dove;
        QTest::newRow("all good") << sala << unione << QStringLiteral("80") << D::Campo << -1 << -1 << QString();
        // A blank covers text means no limit, not an error.
        QTest::newRow("no limit") << sala << unione << QStringLiteral(" ") << D::Campo << -1 << -1 << QString();
        // Index 1 in the error but "righe 1 e 2" in the message: the message counts rows from 1.
        QTest::newRow("a table named twice")
            << con(1, 0, QStringLiteral("Tavolo 1")) << QList<QStringList>() << QString() << D::Tavoli << 1 << 0
            << QStringLiteral("il tavolo «Tavolo 1» è indicato due volte, alle righe 1 e 2");
        // A name of blanks counts as missing, at index 2, which the message calls row 3.
        QTest::newRow("no name") << con(2, 0, QStringLiteral("  ")) << QList<QStringList>() << QString() << D::Tavoli
                                 << 2 << 0 << QStringLiteral("manca il nome del tavolo alla riga 3");
        // "1+3" reads as two tables, so it cannot be one table's name.
        QTest::newRow("a name of two tables")
            << con(0, 0, QStringLiteral("1+3")) << QList<QStringList>() << QString() << D::Tavoli << 0 << 0
            << QStringLiteral("il nome «1+3» alla riga 1 non indica un solo tavolo");
        // "4a" is not a whole number; the same message covers zero seats below.
        QTest::newRow("seats not a number")
            << con(1, 2, QStringLiteral("4a")) << unione << QString() << D::Tavoli << 1 << 2
            << QStringLiteral("i posti del tavolo «2» devono essere un numero intero tra 1 e 9999");
        QTest::newRow("no seats") << con(1, 2, QStringLiteral("0")) << unione << QString() << D::Tavoli << 1 << 2
                                  << QStringLiteral(
                                         "i posti del tavolo «2» devono essere un numero intero tra 1 e 9999");
        // With two unknown tables, both are named, joined by "e", in the plural form.
        QTest::newRow("a join of an unknown table")
            << sala << QList<QStringList>{{QStringLiteral("2+14+15"), QStringLiteral("12")}} << QString() << D::Unioni
            << 0 << 0 << QStringLiteral("l'unione «2+14+15» indica tavoli sconosciuti: 14 e 15");
        // "1, 1" reads as table 1 twice, which is one table.
        QTest::newRow("a join of one table")
            << sala << QList<QStringList>{{QStringLiteral("1, 1"), QStringLiteral("2")}} << QString() << D::Unioni << 0
            << 0 << QStringLiteral("l'unione alla riga 1 deve indicare almeno due tavoli");
        // "2+1" names the same tables as "tav. 1 e 2", so the order does not matter; the error
        // goes on the second row.
        QTest::newRow("a join twice") << sala
                                      << QList<QStringList>{unione.first(),
                                                            {QStringLiteral("2+1"), QStringLiteral("5")}}
                                      << QString() << D::Unioni << 1 << 0
                                      << QStringLiteral("l'unione «2+1» è indicata due volte, alle righe 1 e 2");
        // The error is on column 1, the seats, and the join is shown normalized as "2+Terrazza 1".
        QTest::newRow("a join without seats")
            << sala << QList<QStringList>{{QStringLiteral("2 e Terrazza 1"), QString()}} << QString() << D::Unioni << 0
            << 1 << QStringLiteral("i posti dell'unione «2+Terrazza 1» devono essere un numero intero tra 1 e 9999");
        // A field error has no row or column; regole also checks the field's name.
        QTest::newRow("covers not a number")
            << sala << unione << QStringLiteral("ottanta") << D::Campo << -1 << -1
            << QStringLiteral("i coperti per pasto devono essere un numero intero tra 1 e 99999, o nessuno per non "
                              "porre limiti");
    }
    void regole() {
        QFETCH(QList<QStringList>, tavoli);
        QFETCH(QList<QStringList>, unioni);
        QFETCH(QString, copertiPasto);
        QFETCH(ErroreSala::Dove, dove);
        QFETCH(int, riga);
        QFETCH(int, colonna);
        QFETCH(QString, messaggio);
        // The form is built from default settings, then its texts are replaced.
        ModuloSala modulo = ModuloDaSala(ImpostazioniSala());
        modulo.tavoli = tavoli;
        modulo.unioni = unioni;
        modulo.copertiPasto = copertiPasto;
        const ImpostazioniSala sala = SalaDaModulo(modulo);
        const std::optional<ErroreSala> errore = ControllaSala(sala);
        // An empty expected message means ControllaSala found nothing.
        QCOMPARE(errore ? errore->messaggio : QString(), messaggio);
        if (!errore) {
            // What passes is what the window shows again.
            QCOMPARE(sala.unioni.first().tavoli, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
            // Converting back to texts and again to settings gives the same settings.
            QCOMPARE(SalaDaModulo(ModuloDaSala(sala)), sala);
            return;
        }
        QCOMPARE(errore->dove, dove);
        QCOMPARE(errore->riga, riga);
        QCOMPARE(errore->colonna, colonna);
        // A field error also names the control that gets the focus.
        if (dove == ErroreSala::Dove::Campo)
            QCOMPARE(errore->campo, QStringLiteral("txtCopertiPasto"));
    }

    // The text a join is written with reads back as its tables; a name's key is the table the register reads.
    void nomiEUnioni() {
        // "Tavolo" is dropped, a room name is lowercased and keeps its number, and a range has no
        // single key.
        QCOMPARE(ChiaveTavolo(QStringLiteral("Tavolo 12")), QStringLiteral("12"));
        QCOMPARE(ChiaveTavolo(QStringLiteral("Terrazza 3")), QStringLiteral("terrazza 3"));
        QCOMPARE(ChiaveTavolo(QStringLiteral("2-3")), QString());
        // In these cases the numbered table comes first, names are trimmed, and two names stay in
        // alphabetical order.
        QCOMPARE(TestoUnione({QStringLiteral("Sala 1"), QStringLiteral("2")}), QStringLiteral("2+Sala 1"));
        QCOMPARE(TestoUnione({QStringLiteral("Terrazza 1"), QStringLiteral("Terrazza 2")}),
                 QStringLiteral("Terrazza 1+Terrazza 2"));
        QCOMPARE(TestoUnione({QStringLiteral(" bancone"), QStringLiteral("4")}), QStringLiteral("4+bancone"));
    }

    // The seats of the tables a booking names, and the questions at Save.
    void postiETavoliSconosciuti() {
        const ImpostazioniSala sala = salaDiProva();
        QCOMPARE(PostiDeiTavoli(sala, QStringLiteral("1+2")), 6); // the join's seats
        // Separate tables add their seats: 2 + 6 = 8.
        QCOMPARE(PostiDeiTavoli(sala, QStringLiteral("1, Terrazza 1")), 8);
        // A comment in parentheses names no table.
        QCOMPARE(PostiDeiTavoli(sala, QStringLiteral("2 (vicino alla finestra)")), 4);
        // Any unknown table makes the total unknown rather than a partial sum.
        QCOMPARE(PostiDeiTavoli(sala, QStringLiteral("2, 14")), std::nullopt);
        QCOMPARE(PostiDeiTavoli(sala, QString()), std::nullopt);
        // "T2" is known as table 2; the unknown ones come back as keys, lowercased.
        QCOMPARE(TavoliSconosciuti(sala, QStringLiteral("T2, 14 e sala interna")),
                 (QStringList{QStringLiteral("14"), QStringLiteral("sala interna")}));
        // One unknown table takes the singular wording; the lines are joined with CRLF.
        QCOMPARE(DomandaTavoliSconosciuti({QStringLiteral("14")}),
                 QStringLiteral("Attenzione: tavolo 14 sconosciuto: la sala non ha un tavolo con questo nome.\r\n\r\n"
                                "Si vuole salvare comunque la scheda?"));
        QVERIFY(DomandaTavoliSconosciuti({QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16")})
                    .startsWith(QStringLiteral("Attenzione: tavoli 14, 15 e 16 sconosciuti: la sala non ha tavoli con "
                                               "questi nomi.")));
        // No unknown tables, no question.
        QCOMPARE(DomandaTavoliSconosciuti({}), QString());

        // A confirmed booking of 7 people on the join's 6 seats.
        TScheda scheda;
        scheda.setField(TScheda::Stato, QStringLiteral("Confermata"));
        scheda.setField(TScheda::Tavoli, QStringLiteral("1+2"));
        scheda.setField(TScheda::Persone, QStringLiteral("7"));
        QCOMPARE(DomandaPostiInsufficienti(sala, scheda),
                 QStringLiteral("Attenzione: i tavoli indicati (1+2) hanno in tutto 6 posti, meno delle 7 persone "
                                "della prenotazione.\r\n\r\nSi vuole salvare comunque la scheda?"));
        // A single table takes the singular wording.
        scheda.setField(TScheda::Tavoli, QStringLiteral("Terrazza 1"));
        QVERIFY(
            DomandaPostiInsufficienti(sala, scheda)
                .startsWith(QStringLiteral("Attenzione: il tavolo indicato (Terrazza 1) ha 6 posti, meno delle 7")));
        // Seats equal to the people are enough.
        scheda.setField(TScheda::Persone, QStringLiteral("6"));
        QCOMPARE(DomandaPostiInsufficienti(sala, scheda), QString());
        scheda.setField(TScheda::Persone, QStringLiteral("9"));
        // A cancelled booking is never questioned, even with 9 people.
        scheda.setField(TScheda::Stato, QStringLiteral("Annullata"));
        QCOMPARE(DomandaPostiInsufficienti(sala, scheda), QString());
    }
};

QTEST_GUILESS_MAIN(TestSala)
#include "tst_sala.moc"
