/*
 * Shows the bookings of one day through the shared summary window, after the calendar closes with
 * mode "oggi"; the day comes from the calendar's today section.
 */
#include "summaries/RiepAnnuale.h"

TfrmRiepAnnuale::TfrmRiepAnnuale(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : TfrmRiepilogo(servizi, finestre,
                    {QStringLiteral("frmRiepAnnuale"), QStringLiteral(" Ornelta - Calendario prenotazioni del giorno"),
                     QStringLiteral("Prenotazioni del giorno."), ArgomentoGuida::Calendario},
                    parent) {}

// The selection reads txtGiornoOG, txtMeseOG and txtAnnoOG from the calendar.
Selezione TfrmRiepAnnuale::selezione() const {
    return Selezione::Giorno(campoCalendario("txtGiornoOG"), campoCalendario("txtMeseOG"),
                             campoCalendario("txtAnnoOG"));
}
