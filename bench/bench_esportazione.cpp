// Exporting a year of 100,000 bookings to the spreadsheet file (reading the archive into the grid's rows, then
// writing the file), beside the floor measured in the same run: reading the archive and writing a file of the same
// size as the export with plain 1 MiB writes, flushed to the disk as the export's replacement is. Also the time to
// open the export window on that year.
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/OpenURL.h"
#include "common/Servizi.h"
#include "export/EsportaExcel.h"
#include "export/ExpPrenotazioni.h"
#include "export/TabellaEsportazione.h"
#include "register/Archivio.h"
#include "report/QtPrintService.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int64_t kSchede = 100'000;
constexpr size_t kBlocco = 1 << 20;

TScheda scheda(int64_t n) {
    static const QString pasti[] = {QStringLiteral("Colazione"), QStringLiteral("Pranzo"), QStringLiteral("Cena")};
    const QString dd = QStringLiteral("%1").arg(n % 28 + 1, 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(n / 28 % 12 + 1, 2, 10, QLatin1Char('0'));
    TScheda s;
    s.setField(TScheda::DataRit, dd + u'/' + mm + QStringLiteral("/2024"));
    s.setField(TScheda::OraRit, QStringLiteral("20:30"));
    s.setField(TScheda::OraRic, QStringLiteral("22:45"));
    s.setField(TScheda::Stato, QStringLiteral("Confermata"));
    s.setField(TScheda::Cliente, QStringLiteral("Cliente numero %1 Caffè & figli").arg(n));
    s.setField(TScheda::Recapito, QStringLiteral("06 1234 %1").arg(n % 10000));
    s.setField(TScheda::Persone, QString::number(n % 12 + 1));
    s.setField(TScheda::Menu, pasti[n % 3]);
    s.setField(TScheda::Email, QStringLiteral("cliente%1@esempio.it").arg(n));
    s.setField(TScheda::Segnalazioni, QStringLiteral("tavolo vicino alla finestra, seggiolone per un bambino"));
    s.setField(TScheda::Intolleranze, QStringLiteral("glutine <grave>"));
    s.setField(TScheda::Preferenze, QStringLiteral("vino rosso della casa"));
    s.setField(TScheda::Tavoli, QStringLiteral("%1, %2").arg(n % 20 + 1).arg(n % 20 + 2));
    s.setField(TScheda::Cameriere, QStringLiteral("Luca"));
    s.setField(TScheda::Note, QStringLiteral("prezzo concordato € 30 a persona, torta portata dal cliente"));
    s.setField(TScheda::Totale, QStringLiteral("%1,50").arg(n % 500));
    return s;
}

// The year's archive, written once per run in a temporary folder removed at the end.
struct Anno {
    QTemporaryDir cartella;
    QString archivio;
    QString foglio;
    qint64 dimensioneFoglio = 0;

    static Anno& istanza() {
        static Anno anno;
        return anno;
    }

private:
    Anno() {
        archivio = cartella.filePath(QStringLiteral("2024.tav"));
        foglio = PercorsoEsportazione(cartella.path() + u'/');
        QFile f(archivio);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the archive");
        QByteArray blocco;
        for (int64_t n = 0; n < kSchede; ++n) {
            blocco.append(scheda(n).data(), TScheda::Dimensione);
            if (blocco.size() >= static_cast<qsizetype>(kBlocco) || n + 1 == kSchede) {
                f.write(blocco);
                blocco.clear();
            }
        }
        f.close();
        TabellaEsportazione t;
        if (!t.carica(archivio) || !EsportaExcel(t, foglio))
            qFatal("cannot export the archive");
        dimensioneFoglio = QFile(foglio).size();
    }
};

void BM_Pavimento(benchmark::State& state) {
    Anno& anno = Anno::istanza();
    const QByteArray archivio = QFile::encodeName(anno.archivio);
    const QByteArray copia = QFile::encodeName(anno.foglio + QStringLiteral(".copia"));
    std::unique_ptr<char[]> buffer(new char[kBlocco]);
    std::fill_n(buffer.get(), kBlocco, 'x');
    for (auto _ : state) {
        const int in = open(archivio.constData(), O_RDONLY | O_CLOEXEC);
        while (read(in, buffer.get(), kBlocco) > 0) {
        }
        close(in);
        const int out = open(copia.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (qint64 rest = anno.dimensioneFoglio; rest > 0; rest -= static_cast<qint64>(kBlocco)) {
            const size_t n = static_cast<size_t>(std::min<qint64>(rest, kBlocco));
            if (write(out, buffer.get(), n) != static_cast<ssize_t>(n))
                state.SkipWithError("write failed");
        }
        fsync(out);
        close(out);
    }
    unlink(copia.constData());
    state.counters["bytes_out"] = static_cast<double>(anno.dimensioneFoglio);
}

void BM_Esportazione(benchmark::State& state) {
    Anno& anno = Anno::istanza();
    for (auto _ : state) {
        TabellaEsportazione t;
        if (!t.carica(anno.archivio) || t.righe() != kSchede || !EsportaExcel(t, anno.foglio))
            state.SkipWithError("export failed");
    }
    state.counters["bytes_out"] = static_cast<double>(anno.dimensioneFoglio);
}

void BM_SoloScrittura(benchmark::State& state) {
    Anno& anno = Anno::istanza();
    TabellaEsportazione t;
    if (!t.carica(anno.archivio))
        state.SkipWithError("load failed");
    for (auto _ : state) {
        if (!EsportaExcel(t, anno.foglio))
            state.SkipWithError("export failed");
    }
}

void BM_AperturaFinestra(benchmark::State& state) {
    Anno& anno = Anno::istanza();
    QtDialogs dialogs;
    DesktopOpener opener;
    SystemClock clock;
    QtPrintService printer;
    Servizi servizi{dialogs, opener, clock, printer, anno.cartella.path() + u'/', [] {}};
    for (auto _ : state) {
        TfrmExpPrenotazioni w(servizi, anno.archivio, nullptr);
        w.show();
        QApplication::processEvents();
        if (w.grdRecords->model()->rowCount() != kSchede)
            state.SkipWithError("grid not filled");
    }
}

} // namespace

BENCHMARK(BM_Pavimento)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Esportazione)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SoloScrittura)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_AperturaFinestra)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
