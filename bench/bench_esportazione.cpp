// Exporting a year of 100,000 bookings to the spreadsheet file (reading the archive into the grid's rows, then
// writing the file), beside the floor measured in the same run: reading the archive and writing a file of the same
// size as the export with plain 1 MiB writes, flushed to the disk as the export's replacement is. Also the time to
// open the export window on that year.
#include "BenchSupport.h"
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
#include <benchmark/benchmark.h>

namespace {

constexpr int64_t kSchede = 100'000;

// The year's archive of distinct bookings, written once per run in a temporary folder removed at the end, and the
// size of its export.
struct Anno {
    bench::YearFolder cartella{kSchede};
    QString archivio = cartella.archive();
    QString foglio = PercorsoEsportazione(cartella.folder());
    qint64 dimensioneFoglio = 0;

    static Anno& istanza() {
        static Anno anno;
        return anno;
    }

private:
    Anno() {
        TabellaEsportazione t;
        if (!t.carica(archivio) || !EsportaExcel(t, foglio))
            qFatal("cannot export the archive");
        dimensioneFoglio = QFile(foglio).size();
    }
};

void BM_Pavimento(benchmark::State& state) {
    Anno& anno = Anno::istanza();
    const QString copia = anno.foglio + QStringLiteral(".copia");
    bench::Floor floor;
    for (auto _ : state) {
        if (floor.read(anno.archivio) != anno.cartella.bytes())
            state.SkipWithError("short read");
        if (!floor.write(copia, anno.dimensioneFoglio))
            state.SkipWithError("write failed");
    }
    QFile::remove(copia);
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
    Servizi servizi{dialogs, opener, clock, printer, anno.cartella.folder(), [] {}};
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
