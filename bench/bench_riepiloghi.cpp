// The month summary over a year of 100,000 bookings, beside the plain sequential read of the same file (the
// floor): the loading alone, and the month window shown from its calendar with its list filled.
#include "BenchSupport.h"
#include "app/Programma.h"
#include "search/LineList.h"
#include "summaries/CalendarioServizi.h"
#include "summaries/RiepMensile.h"
#include "summaries/Selezione.h"
#include "widgets/Servizi.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int64_t kBookings = 100'000;
constexpr int64_t kVariants = 3360; // ten whole years of 336 bookings, repeated through the file

// The program folder of the run, with the year's archive written once.
const bench::YearFolder& year() {
    static const bench::YearFolder folder(kBookings, kVariants);
    return folder;
}

// The bookings of June in the archive, as the summary must list them.
int64_t juneBookings() {
    int64_t count = 0;
    for (int64_t n = 0; n < kBookings; ++n) {
        if (bench::BookingMonth(n % kVariants) == 6)
            ++count;
    }
    return count;
}

void Floor(benchmark::State& state) {
    bench::MeasureReadFloor(state, year());
}

void MonthSummary(benchmark::State& state) {
    const QString path = year().archive();
    const Selezione giugno = Selezione::Mese(QStringLiteral("Giugno"), QStringLiteral("2024"));
    const int64_t june = juneBookings();
    for (auto _ : state) {
        const Riepilogo r = CaricaRiepilogo(path, giugno);
        QString totale = TestoTotale(r);
        benchmark::DoNotOptimize(totale);
        if (!r.completo || r.righe.size() != june)
            state.SkipWithError("wrong summary");
    }
}

// The month window shown from the calendar: the whole loading and the list model filled, as the user waits for it.
void MonthWindow(benchmark::State& state) {
    bench::SilentServices silent(year().folder());
    Servizi& servizi = silent.servizi;
    FinestreProgramma finestre;
    TfrmCalendarioServizi calendario(servizi, finestre);
    TfrmRiepMensile mensile(servizi, finestre);
    finestre.calendarioServizi = &calendario;
    finestre.riepMensile = &mensile;
    calendario.findChild<QComboBox*>(QStringLiteral("txtMeseME"))->setEditText(QStringLiteral("Giugno"));
    calendario.findChild<QLineEdit*>(QStringLiteral("txtAnnoME"))->setText(QStringLiteral("2024"));
    calendario.findChild<QLabel*>(QStringLiteral("lblFile"))->setText(year().archive());
    auto* lista = mensile.findChild<LineListView*>(QStringLiteral("lstRecords"));
    for (auto _ : state) {
        mensile.show();
        QCoreApplication::processEvents();
        if (lista->count() == 0)
            state.SkipWithError("empty list");
        state.PauseTiming();
        mensile.hide();
        state.ResumeTiming();
    }
}

BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(MonthSummary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(MonthWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double floor = reporter.ms("Floor"); floor > 0) {
        std::printf("\nmonth summary: %.1f ms, %.2f x floor (target <= 2)\n", reporter.ms("MonthSummary"),
                    reporter.ms("MonthSummary") / floor);
        std::printf("month window shown: %.1f ms (target < 1000)\n", reporter.ms("MonthWindow"));
    }
    benchmark::Shutdown();
    return 0;
}
