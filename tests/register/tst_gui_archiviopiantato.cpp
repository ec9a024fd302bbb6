// Another account of a shared data folder puts something of its own at the year's archive name: a Save refuses it
// within a moment, says what it found, and neither copies nor writes any file that is not the folder's own.
#include "RegistroFixture.h"
#include "support/Guasti.h"

#include <QDir>
#include <QElapsedTimer>
#include <sys/stat.h>

Q_DECLARE_METATYPE(Piantato)

namespace {

constexpr char kSegreto[] = "A's secret, which the other account cannot read";

QByteArray contenuto(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestArchivioPiantato final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saveRefusesWhatIsPlanted_data() {
        QTest::addColumn<Piantato>("cosa");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("a link to the user's secret")
            << Piantato::Collegamento
            << QStringLiteral("al suo posto c'è un collegamento simbolico, che il programma non segue.");
        QTest::newRow("a FIFO") << Piantato::Fifo
                                << QStringLiteral("non è un file normale ma una FIFO (named pipe): il programma non "
                                                  "la usa.");
        QTest::newRow("a hard link to a file outside the folder")
            << Piantato::CollegamentoFisico
            << QStringLiteral("è un collegamento a un file che ha anche un altro nome, forse fuori da questa cartella: "
                              "il programma non lo usa.");
    }
    // A new booking without tables, saved as the day's first write: nothing comes before the daily copy but the
    // archive's own checks, which refuse the name first.
    void saveRefusesWhatIsPlanted() {
        QFETCH(Piantato, cosa);
        QFETCH(QString, motivo);
        Registro r;
        const QString cartella = QDir::cleanPath(r.t.servizi.programFolder);
        const QString altrove = QDir(cartella).filePath(QStringLiteral("../altrove"));
        QVERIFY(QDir().mkpath(altrove));
        const QString segreto = altrove + QStringLiteral("/segreto.txt");
        QFile f(segreto);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kSegreto) > 0);
        f.close();
        // The link's target is closed to the other account (0640); the hard link needs a file it may write
        // (fs.protected_hardlinks), which must stay unchanged all the same.
        QCOMPARE(::chmod(QFile::encodeName(segreto).constData(), cosa == Piantato::CollegamentoFisico ? 0666 : 0640),
                 0);
        QVERIFY(apriAgliAltri(cartella, 0777) && apriAgliAltri(altrove, 0755));
        QFile::remove(r.archivio());
        QVERIFY(piantaDaUnAltroAccount(r.archivio(), cosa, segreto));

        r.click("cmdNuovo");
        r.compila();
        QElapsedTimer tempo;
        tempo.start();
        r.click("cmdSalva");
        QVERIFY2(tempo.elapsed() < 1000, qPrintable(QString::number(tempo.elapsed())));

        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Error);
        QCOMPARE(r.t.dialogs.shown.at(0).text,
                 kAccessoNegato + QStringLiteral("\n\r\n\rIl file ") + r.archivio() + QStringLiteral(": ") + motivo);
        QVERIFY(r.text("lblPosizione").isEmpty());
        // Nothing reached backup/, and the user's file is as it was.
        QVERIFY(!QFileInfo::exists(r.t.path(QStringLiteral("backup"))));
        QCOMPARE(contenuto(segreto), QByteArray(kSegreto));
        QVERIFY(temporaneiIn(cartella).isEmpty());
    }
};

QTEST_MAIN(TestArchivioPiantato)
#include "tst_gui_archiviopiantato.moc"
