#include "app/Programma.h"

#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "app/Avvio.h"
#include "export/ExpPrenotazioni.h"
#include "register/Prenotazioni.h"
#include "search/TrovaPrenotazioni.h"
#include "service/Servizio.h"
#include "summaries/CalendarioServizi.h"
#include "summaries/RiepAnnuale.h"
#include "summaries/RiepGiornaliero.h"
#include "summaries/RiepIntervallo.h"
#include "summaries/RiepMensile.h"
#include "widgets/IndicatoreAttesa.h"

#include <QLabel>

QWidget* FinestreProgramma::finestra(Finestra finestra) const {
    switch (finestra) {
    case Finestra::Password:
        return password;
    case Finestra::Avvio:
        return avvio;
    case Finestra::CambiaPassword:
        return cambiaPassword;
    case Finestra::Prenotazioni:
        return prenotazioni;
    case Finestra::CalendarioServizi:
        return calendarioServizi;
    case Finestra::RiepAnnuale:
        return riepAnnuale;
    case Finestra::RiepGiornaliero:
        return riepGiornaliero;
    case Finestra::RiepMensile:
        return riepMensile;
    case Finestra::RiepIntervallo:
        return riepIntervallo;
    case Finestra::Servizio:
        return servizio;
    }
    return nullptr;
}

bool FinestreProgramma::mostra(Finestra scelta) {
    QWidget* w = finestra(scelta);
    if (!w)
        return false;
    // The login and the change of password are fixed-size windows; every other long-lived window is maximised.
    if (scelta == Finestra::Password || scelta == Finestra::CambiaPassword)
        w->show();
    else
        w->showMaximized();
    return true;
}

void FinestreProgramma::riprendiLogin() {
    if (password)
        password->riprendi();
}

void FinestreProgramma::apriRicerca(QWidget* sopra, const QString& memoria) {
    if (!m_servizi)
        return;
    auto* trova = new TfrmTrovaPrenotazioni(*m_servizi, *this, sopra);
    trova->lblMemory->setText(memoria);
    trova->exec();
    delete trova;
}

void FinestreProgramma::apriEsportazione(QWidget* sopra) {
    if (!m_servizi)
        return;
    auto* esporta = new TfrmExpPrenotazioni(*m_servizi, *this, sopra);
    esporta->exec();
    delete esporta;
}

QString FinestreProgramma::percorsoArchivio() const {
    return prenotazioni ? prenotazioni->percorsoArchivio() : QString();
}

bool FinestreProgramma::mostraScheda(QWidget* sopra, const TScheda& scheda, qint64 posizione) {
    return !prenotazioni || prenotazioni->apriScheda(sopra, scheda, posizione);
}

QString FinestreProgramma::campoCalendario(QStringView nome) const {
    return calendarioServizi ? calendarioServizi->campo(nome) : QString();
}

bool FinestreProgramma::mostraServizio(const QDate& data, const QString& pasto, Finestra ritorno) {
    if (!servizio)
        return false;
    servizio->imposta(data, pasto, ritorno);
    return mostra(Finestra::Servizio);
}

bool FinestreProgramma::riprendi(Finestra scelta) {
    if (scelta == Finestra::Prenotazioni && prenotazioni)
        prenotazioni->riprendi();
    return mostra(scelta);
}

bool FinestreProgramma::apriNelRegistro(QWidget* sopra, const QString& anno, const TScheda& scheda, qint64 posizione) {
    if (!prenotazioni || !prenotazioni->apriDalServizio(sopra, anno, scheda, posizione))
        return false;
    return riprendi(Finestra::Prenotazioni);
}

template <class W> W* Programma::crea(Servizi& servizi) {
    auto* finestra = new W(servizi, m_finestre);
    m_ordine.push_back(finestra);
    return finestra;
}

Programma::Programma(Servizi& servizi) : m_finestre(servizi) {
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
    m_finestre.servizio = crea<TfrmServizio>(servizi);
    m_attesa = std::make_unique<IndicatoreAttesa>();
}

Programma::~Programma() {
    m_finestre = FinestreProgramma();
    for (auto it = m_ordine.rbegin(); it != m_ordine.rend(); ++it)
        delete *it;
}
