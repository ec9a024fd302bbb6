// The service board over a year of 100,000 bookings, beside the plain sequential read of the same file (the floor):
// one service's bookings loaded, and the board's refresh as it runs every 30 seconds and after every mark (the
// loading, the list and the sums above it).
#include "BenchSupport.h"
#include "app/Programma.h"
#include "service/ElencoServizio.h"
#include "service/Servizio.h"
#include "widgets/LetturaInSottofondo.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int64_t kBookings = 100'000;
constexpr int64_t kVariants = 3360; // ten whole years of 336 bookings, repeated through the file
const QDate kSera(2024, 6, 15);

const bench::YearFolder& year() {
    static const bench::YearFolder folder(kBookings, kVariants);
    return folder;
}

// The lunches of 15 June in the archive, as the board must list them: every booking of that day (the synthetic year
// gives each day one meal), about 300, a crowded service.
int64_t attese() {
    int64_t count = 0;
    for (int64_t n = 0; n < kBookings; ++n) {
        const TScheda s = bench::Booking(n % kVariants);
        if (s.field(TScheda::DataRit) == QLatin1String("15/06/2024") &&
            PastoDi(s.field(TScheda::Menu)) == Pasto::Pranzo)
            ++count;
    }
    return count;
}

void Floor(benchmark::State& state) {
    bench::MeasureReadFloor(state, year());
}

void BoardLoad(benchmark::State& state) {
    const QString path = year().archive();
    const int64_t righe = attese();
    for (auto _ : state) {
        const Servizio s = CaricaServizio(path, kSera, Pasto::Pranzo);
        if (!s.letto || s.prenotazioni.size() != righe)
            state.SkipWithError("wrong board");
    }
    state.counters["prenotazioni"] = double(righe);
}

// The board shown on the evening, then refreshed: what the user waits for at each mark.
void BoardRefresh(benchmark::State& state) {
    bench::SilentServices silent(year().folder());
    FinestreProgramma finestre;
    TfrmServizio board(silent.servizi, finestre);
    finestre.servizio = &board;
    board.imposta(kSera, QStringLiteral("Pranzo"), Finestra::Avvio);
    board.show();
    QCoreApplication::processEvents();
    const int64_t righe = attese();
    // Each refresh waited for whole, as a quick folder gives it: the reading's own thread is part of the measure.
    LetturaInSottofondo::impostaAttesa(60'000);
    for (auto _ : state) {
        board.aggiorna();
        QCoreApplication::processEvents();
        if (board.lstServizio->model()->rowCount() != righe)
            state.SkipWithError("wrong list");
    }
}

BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BoardLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BoardRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The year written before any measure, so that no measure pays for it.
    (void)year();
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double floor = reporter.ms("Floor"); floor > 0) {
        for (const char* nome : {"BoardLoad", "BoardRefresh"})
            std::printf("\n%s: %.1f ms, %.2f x floor (target <= 2 x floor and <= 50 ms)", nome, reporter.ms(nome),
                        reporter.ms(nome) / floor);
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
