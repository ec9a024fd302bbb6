#pragma once

#include <QDialog>

struct Servizi;
class TfrmPrenotazioni;

// The spreadsheet export window, opened modally by the register.
class TfrmExpPrenotazioni final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExpPrenotazioni)
public:
    TfrmExpPrenotazioni(Servizi& servizi, TfrmPrenotazioni& registro, QWidget* owner);

private:
    Servizi& m_servizi;
    TfrmPrenotazioni& m_registro;
};
