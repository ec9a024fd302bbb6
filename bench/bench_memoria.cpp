// Peak memory beside the time, at 100,000 and 1,000,000 bookings: the search with two filled filters, the search with
// no filter (every booking listed) alone and in the search window, the interval summary of the whole year loaded
// (every booking listed), the interval window shown with that list, and the export window: opened on the year (its
// grid loaded) and then exporting both files. The search and the export window are measured again on a year of
// distinct bookings, each with texts of its own.
//
// Targets at 1,000,000 bookings: the search within 100 MB, also when it lists every booking; the whole year listed in
// the interval window within 200 MB.
//
// Peak resident memory is a high-water mark of a whole process, so each measure runs alone in a fresh process: the
// program starts itself again with "--figlio <measure> <archive>", and the child reports its time and getrusage's
// ru_maxrss. A forked child starts from the resident size of its parent, so the parent holds no Qt application and no
// archive in memory (it only writes the archives, in 8 MiB pieces): the child's figure is its own. The child also
// reports the high-water mark it started with, which must stay well below its peak for the peak to mean anything.

#include "BenchSupport.h"
#include "app/Programma.h"
#include "export/ExpPrenotazioni.h"
#include "search/LineList.h"
#include "search/Ricerca.h"
#include "search/TrovaPrenotazioni.h"
#include "summaries/CalendarioServizi.h"
#include "summaries/RiepIntervallo.h"
#include "summaries/Selezione.h"
#include "widgets/Finestre.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A thousand distinct bookings of 2024 repeat through each archive, so that the interval 01/01 - 31/12 lists them all.
constexpr int64_t kDistinct = 1000;

const bench::YearFolder& year(int64_t bookings) {
    static std::map<int64_t, std::unique_ptr<bench::YearFolder>> folders;
    auto& folder = folders[bookings];
    if (!folder)
        folder = std::make_unique<bench::YearFolder>(bookings, kDistinct);
    return *folder;
}

// Every booking distinct, with texts of its own (BookingDistinct): the worst case for the lists' recurring texts.
const bench::YearFolder& distinctYear(int64_t bookings) {
    static std::map<int64_t, std::unique_ptr<bench::YearFolder>> folders;
    auto& folder = folders[bookings];
    if (!folder)
        folder = std::make_unique<bench::YearFolder>(bookings, 0, bench::BookingDistinct);
    return *folder;
}

long maxRssKb() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

TestiFiltro dueFiltri() {
    TestiFiltro t;
    t[2] = QStringLiteral("rossi"); // Cliente
    t[7] = QStringLiteral("12");    // Tavoli
    return t;
}

Selezione annoIntero() {
    return Selezione::Intervallo(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"), QStringLiteral("12"),
                                 QStringLiteral("2024"));
}

// The window owner as the search window sees it: the register's open year, and nothing else.
class SoloArchivio final : public Finestre {
public:
    explicit SoloArchivio(QString archivio) : m_archivio(std::move(archivio)) {}
    bool mostra(Finestra) override { return false; }
    void riprendiLogin() override {}
    void apriRicerca(QWidget*, const QString&) override {}
    void apriEsportazione(QWidget*) override {}
    QString percorsoArchivio() const override { return m_archivio; }
    bool mostraScheda(QWidget*, const TScheda&, qint64) override { return false; }
    QString campoCalendario(QStringView) const override { return {}; }
    bool mostraServizio(const QDate&, const QString&, Finestra) override { return false; }
    bool riprendi(Finestra) override { return false; }
    bool apriNelRegistro(QWidget*, const QString&, const TScheda&, qint64) override { return false; }

private:
    QString m_archivio;
};

// The child: one measure, then one line on stdout: milliseconds, lines listed, peak and starting high-water mark (KB).
int child(int argc, char** argv) {
    const long start = maxRssKb();
    const QString what = QString::fromLocal8Bit(argv[2]);
    const QString archive = QString::fromLocal8Bit(argv[3]);
    QElapsedTimer timer;
    qint64 listed = -1;
    if (what == QLatin1String("ricerca") || what == QLatin1String("ricercatutte")) {
        const CriterioRicerca criterio(what == QLatin1String("ricerca") ? dueFiltri() : TestiFiltro());
        timer.start();
        const auto esito = CercaPrenotazioni(archive, criterio);
        listed = esito ? esito->righe.size() : -1;
    } else if (what == QLatin1String("finestraricerca")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QApplication app(argc, argv);
        const QString folder = archive.left(archive.lastIndexOf(u'/') + 1);
        bench::SilentServices silent(folder);
        SoloArchivio finestre(archive);
        TfrmTrovaPrenotazioni ricerca(silent.servizi, finestre, nullptr);
        ricerca.show();
        QCoreApplication::processEvents();
        timer.start();
        ricerca.btnCerca->click(); // no filter: every booking of the year
        QCoreApplication::processEvents();
        listed = ricerca.panContainer->isVisible()
                     ? ricerca.findChild<LineListView*>(QStringLiteral("lstRecords"))->count()
                     : -1;
    } else if (what == QLatin1String("esportazione") || what == QLatin1String("esportazionefile")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QApplication app(argc, argv);
        const QString folder = archive.left(archive.lastIndexOf(u'/') + 1);
        bench::SilentServices silent(folder); // the questions answered yes: export, then open nothing
        timer.start();
        TfrmExpPrenotazioni esportazione(silent.servizi, archive, nullptr);
        esportazione.show(); // loads the grid
        QCoreApplication::processEvents();
        listed = esportazione.grdRecords->model()->rowCount();
        if (what == QLatin1String("esportazionefile")) {
            esportazione.cmdEsporta->click();
            if (!QFile::exists(folder + QStringLiteral("Prenotazioni_Tavoli.xlsx")))
                listed = -1;
        }
    } else if (what == QLatin1String("riepilogo")) {
        timer.start();
        const Riepilogo r = CaricaRiepilogo(archive, annoIntero());
        listed = r.completo ? r.righe.size() : -1;
    } else if (what == QLatin1String("finestra")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The offscreen platform's notices would break the table; real failures show in the result.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QApplication app(argc, argv);
        const QString folder = archive.left(archive.lastIndexOf(u'/') + 1);
        bench::SilentServices silent(folder);
        FinestreProgramma finestre;
        TfrmCalendarioServizi calendario(silent.servizi, finestre);
        TfrmRiepIntervallo intervallo(silent.servizi, finestre);
        finestre.calendarioServizi = &calendario;
        finestre.riepIntervallo = &intervallo;
        const auto scegli = [&](const char* name, const QString& text) {
            calendario.findChild<QComboBox*>(QLatin1String(name))->setEditText(text);
        };
        scegli("txtGiornoIN01", QStringLiteral("01"));
        scegli("txtMeseIN01", QStringLiteral("01"));
        scegli("txtGiornoIN02", QStringLiteral("31"));
        scegli("txtMeseIN02", QStringLiteral("12"));
        calendario.findChild<QLineEdit*>(QStringLiteral("txtAnnoIN"))->setText(QStringLiteral("2024"));
        calendario.findChild<QLabel*>(QStringLiteral("lblFile"))->setText(archive);
        QCoreApplication::processEvents();
        timer.start();
        intervallo.show(); // loads the year and fills the list
        QCoreApplication::processEvents();
        listed = intervallo.findChild<LineListView*>(QStringLiteral("lstRecords"))->count();
    }
    const qint64 ms = timer.isValid() ? timer.elapsed() : -1;
    std::printf("%lld %lld %ld %ld\n", static_cast<long long>(ms), static_cast<long long>(listed), maxRssKb(), start);
    std::fflush(stdout);
    return listed >= 0 ? 0 : 1;
}

struct Misura {
    double ms = 0;
    qint64 listed = 0;
    long peakKb = 0;
    long startKb = 0;
};

// Runs one measure in a fresh process; false when the child failed.
bool inChild(const char* what, const QString& archive, Misura& out) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return false;
    const QByteArray path = QFile::encodeName(archive);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        dup2(pipeFd[1], STDOUT_FILENO);
        close(pipeFd[0]);
        close(pipeFd[1]);
        execl("/proc/self/exe", "bench_memoria", "--figlio", what, path.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFd[1]);
    char line[256] = {};
    size_t got = 0;
    for (ssize_t n; got + 1 < sizeof line && (n = read(pipeFd[0], line + got, sizeof line - 1 - got)) > 0;)
        got += static_cast<size_t>(n);
    close(pipeFd[0]);
    int status = 0;
    struct rusage ru;
    if (wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    long long ms = 0;
    long long listed = 0;
    if (std::sscanf(line, "%lld %lld %ld %ld", &ms, &listed, &out.peakKb, &out.startKb) != 4)
        return false;
    out.ms = double(ms);
    out.listed = listed;
    // The kernel's own account of the child, which the child's report must agree with.
    out.peakKb = std::max(out.peakKb, ru.ru_maxrss);
    return true;
}

void misura(benchmark::State& state, const char* what, bool distinct = false) {
    const bench::YearFolder& folder = distinct ? distinctYear(state.range(0)) : year(state.range(0));
    Misura peak;
    for (auto _ : state) {
        Misura m;
        if (!inChild(what, folder.archive(), m)) {
            state.SkipWithError("the measure failed");
            return;
        }
        state.SetIterationTime(m.ms / 1000);
        peak.peakKb = std::max(peak.peakKb, m.peakKb);
        peak.startKb = std::max(peak.startKb, m.startKb);
        peak.listed = m.listed;
    }
    state.counters["picco_MB"] = double(peak.peakKb) / 1024;
    state.counters["inizio_MB"] = double(peak.startKb) / 1024;
    state.counters["righe"] = double(peak.listed);
}

void RicercaDueFiltri(benchmark::State& state) {
    misura(state, "ricerca");
}
void RicercaTutte(benchmark::State& state) {
    misura(state, "ricercatutte");
}
void FinestraRicercaTutte(benchmark::State& state) {
    misura(state, "finestraricerca");
}
void FinestraEsportazione(benchmark::State& state) {
    misura(state, "esportazione");
}
void EsportazioneDallaFinestra(benchmark::State& state) {
    misura(state, "esportazionefile");
}
void RicercaTutteDistinte(benchmark::State& state) {
    misura(state, "ricercatutte", true);
}
void FinestraRicercaTutteDistinte(benchmark::State& state) {
    misura(state, "finestraricerca", true);
}
void FinestraEsportazioneDistinte(benchmark::State& state) {
    misura(state, "esportazione", true);
}
void RiepilogoAnnoIntero(benchmark::State& state) {
    misura(state, "riepilogo");
}
void FinestraAnnoIntero(benchmark::State& state) {
    misura(state, "finestra");
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
}

BENCHMARK(RicercaDueFiltri)->Apply(sizes);
BENCHMARK(RicercaTutte)->Apply(sizes);
BENCHMARK(FinestraRicercaTutte)->Apply(sizes);
BENCHMARK(FinestraEsportazione)->Apply(sizes);
// Writing a million bookings' files takes half a minute: once is enough.
BENCHMARK(EsportazioneDallaFinestra)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The same with every booking distinct, at a million only.
BENCHMARK(RicercaTutteDistinte)->Arg(1'000'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(FinestraRicercaTutteDistinte)->Arg(1'000'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(FinestraEsportazioneDistinte)->Arg(1'000'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(RiepilogoAnnoIntero)->Apply(sizes);
BENCHMARK(FinestraAnnoIntero)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--figlio") == 0)
        return child(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
