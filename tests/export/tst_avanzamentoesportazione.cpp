// How loading and writing an export tell their progress, and what asking them to stop leaves: the rows read so far,
// and the previous pair of files as it was.
#include "export/ArchivioProva.h"
#include "export/EsportaExcel.h"
#include "export/EsportaFogli.h"
#include "export/TabellaEsportazione.h"
#include "support/Guasti.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr LarghezzeColonne kLarghezze = {150, 150, 180, 250, 200, 120, 200, 250,
                                         300, 300, 300, 250, 250, 300, 150, 150};
constexpr int kSchede = 300;

struct Passo {
    FaseEsportazione fase;
    qint64 fatte;
    qint64 totali;
};

QList<Campi> schede() {
    QList<Campi> out;
    for (int i = 0; i < kSchede; ++i)
        out << Campi{{TScheda::DataRit, QStringLiteral("%1/03/2024").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))},
                     {TScheda::Cliente, QStringLiteral("Cliente %1").arg(i)},
                     {TScheda::Note, QStringLiteral("nota € %1").arg(i % 7)}};
    return out;
}

// A folder in memory, where flushing an export costs nothing, when there is one.
QString cartellaVeloce() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return (shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath()) + QStringLiteral("/ornelta-XXXXXX");
}

} // namespace

Q_DECLARE_METATYPE(FaseEsportazione)

class TestAvanzamentoEsportazione final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyStepIsToldInOrder();
    void stoppedLoadingKeepsTheRowsRead();
    void stoppedExportLeavesThePreviousFiles_data();
    void stoppedExportLeavesThePreviousFiles();
};

void TestAvanzamentoEsportazione::everyStepIsToldInOrder() {
    QTemporaryDir dir(cartellaVeloce());
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QVERIFY(scriviArchivio(archivio, schede()));
    QList<Passo> passi;
    const AvanzamentoEsportazione registra = [&](FaseEsportazione fase, qint64 fatte, qint64 totali) {
        passi.append({fase, fatte, totali});
        return true;
    };
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio, nullptr, registra));
    QVERIFY(EsportaFogli(tabella, dir.path() + u'/', kLarghezze, nullptr, registra));

    // Loading: before each row and once all are read; each file: before each row; the packing: before and after.
    QList<Passo> attesi;
    for (int i = 0; i <= kSchede; ++i)
        attesi.append({FaseEsportazione::Caricamento, i, kSchede});
    for (FaseEsportazione fase : {FaseEsportazione::FileXls, FaseEsportazione::FileXlsx}) {
        for (int i = 0; i < kSchede; ++i)
            attesi.append({fase, i, kSchede});
    }
    attesi.append({FaseEsportazione::CompletamentoXlsx, 0, 0});
    attesi.append({FaseEsportazione::CompletamentoXlsx, 1, 0});
    QCOMPARE(passi.size(), attesi.size());
    for (int i = 0; i < attesi.size(); ++i) {
        const Passo& p = passi[i];
        const Passo& a = attesi[i];
        QVERIFY2(p.fase == a.fase && p.fatte == a.fatte && p.totali == a.totali,
                 qPrintable(QStringLiteral("step %1: %2 %3/%4").arg(i).arg(int(p.fase)).arg(p.fatte).arg(p.totali)));
    }
}

void TestAvanzamentoEsportazione::stoppedLoadingKeepsTheRowsRead() {
    QTemporaryDir dir(cartellaVeloce());
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QVERIFY(scriviArchivio(archivio, schede()));
    TabellaEsportazione tabella;
    QString errore;
    QVERIFY(!tabella.carica(archivio, &errore, [](FaseEsportazione, qint64 fatte, qint64) { return fatte < 120; }));
    QVERIFY(!errore.isEmpty());
    QCOMPARE(tabella.righe(), 120);
    QCOMPARE(tabella.righeLette(), 120);
    QCOMPARE(tabella.testo(119, 3), QStringLiteral("Cliente 119"));
}

void TestAvanzamentoEsportazione::stoppedExportLeavesThePreviousFiles_data() {
    QTest::addColumn<FaseEsportazione>("fase");
    QTest::addColumn<qint64>("riga");
    QTest::addColumn<bool>("coppiaPrecedente");
    QTest::newRow(".xls, first row") << FaseEsportazione::FileXls << qint64(0) << true;
    QTest::newRow(".xls, a later row") << FaseEsportazione::FileXls << qint64(150) << true;
    QTest::newRow(".xlsx, a later row") << FaseEsportazione::FileXlsx << qint64(150) << true;
    QTest::newRow("before packing") << FaseEsportazione::CompletamentoXlsx << qint64(0) << true;
    QTest::newRow("after packing") << FaseEsportazione::CompletamentoXlsx << qint64(1) << true;
    QTest::newRow("after packing, no previous pair") << FaseEsportazione::CompletamentoXlsx << qint64(1) << false;
}

void TestAvanzamentoEsportazione::stoppedExportLeavesThePreviousFiles() {
    QFETCH(FaseEsportazione, fase);
    QFETCH(qint64, riga);
    QFETCH(bool, coppiaPrecedente);
    QTemporaryDir dir(cartellaVeloce());
    const QString cartella = dir.path() + u'/';
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    QVERIFY(scriviArchivio(archivio, schede()));
    if (coppiaPrecedente) {
        QVERIFY(scrivi(PercorsoEsportazione(cartella), "the previous .xls"));
        QVERIFY(scrivi(PercorsoEsportazioneXlsx(cartella), "the previous .xlsx"));
    }
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    const auto prima = fileIn(cartella);

    bool chiesto = false;
    const bool scritte =
        EsportaFogli(tabella, cartella, kLarghezze, nullptr, [&](FaseEsportazione f, qint64 fatte, qint64) {
            chiesto = chiesto || (f == fase && fatte == riga);
            return !chiesto;
        });
    QVERIFY(chiesto);
    QVERIFY(!scritte);
    QCOMPARE(fileIn(cartella), prima);
}

QTEST_GUILESS_MAIN(TestAvanzamentoEsportazione)
#include "tst_avanzamentoesportazione.moc"
