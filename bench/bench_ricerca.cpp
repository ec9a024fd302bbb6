// The search over a year of 100,000 bookings, beside the floor of reading the same file raw in the same run.
//
// Targets: the search with two filled filters within 2 x the raw-read floor and at least 10 x faster than reading
// one record per system call with every field decoded; the search window's list filled with 100,000 lines in
// under a second.

#include "app/Finestre.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Helpers.h"
#include "common/LineList.h"
#include "common/OpenURL.h"
#include "common/Servizi.h"
#include "register/Archivio.h"
#include "register/Prenotazioni.h"
#include "report/PrintService.h"
#include "search/Ricerca.h"
#include "search/RigaRiepilogo.h"
#include "search/TrovaPrenotazioni.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kPrenotazioni = 100000;

const char* const kCognomi[] = {"Rossi",    "Bianchi", "Verdi", "Esposito", "Romano",  "Colombo", "Ricci",
                                "Marino",   "Greco",   "Bruno", "Gallo",    "Conti",   "De Luca", "Costa",
                                "Giordano", "Mancini", "Rizzo", "Lombardi", "Moretti", "Barbieri"};
const char* const kNomi[] = {"Mario", "Luca", "Giulia", "Anna", "Marco", "Sara", "Paolo", "Elena", "Davide"};
const char* const kStati[] = {"Confermata", "Da confermare", "Annullata"};
const char* const kPasti[] = {"Colazione", "Pranzo", "Cena"};
const char* const kNote[] = {"", "compleanno", "tavolo vicino alla finestra", "seggiolone per bambino",
                             "anniversario di matrimonio, torta al cioccolato"};

TScheda prenotazione(int i) {
    TScheda s;
    const int giorno = 1 + i % 28;
    const int mese = 1 + (i / 28) % 12;
    const QString gg = QStringLiteral("%1").arg(giorno, 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(mese, 2, 10, QLatin1Char('0'));
    s.setField(TScheda::GiornoRit, gg);
    s.setField(TScheda::MeseRit, MonthNames().at(mese - 1));
    s.setField(TScheda::AnnoRit, QStringLiteral("2024"));
    s.setField(TScheda::DataRit, gg + u'/' + mm + QLatin1String("/2024"));
    s.setField(TScheda::OraRit, QStringLiteral("%1:30").arg(12 + i % 10));
    s.setField(TScheda::Stato, QLatin1String(kStati[i % 3]));
    // Booking 0 alone carries this customer: a find for it tests every line once and wraps back to the top.
    s.setField(TScheda::Cliente, i == 0 ? QStringLiteral("Zanzibar Unico")
                                        : QLatin1String(kCognomi[i % 20]) + u' ' + QLatin1String(kNomi[i % 9]));
    s.setField(TScheda::Recapito, QStringLiteral("06 %1").arg(5550000 + i));
    s.setField(TScheda::Persone, QString::number(1 + i % 12));
    s.setField(TScheda::Menu, QLatin1String(kPasti[i % 3]));
    s.setField(TScheda::Email, QStringLiteral("cliente%1@esempio.it").arg(i));
    s.setField(TScheda::Segnalazioni, QLatin1String(kNote[i % 5]));
    s.setField(TScheda::Intolleranze, i % 7 == 0 ? QStringLiteral("glutine") : QString());
    s.setField(TScheda::Tavoli, QString::number(1 + i % 40) + QLatin1String(", ") + QString::number(1 + i % 23));
    s.setField(TScheda::Cameriere, QLatin1String(kNomi[(i / 3) % 9]));
    s.setField(TScheda::Note, QLatin1String(kNote[(i / 5) % 5]));
    s.setField(TScheda::Totale, QStringLiteral("%1,50").arg(20 + i % 300));
    return s;
}

// The year's archive, written once for the whole run.
struct Anno {
    QTemporaryDir dir;
    QString path;
    Anno() : path(dir.filePath(QStringLiteral("2024.tav"))) {
        QByteArray bytes;
        bytes.reserve(qsizetype(kPrenotazioni) * TScheda::Dimensione);
        for (int i = 0; i < kPrenotazioni; ++i)
            bytes.append(prenotazione(i).data(), TScheda::Dimensione);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the benchmark archive");
    }
};

Anno& anno() {
    static Anno a;
    return a;
}

TestiFiltro dueFiltri() {
    TestiFiltro t;
    t[2] = QStringLiteral("rossi"); // Cliente
    t[7] = QStringLiteral("12");    // Tavoli
    return t;
}

// The floor: the file read sequentially in large blocks, each record touched once.
void BM_LetturaGrezza(benchmark::State& state) {
    const QByteArray name = QFile::encodeName(anno().path);
    std::vector<char> buffer(542 * TScheda::Dimensione);
    for (auto _ : state) {
        const int fd = open(name.constData(), O_RDONLY);
        long sum = 0;
        ssize_t n;
        while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
            for (ssize_t at = 0; at < n; at += TScheda::Dimensione)
                sum += buffer[at];
        }
        close(fd);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * qint64(kPrenotazioni) * TScheda::Dimensione);
}
BENCHMARK(BM_LetturaGrezza)->Unit(benchmark::kMillisecond);

void BM_RicercaDueFiltri(benchmark::State& state) {
    const CriterioRicerca criterio(dueFiltri());
    qsizetype found = 0;
    for (auto _ : state) {
        const auto esito = CercaPrenotazioni(anno().path, criterio);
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
    const QByteArray name = QFile::encodeName(anno().path);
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

void BM_RigheTutte(benchmark::State& state) {
    std::vector<TScheda> schede;
    schede.reserve(kPrenotazioni);
    for (int i = 0; i < kPrenotazioni; ++i)
        schede.push_back(prenotazione(i));
    for (auto _ : state) {
        QStringList righe;
        righe.reserve(kPrenotazioni);
        for (const TScheda& s : schede)
            righe.append(RigaRiepilogo(s));
        benchmark::DoNotOptimize(righe.data());
    }
}
BENCHMARK(BM_RigheTutte)->Unit(benchmark::kMillisecond);

void BM_TrovaGiroCompleto(benchmark::State& state) {
    const auto esito = CercaPrenotazioni(anno().path, CriterioRicerca(TestiFiltro{}));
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

class NessunBox final : public Dialogs {
public:
    BoxAnswer show(QWidget*, BoxKind, const QString&) override { return BoxAnswer::Ok; }
};
class NessunOpener final : public Opener {
public:
    void open(const QString&) override {}
};
class NessunaStampa final : public PrintService {
public:
    bool print(Report&, QWidget*) override { return false; }
    void preview(Report&, QWidget*) override {}
};

// "Cerca" with no filter in the real window: the archive read, 100,000 lines built, listed and laid out.
void BM_FinestraCentomila(benchmark::State& state) {
    NessunBox dialogs;
    NessunOpener opener;
    SystemClock clock;
    NessunaStampa printer;
    Servizi servizi{dialogs, opener, clock, printer, anno().dir.path() + u'/', [] {}};
    Finestre finestre;
    TfrmPrenotazioni registro(servizi, finestre);
    registro.txtAnno->setText(QStringLiteral("2024"));
    registro.btnApriClick();
    for (auto _ : state) {
        state.PauseTiming();
        auto trova = std::make_unique<TfrmTrovaPrenotazioni>(servizi, registro, &registro);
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
