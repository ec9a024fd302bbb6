#pragma once

#include "report/ListReport.h"
#include "search/Ricerca.h"

#include <QDialog>
#include <array>

struct Servizi;
class Finestre;
class LineListView;
class QLabel;
class QLineEdit;
class QPushButton;
class LetturaInSottofondo;

// The search window, opened modally by the register for each search: ten filters, then the list of the
// bookings found, in which a line can be found, printed, or double-clicked to open its booking in the register.
// It reaches the register only through the window owner: the open year's path, and a booking to show.
class TfrmTrovaPrenotazioni final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTrovaPrenotazioni)
public:
    TfrmTrovaPrenotazioni(Servizi& servizi, Finestre& finestre, QWidget* owner);
    ~TfrmTrovaPrenotazioni() override;

    // Filter panel.
    QWidget* panAvvio = nullptr;
    QLineEdit* txtDataRit = nullptr;
    QLineEdit* txtStato = nullptr;
    QLineEdit* txtCliente = nullptr;
    QLineEdit* txtMenu = nullptr;
    QLineEdit* txtSegnalazioni = nullptr;
    QLineEdit* txtIntolleranze = nullptr;
    QLineEdit* txtPreferenze = nullptr;
    QLineEdit* txtTavoli = nullptr;
    QLineEdit* txtCameriere = nullptr;
    QLineEdit* txtNote = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnCerca = nullptr;
    QLabel* lblAttendere = nullptr;
    // Stops a search that takes longer than a moment (another workstation holds the archive, a slow network).
    QPushButton* btnInterrompi = nullptr;
    // The number of filled filters of the last search.
    QLabel* lblConta = nullptr;
    // The mode word written by the window that opens this one ("prenotazioni" for the register).
    QLabel* lblMemory = nullptr;

    // Results panel.
    QWidget* panContainer = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    LineListView* lstRecords = nullptr;
    QLabel* lblTrovate = nullptr;
    QPushButton* btnChiudi = nullptr;
    QPushButton* btnStampa = nullptr;

public Q_SLOTS:
    void btnCercaMouseDown();
    void btnCercaClick();
    void btnInterrompiClick();
    void btnTrovaClick();
    void lstRecordsDblClick();
    void btnStampaClick();
    void btnAnnullaClick();
    void btnChiudiClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Closing by any way runs FormClose first.
    void done(int result) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void buildFilterPanel(QWidget* pannello);
    void buildResultsPanel(QWidget* pannello);
    void allargaPerLeRighe();
    struct RisultatoRicerca {
        std::optional<EsitoRicerca> esito;
        int codice = 0; // the system's error code when the archive could not be read
    };
    // The search's result, on the window's thread: the list, or the message.
    void mostraRisultato(RisultatoRicerca risultato);
    TestiFiltro testiFiltro() const;
    std::array<QLineEdit*, NumeroFiltri> filtri() const;

    Servizi& m_servizi;
    Finestre& m_finestre;
    ListReport m_frxReport;
    QString m_ultimaRicerca; // UltimaRicerca: the lower-cased text of the previous find
    LetturaInSottofondo* m_lettura = nullptr;
};
