#pragma once

#include "summaries/Riepilogo.h"

// The bookings of an interval of days chosen in the calendar, both ends included.
class TfrmRiepIntervallo final : public TfrmRiepilogo {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRiepIntervallo)
public:
    TfrmRiepIntervallo(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

protected:
    Selezione selezione() const override;
};
