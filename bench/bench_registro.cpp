// The register's two look-ups made at Save and when a telephone or e-mail is left, over a year of 100,000 bookings,
// beside the plain sequential read of the same file (the floor): the tables already given for the same date and
// meal, and a returning guest looked up in this year's archive and last year's (twice the floor); and what the
// window's way of waiting for them adds.
#include "BenchSupport.h"
#include "files/AttesaCartella.h"
#include "guests/ClienteNoto.h"
#include "room/Tavoli.h"
#include "widgets/IndicatoreAttesa.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int64_t kBookings = 100'000;
constexpr int64_t kVariants = 3360;

const bench::YearFolder& year() {
    static const bench::YearFolder folder(kBookings, kVariants);
    return folder;
}

// "Last year": the same bookings in a folder of its own.
const bench::YearFolder& lastYear() {
    static const bench::YearFolder folder(kBookings, kVariants);
    return folder;
}

void Floor(benchmark::State& state) {
    bench::MeasureReadFloor(state, year());
}

// A new booking of the date, meal and tables of a stored one: it meets every stored booking of that day that shares
// a table.
void TavoliGiaAssegnati(benchmark::State& state) {
    const QString path = year().archive();
    TScheda nuova = bench::Booking(7);
    nuova.setField(TScheda::Stato, QStringLiteral("Confermata"));
    qsizetype trovate = 0;
    for (auto _ : state) {
        const EsitoTavoli esito = CercaTavoliGiaAssegnati(path, nuova, 0);
        if (!esito.letto)
            state.SkipWithError("archive not read");
        trovate = esito.prenotazioni.size();
    }
    state.counters["trovate"] = double(trovate);
}

// The same as the register makes it, through the wait for the folder of the windows' thread: the check runs on a
// thread of its own while the window waits for it. What that costs beyond the check itself.
void TavoliGiaAssegnatiDallaFinestra(benchmark::State& state) {
    const IndicatoreAttesa attesa;
    const QString path = year().archive();
    TScheda nuova = bench::Booking(7);
    nuova.setField(TScheda::Stato, QStringLiteral("Confermata"));
    for (auto _ : state) {
        EsitoTavoli esito;
        AttendiCartella(QStringLiteral("Controllo dei tavoli già assegnati in corso..."),
                        [&] { esito = CercaTavoliGiaAssegnati(path, nuova, 0); });
        if (!esito.letto)
            state.SkipWithError("archive not read");
    }
}

// A wait that has nothing to wait for: what the windows' thread pays for each one.
void AttesaVuota(benchmark::State& state) {
    const IndicatoreAttesa attesa;
    for (auto _ : state)
        AttendiCartella(QStringLiteral("niente"), [] {});
}

// The telephone and e-mail of a stored booking, looked up in two years' archives.
void ClienteNotoDueAnni(benchmark::State& state) {
    const TScheda ospite = bench::Booking(11);
    const QString recapito = ospite.field(TScheda::Recapito);
    const QString email = ospite.field(TScheda::Email);
    const QList<ArchivioCliente> archivi{{lastYear().archive(), 0}, {year().archive(), 0}};
    qsizetype trovate = 0;
    for (auto _ : state) {
        const auto noto = CercaClienteNoto(archivi, recapito, email, QDate(2024, 12, 31));
        if (!noto)
            state.SkipWithError("guest not found");
        else
            trovate = noto->prenotazioni;
    }
    state.counters["prenotazioni"] = double(trovate);
}

} // namespace

BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TavoliGiaAssegnati)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(ClienteNotoDueAnni)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TavoliGiaAssegnatiDallaFinestra)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(AttesaVuota)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double floor = reporter.ms("Floor"); floor > 0) {
        std::printf("\ntables already given: %.1f ms, %.2f x floor (target <= 50 ms)\n",
                    reporter.ms("TavoliGiaAssegnati"), reporter.ms("TavoliGiaAssegnati") / floor);
        std::printf("returning guest, two years: %.1f ms, %.2f x floor of two years (target <= 50 ms)\n",
                    reporter.ms("ClienteNotoDueAnni"), reporter.ms("ClienteNotoDueAnni") / (2 * floor));
        std::printf("tables already given, as the window makes the check: %.1f ms (%.2f ms more)\n",
                    reporter.ms("TavoliGiaAssegnatiDallaFinestra"),
                    reporter.ms("TavoliGiaAssegnatiDallaFinestra") - reporter.ms("TavoliGiaAssegnati"));
    }
    benchmark::Shutdown();
    return 0;
}
