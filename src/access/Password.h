#pragma once

#include <QWidget>

struct Servizi;
struct Finestre;

class TfrmPassword final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPassword)
public:
    TfrmPassword(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

private:
    Servizi& m_servizi;
    Finestre& m_finestre;
};
