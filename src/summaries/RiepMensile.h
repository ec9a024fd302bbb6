#pragma once

#include "summaries/Riepilogo.h"

// The bookings of a month chosen in the calendar.
class TfrmRiepMensile final : public TfrmRiepilogo {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRiepMensile)
public:
    TfrmRiepMensile(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

protected:
    Selezione selezione() const override;
};
