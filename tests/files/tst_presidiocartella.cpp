// The claim of a data folder as another account may leave it: what it plants at the claim's name is refused at once
// and named, never waited on, followed or shown; a claim with a line missing is read as it is, at once.
#include "files/PresidioCartella.h"
#include "support/Faults.h"
#include "support/Guasti.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(Piantato)

namespace {

const QByteArray kFalso = "postazione=cassa-falsa\nutente=intruso\npid=1\navvio_sistema=x\ndal=2024-01-01T10:00:00\n";

bool scriviFile(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

} // namespace

class TestPresidioCartella final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void plantedClaimIsRefused_data() {
        QTest::addColumn<Piantato>("cosa");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("a FIFO") << Piantato::Fifo << QStringLiteral("non è un file normale ma una FIFO");
        QTest::newRow("a link to a forged claim")
            << Piantato::Collegamento << QStringLiteral("al suo posto c'è un collegamento simbolico");
    }
    void plantedClaimIsRefused() {
        QFETCH(Piantato, cosa);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        const QString dati = dir.filePath(QStringLiteral("dati"));
        const QString falso = dir.filePath(QStringLiteral("falso.txt"));
        QVERIFY(QDir().mkpath(dati) && scriviFile(falso, kFalso));
        QVERIFY(apriAgliAltri(dati, 0777));
        QVERIFY(piantaDaUnAltroAccount(PresidioCartella::percorso(dati), cosa, falso));

        QElapsedTimer tempo;
        tempo.start();
        PresidioCartella presidio;
        QCOMPARE(presidio.prendi(dati), PresidioCartella::Esito::Errore);
        QVERIFY2(tempo.elapsed() < 1000, qPrintable(QString::number(tempo.elapsed())));
        QVERIFY2(presidio.errore().startsWith(QStringLiteral("Impossibile leggere il file ") +
                                              PresidioCartella::percorso(dati) + QStringLiteral(": ") + motivo),
                 qPrintable(presidio.errore()));
        QVERIFY(presidio.occupante().postazione.isEmpty());
        QVERIFY(!presidio.preso());
    }

    // A claim of another workstation that lacks a line (here the time since when) is another's all the same, and it
    // costs no waiting for the line.
    void claimWithALineMissing() {
        QTemporaryDir dir;
        QVERIFY(apriAgliAltri(dir.path(), 0777));
        const QByteArray senzaDal = kFalso.left(kFalso.indexOf("dal="));
        QCOMPARE(runInChild([&] {
                     return dropPrivileges() && scriviFile(PresidioCartella::percorso(dir.path()), senzaDal) ? 0 : 1;
                 }),
                 0);
        QElapsedTimer tempo;
        tempo.start();
        PresidioCartella presidio;
        QCOMPARE(presidio.prendi(dir.path()), PresidioCartella::Esito::Occupata);
        QVERIFY2(tempo.elapsed() < 200, qPrintable(QString::number(tempo.elapsed())));
        QCOMPARE(presidio.occupante().postazione, QStringLiteral("cassa-falsa"));
        QVERIFY(!presidio.occupante().dal.isValid());
    }
};

QTEST_GUILESS_MAIN(TestPresidioCartella)
#include "tst_presidiocartella.moc"
