/*
 * Builds the monthly summary window: the shared summary design with its own caption, title and
 * help topic, and a selection of the month and year read from the calendar's monthly section.
 */
#include "summaries/RiepMensile.h"

TfrmRiepMensile::TfrmRiepMensile(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : TfrmRiepilogo(servizi, finestre,
                    {QStringLiteral("frmRiepMensile"), QStringLiteral(" Ornelta - Calendario prenotazioni del mese"),
                     QStringLiteral("Prenotazioni del mese."), ArgomentoGuida::CalendarioMensile},
                    parent) {}

Selezione TfrmRiepMensile::selezione() const {
    return Selezione::Mese(campoCalendario("txtMeseME"), campoCalendario("txtAnnoME"));
}
