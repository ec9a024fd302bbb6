#include "search/Ricerca.h"

#include "common/Cp1252.h"
#include "common/Helpers.h"
#include "register/Archivio.h"
#include "search/RigaRiepilogo.h"

#include <QFile>
#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

inline unsigned char minuscola(unsigned char b) {
    return b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b;
}

// `cercato` is folded and not empty.
bool contieneByte(QByteArrayView campo, const QByteArray& cercato) {
    const auto* testo = reinterpret_cast<const unsigned char*>(campo.data());
    const auto* ago = reinterpret_cast<const unsigned char*>(cercato.constData());
    const qsizetype m = cercato.size();
    const qsizetype ultimo = campo.size() - m;
    const unsigned char primo = ago[0];
    for (qsizetype i = 0; i <= ultimo; ++i) {
        if (minuscola(testo[i]) != primo)
            continue;
        qsizetype k = 1;
        while (k < m && minuscola(testo[i + k]) == ago[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

} // namespace

int FiltriRichiesti(const TestiFiltro& testi) {
    int n = 0;
    for (const QString& t : testi) {
        if (!Trimmed(t).isEmpty())
            ++n;
    }
    return n;
}

CriterioRicerca::CriterioRicerca(const TestiFiltro& testi) : CriterioRicerca(testi, FiltriRichiesti(testi)) {}

CriterioRicerca::CriterioRicerca(const TestiFiltro& testi, int richiesti) : m_richiesti(richiesti) {
    for (int i = 0; i < NumeroFiltri; ++i) {
        const QString t = LowerCased(testi[i]);
        if (t.isEmpty() || !Cp1252::canEncode(t))
            continue;
        m_filtri.push_back({CampiFiltro[i], Cp1252::encode(t)});
    }
}

int CriterioRicerca::corrispondenze(const TScheda& scheda) const {
    int n = 0;
    for (const Filtro& f : m_filtri) {
        if (contieneByte(scheda.rawField(f.campo), f.cercato))
            ++n;
    }
    return n;
}

bool CriterioRicerca::accetta(const TScheda& scheda) const {
    int trovati = 0;
    auto restanti = static_cast<int>(m_filtri.size());
    for (const Filtro& f : m_filtri) {
        if (trovati >= m_richiesti)
            return true;
        if (trovati + restanti < m_richiesti)
            return false;
        --restanti;
        if (contieneByte(scheda.rawField(f.campo), f.cercato))
            ++trovati;
    }
    return trovati >= m_richiesti;
}

namespace {

// The search reads the archive through a read-only memory map: no copy of the year's bytes, and only the pages of
// the fields that the filters need are touched. A file shortened by another program while it is mapped raises
// SIGBUS on the pages that are gone; the reads below are guarded so that this becomes a failed search, not a crash.
sigjmp_buf g_salto;
volatile sig_atomic_t g_inLettura = 0;

void suErroreBus(int segnale, siginfo_t*, void*) {
    if (g_inLettura) {
        g_inLettura = 0;
        siglongjmp(g_salto, 1);
    }
    std::signal(segnale, SIG_DFL);
    std::raise(segnale);
}

class GuardiaBus final {
public:
    GuardiaBus() {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_sigaction = suErroreBus;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER; // the jump leaves the handler: SIGBUS must not stay blocked
        sigemptyset(&sa.sa_mask);
        sigaction(SIGBUS, &sa, &m_prima);
    }
    ~GuardiaBus() { sigaction(SIGBUS, &m_prima, nullptr); }
    GuardiaBus(const GuardiaBus&) = delete;
    GuardiaBus& operator=(const GuardiaBus&) = delete;

private:
    struct sigaction m_prima;
};

inline const TScheda& schedaIn(const char* base, qint64 i) {
    static_assert(alignof(TScheda) == 1 && sizeof(TScheda) == TScheda::Dimensione);
    return *reinterpret_cast<const TScheda*>(base + i * TScheda::Dimensione);
}

// The 0-based indices of the accepted records into `scelte` (room for n); -1 when a page could not be read.
// Nothing in here owns memory, so the guard's jump skips no destructor.
qint64 scegliProtetto(const char* base, qint64 n, const CriterioRicerca& criterio, qint64* scelte) {
    if (sigsetjmp(g_salto, 0) != 0)
        return -1;
    g_inLettura = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    qint64 k = 0;
    for (qint64 i = 0; i < n; ++i) {
        if (criterio.accetta(schedaIn(base, i)))
            scelte[k++] = i;
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_inLettura = 0;
    return k;
}

bool copiaProtetta(TScheda& dst, const char* base, qint64 i) {
    if (sigsetjmp(g_salto, 0) != 0)
        return false;
    g_inLettura = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    dst.assign(base + i * TScheda::Dimensione);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_inLettura = 0;
    return true;
}

// The whole records of the archive, mapped read-only; not mapped when the file system cannot map it.
class Mappa final {
public:
    Mappa(const QString& path, qint64 numero) {
        const qint64 byte = numero * TScheda::Dimensione;
        m_fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0 || byte <= 0)
            return;
        void* p = mmap(nullptr, static_cast<size_t>(byte), PROT_READ, MAP_SHARED | MAP_POPULATE, m_fd, 0);
        if (p == MAP_FAILED)
            return;
        m_base = static_cast<const char*>(p);
        m_byte = byte;
    }
    ~Mappa() {
        if (m_base)
            munmap(const_cast<char*>(m_base), static_cast<size_t>(m_byte));
        if (m_fd >= 0)
            close(m_fd);
    }
    Mappa(const Mappa&) = delete;
    Mappa& operator=(const Mappa&) = delete;
    const char* base() const { return m_base; }

private:
    int m_fd = -1;
    const char* m_base = nullptr;
    qint64 m_byte = 0;
};

std::optional<EsitoRicerca> cercaMappata(const Mappa& mappa, qint64 numero, const CriterioRicerca& criterio) {
    std::vector<qint64> scelte(static_cast<size_t>(numero));
    const GuardiaBus guardia;
    const qint64 k = scegliProtetto(mappa.base(), numero, criterio, scelte.data());
    if (k < 0)
        return std::nullopt;
    EsitoRicerca esito;
    esito.righe.reserve(k);
    esito.posizioni.reserve(k);
    TScheda scheda;
    for (qint64 j = 0; j < k; ++j) {
        if (!copiaProtetta(scheda, mappa.base(), scelte[j]))
            return std::nullopt;
        esito.righe.append(RigaRiepilogo(scheda));
        esito.posizioni.append(scelte[j] + 1);
    }
    return esito;
}

} // namespace

std::optional<EsitoRicerca> CercaPrenotazioni(const QString& path, const CriterioRicerca& criterio, QString* errore) {
    TArchivio archivio;
    const auto fallito = [&](const QString& motivo) -> std::optional<EsitoRicerca> {
        if (errore)
            *errore = motivo.isEmpty() ? archivio.errore() : motivo;
        (void)archivio.Chiudi();
        return std::nullopt;
    };
    // Opening through the archive object creates a missing year and refuses one that cannot be written.
    if (!archivio.Apri(path))
        return fallito({});
    const std::optional<qint64> numero = archivio.NumeroSchede();
    if (!numero)
        return fallito({});

    std::optional<EsitoRicerca> esito;
    if (*numero == 0) {
        esito.emplace();
    } else if (const Mappa mappa(path, *numero); mappa.base()) {
        esito = cercaMappata(mappa, *numero, criterio);
        if (!esito)
            return fallito(QStringLiteral("lettura: l'archivio si è accorciato durante la ricerca (") + path + u')');
    } else {
        // No map on this file system: the archive's own sequential reading.
        esito.emplace();
        while (!archivio.Fine()) {
            const TScheda* scheda = archivio.LeggiSeguenteVista();
            if (!scheda)
                return fallito({});
            if (!criterio.accetta(*scheda))
                continue;
            esito->righe.append(RigaRiepilogo(*scheda));
            esito->posizioni.append(archivio.Posizione());
        }
    }
    if (!archivio.Chiudi())
        return fallito({});
    return esito;
}
