// The program's first window against a bare Qt window (finestra_nuda), started in pairs on one X server: the time
// from the start of each process until its first window is mapped and drawn, and the process's peak memory by then. Run
// under an X server (DISPLAY); without one, the benchmark starts its own Xvfb. The data folder holds its store already,
// as at every start but the first.
#include "BenchSupport.h"
#include "access/PasswordIniziale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

struct Avvio {
    double mappata = 0;  // from the start of the process to its first window mapped
    double secondi = 0;  // to that window drawn
    double processore = 0; // the processor time the process had by then, its threads together
    double piccoMiB = 0; // peak resident memory by then
};

struct Campioni {
    std::vector<double> nuda, testo, ornelta, mappataNuda, mappataOrnelta, piccoNuda, piccoOrnelta;
    std::vector<double> processoreNuda, processoreTesto, processoreOrnelta;
};
Campioni& campioni() {
    static Campioni c;
    return c;
}

// The X server the windows open on: the one of DISPLAY, else an Xvfb of our own.
class ServerX {
public:
    ServerX() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            m_schermo = d;
            return;
        }
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1366x768x24")});
        if (m_xvfb.waitForStarted(30000) && m_xvfb.waitForReadyRead(30000))
            m_schermo = ':' + m_xvfb.readAllStandardOutput().trimmed().toStdString();
    }
    ~ServerX() {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(10000);
        }
    }
    ServerX(const ServerX&) = delete;
    ServerX& operator=(const ServerX&) = delete;
    const std::string& schermo() const { return m_schermo; }

private:
    QProcess m_xvfb;
    std::string m_schermo;
};

class Banco {
public:
    Banco() {
        if (m_server.schermo().empty())
            return;
        m_connessione = xcb_connect(m_server.schermo().c_str(), nullptr);
        if (xcb_connection_has_error(m_connessione))
            return;
        // Every window mapped on the screen is reported to us.
        const xcb_screen_t* schermo = xcb_setup_roots_iterator(xcb_get_setup(m_connessione)).data;
        const uint32_t eventi = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const xcb_query_extension_reply_t* danno = xcb_get_extension_data(m_connessione, &xcb_damage_id);
        if (!danno || !danno->present)
            return;
        m_primoEventoDanno = danno->first_event;
        std::free(xcb_damage_query_version_reply(
            m_connessione, xcb_damage_query_version(m_connessione, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        xcb_change_window_attributes(m_connessione, schermo->root, XCB_CW_EVENT_MASK, &eventi);
        xcb_flush(m_connessione);

        m_cartella = m_dati.path().toStdString() + '/';
        if (CreaStoreIniziale(QString::fromStdString(m_cartella)) == StoreIniziale::Errore)
            return;
        for (char** e = environ; *e; ++e) {
            const std::string voce = *e;
            if (voce.rfind("DISPLAY=", 0) != 0 && voce.rfind("QT_QPA_PLATFORM=", 0) != 0)
                m_ambiente.push_back(voce);
        }
        m_ambiente.push_back("DISPLAY=" + m_server.schermo());
        m_ambiente.push_back("QT_QPA_PLATFORM=xcb");
        m_pronto = true;
    }
    ~Banco() {
        if (m_connessione)
            xcb_disconnect(m_connessione);
    }
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    bool pronto() const { return m_pronto; }

    bool nuda(Avvio& a) { return avvia({ORNELTA_FINESTRA_NUDA}, a); }
    bool conTesto(Avvio& a) { return avvia({ORNELTA_FINESTRA_NUDA, "--testo"}, a); }
    bool ornelta(Avvio& a) { return avvia({ORNELTA_PROGRAMMA, "--cartella", m_cartella}, a); }

private:
    // Starts the program, waits for its first window to be mapped, then ends it.
    bool avvia(const std::vector<std::string>& argomenti, Avvio& a) {
        while (xcb_generic_event_t* vecchio = xcb_poll_for_event(m_connessione))
            std::free(vecchio);
        std::vector<char*> argv;
        for (const std::string& s : argomenti)
            argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& s : m_ambiente)
            envp.push_back(const_cast<char*>(s.c_str()));
        envp.push_back(nullptr);

        a = Avvio();
        const auto inizio = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            return false;
        const bool disegnata = attendiFinestra(inizio, a);
        a.piccoMiB = picco(pid);
        a.processore = processore(pid);
        ::kill(pid, SIGKILL);
        int stato = 0;
        while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
        }
        return disegnata;
    }

    // The high-water mark of the process's memory since it started its program (the spawning process's own memory,
    // which a child shares until then, would count in what the system reports at its end).
    static double picco(pid_t pid) {
        QFile stato(QStringLiteral("/proc/%1/status").arg(pid));
        if (!stato.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& riga : stato.readAll().split('\n'))
            if (riga.startsWith("VmHWM:"))
                return riga.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        return 0;
    }

    // Every window the process creates is watched for its first drawing (from its creation on, so that nothing
    // drawn right after it is mapped is missed); true once one of them has been mapped and drawn.
    // The time the process's threads have run, in seconds: what a loaded machine changes least.
    static double processore(pid_t pid) {
        double secondi = 0;
        const QDir fili(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString& filo : fili.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(fili.filePath(filo + QStringLiteral("/schedstat")));
            if (stat.open(QIODevice::ReadOnly))
                secondi += stat.readAll().split(' ').first().toDouble() / 1e9;
        }
        return secondi;
    }

    bool attendiFinestra(std::chrono::steady_clock::time_point inizio, Avvio& a) {
        const int fd = xcb_get_file_descriptor(m_connessione);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const auto trascorsi = [inizio] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        };
        while (std::chrono::steady_clock::now() < limite) {
            while (xcb_generic_event_t* evento = xcb_poll_for_event(m_connessione)) {
                const uint8_t tipo = evento->response_type & ~0x80;
                if (tipo == XCB_CREATE_NOTIFY) {
                    const auto* creata = reinterpret_cast<xcb_create_notify_event_t*>(evento);
                    if (!creata->override_redirect) {
                        xcb_damage_create(m_connessione, xcb_generate_id(m_connessione), creata->window,
                                          XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                        xcb_flush(m_connessione);
                    }
                } else if (tipo == XCB_MAP_NOTIFY && a.mappata == 0 &&
                           !reinterpret_cast<xcb_map_notify_event_t*>(evento)->override_redirect) {
                    a.mappata = trascorsi();
                } else if (tipo == m_primoEventoDanno + XCB_DAMAGE_NOTIFY && a.mappata > 0) {
                    a.secondi = trascorsi();
                    std::free(evento);
                    return true;
                }
                std::free(evento);
            }
            if (xcb_connection_has_error(m_connessione))
                return false;
            pollfd attesa{fd, POLLIN, 0};
            ::poll(&attesa, 1, 100);
        }
        return false;
    }

    ServerX m_server;
    xcb_connection_t* m_connessione = nullptr;
    uint8_t m_primoEventoDanno = 0;
    QTemporaryDir m_dati;
    std::string m_cartella;
    std::vector<std::string> m_ambiente;
    bool m_pronto = false;
};

Banco& banco() {
    static Banco b;
    return b;
}

// One set each repetition: the bare window, the window with a line of text, then the program; the time shown is the
// program's.
void PrimaFinestra(benchmark::State& state) {
    if (!banco().pronto()) {
        state.SkipWithError("no X server: install xvfb or set DISPLAY");
        return;
    }
    for (auto _ : state) {
        Avvio nuda;
        Avvio testo;
        Avvio ornelta;
        if (!banco().nuda(nuda) || !banco().conTesto(testo) || !banco().ornelta(ornelta)) {
            state.SkipWithError("a window did not appear within a minute");
            return;
        }
        state.SetIterationTime(ornelta.secondi);
        state.counters["mappata_ms"] = ornelta.mappata * 1000;
        state.counters["nuda_ms"] = nuda.secondi * 1000;
        state.counters["testo_ms"] = testo.secondi * 1000;
        state.counters["processore_ms"] = ornelta.processore * 1000;
        state.counters["rapporto"] = ornelta.secondi / nuda.secondi;
        state.counters["picco_MiB"] = ornelta.piccoMiB;
        state.counters["picco_nuda_MiB"] = nuda.piccoMiB;
        Campioni& c = campioni();
        c.nuda.push_back(nuda.secondi);
        c.ornelta.push_back(ornelta.secondi);
        c.testo.push_back(testo.secondi);
        c.processoreNuda.push_back(nuda.processore);
        c.processoreTesto.push_back(testo.processore);
        c.processoreOrnelta.push_back(ornelta.processore);
        c.mappataNuda.push_back(nuda.mappata);
        c.mappataOrnelta.push_back(ornelta.mappata);
        c.piccoNuda.push_back(nuda.piccoMiB);
        c.piccoOrnelta.push_back(ornelta.piccoMiB);
    }
}
BENCHMARK(PrimaFinestra)->UseManualTime()->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond);

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Campioni& c = campioni();
    if (!c.ornelta.empty()) {
        const double nuda = mediana(c.nuda);
        const double ornelta = mediana(c.ornelta);
        const double testo = mediana(c.testo);
        std::printf("\nFirst window drawn, median of %zu pairs: Ornelta %.0f ms, bare Qt window %.0f ms: %.2f x "
                    "(target <= 1.5 x); the bare window with a line of text %.0f ms: %.2f x.\nMapped: %.0f ms "
                    "against %.0f ms. Peak memory: %.0f MiB against %.0f MiB.\n",
                    c.ornelta.size(), ornelta * 1000, nuda * 1000, ornelta / nuda, testo * 1000, ornelta / testo,
                    mediana(c.mappataOrnelta) * 1000, mediana(c.mappataNuda) * 1000, mediana(c.piccoOrnelta),
                    mediana(c.piccoNuda));
        const double pn = mediana(c.processoreNuda);
        const double pt = mediana(c.processoreTesto);
        const double po = mediana(c.processoreOrnelta);
        std::printf("Processor time by then: Ornelta %.0f ms, bare window %.0f ms: %.2f x; with a line of text %.0f ms: "
                    "%.2f x.\n",
                    po * 1000, pn * 1000, po / pn, pt * 1000, po / pt);
    }
    return 0;
}
