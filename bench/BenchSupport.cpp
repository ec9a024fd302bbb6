/*
 * Builds synthetic bookings from an index n alone, writes a year's archive of them into a
 * temporary folder, and supplies the floor reader and writer that the benchmarks compare against.
 * Booking derives each field from n by modular arithmetic over small tables, and BookingDistinct
 * starts from it and appends n to the free texts. YearFolder calls a BookingMaker for the first
 * indices and copies those records' bytes for the rest. Floor reuses one 1 MiB buffer for plain
 * POSIX reads and writes, and TimesReporter keeps each function's real time for a later summary.
 */
#include "BenchSupport.h"

#include "common/Helpers.h"

#include <QFile>
#include <QLatin1String>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace bench {

namespace {

// The tables have 20, 9, 3 and 3 entries and are indexed by n % 20, n % 9 and n % 3. Since 20 and
// 9 share no factor, a surname and name pair recurs only every 180 bookings.
const char* const kSurnames[] = {"Rossi",    "Bianchi", "Verdi", "Esposito", "Romano",  "Colombo", "Ricci",
                                 "Marino",   "Greco",   "Bruno", "Gallo",    "Conti",   "De Luca", "Costa",
                                 "Giordano", "Mancini", "Rizzo", "Lombardi", "Moretti", "Barbieri"};
const char* const kNames[] = {"Mario", "Luca", "Giulia", "Anna", "Marco", "Sara", "Paolo", "Elena", "Davide"};
const char* const kStates[] = {"Confermata", "Da confermare", "Annullata"};
const char* const kMeals[] = {"Colazione", "Pranzo", "Cena"};

// The number is padded to width 2 with '0', so 7 gives "07". Values of 100 or more keep all their
// digits.
QString twoDigits(int64_t n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// Each block of 28 consecutive n shares a month. For example, n = 0..27 gives 1, n = 28 gives 2, n
// = 335 gives 12, and n = 336 wraps back to 1.
int BookingMonth(int64_t n) {
    return static_cast<int>(n / 28 % 12) + 1;
}

TScheda Booking(int64_t n) {
    const int month = BookingMonth(n);
    // The day is n % 28 + 1, so it never passes 28 and is valid in every month. For example, n =
    // 30 gives "03/02/2024" with hour 12, since 30 % 10 is 0.
    const QString dd = twoDigits(n % 28 + 1);
    const QString date = dd + u'/' + twoDigits(month) + QStringLiteral("/2024");
    // The hour runs from 12 to 21, so the return time is always earlier than the fixed 22:45.
    const QString hour = QString::number(12 + n % 10);
    TScheda s;
    s.setField(TScheda::GiornoRit, dd);
    // Because month is 1..12, the index into MonthNames() stays in 0..11.
    s.setField(TScheda::MeseRit, MonthNames().at(month - 1));
    s.setField(TScheda::AnnoRit, QStringLiteral("2024"));
    s.setField(TScheda::DataRit, date);
    s.setField(TScheda::OreRit, hour);
    s.setField(TScheda::MinutiRit, QStringLiteral("30"));
    s.setField(TScheda::OraRit, hour + QStringLiteral(":30"));
    s.setField(TScheda::GiornoRic, dd);
    s.setField(TScheda::MeseRic, MonthNames().at(month - 1));
    s.setField(TScheda::AnnoRic, QStringLiteral("2024"));
    s.setField(TScheda::DataRic, date);
    s.setField(TScheda::OreRic, QStringLiteral("22"));
    s.setField(TScheda::MinutiRic, QStringLiteral("45"));
    s.setField(TScheda::OraRic, QStringLiteral("22:45"));
    s.setField(TScheda::Stato, QLatin1String(kStates[n % 3]));
    s.setField(TScheda::Cliente, QLatin1String(kSurnames[n % 20]) + u' ' + QLatin1String(kNames[n % 9]));
    // The number is 5550000 + n, so it is distinct for every booking, unlike the name.
    s.setField(TScheda::Recapito, QStringLiteral("06 %1").arg(5550000 + n));
    s.setField(TScheda::Persone, QString::number(n % 12 + 1));
    s.setField(TScheda::Menu, QLatin1String(kMeals[n % 3]));
    s.setField(TScheda::Email, QStringLiteral("cliente%1@esempio.it").arg(n));
    s.setField(TScheda::Segnalazioni, QStringLiteral("tavolo vicino alla finestra, seggiolone per un bambino"));
    // Only bookings whose n is a multiple of 7 get an intolerance; all others leave the field
    // empty.
    s.setField(TScheda::Intolleranze, n % 7 == 0 ? QStringLiteral("glutine <grave>") : QString());
    s.setField(TScheda::Preferenze, QStringLiteral("vino rosso della casa & acqua frizzante"));
    s.setField(TScheda::Tavoli, QString::number(1 + n % 40) + QStringLiteral(", ") + QString::number(1 + n % 23));
    // n / 3 % 9 changes the waiter every three bookings, and the cycle repeats every 27.
    s.setField(TScheda::Cameriere, QLatin1String(kNames[n / 3 % 9]));
    s.setField(TScheda::Note, QStringLiteral("prezzo concordato € 30 a persona, torta portata dal Caffè Roma"));
    // The total ranges from "20,50" to "319,50".
    s.setField(TScheda::Totale, QStringLiteral("%1,50").arg(20 + n % 300));
    return s;
}

// Keeps every field Booking set and appends n to the texts that must not recur. The intolerance
// gets n only when n % 7 == 0, so the other bookings keep it empty.
TScheda BookingDistinct(int64_t n) {
    TScheda s = Booking(n);
    const QString numero = QString::number(n);
    s.setField(TScheda::Cliente,
               QLatin1String(kSurnames[n % 20]) + u' ' + QLatin1String(kNames[n % 9]) + u' ' + numero);
    s.setField(TScheda::Segnalazioni,
               QStringLiteral("tavolo vicino alla finestra, seggiolone per un bambino, ") + numero);
    if (n % 7 == 0)
        s.setField(TScheda::Intolleranze, QStringLiteral("glutine <grave> ") + numero);
    s.setField(TScheda::Preferenze, QStringLiteral("vino rosso della casa & acqua frizzante ") + numero);
    s.setField(TScheda::Note,
               QStringLiteral("prezzo concordato € 30 a persona, torta portata dal Caffè Roma ") + numero);
    // The integer part is 20 + n % 100000 and the cents are n % 100. For example, n = 1234 gives
    // "1254,34".
    s.setField(TScheda::Totale, QStringLiteral("%1,%2").arg(20 + n % 100000).arg(n % 100, 2, 10, QLatin1Char('0')));
    return s;
}

YearFolder::YearFolder(int64_t bookings, int64_t distinct, const BookingMaker& make) : m_bookings(bookings) {
    // With distinct 0 every booking is made. Otherwise, for example, bookings = 1,000,000 with
    // distinct = 1000 calls make 1000 times and copies those records for the rest.
    const int64_t kinds = distinct > 0 ? std::min(distinct, bookings) : bookings;
    QFile out(archive());
    if (!m_dir.isValid() || !out.open(QIODevice::WriteOnly))
        qFatal("cannot create the benchmark archive");
    QByteArray pattern; // the distinct bookings, kept only when they repeat
    // Written in pieces of 8 MiB at aligned offsets: the page cache then holds the file in large pages, as after one
    // large write, whichever way a program reads it.
    constexpr qsizetype kPiece = 8 * kBlock;
    QByteArray block;
    // Before an append the block is under kPiece bytes, so it never grows past kPiece + one
    // record. This reserve therefore avoids any reallocation.
    block.reserve(kPiece + TScheda::Dimensione);
    for (int64_t n = 0; n < bookings; ++n) {
        if (n < kinds) {
            const TScheda s = make(n);
            block.append(s.data(), TScheda::Dimensione);
            // The pattern is filled only when later bookings will copy from it.
            if (kinds < bookings)
                pattern.append(s.data(), TScheda::Dimensione);
        } else {
            // Booking n copies record n % kinds. For example, with kinds = 1000, booking 2500
            // repeats booking 500.
            block.append(pattern.constData() + n % kinds * TScheda::Dimensione, TScheda::Dimensione);
        }
        const bool last = n + 1 == bookings;
        if (block.size() >= kPiece || last) {
            // Every write but the last is exactly kPiece bytes, so each one starts at a multiple
            // of 8 MiB. The last write empties whatever is left.
            const qsizetype piece = last ? block.size() : kPiece;
            if (out.write(block.constData(), piece) != piece)
                qFatal("cannot write the benchmark archive");
            // The bytes past kPiece stay in the block and start the next piece.
            block.remove(0, piece);
        }
    }
    if (!out.flush())
        qFatal("cannot write the benchmark archive");
}

// The buffer is filled once so that write emits defined bytes in every block.
Floor::Floor() : m_buffer(new char[kBlock]) {
    std::fill_n(m_buffer.get(), kBlock, 'x');
}

int64_t Floor::read(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // A read error ends the loop and returns the bytes read so far. Callers detect a short file by
    // comparing with the expected size.
    if (fd < 0)
        return -1;
    int64_t total = 0;
    unsigned char sum = 0;
    for (ssize_t n; (n = ::read(fd, m_buffer.get(), kBlock)) > 0;) {
        total += n;
        // XORing one byte per block and passing the sum to DoNotOptimize keeps the reads from
        // being dropped as unused.
        sum ^= static_cast<unsigned char>(m_buffer[0]);
    }
    ::close(fd);
    benchmark::DoNotOptimize(sum);
    return total;
}

bool Floor::write(const QString& path, int64_t bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    // The last block is whatever remains; for example, 2.5 MiB is written as 1, 1 and 0.5 MiB.
    // With 0 bytes, nothing is written and an empty file is still synced.
    for (int64_t rest = bytes; rest > 0 && ok; rest -= kBlock) {
        const size_t n = static_cast<size_t>(std::min(rest, kBlock));
        ok = ::write(fd, m_buffer.get(), n) == static_cast<ssize_t>(n);
    }
    // fsync and close run even after a failed write, so the descriptor is always released.
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

void TimesReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Only successful iteration runs are kept, and repetition aggregates are skipped. A later
        // run of the same function name replaces the earlier one.
        if (!run.error_occurred && run.run_type == Run::RT_Iteration)
            m_ms[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
}

double TimesReporter::ms(const std::string& name) const {
    const auto it = m_ms.find(name);
    return it == m_ms.end() ? 0 : it->second;
}

void MeasureReadFloor(benchmark::State& state, const YearFolder& year) {
    // The floor is built outside the timed loop, so its buffer allocation is not measured.
    Floor floor;
    const QString path = year.archive();
    for (auto _ : state) {
        if (floor.read(path) != year.bytes())
            state.SkipWithError("short read");
    }
}

} // namespace bench
