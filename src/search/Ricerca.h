#pragma once

#include "register/archive/Scheda.h"
#include "search/RigaRiepilogo.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <stop_token>
#include <vector>

// The ten filters of the search window, in the order of its Enter chain, and the record field each one matches.
constexpr int NumeroFiltri = 10;
constexpr std::array<TScheda::Campo, NumeroFiltri> CampiFiltro = {
    TScheda::DataRit,      TScheda::Stato,      TScheda::Cliente, TScheda::Menu,      TScheda::Segnalazioni,
    TScheda::Intolleranze, TScheda::Preferenze, TScheda::Tavoli,  TScheda::Cameriere, TScheda::Note,
};
using TestiFiltro = std::array<QString, NumeroFiltri>;

// The required count: how many filters hold something other than blanks and control characters.
int FiltriRichiesti(const TestiFiltro& testi);

// Which bookings a search lists. Each filter, as typed (not trimmed), counts one match when its record field
// contains it (A-Z folded, an empty filter is contained in nothing); a booking is listed when its matches reach
// the required count. So a filter of blanks is never required, yet it can make up for a filled filter that
// did not match.
// The match runs on the record's bytes: each filter is turned into Windows-1252 once; a filter holding a
// character the code page cannot hold matches nothing.
class CriterioRicerca final {
public:
    explicit CriterioRicerca(const TestiFiltro& testi);
    CriterioRicerca(const TestiFiltro& testi, int richiesti);

    int richiesti() const { return m_richiesti; }
    int corrispondenze(const TScheda& scheda) const;
    bool accetta(const TScheda& scheda) const;

private:
    struct Filtro {
        TScheda::Campo campo;
        QByteArray cercato; // Windows-1252, A-Z folded, not empty
    };
    std::vector<Filtro> m_filtri; // only the filters that can match something
    int m_richiesti = 0;
};

// The lines of the listed bookings, in archive order, each with the 1-based position of its booking.
struct EsitoRicerca {
    RigheRiepilogo righe;
};

// One pass over the archive at `path` (created empty when missing). None when the archive cannot be opened,
// created, read or closed (`errore` then says why, `codice` gives the system's error code), or when `ferma` asked to
// stop.
std::optional<EsitoRicerca> CercaPrenotazioni(const QString& path, const CriterioRicerca& criterio,
                                              QString* errore = nullptr, int* codice = nullptr,
                                              std::stop_token ferma = {});
