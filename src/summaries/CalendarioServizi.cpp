#include "summaries/CalendarioServizi.h"

#include "app/Finestre.h"
#include "common/Servizi.h"

TfrmCalendarioServizi::TfrmCalendarioServizi(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmCalendarioServizi"));
    setWindowTitle(QStringLiteral(" Ornelta - Calendario Servizi"));
}
