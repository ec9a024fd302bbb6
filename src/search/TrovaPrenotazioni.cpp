#include "search/TrovaPrenotazioni.h"

#include "common/Widgets.h"

#include <QLabel>

TfrmTrovaPrenotazioni::TfrmTrovaPrenotazioni(Servizi& servizi, TfrmPrenotazioni& registro, QWidget* owner)
    : QDialog(owner), m_servizi(servizi), m_registro(registro) {
    setObjectName(QStringLiteral("frmTrovaPrenotazioni"));
    lblMemory = makeSlot(this, QStringLiteral("lblMemory"));
}
