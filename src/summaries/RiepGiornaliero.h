#pragma once

#include <QWidget>

struct Servizi;
struct Finestre;

class TfrmRiepGiornaliero final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRiepGiornaliero)
public:
    TfrmRiepGiornaliero(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

private:
    Servizi& m_servizi;
    Finestre& m_finestre;
};
