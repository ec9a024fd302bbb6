#pragma once

#include <QDialog>

struct Servizi;
class TfrmPrenotazioni;
class QLabel;

// The search window, opened modally by the register for each search.
class TfrmTrovaPrenotazioni final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTrovaPrenotazioni)
public:
    TfrmTrovaPrenotazioni(Servizi& servizi, TfrmPrenotazioni& registro, QWidget* owner);

    // The mode word written by the window that opens this one ("prenotazioni" for the register).
    QLabel* lblMemory = nullptr;

private:
    Servizi& m_servizi;
    TfrmPrenotazioni& m_registro;
};
