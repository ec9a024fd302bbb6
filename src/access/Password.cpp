#include "access/Password.h"

TfrmPassword::TfrmPassword(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmPassword"));
}
