#include "summaries/RiepGiornaliero.h"

#include "app/Finestre.h"
#include "common/Servizi.h"

TfrmRiepGiornaliero::TfrmRiepGiornaliero(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmRiepGiornaliero"));
    setWindowTitle(QStringLiteral(" Ornelta - Calendario prenotazioni del giorno"));
}
