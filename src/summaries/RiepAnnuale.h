#pragma once

#include "summaries/Riepilogo.h"

// The bookings of the day held in the calendar's today section.
class TfrmRiepAnnuale final : public TfrmRiepilogo {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRiepAnnuale)
public:
    TfrmRiepAnnuale(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

protected:
    Selezione selezione() const override;
};
