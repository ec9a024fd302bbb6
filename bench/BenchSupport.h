// What the benchmarks share: synthetic bookings, a year's archive of them written once into a temporary program
// folder, the floor every reader and writer is measured against (plain sequential 1 MiB reads and writes), and
// services that show, open and print nothing for the windows measured without a user.
#pragma once

#include "common/Clock.h"
#include "common/OpenURL.h"
#include "register/archive/Scheda.h"
#include "report/PrintService.h"
#include "widgets/Dialogs.h"
#include "widgets/Servizi.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace bench {

// The size of one block of the floor.
constexpr int64_t kBlock = 1 << 20;

// Month (1-12) of the n-th synthetic booking: 28 days of each month in turn, a whole year every 336 bookings.
int BookingMonth(int64_t n);

// The n-th synthetic booking of 2024, every field filled with plausible text: customers, states, tables and waiters
// drawn from small tables (so that "rossi" in the customer and "12" in the tables select a few hundred of
// 100,000), long remarks with Windows-1252 letters (è, €), a distinct telephone number and e-mail address.
TScheda Booking(int64_t n);

// The n-th booking with texts of its own: its customer, remarks, preferences, notes and amount recur in no other
// booking (the date, times, state, meal, persons, tables and waiter still do, as in any restaurant's year). The worst
// case for lists that keep a column's recurring texts once.
TScheda BookingDistinct(int64_t n);

using BookingMaker = std::function<TScheda(int64_t)>;

// The program folder of a run, in a temporary folder removed at the end, holding the archive "2024.tav" of
// `bookings` bookings. The first `distinct` bookings come from `make`, then repeat in the same order (writing a
// million distinct bookings would take longer than the benchmarks); 0 makes every booking distinct.
// A failure to write the archive ends the program: no figure would mean anything.
class YearFolder {
public:
    explicit YearFolder(int64_t bookings, int64_t distinct = 0, const BookingMaker& make = Booking);
    QString folder() const { return m_dir.path() + u'/'; }
    QString archive() const { return m_dir.filePath(QStringLiteral("2024.tav")); }
    int64_t bookings() const { return m_bookings; }
    int64_t bytes() const { return m_bookings * TScheda::Dimensione; }

private:
    QTemporaryDir m_dir;
    int64_t m_bookings;
};

// The floor: the least any reader or writer of the same bytes can cost, with one 1 MiB buffer kept across
// iterations.
class Floor {
public:
    Floor();
    // Reads the whole file in 1 MiB blocks, touching each block; the bytes read, or -1 if it cannot be opened.
    int64_t read(const QString& path);
    // Writes `bytes` bytes in 1 MiB blocks into a new file, flushed to the disk as a saved export is; false on any
    // failure.
    bool write(const QString& path, int64_t bytes);

private:
    std::unique_ptr<char[]> m_buffer;
};

// The floor of a program that reads one year: the year's archive read whole at every iteration.
void MeasureReadFloor(benchmark::State& state, const YearFolder& year);

// The usual console table, keeping each benchmark's real time per iteration (ms) for a summary after the run.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The time of the benchmark function `name`, 0 when it did not run or failed.
    double ms(const std::string& name) const;

private:
    std::map<std::string, double> m_ms;
};

// Every box answered OK at once, nothing opened, and a printer that prepares the report without printing it.
class SilentDialogs final : public Dialogs {
public:
    BoxAnswer show(QWidget*, BoxKind, const QString&) override { return BoxAnswer::Ok; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
};
class SilentOpener final : public Opener {
public:
    bool open(const QString&) override { return true; }
};
class SilentPrinter final : public PrintService {
public:
    bool print(Report&, QWidget*) override { return false; }
    void preview(Report&, QWidget*) override {}
};

// The services of a window measured without a user: silent boxes, opener and printer, the system clock.
struct SilentServices {
    explicit SilentServices(const QString& programFolder)
        : servizi{dialogs, opener, clock, printer, programFolder, [] {}} {}
    SilentServices(const SilentServices&) = delete;
    SilentServices& operator=(const SilentServices&) = delete;

    SilentDialogs dialogs;
    SilentOpener opener;
    SystemClock clock;
    SilentPrinter printer;
    Servizi servizi;
};

} // namespace bench
