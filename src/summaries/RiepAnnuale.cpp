#include "summaries/RiepAnnuale.h"

#include "app/Finestre.h"
#include "common/Servizi.h"

TfrmRiepAnnuale::TfrmRiepAnnuale(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmRiepAnnuale"));
    setWindowTitle(QStringLiteral(" Ornelta - Calendario prenotazioni del giorno"));
}
