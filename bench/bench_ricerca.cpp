// The search over a year of 100,000 bookings, beside the floor of reading the same file raw in the same run.
//
// Targets: the search with two filled filters within 2 x the raw-read floor and at least 10 x faster than reading
// one record per system call with every field decoded; the search window's list filled with 100,000 lines in
// under a second.

#include "BenchSupport.h"
#include "app/Programma.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "search/LineList.h"
#include "search/Ricerca.h"
#include "search/RigaRiepilogo.h"
#include "search/TrovaPrenotazioni.h"
#include "widgets/Servizi.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kPrenotazioni = 100000;

// The year's archive of distinct bookings, written once for the whole run. Booking 0 alone carries its customer:
// a find for it tests every line once and wraps back to the top.
bench::YearFolder& anno() {
    static bench::YearFolder a(kPrenotazioni, 0, [](int64_t i) {
        TScheda s = bench::Booking(i);
        if (i == 0)
            s.setField(TScheda::Cliente, QStringLiteral("Zanzibar Unico"));
        return s;
    });
    return a;
}

TestiFiltro dueFiltri() {
    TestiFiltro t;
    t[2] = QStringLiteral("rossi"); // Cliente
    t[7] = QStringLiteral("12");    // Tavoli
    return t;
}

// The floor: the file read sequentially in 1 MiB blocks.
void BM_LetturaGrezza(benchmark::State& state) {
    bench::Floor floor;
    for (auto _ : state) {
        if (floor.read(anno().archive()) != anno().bytes())
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * anno().bytes());
}
BENCHMARK(BM_LetturaGrezza)->Unit(benchmark::kMillisecond);

void BM_RicercaDueFiltri(benchmark::State& state) {
    const CriterioRicerca criterio(dueFiltri());
    qsizetype found = 0;
    for (auto _ : state) {
        const auto esito = CercaPrenotazioni(anno().archive(), criterio);
        if (!esito)
            state.SkipWithError("search failed");
        found = esito ? esito->righe.size() : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["trovate"] = double(found);
    state.SetBytesProcessed(state.iterations() * qint64(kPrenotazioni) * TScheda::Dimensione);
}
BENCHMARK(BM_RicercaDueFiltri)->Unit(benchmark::kMillisecond);

// The way to beat: one record per system call, every field decoded, the filters matched on the decoded texts.
void BM_RicercaSchedaPerScheda(benchmark::State& state) {
    const QByteArray name = QFile::encodeName(anno().archive());
    const TestiFiltro testi = dueFiltri();
    const int richiesti = FiltriRichiesti(testi);
    qsizetype found = 0;
    for (auto _ : state) {
        const int fd = open(name.constData(), O_RDWR);
        TScheda s;
        QStringList righe;
        while (read(fd, s.data(), TScheda::Dimensione) == TScheda::Dimensione) {
            std::array<QString, TScheda::NumeroCampi> campi;
            for (int c = 0; c < TScheda::NumeroCampi; ++c)
                campi[c] = s.field(static_cast<TScheda::Campo>(c));
            int n = 0;
            for (int f = 0; f < NumeroFiltri; ++f) {
                if (Contiene(campi[CampiFiltro[f]], testi[f]))
                    ++n;
            }
            if (n >= richiesti)
                righe << RigaRiepilogo(s);
        }
        close(fd);
        found = righe.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["trovate"] = double(found);
}
BENCHMARK(BM_RicercaSchedaPerScheda)->Unit(benchmark::kMillisecond);

// The list of 100,000 bookings as the search and the summaries keep it, then every line built once, as a full
// scroll through the list would.
void BM_RigheTutte(benchmark::State& state) {
    std::vector<TScheda> schede;
    schede.reserve(kPrenotazioni);
    for (int i = 0; i < kPrenotazioni; ++i)
        schede.push_back(bench::Booking(i));
    for (auto _ : state) {
        RigheRiepilogo righe;
        for (const TScheda& s : schede)
            righe.aggiungi(s, 1);
        for (qsizetype i = 0; i < righe.size(); ++i) {
            QString riga = righe.riga(i);
            benchmark::DoNotOptimize(riga);
        }
    }
}
BENCHMARK(BM_RigheTutte)->Unit(benchmark::kMillisecond);

void BM_TrovaGiroCompleto(benchmark::State& state) {
    const auto esito = CercaPrenotazioni(anno().archive(), CriterioRicerca(TestiFiltro{}));
    if (!esito) {
        state.SkipWithError("search failed");
        return;
    }
    const QString testo = QStringLiteral("zanzibar");
    for (auto _ : state) {
        // The same text again from the only matching line: every other line is tested, then the top again.
        QString ultima = testo;
        const EsitoTrova trovato = TrovaInLista(esito->righe, 0, testo, ultima);
        if (trovato.selezione != 0)
            state.SkipWithError("find did not come back to the top");
    }
}
BENCHMARK(BM_TrovaGiroCompleto)->Unit(benchmark::kMillisecond);

// "Cerca" with no filter in the real window: the archive read, 100,000 lines built, listed and laid out.
void BM_FinestraCentomila(benchmark::State& state) {
    bench::SilentServices silenzio(anno().folder());
    Servizi& servizi = silenzio.servizi;
    FinestreProgramma finestre{servizi};
    TfrmPrenotazioni registro(servizi, finestre);
    finestre.prenotazioni = &registro;
    registro.txtAnno->setText(QStringLiteral("2024"));
    registro.btnApriClick();
    for (auto _ : state) {
        state.PauseTiming();
        auto trova = std::make_unique<TfrmTrovaPrenotazioni>(servizi, finestre, &registro);
        trova->show();
        QApplication::processEvents();
        state.ResumeTiming();
        trova->btnCercaClick();
        QApplication::processEvents(); // the list lays out and paints
        if (trova->lstRecords->count() != kPrenotazioni)
            state.SkipWithError("not every booking was listed");
        state.PauseTiming();
        trova.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FinestraCentomila)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    anno(); // written before any timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
