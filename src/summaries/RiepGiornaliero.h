#pragma once

#include "summaries/Riepilogo.h"

// The bookings of a day chosen in the calendar.
class TfrmRiepGiornaliero final : public TfrmRiepilogo {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRiepGiornaliero)
public:
    TfrmRiepGiornaliero(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

protected:
    Selezione selezione() const override;
};
