// Finding a guest's bookings in every yearly archive of the data folder, as the guest's data window does: ten years
// of 100,000 bookings each, beside the plain sequential read of the same ten files (the floor). By telephone (the
// guest's 30 bookings a year), by e-mail address, and by name (a name 555 bookings a year share, every one of them
// decoded and kept).
#include "BenchSupport.h"
#include "guests/PrenotazioniCliente.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int64_t kBookings = 100'000;
constexpr int64_t kVariants = 3360;
constexpr int kYears = 10;

// The data folder: ten copies of one year's archive, 2015.tav to 2024.tav, each a file of its own.
class TenYears {
public:
    TenYears() {
        const bench::YearFolder year(kBookings, kVariants);
        bench::Floor letture;
        for (int y = 2024 - kYears + 1; y <= 2024; ++y)
            if (!QFile::copy(year.archive(), archive(y)))
                qFatal("cannot copy the benchmark archive");
        // Every measure finds the ten files in the page cache, the first as well.
        for (int y = 2024 - kYears + 1; y <= 2024; ++y)
            (void)letture.read(archive(y));
    }
    QString folder() const { return m_dir.path() + u'/'; }
    QString archive(int y) const { return m_dir.filePath(QStringLiteral("%1.tav").arg(y)); }

private:
    QTemporaryDir m_dir;
};

const TenYears& years() {
    static const TenYears folder;
    return folder;
}

void Floor(benchmark::State& state) {
    bench::Floor floor;
    (void)years(); // made before the clock runs
    for (auto _ : state)
        for (int y = 2024 - kYears + 1; y <= 2024; ++y)
            if (floor.read(years().archive(y)) != kBookings * TScheda::Dimensione)
                state.SkipWithError("short read");
}

void Cerca(benchmark::State& state, ChiaveCliente::Tipo tipo, TScheda::Campo campo) {
    const ChiaveCliente chiave{tipo, bench::Booking(11).field(campo)};
    const QString cartella = years().folder();
    qsizetype trovate = 0;
    for (auto _ : state) {
        const EsitoPrenotazioniCliente esito = CercaPrenotazioniCliente(cartella, chiave);
        if (!esito.errori.isEmpty() || esito.prenotazioni.isEmpty())
            state.SkipWithError("guest not found");
        trovate = esito.prenotazioni.size();
    }
    state.counters["prenotazioni"] = double(trovate);
}

void PerTelefono(benchmark::State& state) {
    Cerca(state, ChiaveCliente::Tipo::Telefono, TScheda::Recapito);
}
void PerEmail(benchmark::State& state) {
    Cerca(state, ChiaveCliente::Tipo::Email, TScheda::Email);
}
void PerNome(benchmark::State& state) {
    Cerca(state, ChiaveCliente::Tipo::Nome, TScheda::Cliente);
}

} // namespace

BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(PerTelefono)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(PerEmail)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(PerNome)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double floor = reporter.ms("Floor"); floor > 0)
        for (const char* nome : {"PerTelefono", "PerEmail", "PerNome"})
            std::printf("a guest %s over ten years of 100,000 bookings: %.1f ms, %.2f x floor (target <= 2 x floor)\n",
                        nome, reporter.ms(nome), reporter.ms(nome) / floor);
    benchmark::Shutdown();
    return 0;
}
