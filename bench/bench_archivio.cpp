// Reading a year's archive: the plain sequential read of the file in 1 MiB blocks (the floor) beside the full
// decoding of every booking through TArchivio and the scan that decodes only the booking date.
#include "register/Archivio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

const int64_t kSizes[] = {10'000, 100'000, 1'000'000};

TScheda sampleBooking(int64_t n) {
    static const QString menus[] = {QStringLiteral("Colazione"), QStringLiteral("Pranzo"), QStringLiteral("Cena")};
    const int day = static_cast<int>(n % 28) + 1;
    const int month = static_cast<int>(n / 28 % 12) + 1;
    const QString dd = QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    TScheda s;
    s.setField(TScheda::GiornoRit, dd);
    s.setField(TScheda::MeseRit, QStringLiteral("Settembre"));
    s.setField(TScheda::AnnoRit, QStringLiteral("2024"));
    s.setField(TScheda::DataRit, dd + u'/' + mm + QStringLiteral("/2024"));
    s.setField(TScheda::OreRit, QStringLiteral("20"));
    s.setField(TScheda::MinutiRit, QStringLiteral("30"));
    s.setField(TScheda::OraRit, QStringLiteral("20:30"));
    s.setField(TScheda::GiornoRic, dd);
    s.setField(TScheda::MeseRic, QStringLiteral("Settembre"));
    s.setField(TScheda::AnnoRic, QStringLiteral("2024"));
    s.setField(TScheda::DataRic, dd + u'/' + mm + QStringLiteral("/2024"));
    s.setField(TScheda::OreRic, QStringLiteral("22"));
    s.setField(TScheda::MinutiRic, QStringLiteral("45"));
    s.setField(TScheda::OraRic, QStringLiteral("22:45"));
    s.setField(TScheda::Stato, QStringLiteral("Confermata"));
    s.setField(TScheda::Cliente, QStringLiteral("Cliente numero %1 Caffè").arg(n));
    s.setField(TScheda::Recapito, QStringLiteral("06 1234 %1").arg(n % 10000));
    s.setField(TScheda::Persone, QString::number(n % 12 + 1));
    s.setField(TScheda::Menu, menus[n % 3]);
    s.setField(TScheda::Email, QStringLiteral("cliente%1@esempio.it").arg(n));
    s.setField(TScheda::Segnalazioni, QStringLiteral("tavolo vicino alla finestra, seggiolone per un bambino"));
    s.setField(TScheda::Intolleranze, QStringLiteral("glutine"));
    s.setField(TScheda::Preferenze, QStringLiteral("vino rosso della casa"));
    s.setField(TScheda::Tavoli, QStringLiteral("%1, %2").arg(n % 20 + 1).arg(n % 20 + 2));
    s.setField(TScheda::Cameriere, QStringLiteral("Luca"));
    s.setField(TScheda::Note, QStringLiteral("prezzo concordato € 30 a persona, torta portata dal cliente"));
    s.setField(TScheda::Totale, QStringLiteral("%1,50").arg(n % 500));
    return s;
}

// The archives are written once per run, in a temporary folder removed at the end.
class Archives {
public:
    static Archives& instance() {
        static Archives archives;
        return archives;
    }
    QString path(int64_t bookings) {
        auto it = m_paths.find(bookings);
        if (it != m_paths.end())
            return it->second;
        const QString file = m_dir.filePath(QStringLiteral("%1.tav").arg(bookings));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        constexpr int64_t kVariants = 1000;
        QByteArray block;
        for (int64_t i = 0; i < kVariants; ++i)
            block.append(sampleBooking(i).data(), TScheda::Dimensione);
        for (int64_t written = 0; written < bookings; written += kVariants) {
            const int64_t n = std::min(kVariants, bookings - written);
            out.write(block.constData(), n * TScheda::Dimensione);
        }
        out.close();
        m_paths[bookings] = file;
        return file;
    }

private:
    QTemporaryDir m_dir;
    std::map<int64_t, QString> m_paths;
};

void reportBookings(benchmark::State& state, int64_t bookings) {
    state.SetItemsProcessed(state.iterations() * bookings);
    state.SetBytesProcessed(state.iterations() * bookings * TScheda::Dimensione);
}

void Floor(benchmark::State& state) {
    const int64_t bookings = state.range(0);
    const QByteArray path = QFile::encodeName(Archives::instance().path(bookings));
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
        if (total != bookings * TScheda::Dimensione)
            state.SkipWithError("short read");
    }
    reportBookings(state, bookings);
}

void FullDecode(benchmark::State& state) {
    const int64_t bookings = state.range(0);
    const QString path = Archives::instance().path(bookings);
    for (auto _ : state) {
        TArchivio archive;
        if (!archive.Apri(path))
            state.SkipWithError("open");
        int64_t read = 0;
        TScheda s;
        while (!archive.Fine()) {
            if (!archive.LeggiSeguente(s))
                break;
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
    const QString path = Archives::instance().path(bookings);
    for (auto _ : state) {
        TArchivio archive;
        if (!archive.Apri(path))
            state.SkipWithError("open");
        int64_t read = 0;
        while (!archive.Fine()) {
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
            if (floor <= 0)
                continue;
            std::printf("%12lld %14.1f %14.1f %8.2f %14.1f %8.2f\n", static_cast<long long>(n), floor, full,
                        full / floor, date, date / floor);
        }
    }

private:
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
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summary();
    benchmark::Shutdown();
    return 0;
}
