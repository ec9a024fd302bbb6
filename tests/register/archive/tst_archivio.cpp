/*
 * Tests TArchivio, the year file of fixed-size TScheda records addressed by 1-based position. The
 * tests cover opening (a file written elsewhere, trailing stray bytes, a missing year, unusable
 * paths, a user without rights), reads by position and in sequence through the Posizione and Fine
 * cursor, overwrites, appends and their failures. The concurrency tests fork: two children append
 * at once, a child rewrites one record while this process reads it in four ways, and two children
 * update one record through Riscrivi. Children report through exit codes, and a pipe releases them
 * together. init gives each test function its own empty QTemporaryDir.
 */
#include "register/archive/Archivio.h"
#include "search/Ricerca.h"
#include "search/RigaRiepilogo.h"
#include "summaries/Selezione.h"
#include "support/Faults.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <new>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every record takes exactly kSize bytes, so record n starts at byte (n-1)*kSize: record 3 starts
// at 2*kSize.
constexpr qint64 kSize = TScheda::Dimensione;

// Gives the same record for the same n and writer tag, so a read can be compared whole with
// booking(n). The day cycles 1 to 28: n = 30 gives 30 % 28 + 1 = 3, "03". The note is 200 copies
// of one letter picked by n % 26, so neighbouring records differ in many bytes.
TScheda booking(int n, const QString& who = QStringLiteral("A")) {
    TScheda s;
    s.setField(TScheda::GiornoRit, QStringLiteral("%1").arg(n % 28 + 1, 2, 10, QLatin1Char('0')));
    s.setField(TScheda::Cliente, QStringLiteral("Cliente %1 %2").arg(who).arg(n));
    s.setField(TScheda::Note, QString(200, QChar(u'a' + n % 26)));
    s.setField(TScheda::Totale, QStringLiteral("%1,50").arg(n));
    return s;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The on-disk image of bookings first to first+count-1, used to lay out an archive without going
// through TArchivio.
QByteArray records(int first, int count) {
    QByteArray out;
    for (int i = first; i < first + count; ++i)
        out += QByteArray(booking(i).data(), kSize);
    return out;
}

// Every field filled to its room with one letter.
TScheda allLetter(char letter) {
    // Each field is filled to its maxChars and leaves no room for padding, so a record mixed from
    // two versions differs in whichever field the mix falls.
    TScheda s;
    for (int c = 0; c < TScheda::NumeroCampi; ++c)
        s.setField(TScheda::Campo(c), QString(TScheda::Disposizione[c].maxChars, QLatin1Char(letter)));
    return s;
}

// A memory file system makes a read that overlaps a write far more likely than a disk does.
QString fastFolderBase() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    // Falls back to the ordinary temporary folder where /dev/shm is missing or not writable.
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

} // namespace

class TestArchivio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void readsArchiveOfAnotherWriter();
    void damagedArchive();
    void missingYearCreatedEmpty();
    void existingFileNeverEmptied();
    void unusablePaths_data();
    void unusablePaths();
    void unwritableForUnprivilegedUser();
    void positionsAndBounds();
    void sequentialReadAcrossBuffers();
    void scanSeesRecordsAppendedMeanwhile();
    void overwriteTouchesOneRecord();
    void writeFailureKeepsEarlierRecords();
    void twoProcessesAppendAtOnce();
    void readersNeverSeeHalfARewrite_data();
    void readersNeverSeeHalfARewrite();
    void rewritesFromTheBookingAsItStands();
    void percorsoArchivio_data();
    void percorsoArchivio();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestArchivio::init() {
    // reset deletes the previous folder together with its files, so no test sees another's
    // archive.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestArchivio::readsArchiveOfAnotherWriter() {
    QFile listing(testDataPath(QStringLiteral("fixtures/2024.txt")));
    QVERIFY(listing.open(QIODevice::ReadOnly));
    // One line per record, fields separated by '|' in field order.
    const QStringList lines = QString::fromUtf8(listing.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);

    TArchivio a;
    QVERIFY2(a.Apri(testDataPath(QStringLiteral("fixtures/2024.tav"))), qPrintable(a.errore()));
    QCOMPARE(a.NumeroSchede().value_or(-1), 3);
    for (int k = 0; k < 3; ++k) {
        QVERIFY(!a.Fine());
        TScheda s;
        QVERIFY2(a.LeggiSeguente(s), qPrintable(a.errore()));
        // Posizione is the 1-based number of the record just read: after the first read (k = 0) it
        // is 1.
        QCOMPARE(a.Posizione(), k + 1);
        const QStringList expected = lines[k].split(u'|');
        QCOMPARE(expected.size(), TScheda::NumeroCampi);
        for (int c = 0; c < TScheda::NumeroCampi; ++c)
            QCOMPARE(s.field(TScheda::Campo(c)), expected[c]);
    }
    QVERIFY(a.Fine());

    TScheda second;
    // A read by position still works once the sequence has reached the end.
    QVERIFY(a.Leggi(2, second));
    QCOMPARE(second.field(TScheda::Cliente), QStringLiteral("Cliente 2 Caffè"));
    QCOMPARE(second.field(TScheda::Note), QStringLiteral("prezzo € 30"));
    QVERIFY(a.Chiudi());
}

void TestArchivio::damagedArchive() {
    const QString file = path(QStringLiteral("2024.tav"));
    QVERIFY(QFile::copy(testDataPath(QStringLiteral("fixtures/damaged.tav")), file));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    // Three whole records plus 100 stray bytes.
    QCOMPARE(QFileInfo(file).size(), 3 * kSize + 100);

    TArchivio a;
    QVERIFY(a.Apri(file));
    // Only whole records count: the 100 stray bytes make no fourth record.
    QCOMPARE(a.NumeroSchede().value_or(-1), 3);
    QList<TScheda> read;
    while (!a.Fine()) {
        TScheda s;
        QVERIFY(a.LeggiSeguente(s));
        read.append(s);
    }
    QCOMPARE(read.size(), 3);
    QCOMPARE(read[1].field(TScheda::GiornoRit), QStringLiteral("03"));
    QCOMPARE(read[1].field(TScheda::MeseRit), QStringLiteral("Marzo"));
    QCOMPARE(read[2].field(TScheda::Cliente), QStringLiteral("Cliente 3 Caffè") + QString(35, QChar(0xAA)));
    QCOMPARE(read[2].field(TScheda::Recapito), QStringLiteral("061000003"));
    TScheda none;
    // Past the last whole record LeggiSeguente fails and sets errore.
    QVERIFY(!a.LeggiSeguente(none));
    QVERIFY(!a.errore().isEmpty());

    // The stray bytes are not a booking: the next one goes over them.
    QCOMPARE(a.Accoda(booking(4)).value_or(-1), 4);
    QVERIFY(a.Chiudi());
    // The file ends at 4*kSize, so the append began at 3*kSize, over the stray bytes, and not at
    // the old end of the file.
    QCOMPARE(QFileInfo(file).size(), 4 * kSize);
    TArchivio b;
    TScheda fourth;
    QVERIFY(b.Apri(file) && b.Leggi(4, fourth));
    QCOMPARE(fourth, booking(4));
}

void TestArchivio::missingYearCreatedEmpty() {
    const QString file = path(QStringLiteral("2031.tav"));
    TArchivio a;
    QVERIFY(a.Apri(file));
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(QFileInfo(file).size(), 0);
    QCOMPARE(a.NumeroSchede().value_or(-1), 0);
    QVERIFY(a.Fine());
    QCOMPARE(a.Posizione(), 0);
    QVERIFY(a.Chiudi());
}

void TestArchivio::existingFileNeverEmptied() {
    const QString file = path(QStringLiteral("2024.tav"));
    // Seven trailing bytes that are no record; opening and closing must leave them as they are.
    const QByteArray before = records(1, 2) + QByteArray(7, '\x01');
    QVERIFY(writeFile(file, before));
    TArchivio a;
    QVERIFY(a.Apri(file));
    QCOMPARE(a.NumeroSchede().value_or(-1), 2);
    QVERIFY(a.Chiudi());
    QCOMPARE(contents(file), before);
}

void TestArchivio::unusablePaths_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder at the path") << QStringLiteral("folder");
    QTest::newRow("dangling link") << QStringLiteral("dangling");
    // A link planted in a shared folder must not turn a save into a write to the file it points at.
    QTest::newRow("link to a file of the user's") << QStringLiteral("link");
    QTest::newRow("missing folder") << QStringLiteral("missing");
    QTest::newRow("empty path") << QStringLiteral("empty");
}

void TestArchivio::unusablePaths() {
    QFETCH(QString, kind);
    QString file = path(QStringLiteral("2024.tav"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(file));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(path(QStringLiteral("nowhere/2024.tav")), file));
    else if (kind == QLatin1String("link")) {
        QVERIFY(writeFile(path(QStringLiteral("lettera.txt")), QByteArrayLiteral("cara Anna")));
        QVERIFY(QFile::link(path(QStringLiteral("lettera.txt")), file));
    } else if (kind == QLatin1String("missing"))
        file = path(QStringLiteral("nowhere/2024.tav"));
    else
        file.clear();
    TArchivio a;
    QVERIFY(!a.Apri(file));
    QVERIFY(!a.errore().isEmpty());
    QVERIFY(!a.aperto());
    // After a failed Apri every later call fails too.
    QVERIFY(!a.NumeroSchede());
    TScheda s;
    QVERIFY(!a.LeggiSeguente(s));
    QVERIFY(!a.Accoda(s));
    if (kind == QLatin1String("link"))
        QCOMPARE(contents(path(QStringLiteral("lettera.txt"))), QByteArrayLiteral("cara Anna"));
}

// Root ignores permission bits: the unprivileged child shows what a user without rights meets.
void TestArchivio::unwritableForUnprivilegedUser() {
    // Without root the child could not switch users, so the test is skipped.
    if (geteuid() != 0)
        QSKIP("needs root to drop to the unprivileged user");
    const QString folder = path(QStringLiteral("programma"));
    QVERIFY(makeReadOnlyFolderForNobody(folder));
    const QString existing = folder + QStringLiteral("/2024.tav");
    const QByteArray before = records(1, 2);
    QVERIFY(writeFile(existing, before));
    QVERIFY(
        QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));
    // runInChild hands back the child's exit code; each step has its own code from 10 to 13, so a
    // failed QCOMPARE shows which step went wrong.
    const int result = runInChild([&] {
        if (!dropPrivileges())
            return 10;
        TArchivio a;
        if (a.Apri(existing)) // readable, but not writable: a failure, and the file stays as it is
            return 11;
        if (a.errore().isEmpty())
            return 12;
        // Creating a new year in a folder the user cannot write to must fail and leave no file
        // behind, as the check after the child confirms.
        if (a.Apri(folder + QStringLiteral("/2025.tav"))) // cannot be created
            return 13;
        return 0;
    });
    QCOMPARE(result, 0);
    QCOMPARE(contents(existing), before);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/2025.tav")));
}

void TestArchivio::positionsAndBounds() {
    const QString file = path(QStringLiteral("2024.tav"));
    TArchivio a;
    QVERIFY(a.Apri(file));
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(a.Accoda(booking(i)).value_or(-1), i);
    QCOMPARE(a.Posizione(), 3);

    TScheda s = booking(99);
    const TScheda untouched = s;
    // Out of range: one past the last record, zero, negative, and a number whose byte offset would
    // overflow qint64.
    QVERIFY(!a.Leggi(4, s));
    QVERIFY(!a.Leggi(0, s));
    QVERIFY(!a.Leggi(-1, s));
    QVERIFY(!a.Leggi(std::numeric_limits<qint64>::max(), s));
    // None of the failed reads wrote into s.
    QCOMPARE(s, untouched);
    // Scrivi only replaces existing records: position 4 of three fails, and growing the file is
    // left to Accoda.
    QVERIFY(!a.Scrivi(4, booking(4)));
    QVERIFY(!a.Scrivi(0, booking(4)));
    // The failed writes added nothing.
    QCOMPARE(a.NumeroSchede().value_or(-1), 3);

    QVERIFY(a.Leggi(2, s));
    QCOMPARE(s, booking(2));
    QCOMPARE(a.Posizione(), 2);
    QVERIFY(!a.Fine());
    QVERIFY(a.LeggiSeguente(s)); // goes on after the record read by position
    QCOMPARE(s, booking(3));
    QCOMPARE(a.Posizione(), 3);
    QVERIFY(a.Fine());

    QVERIFY(a.Scrivi(1, booking(10)));
    // Scrivi also moves the cursor to the record it wrote, so the next sequential read gives
    // record 2.
    QCOMPARE(a.Posizione(), 1);
    QVERIFY(a.LeggiSeguente(s));
    QCOMPARE(s, booking(2));
    QVERIFY(a.Leggi(1, s));
    QCOMPARE(s, booking(10));
    QVERIFY(a.Chiudi());

    // After Chiudi every operation fails.
    QVERIFY(!a.Leggi(1, s));
    QVERIFY(!a.Scrivi(1, s));
    QVERIFY(!a.Accoda(s));
}

// More records than one buffer holds, with a trailing fragment: every record comes back once, in order.
void TestArchivio::sequentialReadAcrossBuffers() {
    const QString file = path(QStringLiteral("2024.tav"));
    const int count = 1300;
    // The trailing kSize - 1 bytes fall one short of a record and must not be read as a 1301st.
    QVERIFY(writeFile(file, records(1, count) + QByteArray(kSize - 1, 'x')));
    TArchivio a;
    QVERIFY(a.Apri(file));
    int n = 0;
    while (!a.Fine()) {
        // A pointer instead of a copy; null signals a failed read.
        const TScheda* s = a.LeggiSeguenteVista();
        QVERIFY2(s, qPrintable(a.errore()));
        ++n;
        QCOMPARE(a.Posizione(), n);
        if (*s != booking(n))
            QFAIL(qPrintable(QStringLiteral("record %1 differs").arg(n)));
        if (n == 700) { // a read by position in between does not disturb the sequence
            TScheda other;
            QVERIFY(a.Leggi(3, other));
            // Posizione == n on the next turn checks that the sequence went on at 701 after these
            // reads.
            QVERIFY(a.Leggi(700, other));
        }
    }
    QCOMPARE(n, count);
}

void TestArchivio::scanSeesRecordsAppendedMeanwhile() {
    const QString file = path(QStringLiteral("2024.tav"));
    QVERIFY(writeFile(file, records(1, 2)));
    TArchivio reader;
    QVERIFY(reader.Apri(file));
    TScheda s;
    // The reader is now at the end of the two records.
    QVERIFY(reader.LeggiSeguente(s) && reader.LeggiSeguente(s));
    TArchivio writer;
    QVERIFY(writer.Apri(file));
    QCOMPARE(writer.Accoda(booking(3)).value_or(-1), 3);
    QVERIFY(writer.Chiudi());
    // Fine must see the record the writer added after the reader opened the file.
    QVERIFY(!reader.Fine());
    QVERIFY(reader.LeggiSeguente(s));
    QCOMPARE(s, booking(3));
    QVERIFY(reader.Fine());
}

void TestArchivio::overwriteTouchesOneRecord() {
    const QString file = path(QStringLiteral("2024.tav"));
    // Fifty trailing stray bytes, which the overwrite must leave untouched.
    const QByteArray before = records(1, 4) + QByteArray(50, '\x07');
    QVERIFY(writeFile(file, before));
    TArchivio a;
    QVERIFY(a.Apri(file));
    const TScheda changed = booking(77);
    QVERIFY(a.Scrivi(3, changed));
    QVERIFY(a.Chiudi());
    QByteArray expected = before;
    // Record 3 is the only part that changes, at 2*kSize.
    expected.replace(2 * kSize, kSize, QByteArray(changed.data(), kSize));
    QCOMPARE(contents(file), expected);
}

// A full disk shown for real: the file may not grow past the limit.
void TestArchivio::writeFailureKeepsEarlierRecords() {
    const QString file = path(QStringLiteral("2024.tav"));
    const QByteArray before = records(1, 2);
    QVERIFY(writeFile(file, before));
    TArchivio a;
    QVERIFY(a.Apri(file));
    {
        // The file may grow by 1000 bytes at most, less than the whole record the append needs, so
        // the append fails.
        FileSizeLimit limit(2 * kSize + 1000);
        const auto position = a.Accoda(booking(3));
        QVERIFY(!position);
        QVERIFY(!a.errore().isEmpty());
        QVERIFY(a.Scrivi(2, booking(20))); // within the file, overwriting still works
    }
    // Whatever part of the failed append reached the disk is not counted.
    QCOMPARE(a.NumeroSchede().value_or(-1), 2);
    QVERIFY(a.Chiudi());
    QByteArray expected = before;
    expected.replace(kSize, kSize, QByteArray(booking(20).data(), kSize));
    // Only the whole records are compared; a fragment of the failed append may follow them.
    QCOMPARE(contents(file).left(2 * kSize), expected);

    // Whatever part of the failed append reached the file is no booking and is overwritten by the next one.
    TArchivio b;
    QVERIFY(b.Apri(file));
    QCOMPARE(b.Accoda(booking(3)).value_or(-1), 3);
    QVERIFY(b.Chiudi());
    // Exactly three records: the new append began at 2*kSize, over any fragment.
    QCOMPARE(QFileInfo(file).size(), 3 * kSize);
}

// Two workstations append at the same moment, each opening the archive for every booking as the register does.
// Each append waits for its disk flush: about 4 s for the 1000 on an ordinary disk.
void TestArchivio::twoProcessesAppendAtOnce() {
    const QString file = path(QStringLiteral("2024.tav"));
    const int perProcess = 500;
    // Both children block reading this pipe until the parent writes two bytes, one for each child.
    int ready[2];
    QCOMPARE(pipe(ready), 0);
    auto appender = [&](const QString& who) {
        return [&, who] {
            char go;
            if (read(ready[0], &go, 1) != 1)
                return 20;
            for (int i = 1; i <= perProcess; ++i) {
                TArchivio a;
                // Opened and closed for every booking, as the register does, so the two processes
                // keep interleaving opens as well as writes.
                if (!a.Apri(file) || !a.Accoda(booking(i, who)) || !a.Chiudi())
                    return 21;
            }
            return 0;
        };
    };
    int results[2] = {-1, -1};
    pid_t children[2];
    const QString names[2] = {QStringLiteral("A"), QStringLiteral("B")};
    for (int k = 0; k < 2; ++k) {
        children[k] = fork();
        QVERIFY(children[k] >= 0);
        if (children[k] == 0)
            _exit(appender(names[k])());
    }
    QCOMPARE(write(ready[1], "gg", 2), 2); // both start together
    for (int k = 0; k < 2; ++k) {
        int status = 0;
        QCOMPARE(waitpid(children[k], &status, 0), children[k]);
        // A child ended by a signal counts as -1.
        results[k] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(ready[0]);
    close(ready[1]);
    QCOMPARE(results[0], 0);
    QCOMPARE(results[1], 0);

    // 1000 whole records: none lost and none written over another.
    QCOMPARE(QFileInfo(file).size(), 2 * perProcess * kSize);
    TArchivio a;
    QVERIFY(a.Apri(file));
    QSet<QString> seen;
    int lastOf[2] = {0, 0};
    while (!a.Fine()) {
        TScheda s;
        QVERIFY(a.LeggiSeguente(s));
        const QStringList parts = s.field(TScheda::Cliente).split(u' ');
        QCOMPARE(parts.size(), 3);
        // The customer is "Cliente <who> <n>": parts[1] names the workstation, parts[2] is the
        // booking's number.
        const int k = parts[1] == names[0] ? 0 : 1;
        const int i = parts[2].toInt();
        QCOMPARE(s, booking(i, names[k])); // whole, not mixed with another
        QCOMPARE(i, lastOf[k] + 1);        // each workstation's bookings in its own order
        lastOf[k] = i;
        seen.insert(s.field(TScheda::Cliente));
    }
    QCOMPARE(seen.size(), 2 * perProcess);
}

void TestArchivio::readersNeverSeeHalfARewrite_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("by position") << QStringLiteral("position");
    QTest::newRow("sequentially") << QStringLiteral("sequential");
    QTest::newRow("the search") << QStringLiteral("search");
    QTest::newRow("a summary") << QStringLiteral("summary");
}

// Another workstation rewrites booking 3 (it straddles a page boundary) as all 'A', then all 'B', over and over,
// while this one reads it: every read sees one whole version, never a mix.
void TestArchivio::readersNeverSeeHalfARewrite() {
    QFETCH(QString, way);
    // A separate folder in memory rather than the one made by init.
    QTemporaryDir dir(fastFolderBase() + QStringLiteral("/tst_archivio-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("2024.tav"));
    const TScheda versions[2] = {allLetter('A'), allLetter('B')};
    // Bookings 1 and 2, the 'A' version as booking 3, then bookings 4 and 5.
    QVERIFY(writeFile(file, records(1, 2) + QByteArray(versions[0].data(), kSize) + records(4, 2)));
    // The lines that search and summary give for each version, against which their rows are
    // compared.
    const QString lines[2] = {RigaRiepilogo(versions[0]), RigaRiepilogo(versions[1])};
    // Opened once, before the fork, and kept open for every read by position.
    TArchivio byPosition; // each read by position is one step of the register's navigation
    QVERIFY(byPosition.Apri(file));

    struct Shared {
        std::atomic<int> stop;
        std::atomic<long> writes;
    };
    // An anonymous shared mapping stays shared after fork, so the child sees stop and the parent
    // sees the writes count; placement new builds the atomics in it.
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    QVERIFY(memory != MAP_FAILED);
    auto* shared = new (memory) Shared{{0}, {0}};
    const pid_t writer = fork();
    QVERIFY(writer >= 0);
    if (writer == 0) {
        TArchivio a;
        if (!a.Apri(file))
            _exit(1);
        // The first write (k = 0) puts 'B', since the file starts with 'A', so every write changes
        // the record.
        for (long k = 0; !shared->stop.load(); ++k) {
            if (!a.Scrivi(3, versions[(k + 1) % 2]))
                _exit(2);
            shared->writes.fetch_add(1);
        }
        _exit(a.Chiudi() ? 0 : 3);
    }

    // Each read gives the version it saw (0 or 1), or -1 for a mix; -2 for a failed read.
    const auto record = [&](const TScheda& s) { return s == versions[0] ? 0 : s == versions[1] ? 1 : -1; };
    const auto line = [&](const QString& l) { return l == lines[0] ? 0 : l == lines[1] ? 1 : -1; };
    int turn = 0;
    const auto readOnce = [&]() -> int {
        TScheda s;
        if (way == QLatin1String("position"))
            return byPosition.Leggi(3, s) ? record(s) : -2;
        // Each sequential read opens the archive afresh and reads until the cursor reaches record
        // 3.
        if (way == QLatin1String("sequential")) {
            TArchivio a;
            if (!a.Apri(file))
                return -2;
            while (a.Posizione() < 3) {
                if (!a.LeggiSeguente(s))
                    return -2;
            }
            return record(s);
        }
        if (way == QLatin1String("search")) {
            const auto esito = CercaPrenotazioni(file, CriterioRicerca(TestiFiltro{}));
            // An empty filter lists all five bookings; the third row is booking 3.
            return esito && esito->righe.size() == 5 ? line(esito->righe.riga(2)) : -2;
        }
        // The summary of the day whose fields are all one letter lists booking 3 only while it is that version.
        const char l = ++turn % 2 ? 'A' : 'B';
        const Riepilogo r =
            CaricaRiepilogo(file, Selezione::Giorno(QString(2, QLatin1Char(l)), QString(10, QLatin1Char(l)),
                                                    QString(4, QLatin1Char(l))));
        if (r.righe.isEmpty())
            return l == 'A' ? 1 : 0; // not listed: the other version was there
        // More than one row can only come from a mix.
        return r.righe.size() == 1 ? line(r.righe.riga(0)) : -1;
    };

    const long writesBefore = shared->writes.load();
    int seen[2] = {0, 0};
    int torn = 0;
    int failed = 0;
    QElapsedTimer timer;
    timer.start();
    // Reads go on for 400 ms.
    while (timer.elapsed() < 400) {
        const int v = readOnce();
        if (v >= 0)
            ++seen[v];
        else if (v == -1)
            ++torn;
        else
            ++failed;
    }
    // Only the rewrites made while the reads ran are counted.
    const long writes = shared->writes.load() - writesBefore;
    // Set before waitpid, otherwise the writer never leaves its loop.
    shared->stop.store(1);
    int status = 0;
    QCOMPARE(waitpid(writer, &status, 0), writer);
    munmap(memory, sizeof(Shared));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    qInfo("%d + %d whole reads, %ld rewrites, %d torn", seen[0], seen[1], writes, torn);
    QCOMPARE(failed, 0);
    // Fewer rewrites would leave the check on torn reads with too few chances to catch one.
    QVERIFY2(writes > 100, "the rewrites must overlap the reads");
    QCOMPARE(torn, 0);
}

// Two workstations change different fields of one booking at the same moment, each through a rewrite of the booking
// as it stands: neither undoes the other's changes, and a rewrite that leaves the booking unwritten writes nothing.
void TestArchivio::rewritesFromTheBookingAsItStands() {
    const QString file = path(QStringLiteral("2024.tav"));
    QVERIFY(writeFile(file, records(1, 3)));
    const int perProcess = 150;
    // booking() leaves Persone and Cameriere empty, and an empty field reads as 0, so each counter
    // starts at 0.
    const auto counter = [](const TScheda& s, TScheda::Campo c) { return s.field(c).toInt(); };
    int ready[2];
    QCOMPARE(pipe(ready), 0);
    pid_t children[2];
    const TScheda::Campo fields[2] = {TScheda::Persone, TScheda::Cameriere};
    for (int k = 0; k < 2; ++k) {
        children[k] = fork();
        QVERIFY(children[k] >= 0);
        if (children[k] == 0) {
            char go;
            if (read(ready[0], &go, 1) != 1)
                _exit(20);
            for (int i = 0; i < perProcess; ++i) {
                TArchivio a;
                // Riscrivi hands the lambda record 2 as it is in the file and writes it back when
                // the lambda returns true.
                const auto esito =
                    a.Apri(file) ? a.Riscrivi(2,
                                              [&](TScheda& s) {
                                                  s.setField(fields[k], QString::number(counter(s, fields[k]) + 1));
                                                  return true;
                                              })
                                 : TArchivio::Riscrittura::Errore;
                if (esito != TArchivio::Riscrittura::Scritta || !a.Chiudi())
                    _exit(21);
            }
            _exit(0);
        }
    }
    QCOMPARE(write(ready[1], "gg", 2), 2);
    for (const pid_t child : children) {
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    close(ready[0]);
    close(ready[1]);

    TArchivio a;
    QVERIFY(a.Apri(file));
    TScheda s;
    QVERIFY(a.Leggi(2, s));
    // 150 each: no increment was lost to the other process's rewrite.
    QCOMPARE(counter(s, TScheda::Persone), perProcess);
    QCOMPARE(counter(s, TScheda::Cameriere), perProcess);
    QCOMPARE(s.field(TScheda::Cliente), booking(2).field(TScheda::Cliente)); // the rest as it was

    const QByteArray before = contents(file);
    TScheda seen;
    QCOMPARE(a.Riscrivi(2,
                        [&](TScheda& attuale) {
                            seen = attuale;
                            attuale.setField(TScheda::Note, QStringLiteral("mai scritto"));
                            return false;
                        }),
             TArchivio::Riscrittura::Lasciata);
    // The lambda got the record as it is in the file, and returning false left the file unchanged
    // although the lambda edited its copy.
    QCOMPARE(seen, s);
    QCOMPARE(contents(file), before);
    // Position 4 of three records gives Errore and writes nothing.
    QCOMPARE(a.Riscrivi(4, [](TScheda&) { return true; }), TArchivio::Riscrittura::Errore);
    QCOMPARE(contents(file), before);
}

void TestArchivio::percorsoArchivio_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QStringLiteral("/opt/prenotazioni/") << QStringLiteral("2024")
                           << QStringLiteral("/opt/prenotazioni/2024.tav");
    // Blanks around the year are dropped: " 2024\t" gives 2024.tav.
    QTest::newRow("blanks around the year") << QStringLiteral("/opt/prenotazioni/") << QStringLiteral(" 2024\t")
                                            << QStringLiteral("/opt/prenotazioni/2024.tav");
}

void TestArchivio::percorsoArchivio() {
    QFETCH(QString, folder);
    QFETCH(QString, year);
    QFETCH(QString, expected);
    QCOMPARE(PercorsoArchivio(folder, year), expected);
}

// No GUI is needed, so the test runs without a display.
QTEST_GUILESS_MAIN(TestArchivio)
#include "tst_archivio.moc"
