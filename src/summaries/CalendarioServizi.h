#pragma once

#include <QWidget>

struct Servizi;
struct Finestre;

// The service calendar: choosing today, a day, a month or an interval of days.
class TfrmCalendarioServizi final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCalendarioServizi)
public:
    TfrmCalendarioServizi(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

private:
    Servizi& m_servizi;
    Finestre& m_finestre;
};
