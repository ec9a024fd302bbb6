// Exporting a year of 100,000 bookings (reading the archive into the grid's rows, then writing the files), beside
// the floor measured in the same run: reading the archive and writing a file of the same size as the .xls with
// plain 1 MiB writes, flushed to the disk as the export's replacement is. The export as the window does it (the
// .xls and the .xlsx) side by side with the .xls alone, each file's writing alone, and the time to open the export
// window on that year. Last, the peak memory of an export of 100,000 and of 1,000,000 bookings, each measured in a
// child process of its own.
#include "BenchSupport.h"
#include "common/Clock.h"
#include "common/OpenURL.h"
#include "export/EsportaExcel.h"
#include "export/EsportaFogli.h"
#include "export/EsportaXlsx.h"
#include "export/ExpPrenotazioni.h"
#include "export/TabellaEsportazione.h"
#include "register/archive/Archivio.h"
#include "report/QtPrintService.h"
#include "widgets/Dialogs.h"
#include "widgets/Servizi.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int64_t kSchede = 100'000;
// The grid's widths of the sixteen exported columns.
constexpr LarghezzeColonne kLarghezze = {150, 150, 180, 250, 200, 120, 200, 250,
                                         300, 300, 300, 250, 250, 300, 150, 150};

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

// The export as the window does it: both files, each written under a temporary name, flushed, then renamed.
void BM_EsportazioneEntrambi(benchmark::State& state) {
    Anno& anno = Anno::istanza();
    for (auto _ : state) {
        TabellaEsportazione t;
        if (!t.carica(anno.archivio) || t.righe() != kSchede || !EsportaFogli(t, anno.cartella.folder(), kLarghezze))
            state.SkipWithError("export failed");
    }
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

void BM_SoloScritturaXlsx(benchmark::State& state) {
    Anno& anno = Anno::istanza();
    TabellaEsportazione t;
    if (!t.carica(anno.archivio))
        state.SkipWithError("load failed");
    const QString libro = anno.cartella.folder() + QStringLiteral("solo.xlsx");
    for (auto _ : state) {
        if (!EsportaXlsx(t, libro, kLarghezze))
            state.SkipWithError("export failed");
    }
    state.counters["bytes_out"] = static_cast<double>(QFile(libro).size());
    QFile::remove(libro);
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

// The peak resident memory of this process so far, in MiB.
double piccoMiB() {
    struct rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

// Peak memory of an export of state.range(0) bookings, in a child process, so that nothing else this program
// holds counts: at the start, with the grid's rows loaded, and once both files are written. The grid keeps every
// booking's texts, so the second grows with the year; the export itself should add the same at every size.
// With state.range(1) set, every booking is distinct and has texts of its own (the grid's worst case); otherwise
// 10,080 bookings repeat.
void BM_MemoriaEsportazione(benchmark::State& state) {
    const int64_t schede = state.range(0);
    // 336 distinct bookings are a year of them; repeating them keeps writing a million quick.
    bench::YearFolder cartella =
        state.range(1) ? bench::YearFolder(schede, 0, bench::BookingDistinct) : bench::YearFolder(schede, 336 * 30);
    for (auto _ : state) {
        int tubo[2];
        if (pipe(tubo) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t figlio = fork();
        if (figlio == 0) {
            ::close(tubo[0]);
            double misure[3] = {piccoMiB(), 0, 0};
            TabellaEsportazione t;
            const bool caricata = t.carica(cartella.archive()) && t.righe() == schede;
            misure[1] = piccoMiB();
            const bool scritta = caricata && EsportaFogli(t, cartella.folder(), kLarghezze);
            misure[2] = piccoMiB();
            const bool ok = ::write(tubo[1], misure, sizeof misure) == static_cast<ssize_t>(sizeof misure);
            _exit(ok && scritta ? 0 : 1);
        }
        ::close(tubo[1]);
        double misure[3] = {};
        const bool letto = ::read(tubo[0], misure, sizeof misure) == static_cast<ssize_t>(sizeof misure);
        ::close(tubo[0]);
        int stato = 0;
        waitpid(figlio, &stato, 0);
        if (!letto || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
            state.SkipWithError("export failed");
            break;
        }
        state.counters["rss_start_MiB"] = misure[0];
        state.counters["rss_loaded_MiB"] = misure[1];
        state.counters["rss_peak_MiB"] = misure[2];
        state.counters["export_adds_MiB"] = misure[2] - misure[1];
    }
    state.counters["bytes_xlsx"] = static_cast<double>(QFile(PercorsoEsportazioneXlsx(cartella.folder())).size());
}

} // namespace

BENCHMARK(BM_Pavimento)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Esportazione)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_EsportazioneEntrambi)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SoloScrittura)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SoloScritturaXlsx)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_AperturaFinestra)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_MemoriaEsportazione)
    ->Args({100'000, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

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
