#include "export/ExpPrenotazioni.h"

TfrmExpPrenotazioni::TfrmExpPrenotazioni(Servizi& servizi, TfrmPrenotazioni& registro, QWidget* owner)
    : QDialog(owner), m_servizi(servizi), m_registro(registro) {
    setObjectName(QStringLiteral("frmExpPrenotazioni"));
}
