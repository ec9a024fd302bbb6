#pragma once

#include <QWidget>

struct Servizi;
struct Finestre;

// The main menu.
class TfrmAvvio final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAvvio)
public:
    TfrmAvvio(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

private:
    Servizi& m_servizi;
    Finestre& m_finestre;
};
