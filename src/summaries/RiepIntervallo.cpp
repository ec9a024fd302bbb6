#include "summaries/RiepIntervallo.h"

#include "app/Finestre.h"
#include "common/Servizi.h"

TfrmRiepIntervallo::TfrmRiepIntervallo(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmRiepIntervallo"));
    setWindowTitle(QStringLiteral(" Ornelta - Calendario prenotazioni per intervallo di tempo"));
}
