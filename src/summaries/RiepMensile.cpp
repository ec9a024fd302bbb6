#include "summaries/RiepMensile.h"

#include "app/Finestre.h"
#include "common/Servizi.h"

TfrmRiepMensile::TfrmRiepMensile(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmRiepMensile"));
    setWindowTitle(QStringLiteral(" Ornelta - Calendario prenotazioni del mese"));
}
