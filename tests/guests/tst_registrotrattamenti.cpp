/*
 * Tests the record of operations on guests' data. RigaTrattamento builds the text of one line from
 * the kind of operation, a count of bookings, a time, a workstation and a user. AnnotaTrattamento
 * writes that line to the file named NomeRegistroTrattamenti inside a given folder. The tests
 * check the line's format, including the singular and plural forms, and that the file is only ever
 * appended to. They also check that the file is created with owner-only permissions and that a
 * symbolic link at the record's name is refused.
 */
#include "files/PresidioCartella.h"
#include "guests/RegistroTrattamenti.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// Reads the whole file, or gives an empty array when the file cannot be opened, so a missing file
// and an empty file compare the same.
QByteArray contenuto(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The record of operations on the guests' data: one line each, added at the end, never a guest's data.
class TestRegistroTrattamenti final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void riga() {
        // A fixed moment keeps the expected text stable on every run; each time field is
        // zero-padded, as 21:03:05 shows.
        const QDateTime quando(QDate(2026, 12, 14), QTime(21, 3, 5));
        QCOMPARE(
            RigaTrattamento(Trattamento::Anonimizzazione, 3, quando, QStringLiteral("cassa"), QStringLiteral("mario")),
            QStringLiteral("14/12/2026 21:03:05 | postazione cassa | utente mario | anonimizzazione di un "
                           "cliente | 3 prenotazioni"));
        // A count of 1 takes the singular noun; only the tail is compared because the workstation
        // and user parts are covered by the first check.
        QVERIFY(RigaTrattamento(Trattamento::Esportazione, 1, quando, QStringLiteral("p"), QStringLiteral("u"))
                    .endsWith(QStringLiteral(" | esportazione dei dati di un cliente | 1 prenotazione")));
    }

    // Each line goes after what the file holds, whatever that is; a new file is the user's alone.
    void soloInAggiunta() {
        QTemporaryDir dir;
        // The trailing slash is needed because the record's path is formed by plain concatenation
        // with its name.
        const QString cartella = dir.path() + u'/';
        const QString file = cartella + QStringView(NomeRegistroTrattamenti);
        const QDateTime quando(QDate(2026, 12, 14), QTime(10, 0));
        // Without explicit workstation and user arguments, the line takes the host name and
        // UtenteCorrente(), as the expected first line shows.
        QVERIFY(AnnotaTrattamento(cartella, Trattamento::Esportazione, 2, quando));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        // Only the permission bits are compared: read and write for the owner, nothing for group
        // or others.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        const QByteArray prima = contenuto(file);
        QCOMPARE(prima, "14/12/2026 10:00:00 | postazione " + QSysInfo::machineHostName().toUtf8() + " | utente " +
                            UtenteCorrente().toUtf8() + " | esportazione dei dati di un cliente | 2 prenotazioni\n");
        // A count of 0 still writes a line; the three calls are one minute apart.
        QVERIFY(AnnotaTrattamento(cartella, Trattamento::Anonimizzazione, 0, quando.addSecs(60)));
        QVERIFY(AnnotaTrattamento(cartella, Trattamento::Conservazione, 7, quando.addSecs(120)));
        const QByteArray dopo = contenuto(file);
        QVERIFY(dopo.startsWith(prima));
        const QList<QByteArray> righe = dopo.split('\n');
        QCOMPARE(righe.size(), 4); // three lines and the empty rest after the last line feed
        // The second line carries the start time plus 60 seconds, so lines appear in call order.
        QVERIFY(righe[1].startsWith("14/12/2026 10:01:00 | "));
        QVERIFY(righe[2].endsWith("| 7 prenotazioni"));
    }

    // A link at the record's name is never followed.
    void collegamentoRifiutato() {
        QTemporaryDir dir;
        const QString cartella = dir.path() + u'/';
        const QString altro = dir.filePath(QStringLiteral("altro.txt"));
        // The temporary QFile creates an empty target and closes when the statement ends.
        QFile(altro).open(QIODevice::WriteOnly);
        QVERIFY(QFile::link(altro, cartella + QStringView(NomeRegistroTrattamenti)));
        QString errore;
        QVERIFY(!AnnotaTrattamento(cartella, Trattamento::Esportazione, 1, QDateTime::currentDateTime(), &errore));
        // The error message names the record's file, so a user can tell which path was refused.
        QVERIFY2(errore.contains(QStringLiteral("registro_trattamenti.txt")), qPrintable(errore));
        // The target is still empty, so nothing was written through the link.
        QVERIFY(contenuto(altro).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRegistroTrattamenti)
#include "tst_registrotrattamenti.moc"
