#include "help/Guida.h"

TfrmGuida::TfrmGuida(Servizi& servizi, QWidget* owner) : QWidget(owner, Qt::Dialog), m_servizi(servizi) {
    setObjectName(QStringLiteral("frmGuida"));
}

void TfrmGuida::mostra(Servizi&, QWidget*, ArgomentoGuida) {}
