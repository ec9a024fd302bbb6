/*
 * Checks the password store a folder keeps: its comparison form of a typed password,
 * PasswordStore::change writing a quoted argon2 hash, and verify matching, refusing or failing to
 * read what it finds. The tests write store files by hand, call change and verify, and then
 * compare the file byte for byte. This shows which lines a change may touch, which line ends it
 * keeps and which file mode it leaves. Stores that are hostile, planted by another account or left
 * by a killed change run in a child process that the support helpers start. Each test gets its own
 * temporary folder from init, so no store carries over between tests.
 */
#include "access/Crypt.h"
#include "access/PasswordStore.h"
#include "support/Faults.h"
#include "support/Guasti.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using PasswordStore::Esito;
// Both enums appear as data columns, and QTest::addColumn and QFETCH need them registered as
// metatypes.
Q_DECLARE_METATYPE(PasswordStore::Esito)
Q_DECLARE_METATYPE(Piantato)

namespace {

// An empty array stands both for an empty file and for one that cannot be opened, so tests that
// need to tell these apart check existence separately.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opened and every byte went out, so a short write fails the QVERIFY that
// wraps it.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A store as an installer or a person may have left it: comments, other sections, a key of the same name elsewhere,
// Windows line ends.
QByteArray storeWith(const QByteArray& valueLine) {
    // The value line is spliced in between the user line and Altro, so a change must find the key
    // among neighbours and keep every CRLF around it.
    return "; note di installazione\r\n"
           "[Generale]\r\n"
           "Lingua=it\r\n"
           "Valore=non toccare\r\n"
           "\r\n"
           "[Accesso]\r\n"
           "Utente = ufficio\r\n" +
           valueLine +
           "\r\n"
           "Altro=1,2,3\r\n";
}

// Splitting on '\n' alone leaves each CR at the end of its line, so CRLF files compare line by
// line with their line ends included.
QList<QByteArray> linesOf(const QByteArray& text) {
    return text.split('\n');
}

// The stored hash, whatever its salt.
QByteArray hashIn(const QByteArray& text) {
    // "argon2id?" matches both "$argon2i$" and "$argon2id$". The match stops at a quote or a line
    // end, so a quoted value yields the bare hash. For Valore="$argon2id$v=19$…" it returns
    // everything from $argon2id$ up to the closing quote.
    return QRegularExpression(QStringLiteral("\\$argon2id?\\$[^\"\r\n]*"))
        .match(QString::fromLatin1(text))
        .captured()
        .toLatin1();
}

// The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type
// bits, so a regular file written 0600 reads back as 0600 (384). A failed stat gives -1, which no
// expected mode equals.
int permissionsOf(const QString& path) {
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

// Each private slot is run by QTest as a test function, and each one with a _data companion runs
// once per row of that table.
class TestPasswordStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void comparisonForm_data();
    void comparisonForm();
    void changeThenVerify();
    void accentedLettersKeepTheirCase();
    void legacyFormAcceptedAndUpgraded();
    void legacyFormWrongPassword();
    void unreadableValues_data();
    void unreadableValues();
    void handWrittenUnquotedHash();
    void otherLinesUntouched();
    void changeCreatesWhatIsMissing_data();
    void changeCreatesWhatIsMissing();
    void blankPasswordRefused();
    void fileEndKept_data();
    void fileEndKept();
    void hostileStores_data();
    void hostileStores();
    void storeMode_data();
    void storeMode();
    void failedWriteKeepsOldPassword();
    void unwritableFolderKeepsOldPassword();
    void plantedStoreIsRefused_data();
    void plantedStoreIsRefused();
    void startUpTidiesAnInterruptedChange();

private:
    // Replaced in init before every test, so every test starts in an empty folder of its own and
    // the old folder is removed when the pointer resets.
    QScopedPointer<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path() + u'/'; }
    // The store's file name comes from PasswordStore::path, so the tests never spell it out except
    // where they list the folder's files.
    QString store() const { return PasswordStore::path(folder()); }
};

void TestPasswordStore::init() {
    // QTemporaryDir may fail to create its folder, and every later path would then point nowhere,
    // so the test stops here.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestPasswordStore::comparisonForm_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("form");
    // Comparison form trims surrounding blanks and upper-cases, so "  PergolaMirtosa\t" and
    // "pergolamirtosa" both become "PERGOLAMIRTOSA".
    QTest::newRow("lower case") << QStringLiteral("pergolamirtosa") << QStringLiteral("PERGOLAMIRTOSA");
    QTest::newRow("mixed case, blanks around")
        << QStringLiteral("  PergolaMirtosa\t") << QStringLiteral("PERGOLAMIRTOSA");
    QTest::newRow("inner blank kept") << QStringLiteral("a b") << QStringLiteral("A B");
    // Only unaccented letters change case: "caffè È" becomes "CAFFè È", with è and È left as
    // typed.
    QTest::newRow("accented letters unchanged") << QStringLiteral("caffè È") << QStringLiteral("CAFFè È");
    // A password of blanks alone trims to an empty form, and blankPasswordRefused relies on this
    // when change refuses it.
    QTest::newRow("only blanks") << QStringLiteral("   ") << QString();
}

void TestPasswordStore::comparisonForm() {
    QFETCH(QString, typed);
    QFETCH(QString, form);
    QCOMPARE(PasswordStore::comparisonForm(typed), form);
}

void TestPasswordStore::changeThenVerify() {
    QVERIFY(PasswordStore::change(folder(), QStringLiteral(" Sala Blu ")));
    const QByteArray text = contents(store());
    QVERIFY2(text.contains("$argon2id$"), text.constData());
    // Neither the typed password nor its comparison form may appear in the file in any case; only
    // the hash is stored.
    QVERIFY(!text.toUpper().contains("SALA"));
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("sala blu")), Esito::Corrisponde);
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("SALA BLU  ")), Esito::Corrisponde);
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("salablu")), Esito::NonCorrisponde);
    // Blanks alone never match, even though a store exists.
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("   ")), Esito::NonCorrisponde);
    // Any INI reader gets the whole hash back.
    QSettings ini(store(), QSettings::IniFormat);
    // QSettings would split an unquoted value at its commas into a list. toString returning a
    // value that starts with the hash prefix and still holds commas shows the value is quoted
    // whole.
    QVERIFY(ini.value(QStringLiteral("Accesso/Valore")).toString().startsWith(QLatin1String("$argon2id$v=19$m=")));
    QVERIFY(ini.value(QStringLiteral("Accesso/Valore")).toString().contains(u','));
}

void TestPasswordStore::accentedLettersKeepTheirCase() {
    QVERIFY(PasswordStore::change(folder(), QStringLiteral("Caffè")));
    // "Caffè" is stored as "CAFFè". A typed "CAFFè" therefore matches, while "CAFFÈ" differs in
    // the accented letter and does not.
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("CAFFè")), Esito::Corrisponde);
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("CAFFÈ")), Esito::NonCorrisponde);
}

void TestPasswordStore::legacyFormAcceptedAndUpgraded() {
    // The legacy value is what Encrypt gives for the comparison form, so verify must treat that
    // form as an older way of storing the same password.
    const QByteArray before = storeWith("Valore=" + Encrypt(QStringLiteral("PERGOLAMIRTOSA")).toLatin1());
    QVERIFY(writeFile(store(), before));
    // The check made by a change of password writes nothing: the change may still fail after it.
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("pergolamirtosa"), false), Esito::Corrisponde);
    QCOMPARE(contents(store()), before);

    // With the default, a legacy match rewrites the value as a quoted argon2id hash in place of
    // the old string.
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral(" pergolamirtosa")), Esito::Corrisponde);

    const QByteArray after = contents(store());
    QVERIFY2(after.contains("Valore=\"$argon2id$"), after.constData());
    QVERIFY(!after.contains(Encrypt(QStringLiteral("PERGOLAMIRTOSA")).toLatin1()));
    // After the upgrade, verify takes the argon2id path and still ignores case.
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("PERGOLAMIRTOSA")), Esito::Corrisponde);
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("pergola")), Esito::NonCorrisponde);
}

void TestPasswordStore::legacyFormWrongPassword() {
    const QByteArray before = storeWith("Valore=" + Encrypt(QStringLiteral("PERGOLAMIRTOSA")).toLatin1());
    QVERIFY(writeFile(store(), before));
    // A legacy value that does not match is left as it was: only a match upgrades.
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("pergolamirtos")), Esito::NonCorrisponde);
    QCOMPARE(contents(store()), before);
}

void TestPasswordStore::unreadableValues_data() {
    QTest::addColumn<QByteArray>("file"); // "-" for no file at all
    QTest::addColumn<Esito>("expected");
    // Missing file, section, key or value all give NonCorrisponde. Only a value that is present
    // but cannot be parsed gives ErroreLettura.
    QTest::newRow("missing file") << QByteArray("-") << Esito::NonCorrisponde;
    QTest::newRow("missing section") << QByteArray("[Altro]\nValore=" + Encrypt(QStringLiteral("X")).toLatin1() + "\n")
                                     << Esito::NonCorrisponde;
    QTest::newRow("missing key") << QByteArray("[Accesso]\nAltro=1\n") << Esito::NonCorrisponde;
    QTest::newRow("empty value") << QByteArray("[Accesso]\nValore=\n") << Esito::NonCorrisponde;
    QTest::newRow("not hexadecimal") << QByteArray("[Accesso]\nValore=4G21\n") << Esito::ErroreLettura;
    // A blank inside the value is not trimmed away, so the value is not read as hexadecimal.
    QTest::newRow("blank inside") << QByteArray("[Accesso]\nValore=4A 21\n") << Esito::ErroreLettura;
    // The hash has its prefix and parameters but a truncated tail, so it counts as unreadable
    // rather than as a mismatch.
    QTest::newRow("damaged hash") << QByteArray("[Accesso]\nValore=\"$argon2id$v=19$m=65536,t=2,p=1$abc\"\n")
                                  << Esito::ErroreLettura;
}

void TestPasswordStore::unreadableValues() {
    QFETCH(QByteArray, file);
    QFETCH(Esito, expected);
    if (file != "-")
        QVERIFY(writeFile(store(), file));
    // Every row checks the same password, and none of them may end in a match.
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("x")), expected);
    if (file == "-")
        QVERIFY(!QFileInfo::exists(store())); // reading never creates the store
    else
        QCOMPARE(contents(store()), file);
}

// Someone restoring the store by hand writes the hash without quotes; its commas must not split it.
void TestPasswordStore::handWrittenUnquotedHash() {
    QTemporaryDir other;
    const QString otherFolder = other.path() + u'/';
    QVERIFY(PasswordStore::change(otherFolder, QStringLiteral("Terrazza")));
    QSettings written(PasswordStore::path(otherFolder), QSettings::IniFormat);
    const QByteArray hash = written.value(QStringLiteral("Accesso/Valore")).toString().toLatin1();
    QVERIFY(hash.contains(','));
    // The section and key are written in lower case, with blanks around '=', so verify must match
    // both names without regard to case and trim the blanks. The hash comes from a store made in
    // another folder, so it is a real argon2 hash with commas in it.
    QVERIFY(writeFile(store(), "[accesso]\nvalore = " + hash + "\n"));
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("terrazza")), Esito::Corrisponde);
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("terrazz")), Esito::NonCorrisponde);
}

void TestPasswordStore::otherLinesUntouched() {
    // The old value is not a usable hash, yet change replaces it without reading it, since no old
    // password is asked for.
    const QByteArray before = storeWith("Valore=\"$argon2id$vecchio\"");
    QVERIFY(writeFile(store(), before));
    QVERIFY(PasswordStore::change(folder(), QStringLiteral("nuova")));
    const QList<QByteArray> was = linesOf(before);
    const QList<QByteArray> now = linesOf(contents(store()));
    // The same number of lines shows that change neither adds nor removes a line when the key
    // already exists.
    QCOMPARE(now.size(), was.size());
    for (int i = 0; i < was.size(); ++i) {
        if (was[i].startsWith("Valore=\"$argon2id$vecchio"))
            QVERIFY(now[i].startsWith("Valore=\"$argon2id$v=19$") && now[i].endsWith("\"\r"));
        else
            QCOMPARE(now[i], was[i]);
    }
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("NUOVA")), Esito::Corrisponde);
}

void TestPasswordStore::changeCreatesWhatIsMissing_data() {
    QTest::addColumn<QByteArray>("before"); // "-" for no file at all
    QTest::newRow("no file") << QByteArray("-");
    // The file lacks both the section and the final line end, so change must end the last line and
    // append section and key.
    QTest::newRow("no section, no final line end") << QByteArray("[Generale]\nLingua=it");
    // Here the section is present but empty and another section follows, so the key must go inside
    // Accesso and not at the end of the file.
    QTest::newRow("section without key") << QByteArray("[Accesso]\n[Generale]\nLingua=it\n");
}

void TestPasswordStore::changeCreatesWhatIsMissing() {
    QFETCH(QByteArray, before);
    if (before != "-")
        QVERIFY(writeFile(store(), before));
    QVERIFY(PasswordStore::change(folder(), QStringLiteral("Giardino")));
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("giardino")), Esito::Corrisponde);
    QSettings ini(store(), QSettings::IniFormat);
    if (before != "-")
        QCOMPARE(ini.value(QStringLiteral("Generale/Lingua")).toString(), QStringLiteral("it"));
}

void TestPasswordStore::blankPasswordRefused() {
    QVERIFY(PasswordStore::change(folder(), QStringLiteral("primo")));
    const QByteArray before = contents(store());
    // The blank password is refused before anything is written, so the earlier store stays byte
    // for byte.
    QVERIFY(!PasswordStore::change(folder(), QStringLiteral(" \t ")));
    QCOMPARE(contents(store()), before);
}

// Only the value changes, byte for byte; a last line without a line end keeps having none, and the line before a
// new one gains the file's own line end.
void TestPasswordStore::fileEndKept_data() {
    QTest::addColumn<QByteArray>("before"); // "-" for no file at all
    QTest::addColumn<QByteArray>("after");  // <H> stands for the new hash
    QTest::newRow("value line last, no line end")
        << QByteArray("[Accesso]\r\nValore=\"$argon2id$vecchio\"") << QByteArray("[Accesso]\r\nValore=\"<H>\"");
    // The blanks around '=' and the trailing blank and tab stay where they were, and only the
    // value between them is replaced.
    QTest::newRow("value line last, blanks around the value")
        << QByteArray("[Accesso]\nValore = 4A21 \t\n") << QByteArray("[Accesso]\nValore = \"<H>\" \t\n");
    QTest::newRow("another line last, no line end")
        << QByteArray("[Accesso]\nValore=4A21\n; fine") << QByteArray("[Accesso]\nValore=\"<H>\"\n; fine");
    // The section line had no line end, so change adds the file's own CRLF after it and leaves the
    // new value line without one.
    QTest::newRow("section last, no line end") << QByteArray("[Generale]\r\nLingua=it\r\n[Accesso]")
                                               << QByteArray("[Generale]\r\nLingua=it\r\n[Accesso]\r\nValore=\"<H>\"");
    QTest::newRow("no section, no line end")
        << QByteArray("[Generale]\nLingua=it") << QByteArray("[Generale]\nLingua=it\n[Accesso]\nValore=\"<H>\"");
    QTest::newRow("no section, with line end")
        << QByteArray("[Generale]\nLingua=it\n") << QByteArray("[Generale]\nLingua=it\n[Accesso]\nValore=\"<H>\"\n");
    // A new file uses LF line ends and ends with one.
    QTest::newRow("no file") << QByteArray("-") << QByteArray("[Accesso]\nValore=\"<H>\"\n");
}

void TestPasswordStore::fileEndKept() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    if (before != "-")
        QVERIFY(writeFile(store(), before));
    QVERIFY(PasswordStore::change(folder(), QStringLiteral("Giardino")));
    const QByteArray now = contents(store());
    // The new salt is unknown in advance, so the hash is read back and put in place of <H> before
    // the whole file is compared.
    const QByteArray hash = hashIn(now);
    QVERIFY2(hash.startsWith("$argon2id$v=19$"), now.constData());
    QCOMPARE(now, QByteArray(after).replace("<H>", hash));
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("giardino")), Esito::Corrisponde);
}

// A store that is not one: each must give the read error at once, never keep the login waiting. The check runs in a
// child that an alarm ends, so that a store that blocks fails the test instead of hanging it.
void TestPasswordStore::hostileStores_data() {
    QTest::addColumn<QByteArray>("kind");
    // For "hash" rows, the store is made by change with the password "x", and then one cost field
    // is rewritten.
    QTest::addColumn<QByteArray>("from"); // in the stored hash, replaced by `to`
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<Esito>("expected");
    QTest::newRow("a FIFO") << QByteArray("fifo") << QByteArray() << QByteArray() << Esito::ErroreLettura;
    QTest::newRow("larger than 4 KiB") << QByteArray("padded:4097") << QByteArray() << QByteArray()
                                       << Esito::ErroreLettura;
    // Exactly 4096 bytes is still read. One more byte gives ErroreLettura even though the hash
    // inside is valid.
    QTest::newRow("4 KiB exactly") << QByteArray("padded:4096") << QByteArray() << QByteArray() << Esito::Corrisponde;
    // The ceiling is four times our cost: 8 passes, 256 MiB, and their product 8 passes over 64 MiB.
    QTest::newRow("passes above the ceiling")
        << QByteArray("hash") << QByteArray(",t=2,") << QByteArray(",t=9,") << Esito::ErroreLettura;
    QTest::newRow("four million passes") << QByteArray("hash") << QByteArray(",t=2,") << QByteArray(",t=4000000,")
                                         << Esito::ErroreLettura;
    QTest::newRow("memory above the ceiling")
        << QByteArray("hash") << QByteArray("$m=65536,") << QByteArray("$m=262145,") << Esito::ErroreLettura;
    // Time and memory each within its ceiling, their product not: the work of one check is bounded too.
    QTest::newRow("both at their ceiling")
        << QByteArray("hash") << QByteArray("$m=65536,t=2,") << QByteArray("$m=262144,t=8,") << Esito::ErroreLettura;
    // 5 × 131072 = 655360 is above the product ceiling of 524288, although each cost alone is
    // within reach.
    QTest::newRow("twice our memory and five passes")
        << QByteArray("hash") << QByteArray("$m=65536,t=2,") << QByteArray("$m=131072,t=5,") << Esito::ErroreLettura;
    QTest::newRow("a tampered store: 1 GiB and two passes")
        << QByteArray("hash") << QByteArray("$m=65536,t=2,") << QByteArray("$m=1048576,t=2,") << Esito::ErroreLettura;
    // 8 × 65536 = 524288 equals the product ceiling, so this hash is computed and simply fails to
    // match.
    QTest::newRow("eight passes over our memory: within the product")
        << QByteArray("hash") << QByteArray(",t=2,") << QByteArray(",t=8,") << Esito::NonCorrisponde;
    // Costs other than ours but within reach are checked (and do not match, the hash being ours at t=2).
    QTest::newRow("three passes") << QByteArray("hash") << QByteArray(",t=2,") << QByteArray(",t=3,")
                                  << Esito::NonCorrisponde;
    QTest::newRow("argon2i, three passes") << QByteArray("hash") << QByteArray("$argon2id$v=19$m=65536,t=2,")
                                           << QByteArray("$argon2i$v=19$m=65536,t=3,") << Esito::NonCorrisponde;
}

void TestPasswordStore::hostileStores() {
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(Esito, expected);
    if (kind == "fifo") {
        // A FIFO at the store's name blocks any open that waits for a writer, and the child's
        // alarm keeps the test from hanging on it.
        QCOMPARE(mkfifo(QFile::encodeName(store()).constData(), 0600), 0);
    } else {
        QVERIFY(PasswordStore::change(folder(), QStringLiteral("x")));
        QByteArray text = contents(store());
        if (kind == "hash") {
            QVERIFY2(text.contains(from), text.constData());
            text.replace(from, to);
        } else {
            // For "padded:4097", size is 4097. The prepended comment line is ';', then 4097 − len
            // − 2 dashes, then '\n', so the file grows to exactly 4097 bytes.
            const int size = kind.mid(kind.indexOf(':') + 1).toInt();
            text.prepend(';' + QByteArray(size - text.size() - 2, '-') + '\n');
            QCOMPARE(text.size(), size);
        }
        QVERIFY(writeFile(store(), text));
    }
    // The child's exit value carries the Esito as an int. If the alarm ends the child first, that
    // value cannot equal the expected one.
    const int result = runInChild([this] {
        alarm(10);
        return int(PasswordStore::verify(folder(), QStringLiteral("x")));
    });
    QCOMPARE(result, int(expected));
}

// A new store is readable by its owner only; an existing one keeps the mode it was given.
void TestPasswordStore::storeMode_data() {
    QTest::addColumn<int>("before"); // -1: no store yet
    QTest::addColumn<int>("after");
    QTest::newRow("new store") << -1 << 0600;
    QTest::newRow("existing, group may read") << 0640 << 0640;
    QTest::newRow("existing, everyone may read") << 0644 << 0644;
}

void TestPasswordStore::storeMode() {
    QFETCH(int, before);
    QFETCH(int, after);
    // With umask 022 a plain create would give 0644, so 0600 on a new store shows the mode is set
    // on purpose. The mask is restored before QVERIFY, which may return early.
    const mode_t savedMask = umask(022);
    if (before >= 0) {
        // The existing store gets its mode from chmod, so the umask plays no part in what change
        // must keep.
        QVERIFY(writeFile(store(), "[Accesso]\nValore=4A21\n"));
        QCOMPARE(chmod(QFile::encodeName(store()).constData(), mode_t(before)), 0);
    }
    const bool changed = PasswordStore::change(folder(), QStringLiteral("Giardino"));
    umask(savedMask);
    QVERIFY(changed);
    QCOMPARE(permissionsOf(store()), after);
}

// A full disk, shown for real with a file size limit: the store is replaced whole or not at all.
void TestPasswordStore::failedWriteKeepsOldPassword() {
    QVERIFY(PasswordStore::change(folder(), QStringLiteral("primo")));
    const QByteArray before = contents(store());
    {
        // The limit object's lifetime ends with the block, so the read-back and verify below run
        // without it.
        FileSizeLimit limit(40);
        QVERIFY(!PasswordStore::change(folder(), QStringLiteral("secondo")));
    }
    QCOMPARE(contents(store()), before);
    // The store is the only file left, so the failed change left no temporary beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("unins000.dll")});
    QCOMPARE(PasswordStore::verify(folder(), QStringLiteral("primo")), Esito::Corrisponde);
}

// Root ignores permission bits: the unprivileged child meets the folder it cannot write.
void TestPasswordStore::unwritableFolderKeepsOldPassword() {
    if (geteuid() != 0)
        QSKIP("needs root to drop to the unprivileged user");
    const QString programFolder = m_dir->path() + QStringLiteral("/programma/");
    QVERIFY(QDir().mkpath(programFolder));
    QVERIFY(PasswordStore::change(programFolder, QStringLiteral("primo")));
    const QByteArray before = contents(PasswordStore::path(programFolder));
    QVERIFY(makeReadOnlyFolderForNobody(programFolder));
    // The store stays readable by others, so the unprivileged child can still verify. Only the
    // folder is closed to writing.
    QVERIFY(QFile::setPermissions(PasswordStore::path(programFolder),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));
    // Each failing step returns its own code: 10 for dropPrivileges, 11 for verify, 12 when change
    // succeeds. A wrong result then names the step that went wrong.
    const int result = runInChild([&] {
        if (!dropPrivileges())
            return 10;
        if (PasswordStore::verify(programFolder, QStringLiteral("primo")) != Esito::Corrisponde)
            return 11;
        return PasswordStore::change(programFolder, QStringLiteral("secondo")) ? 12 : 0;
    });
    QCOMPARE(result, 0);
    QCOMPARE(contents(PasswordStore::path(programFolder)), before);
}

// What another account puts at the store's name is refused at once, named, and never read, written through or
// replaced: the login and the change of password fail with a message saying what it is, and the file it leads to
// stays as it was.
void TestPasswordStore::plantedStoreIsRefused_data() {
    QTest::addColumn<Piantato>("cosa");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("a link to a store of the other account's")
        << Piantato::Collegamento << QStringLiteral("al suo posto c'è un collegamento simbolico");
    QTest::newRow("a hard link to a store outside the folder")
        << Piantato::CollegamentoFisico << QStringLiteral("è un collegamento a un file che ha anche un altro nome");
    QTest::newRow("a FIFO") << Piantato::Fifo << QStringLiteral("non è un file normale ma una FIFO");
}

void TestPasswordStore::plantedStoreIsRefused() {
    QFETCH(Piantato, cosa);
    QFETCH(QString, motivo);
    const QString dati = m_dir->filePath(QStringLiteral("dati/"));
    const QString altrove = m_dir->filePath(QStringLiteral("altrove.ini"));
    QVERIFY(QDir().mkpath(dati));
    // The store is made in the parent folder and moved to altrove, so altrove is a real store
    // whose password is known.
    QVERIFY(PasswordStore::change(m_dir->path() + u'/', QStringLiteral("scelta dall'altro")));
    QVERIFY(QFile::rename(store(), altrove));
    const QByteArray suo = contents(altrove);
    // The other account may write its own file, and so link it (fs.protected_hardlinks).
    QCOMPARE(::chmod(QFile::encodeName(altrove).constData(), 0666), 0);
    QVERIFY(apriAgliAltri(dati, 0777));
    QVERIFY(piantaDaUnAltroAccount(PasswordStore::path(dati), cosa, altrove));

    const int result = runInChild([&] {
        // Two seconds are enough to refuse a planted file. A blocking open on the FIFO ends in the
        // alarm instead.
        alarm(2);
        // Both calls must fail: verify with ErroreLettura even though the password is the one
        // stored in altrove, and change by returning false.
        return PasswordStore::verify(dati, QStringLiteral("scelta dall'altro")) == Esito::ErroreLettura &&
                       !PasswordStore::change(dati, QStringLiteral("Giardino"))
                   ? 0
                   : 1;
    });
    QCOMPARE(result, 0);
    const QString rifiuto = PasswordStore::refusal(dati);
    // The refusal message starts with "Il file ", then the store's path, then ": " and the row's
    // motivo.
    QVERIFY2(rifiuto.startsWith(QStringLiteral("Il file ") + PasswordStore::path(dati) + QStringLiteral(": ") + motivo),
             qPrintable(rifiuto));
    QCOMPARE(contents(altrove), suo);
    // The parent folder no longer has a store, since it was renamed away, and nothing at a store's
    // name gives an empty refusal.
    QVERIFY(PasswordStore::refusal(m_dir->path() + u'/').isEmpty());
}

// A change of password killed before its new store took the old one's place leaves its temporary beside the store;
// the next start-up removes it, and the store is as it was.
void TestPasswordStore::startUpTidiesAnInterruptedChange() {
    QVERIFY(PasswordStore::change(folder(), QStringLiteral("primo")));
    const QByteArray before = contents(store());
    // The change is killed at the point named "temporaneo creato". Its temporary file then remains
    // beside the store, which is still the old one.
    QVERIFY(uccisoIn("temporaneo creato", {}, [this] { (void)PasswordStore::change(folder(), QStringLiteral("x")); }));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2);
    // tidy removes the leftover temporary and leaves the store as the only file, with its content
    // unchanged.
    PasswordStore::tidy(folder());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("unins000.dll")});
    QCOMPARE(contents(store()), before);
}

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
