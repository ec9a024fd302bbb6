#pragma once

#include "register/archive/Stati.h"
#include "room/OrarioPasti.h"
#include "service/FogliServizio.h"
#include "widgets/Finestre.h"

#include <QWidget>
#include <memory>
#include <optional>

class LetturaInSottofondo;
class ModelloServizio;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeySequence;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class Report;
struct Servizi;

// The service board: the bookings of one date and meal in the order the guests come, with the covers expected,
// arrived and still to come, the covers of each quarter of an hour and the intolerances; arrivals and no-shows are
// marked here, guests without a booking are taken to the register, and the sheets for the room and the kitchen are
// printed. It reads the archive again at every action and every 30 seconds, so that what another workstation saves
// shows within that time; the reading runs off the window's thread, so that a slow folder never stops the board.
class TfrmServizio final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmServizio)
public:
    TfrmServizio(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);
    ~TfrmServizio() override;

    // The date and the meal ("Colazione", "Pranzo", "Cena"; anything else: every meal) of the next showing, and the
    // window closing goes back to.
    void imposta(const QDate& data, const QString& pasto, Finestra ritorno);

    static constexpr int IntervalloAggiornamento = 30'000; // milliseconds

    QDateEdit* txtDataServizio = nullptr;
    QComboBox* txtPastoServizio = nullptr;
    QCheckBox* chkAnnullate = nullptr;
    QLabel* lblCopertiServizio = nullptr;
    QLabel* lblCopertiQuarti = nullptr;
    QLabel* lblAllergeni = nullptr;
    QTableView* lstServizio = nullptr;
    QLabel* lblAggiornato = nullptr; // when the list was read, or why it could not be
    QWidget* panAttesa = nullptr;    // shown while a reading outlives the moment
    QLabel* lblCaricamento = nullptr;
    QPushButton* btnInterrompi = nullptr;
    QPushButton* cmdArrivata = nullptr;
    QPushButton* cmdNonPresentata = nullptr;
    QPushButton* cmdConfermata = nullptr;
    QPushButton* cmdSenzaPrenotazione = nullptr;
    QPushButton* cmdFoglioSala = nullptr;
    QPushButton* cmdFoglioCucina = nullptr;
    QPushButton* cmdSala = nullptr;
    QPushButton* cmdEsci = nullptr;
    QToolButton* imgGuida = nullptr;

public Q_SLOTS:
    // Reads the archive again, keeping the selected booking and the list's scroll. The list comes at once when the
    // reading is quick, else when it ends; the board answers meanwhile.
    void aggiorna();
    void btnInterrompiClick();
    void cmdArrivataClick();
    void cmdNonPresentataClick();
    void cmdConfermataClick();
    void cmdSenzaPrenotazioneClick();
    void cmdFoglioSalaClick();
    void cmdFoglioCucinaClick();
    // The room's settings, over the board; the board is read again once they close.
    void cmdSalaClick();
    void cmdEsciClick();
    void imgGuidaClick();
    void lstServizioActivated();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void costruisci();
    QPushButton* comando(QWidget* pannello, const QString& nome, const QString& testo, const QString& suggerimento,
                         const QKeySequence& tasti, void (TfrmServizio::*gestore)());
    std::optional<Pasto> pasto() const;
    QString anno() const;
    QString percorso() const;
    // The booking selected in the list, by its position in the archive.
    std::optional<qint64> selezionata() const;
    // The selected booking as the list holds it; null when none is selected.
    const PrenotazioneServizio* elencata() const;
    void tmrAggiornaTimeout();
    struct Lettura;
    Lettura leggi() const;
    void mostra(const Lettura& lettura);
    void segna(Stato stato);
    void stampa(Foglio foglio);

    Servizi& m_servizi;
    Finestre& m_finestre;
    ModelloServizio* m_modello = nullptr;
    QTimer* m_timer = nullptr;
    Finestra m_ritorno = Finestra::Avvio;
    bool m_avvisoCopiaMostrato = false; // the failed daily copy has been reported in this session
    LetturaInSottofondo* m_lettura = nullptr;
    std::unique_ptr<Report> m_foglio; // the sheet last prepared, alive while its preview is
};
