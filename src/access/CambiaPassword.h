#pragma once

#include <QWidget>

struct Servizi;
struct Finestre;

class TfrmCambiaPassword final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCambiaPassword)
public:
    TfrmCambiaPassword(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

private:
    Servizi& m_servizi;
    Finestre& m_finestre;
};
