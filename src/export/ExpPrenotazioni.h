#pragma once

#include <QDialog>
#include <functional>

struct Servizi;
class Finestre;
class ModelloEsportazione;
class QLabel;
class QTableView;
class QToolButton;
class QWidget;

// The spreadsheet export window, opened modally by the register: the year's bookings in a grid, written on
// request to "Prenotazioni_Tavoli.xls" and "Prenotazioni_Tavoli.xlsx" in the program folder.
class TfrmExpPrenotazioni final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExpPrenotazioni)
public:
    // Shows the year open in the register, whose path the window owner gives when the window is shown.
    TfrmExpPrenotazioni(Servizi& servizi, Finestre& finestre, QWidget* owner);
    // Shows the archive at the given path.
    TfrmExpPrenotazioni(Servizi& servizi, const QString& percorsoArchivio, QWidget* owner);

    QWidget* panContainer = nullptr;
    QWidget* shpSfondo = nullptr;
    QWidget* shpInfo = nullptr;
    QLabel* panInfo = nullptr;
    QToolButton* cmdEsporta = nullptr;
    QToolButton* cmdGuida = nullptr;
    QToolButton* cmdEsci = nullptr;
    QTableView* grdRecords = nullptr;
    QLabel* lblCartellaEsportazione = nullptr; // where the two files go, and after an export where they went

    ModelloEsportazione* modello() const { return m_modello; }

public Q_SLOTS:
    void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TfrmExpPrenotazioni(Servizi& servizi, std::function<QString()> percorsoArchivio, QWidget* owner);
    void creaControlli();
    void mostraCartella(bool esportati);

    Servizi& m_servizi;
    std::function<QString()> m_percorsoArchivio;
    ModelloEsportazione* m_modello = nullptr;
    bool m_caricato = false;
};
