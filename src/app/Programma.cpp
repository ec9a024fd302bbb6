#include "app/Programma.h"

#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "app/Avvio.h"
#include "register/Prenotazioni.h"
#include "summaries/CalendarioServizi.h"
#include "summaries/RiepAnnuale.h"
#include "summaries/RiepGiornaliero.h"
#include "summaries/RiepIntervallo.h"
#include "summaries/RiepMensile.h"

template <class W> W* Programma::crea(Servizi& servizi) {
    auto* finestra = new W(servizi, m_finestre);
    m_ordine.push_back(finestra);
    return finestra;
}

Programma::Programma(Servizi& servizi) {
    // Each window is stored as soon as it exists, so a window created later already finds the earlier ones.
    m_finestre.password = crea<TfrmPassword>(servizi);
    m_finestre.avvio = crea<TfrmAvvio>(servizi);
    m_finestre.cambiaPassword = crea<TfrmCambiaPassword>(servizi);
    m_finestre.prenotazioni = crea<TfrmPrenotazioni>(servizi);
    m_finestre.calendarioServizi = crea<TfrmCalendarioServizi>(servizi);
    m_finestre.riepAnnuale = crea<TfrmRiepAnnuale>(servizi);
    m_finestre.riepGiornaliero = crea<TfrmRiepGiornaliero>(servizi);
    m_finestre.riepMensile = crea<TfrmRiepMensile>(servizi);
    m_finestre.riepIntervallo = crea<TfrmRiepIntervallo>(servizi);
}

Programma::~Programma() {
    m_finestre = Finestre{};
    for (auto it = m_ordine.rbegin(); it != m_ordine.rend(); ++it)
        delete *it;
}
