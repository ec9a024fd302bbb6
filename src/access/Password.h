#pragma once

#include "access/Attesa.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
struct Servizi;
class Finestre;

// The login window, the program's first and main window.
class TfrmPassword final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPassword)
public:
    TfrmPassword(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

    // The store operations this window calls (replaced by tests that watch the window while they run).
    OperazioniStore& store() { return m_store; }

    // Back from the change of password: the field and the state slot emptied, the window shown, the focus in
    // the field.
    void riprendi();

public Q_SLOTS:
    void FormShow();
    void txtPasswordChange();
    void txtPasswordKeyDown();
    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Servizi& m_servizi;
    Finestre& m_finestre;
    OperazioniStore m_store;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdEsci;
    QPushButton* btnCambiaPassword;
    QLabel* lblMemory;
    QLabel* lblPasswordIniziale; // the initial password, while the store still holds it
};
