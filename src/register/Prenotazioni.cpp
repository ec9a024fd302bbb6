#include "register/Prenotazioni.h"

#include "app/Finestre.h"
#include "common/Servizi.h"

TfrmPrenotazioni::TfrmPrenotazioni(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmPrenotazioni"));
    setWindowTitle(QStringLiteral(" Ornelta - Registro prenotazioni tavoli"));
}

void TfrmPrenotazioni::MostraScheda(const TScheda&, qint64) {}
void TfrmPrenotazioni::PulisciScheda() {}
TScheda TfrmPrenotazioni::RaccogliScheda() const { return {}; }
QString TfrmPrenotazioni::percorsoArchivio() const { return {}; }
