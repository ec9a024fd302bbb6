#pragma once

#include "access/Attesa.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
struct Servizi;
class Finestre;

// The change of password, reached from the login window and always returning to it.
class TfrmCambiaPassword final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCambiaPassword)
public:
    TfrmCambiaPassword(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

    // The store operations this window calls (replaced by tests that watch the window while they run).
    OperazioniStore& store() { return m_store; }

public Q_SLOTS:
    void FormShow();
    void txtPasswordChange(); // the Change and KeyUp handlers of the three fields
    void cmdOKClick();
    void cmdEsciClick();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Servizi& m_servizi;
    Finestre& m_finestre;
    OperazioniStore m_store;
    QLineEdit* txtPasswordOld;
    QLineEdit* txtPasswordNew;
    QLineEdit* txtConferma;
    QPushButton* cmdOK;
    QPushButton* cmdEsci;
    QLabel* lblMemory;
};
