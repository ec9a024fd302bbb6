#include "access/CambiaPassword.h"

TfrmCambiaPassword::TfrmCambiaPassword(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmCambiaPassword"));
}
