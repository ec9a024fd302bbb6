/*
 * Builds the interval summary window: the shared summary design with its own caption, title and
 * help topic, and a selection read from two day and month pairs and one year of the calendar.
 */
#include "summaries/RiepIntervallo.h"

TfrmRiepIntervallo::TfrmRiepIntervallo(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : TfrmRiepilogo(servizi, finestre,
                    {QStringLiteral("frmRiepIntervallo"),
                     QStringLiteral(" Ornelta - Calendario prenotazioni per intervallo di tempo"),
                     QStringLiteral("Prenotazioni per intervallo di tempo."), ArgomentoGuida::Calendario},
                    parent) {}

Selezione TfrmRiepIntervallo::selezione() const {
    // Both ends take the one year field, so an interval never spans two years.
    return Selezione::Intervallo(campoCalendario("txtGiornoIN01"), campoCalendario("txtMeseIN01"),
                                 campoCalendario("txtGiornoIN02"), campoCalendario("txtMeseIN02"),
                                 campoCalendario("txtAnnoIN"));
}
