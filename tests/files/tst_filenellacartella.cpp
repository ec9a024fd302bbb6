// The one way the program opens a file by its name in a folder it works in: what another account plants at the name
// is refused at once, never followed, waited on or written through, and named for what it is.
#include "files/Cartella.h"
#include "files/FileNellaCartella.h"
#include "files/MotivoErrore.h"
#include "support/Guasti.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Piantato)

namespace {

constexpr char kSegreto[] = "the user's own file, outside the folder";

bool scriviFile(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

QByteArray leggiFile(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFileNellaCartella final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString cartella() const { return m_dir->filePath(QStringLiteral("dati")); }
    QString segreto() const { return m_dir->filePath(QStringLiteral("altrove/segreto.txt")); }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(cartella()) && QDir().mkpath(m_dir->filePath(QStringLiteral("altrove"))));
        QVERIFY(scriviFile(segreto(), kSegreto));
        // A folder every account may write, as a shared folder can be. The user's file may be read and written by
        // the other account only so that the kernel lets it make a second name of it (fs.protected_hardlinks): the
        // program must not write through that name all the same.
        QVERIFY(apriAgliAltri(cartella(), 0777));
        QVERIFY(apriAgliAltri(m_dir->filePath(QStringLiteral("altrove")), 0755));
        QVERIFY(::chmod(QFile::encodeName(segreto()).constData(), 0666) == 0);
    }

    void refused_data() {
        QTest::addColumn<Piantato>("cosa");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("a link to a file of the user's")
            << Piantato::Collegamento << ELOOP << QStringLiteral("collegamento simbolico");
        QTest::newRow("a second name of a file outside the folder")
            << Piantato::CollegamentoFisico << ErroreFileConAltriNomi << QStringLiteral("è un collegamento");
        QTest::newRow("a FIFO nobody writes")
            << Piantato::Fifo << ErroreFileFifo << QStringLiteral("non è un file normale ma una FIFO");
        QTest::newRow("a socket") << Piantato::Socket << ErroreFileSocket
                                  << QStringLiteral("non è un file normale ma un socket");
        QTest::newRow("a folder") << Piantato::Cartella << EISDIR << QStringLiteral("c'è una cartella");
    }
    // Read or written, a planted name is refused within a moment and named; the user's file is neither read nor
    // changed, and nothing is created over it.
    void refused() {
        QFETCH(Piantato, cosa);
        QFETCH(int, codice);
        QFETCH(QString, motivo);
        const QString nome = cartella() + QStringLiteral("/2024.tav");
        QVERIFY(piantaDaUnAltroAccount(nome, cosa, segreto()));
        Cartella dati;
        QVERIFY(dati.apri(cartella()));

        for (const bool scrittura : {false, true}) {
            QElapsedTimer tempo;
            tempo.start();
            FileNellaCartella file;
            QVERIFY(!file.apri(dati, "2024.tav", scrittura));
            QCOMPARE(errno, codice);
            QVERIFY(!file.aperto());
            QVERIFY(tempo.elapsed() < 1000);
        }
        QVERIFY(NomeRifiutato(codice));
        QVERIFY2(MotivoErrore(codice).contains(motivo), qPrintable(MotivoErrore(codice)));
        QVERIFY(!LeggiFilePiccolo(dati, "2024.tav", 4096));
        QCOMPARE(errno, codice);
        FileNellaCartella nuovo;
        QVERIFY(!nuovo.crea(dati, "2024.tav", 0600));
        QCOMPARE(errno, EEXIST);
        QCOMPARE(leggiFile(segreto()), QByteArray(kSegreto));
    }

    // A plain file of one name is opened, blocking again (a read gets all there is); one made gets its mode whatever
    // the umask; a small file larger than allowed is refused as too large.
    void plainFile() {
        Cartella dati;
        QVERIFY(dati.apri(cartella()));
        const mode_t maschera = ::umask(0);
        FileNellaCartella nuovo;
        const bool creato = nuovo.crea(dati, "unins000.dll", 0600);
        ::umask(maschera);
        QVERIFY(creato);
        QCOMPARE(modoDi(cartella() + QStringLiteral("/unins000.dll")), 0600);
        QCOMPARE(::write(nuovo.fd(), "abc", 3), ssize_t(3));

        FileNellaCartella file;
        QVERIFY(file.apri(dati, "unins000.dll"));
        QCOMPARE(LeggiTutto(file, 3), std::optional<QByteArray>("abc"));
        QVERIFY(!LeggiFilePiccolo(dati, "unins000.dll", 2));
        QCOMPARE(errno, EFBIG);
        QVERIFY(!file.apri(dati, "mancante"));
        QCOMPARE(errno, ENOENT);
    }
};

QTEST_GUILESS_MAIN(TestFileNellaCartella)
#include "tst_filenellacartella.moc"
