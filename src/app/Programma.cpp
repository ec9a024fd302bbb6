#include "app/Programma.h"

#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "app/Avvio.h"
#include "export/ExpPrenotazioni.h"
#include "guests/DatiCliente.h"
#include "register/Prenotazioni.h"
#include "room/Sala.h"
#include "search/TrovaPrenotazioni.h"
#include "service/Servizio.h"
#include "summaries/CalendarioServizi.h"
#include "summaries/RiepAnnuale.h"
#include "summaries/RiepGiornaliero.h"
#include "summaries/RiepIntervallo.h"
#include "summaries/RiepMensile.h"
#include "widgets/IndicatoreAttesa.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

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
    if (m_completa)
        m_completa();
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

void FinestreProgramma::apriDatiCliente(QWidget* sopra, const QString& ricerca) {
    if (!m_servizi)
        return;
    auto* dati = new TfrmDatiCliente(*m_servizi, sopra);
    dati->cercaAllApertura(ricerca);
    dati->exec();
    delete dati;
}

void FinestreProgramma::apriSala(QWidget* sopra) {
    if (m_servizi)
        TfrmSala::apri(*m_servizi, sopra);
}

QString FinestreProgramma::percorsoArchivio() const {
    return prenotazioni ? prenotazioni->percorsoArchivio() : QString();
}

bool FinestreProgramma::mostraScheda(QWidget* sopra, const TScheda& scheda, qint64 posizione) {
    return !prenotazioni || prenotazioni->apriScheda(sopra, scheda, posizione);
}

void FinestreProgramma::portaInPrimoPiano() {
    QWidget* w = QApplication::activeModalWidget();
    for (Finestra f : {Finestra::Password, Finestra::Avvio, Finestra::CambiaPassword, Finestra::Prenotazioni,
                       Finestra::CalendarioServizi, Finestra::RiepAnnuale, Finestra::RiepGiornaliero,
                       Finestra::RiepMensile, Finestra::RiepIntervallo, Finestra::Servizio}) {
        if (w)
            break;
        if (QWidget* candidata = finestra(f); candidata && candidata->isVisible())
            w = candidata;
    }
    if (!w)
        return;
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
    // A desktop that keeps other programs from taking the focus shows at least that the window wants it.
    QApplication::alert(w);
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

template <class W> W* Programma::crea() {
    auto* finestra = new W(m_servizi, m_finestre);
    m_ordine.push_back(finestra);
    return finestra;
}

namespace {

// Calls its action once, in the event loop, after the login's first drawing has reached the screen.
class DopoIlPrimoDisegno final : public QObject {
public:
    DopoIlPrimoDisegno(QWidget* finestra, std::function<void()> azione)
        : QObject(finestra), m_azione(std::move(azione)) {
        finestra->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued behind the drawing, which is flushed to the screen before the loop takes the next event.
            QTimer::singleShot(0, this, [this] {
                m_azione();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_azione;
};

} // namespace

Programma::Programma(Servizi& servizi, Creazione creazione) : m_servizi(servizi), m_finestre(servizi) {
    m_finestre.password = crea<TfrmPassword>();
    m_attesa = std::make_unique<IndicatoreAttesa>();
    if (creazione == Creazione::Tutte) {
        completa();
        return;
    }
    m_finestre.m_completa = [this] { completa(); };
    new DopoIlPrimoDisegno(m_finestre.password, [this] { completa(); });
}

void Programma::completa() {
    if (m_finestre.avvio)
        return;
    m_finestre.m_completa = nullptr;
    // Each window is stored as soon as it exists, so a window created later already finds the earlier ones.
    m_finestre.avvio = crea<TfrmAvvio>();
    m_finestre.cambiaPassword = crea<TfrmCambiaPassword>();
    m_finestre.prenotazioni = crea<TfrmPrenotazioni>();
    m_finestre.calendarioServizi = crea<TfrmCalendarioServizi>();
    m_finestre.riepAnnuale = crea<TfrmRiepAnnuale>();
    m_finestre.riepGiornaliero = crea<TfrmRiepGiornaliero>();
    m_finestre.riepMensile = crea<TfrmRiepMensile>();
    m_finestre.riepIntervallo = crea<TfrmRiepIntervallo>();
    m_finestre.servizio = crea<TfrmServizio>();
}

Programma::~Programma() {
    m_finestre = FinestreProgramma();
    for (auto it = m_ordine.rbegin(); it != m_ordine.rend(); ++it)
        delete *it;
}
