// The month summary over a year of 100,000 bookings, beside the plain sequential read of the same file (the
// floor): the loading alone, and the month window shown from its calendar with its list filled.
#include "app/Finestre.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Helpers.h"
#include "common/LineList.h"
#include "common/OpenURL.h"
#include "common/Servizi.h"
#include "report/PrintService.h"
#include "summaries/CalendarioServizi.h"
#include "summaries/RiepMensile.h"
#include "summaries/Selezione.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int64_t kBookings = 100'000;
constexpr int64_t kVariants = 1200; // 100 bookings a month, repeated through the file

TScheda booking(int64_t n) {
    const int month = static_cast<int>(n % 12) + 1;
    const int day = static_cast<int>(n / 12 % 28) + 1;
    const QString dd = QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    TScheda s;
    s.setField(TScheda::GiornoRit, dd);
    s.setField(TScheda::MeseRit, MonthNames().at(month - 1));
    s.setField(TScheda::AnnoRit, QStringLiteral("2024"));
    s.setField(TScheda::DataRit, dd + u'/' + mm + QStringLiteral("/2024"));
    s.setField(TScheda::OraRit, QStringLiteral("20:30"));
    s.setField(TScheda::Stato, n % 7 == 0 ? QStringLiteral("Annullata") : QStringLiteral("Confermata"));
    s.setField(TScheda::Cliente, QStringLiteral("Cliente numero %1 Caffè").arg(n));
    s.setField(TScheda::Recapito, QStringLiteral("06 1234 %1").arg(n % 10000));
    s.setField(TScheda::Persone, QString::number(n % 12 + 1));
    s.setField(TScheda::Menu, QStringLiteral("Cena"));
    s.setField(TScheda::Email, QStringLiteral("cliente%1@esempio.it").arg(n));
    s.setField(TScheda::Segnalazioni, QStringLiteral("tavolo vicino alla finestra, seggiolone per un bambino"));
    s.setField(TScheda::Note, QStringLiteral("prezzo concordato € 30 a persona, torta portata dal cliente"));
    s.setField(TScheda::Totale, QStringLiteral("%1,50").arg(n % 500));
    return s;
}

// The program folder of the run, with the year's archive written once.
class Year {
public:
    static Year& instance() {
        static Year year;
        return year;
    }
    QString folder() const { return m_dir.path() + u'/'; }
    QString path() const { return m_dir.filePath(QStringLiteral("2024.tav")); }

private:
    Year() {
        QFile out(path());
        if (!out.open(QIODevice::WriteOnly))
            return;
        QByteArray block;
        for (int64_t i = 0; i < kVariants; ++i)
            block.append(booking(i).data(), TScheda::Dimensione);
        for (int64_t written = 0; written < kBookings; written += kVariants)
            out.write(block.constData(), std::min(kVariants, kBookings - written) * TScheda::Dimensione);
    }
    QTemporaryDir m_dir;
};

void Floor(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(Year::instance().path());
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    for (auto _ : state) {
        const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
        int64_t total = 0;
        unsigned char sum = 0;
        for (ssize_t n; (n = read(fd, buffer.get(), 1 << 20)) > 0;) {
            total += n;
            sum ^= static_cast<unsigned char>(buffer[0]);
        }
        close(fd);
        benchmark::DoNotOptimize(sum);
        if (total != kBookings * TScheda::Dimensione)
            state.SkipWithError("short read");
    }
}

void MonthSummary(benchmark::State& state) {
    const QString path = Year::instance().path();
    const Selezione giugno = Selezione::Mese(QStringLiteral("Giugno"), QStringLiteral("2024"));
    for (auto _ : state) {
        const Riepilogo r = CaricaRiepilogo(path, giugno);
        QString totale = TestoTotale(r);
        benchmark::DoNotOptimize(totale);
        if (!r.completo || r.righe.size() != kBookings / 12 + (kBookings % 12 > 5 ? 1 : 0))
            state.SkipWithError("wrong summary");
    }
}

class NoDialogs final : public Dialogs {
public:
    BoxAnswer show(QWidget*, BoxKind, const QString&) override { return BoxAnswer::Ok; }
};
class NoOpener final : public Opener {
public:
    void open(const QString&) override {}
};
class NoPrinter final : public PrintService {
public:
    bool print(Report&, QWidget*) override { return false; }
    void preview(Report&, QWidget*) override {}
};

// The month window shown from the calendar: the whole loading and the list model filled, as the user waits for it.
void MonthWindow(benchmark::State& state) {
    NoDialogs dialogs;
    NoOpener opener;
    SystemClock clock;
    NoPrinter printer;
    Servizi servizi{dialogs, opener, clock, printer, Year::instance().folder(), [] {}};
    Finestre finestre;
    TfrmCalendarioServizi calendario(servizi, finestre);
    TfrmRiepMensile mensile(servizi, finestre);
    finestre.calendarioServizi = &calendario;
    finestre.riepMensile = &mensile;
    calendario.findChild<QComboBox*>(QStringLiteral("txtMeseME"))->setEditText(QStringLiteral("Giugno"));
    calendario.findChild<QLineEdit*>(QStringLiteral("txtAnnoME"))->setText(QStringLiteral("2024"));
    calendario.findChild<QLabel*>(QStringLiteral("lblFile"))->setText(Year::instance().path());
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

// Prints, after the usual table, the month summary as a multiple of the floor and the window's time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_ms[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void summary() const {
        const double floor = value("Floor");
        if (floor <= 0)
            return;
        std::printf("\nmonth summary: %.1f ms, %.2f x floor (target <= 2)\n", value("MonthSummary"),
                    value("MonthSummary") / floor);
        std::printf("month window shown: %.1f ms (target < 1000)\n", value("MonthWindow"));
    }

private:
    double value(const std::string& name) const {
        const auto it = m_ms.find(name);
        return it == m_ms.end() ? 0 : it->second;
    }
    std::map<std::string, double> m_ms;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summary();
    benchmark::Shutdown();
    return 0;
}
