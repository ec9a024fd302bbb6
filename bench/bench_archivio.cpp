// Reading a year's archive: the plain sequential read of the file in 1 MiB blocks (the floor) beside the full
// decoding of every booking through TArchivio and the scan that decodes only the booking date.
#include "BenchSupport.h"
#include "register/archive/Archivio.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Each size becomes one argument of every benchmark below.
const int64_t kSizes[] = {10'000, 100'000, 1'000'000};

// The archives are written once per run, each in its own temporary folder removed at the end. A thousand distinct
// bookings repeat through each file.
QString archivePath(int64_t bookings) {
    // The static map keeps each YearFolder alive until exit, so every size is written once and
    // shared by all three benchmarks. The writing happens before any timed loop, because every
    // benchmark asks for the path first.
    static std::map<int64_t, std::unique_ptr<bench::YearFolder>> folders;
    auto& folder = folders[bookings];
    if (!folder)
        folder = std::make_unique<bench::YearFolder>(bookings, 1000);
    return folder->archive();
}

void reportBookings(benchmark::State& state, int64_t bookings) {
    // Items and bytes per iteration are each booking in the file. For example, 100,000 bookings
    // count 100,000 * TScheda::Dimensione bytes per iteration.
    state.SetItemsProcessed(state.iterations() * bookings);
    state.SetBytesProcessed(state.iterations() * bookings * TScheda::Dimensione);
}

void Floor(benchmark::State& state) {
    const int64_t bookings = state.range(0);
    const QString path = archivePath(bookings);
    bench::Floor floor;
    for (auto _ : state) {
        if (floor.read(path) != bookings * TScheda::Dimensione)
            state.SkipWithError("short read");
    }
    reportBookings(state, bookings);
}

void FullDecode(benchmark::State& state) {
    const int64_t bookings = state.range(0);
    const QString path = archivePath(bookings);
    for (auto _ : state) {
        // The archive is opened and closed inside the loop, so the cost of opening is part of each
        // measure.
        TArchivio archive;
        if (!archive.Apri(path))
            state.SkipWithError("open");
        int64_t read = 0;
        TScheda s;
        while (!archive.Fine()) {
            // A failed read stops the scan. The count then falls short and the run is marked with
            // an error.
            if (!archive.LeggiSeguente(s))
                break;
            // Every field of each booking is turned into text, which is what a full decode costs.
            for (int c = 0; c < TScheda::NumeroCampi; ++c) {
                QString text = s.field(TScheda::Campo(c));
                benchmark::DoNotOptimize(text);
            }
            ++read;
        }
        (void)archive.Chiudi();
        if (read != bookings)
            state.SkipWithError("short scan");
    }
    reportBookings(state, bookings);
}

void DateOnly(benchmark::State& state) {
    const int64_t bookings = state.range(0);
    const QString path = archivePath(bookings);
    for (auto _ : state) {
        TArchivio archive;
        if (!archive.Apri(path))
            state.SkipWithError("open");
        int64_t read = 0;
        while (!archive.Fine()) {
            // A null pointer ends the scan. Only the date field is converted.
            const TScheda* s = archive.LeggiSeguenteVista();
            if (!s)
                break;
            QString date = s->field(TScheda::DataRit);
            benchmark::DoNotOptimize(date);
            ++read;
        }
        (void)archive.Chiudi();
        if (read != bookings)
            state.SkipWithError("short scan");
    }
    reportBookings(state, bookings);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : kSizes)
        b->Arg(n);
    // Real time in milliseconds with at least one second per size, so the ratios below compare
    // wall time, not processor time.
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
}

BENCHMARK(Floor)->Apply(sizes);
BENCHMARK(FullDecode)->Apply(sizes);
BENCHMARK(DateOnly)->Apply(sizes);

// Prints, after the usual table, each scan's time per booking as a multiple of the floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            // The run's single argument is the booking count as text, for example "100000".
            const int64_t bookings = std::stoll(run.run_name.args);
            // Real time per iteration in milliseconds: one iteration reads the whole archive.
            m_ns[run.run_name.function_name][bookings] = run.GetAdjustedRealTime() * 1e6 / double(bookings);
        }
    }
    void summary() const {
        std::printf("\n%12s %14s %14s %8s %14s %8s\n", "bookings", "floor ns/b", "full ns/b", "x floor", "date ns/b",
                    "x floor");
        for (int64_t n : kSizes) {
            const double floor = value("Floor", n);
            const double full = value("FullDecode", n);
            const double date = value("DateOnly", n);
            // Sizes without a floor time are skipped, which avoids dividing by zero. A missing
            // scan shows as 0 and a ratio of 0.
            if (floor <= 0)
                continue;
            std::printf("%12lld %14.1f %14.1f %8.2f %14.1f %8.2f\n", static_cast<long long>(n), floor, full,
                        full / floor, date, date / floor);
        }
    }

private:
    // Returns 0 when the family or size did not run or failed.
    double value(const std::string& name, int64_t n) const {
        const auto family = m_ns.find(name);
        if (family == m_ns.end())
            return 0;
        const auto it = family->second.find(n);
        return it == family->second.end() ? 0 : it->second;
    }
    std::map<std::string, std::map<int64_t, double>> m_ns;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the program with status 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after every benchmark has run, so all three families are in m_ns.
    reporter.summary();
    benchmark::Shutdown();
    return 0;
}
