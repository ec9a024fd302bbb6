#include "search/Ricerca.h"

#include "common/Cp1252.h"
#include "common/Helpers.h"
#include "register/archive/Archivio.h"
#include "search/RigaRiepilogo.h"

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

std::optional<EsitoRicerca> CercaPrenotazioni(const QString& path, const CriterioRicerca& criterio, QString* errore,
                                              int* codice, std::stop_token ferma) {
    TArchivio archivio;
    const auto fallito = [&](const QString& motivo) -> std::optional<EsitoRicerca> {
        if (errore)
            *errore = motivo.isEmpty() ? archivio.errore() : motivo;
        if (codice)
            *codice = archivio.codice();
        (void)archivio.Chiudi();
        return std::nullopt;
    };
    // Opening through the archive object creates a missing year and refuses one that cannot be written.
    if (!archivio.Apri(path))
        return fallito({});

    // One pass through the archive's own buffer: memory stays flat whatever the year's size, and each buffer is read
    // under a shared lock, so a booking being rewritten meanwhile is listed whole. The filters look at the buffered
    // bytes; only the bookings listed are copied, as their lines.
    std::optional<EsitoRicerca> esito(std::in_place);
    while (!archivio.Fine()) {
        if (ferma.stop_requested())
            return fallito(QStringLiteral("ricerca interrotta"));
        const TScheda* scheda = archivio.LeggiSeguenteVista();
        if (!scheda)
            return fallito({});
        if (!criterio.accetta(*scheda))
            continue;
        esito->righe.aggiungi(*scheda, archivio.Posizione());
    }
    if (!archivio.Chiudi())
        return fallito({});
    return esito;
}
