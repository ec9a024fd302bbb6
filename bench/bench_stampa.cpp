// The list printout of a whole year: laying 100,000 list lines out into pages, and painting a 10,000-line list
// into a PDF held in memory.
#include "BenchSupport.h"
#include "report/ListReport.h"
#include "report/Report.h"

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

namespace {

QStringList listLines(int count) {
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1 07/03/2024 20:30 Rossi Mario").arg(i, 6, 10, QLatin1Char('0')).leftJustified(141) +
                     QStringLiteral(" 1234,50");
    return lines;
}

void BM_PrepareList(benchmark::State& state) {
    bench::SilentPrinter printer; // prepares without printing, so that the layout can be measured alone
    ListReport report(printer, nullptr);
    const QStringList lines = listLines(int(state.range(0)));
    for (auto _ : state) {
        StampaElenco(report, QStringLiteral("Riepilogo prenotazioni tavoli"), lines);
        benchmark::DoNotOptimize(report.report().pageCount());
    }
    state.counters["pages"] = report.report().pageCount();
}
BENCHMARK(BM_PrepareList)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_PaintListToPdf(benchmark::State& state) {
    bench::SilentPrinter printer;
    ListReport report(printer, nullptr);
    StampaElenco(report, QStringLiteral("Riepilogo prenotazioni tavoli"), listLines(int(state.range(0))));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        benchmark::DoNotOptimize(report.report().render(writer));
        state.counters["bytes"] = double(buffer.size());
    }
}
BENCHMARK(BM_PaintListToPdf)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
