// "Tavoli liberi" over a year of 100,000 bookings, with a room of 60 tables and 20 joins, beside the plain sequential
// read of the same file (the floor): the room's settings read, the day's bookings read from the archive, and the free
// tables and joins proposed best fit first. The capacity check at Save reads the same day and sums its covers.
#include "BenchSupport.h"
#include "room/Capienza.h"
#include "room/FileSala.h"
#include "room/Giornata.h"
#include "room/TavoliLiberi.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int64_t kBookings = 100'000;
constexpr int64_t kVariants = 3360;

// The room: tables 1 to 60 of 2, 4, 6 or 8 seats in three areas, the joins 1+2, 3+4, ..., 39+40, and the kitchen's
// capacity.
bool scriviSala(const QString& cartella) {
    ImpostazioniSala sala;
    const QString aree[] = {QStringLiteral("Sala"), QStringLiteral("Veranda"), QStringLiteral("Terrazza")};
    const auto posti = [](int n) { return 2 + 2 * (n % 4); };
    for (int n = 1; n <= 60; ++n)
        sala.tavoli.append({QString::number(n), aree[(n - 1) / 20], posti(n)});
    for (int n = 1; n < 40; n += 2)
        sala.unioni.append({{QString::number(n), QString::number(n + 1)}, posti(n) + posti(n + 1)});
    sala.copertiPasto = 400;
    sala.copertiQuarto = 60;
    return ScriviSala(cartella, sala, std::nullopt).esito == EsitoScritturaSala::Esito::Scritta;
}

// The year, and beside it the room.
const bench::YearFolder& year() {
    static const bench::YearFolder folder(kBookings, kVariants);
    static const bool sala = scriviSala(folder.folder());
    if (!sala)
        qFatal("cannot write the room's settings");
    return folder;
}

// Six for dinner at 19:30 on a day of the year, as the register asks.
TScheda richiesta() {
    TScheda s = bench::Booking(7);
    s.setField(TScheda::Stato, QStringLiteral("Confermata"));
    s.setField(TScheda::Persone, QStringLiteral("6"));
    s.setField(TScheda::Menu, QStringLiteral("Cena"));
    s.setField(TScheda::OraRit, QStringLiteral("19:30"));
    s.setField(TScheda::OraRic, QStringLiteral("00:00"));
    return s;
}

void Floor(benchmark::State& state) {
    bench::MeasureReadFloor(state, year());
}

// What the command does: the room's settings read afresh, then the day read and the free tables proposed.
void TavoliLiberi(benchmark::State& state) {
    const QString path = year().archive();
    const TScheda s = richiesta();
    qsizetype proposte = 0;
    for (auto _ : state) {
        const SalaLetta sala = LeggiSala(year().folder());
        if (!sala.letta())
            state.SkipWithError("room not read");
        const EsitoTavoliLiberi esito = CercaTavoliLiberi(path, sala.sala, s, 0);
        if (!esito.letto)
            state.SkipWithError("archive not read");
        proposte = esito.proposte.size();
    }
    state.counters["proposte"] = double(proposte);
}

// The capacity question at Save: the day read, its meal's and quarter's covers summed.
void CapienzaAlSalvataggio(benchmark::State& state) {
    const QString path = year().archive();
    const TScheda s = richiesta();
    qint64 quarto = 0;
    for (auto _ : state) {
        const SalaLetta sala = LeggiSala(year().folder());
        const Giornata giornata = LeggiGiornata(path, s.rawField(TScheda::DataRit), 0);
        if (!sala.letta() || !giornata.letta)
            state.SkipWithError("not read");
        const CopertiAccanto accanto = SommaCoperti(giornata.prenotazioni, s);
        quarto = accanto.quarto.value_or(0);
        benchmark::DoNotOptimize(DomandaCapienza(sala.sala, s, accanto));
    }
    state.counters["quarto"] = double(quarto);
}

} // namespace

BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TavoliLiberi)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(CapienzaAlSalvataggio)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double floor = reporter.ms("Floor"); floor > 0) {
        std::printf("\nfree tables: %.1f ms, %.2f x floor (target <= 50 ms and <= 2 x floor)\n",
                    reporter.ms("TavoliLiberi"), reporter.ms("TavoliLiberi") / floor);
        std::printf("capacity at Save: %.1f ms, %.2f x floor\n", reporter.ms("CapienzaAlSalvataggio"),
                    reporter.ms("CapienzaAlSalvataggio") / floor);
    }
    benchmark::Shutdown();
    return 0;
}
