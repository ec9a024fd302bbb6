/*
 * Shows the bookings of one chosen day through the shared summary window, after the calendar
 * closes with mode "giorno".
 */
#include "summaries/RiepGiornaliero.h"

TfrmRiepGiornaliero::TfrmRiepGiornaliero(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : TfrmRiepilogo(servizi, finestre,
                    {QStringLiteral("frmRiepGiornaliero"),
                     QStringLiteral(" Ornelta - Calendario prenotazioni del giorno"),
                     QStringLiteral("Prenotazioni del giorno."), ArgomentoGuida::Calendario},
                    parent) {}

// The selection reads the day section's fields, txtGiornoGI, txtMeseGI and txtAnnoGI, by name from
// the calendar.
Selezione TfrmRiepGiornaliero::selezione() const {
    return Selezione::Giorno(campoCalendario("txtGiornoGI"), campoCalendario("txtMeseGI"),
                             campoCalendario("txtAnnoGI"));
}
