#pragma once

#include "guests/ClienteNoto.h"
#include "register/Navigazione.h"
#include "register/Sovrascrittura.h"
#include "register/archive/Scheda.h"
#include "report/SheetReport.h"
#include "widgets/Finestre.h"

#include <QWidget>
#include <array>
#include <optional>

struct Servizi;
class Avviso;
class QAbstractButton;
class QComboBox;
class QKeySequence;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
struct SalaLetta;

// The register of bookings: the year panel and the working panel with the booking form. The form is built in
// PrenotazioniForm.cpp, what it does in Prenotazioni.cpp.
class TfrmPrenotazioni final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPrenotazioni)
public:
    TfrmPrenotazioni(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);
    ~TfrmPrenotazioni() override;

    // Puts the 27 fields of a booking (each trimmed) into the form and its position into lblPosizione,
    // without running any field handler.
    void MostraScheda(const TScheda& scheda, qint64 posizione);
    // Empties the form for a new booking.
    void PulisciScheda();
    // The booking built from the form, each text trimmed and cut to its room.
    TScheda RaccogliScheda() const;
    // The open year's archive path: the trimmed text of the state slot lblFile.
    QString percorsoArchivio() const;
    // A booking opened from the search: the form's unsaved changes are asked about first (boxes over `sopra`); false
    // when the user stays (Annulla, or a save that stopped), and the form is left as it was.
    bool apriScheda(QWidget* sopra, const TScheda& scheda, qint64 posizione);
    // The form holds changes the user typed or picked since the booking was shown, emptied or saved.
    bool schedaModificata() const { return m_modificata; }
    // From the service board: the changes in the form asked about first (boxes over `sopra`), then the year `anno`
    // opened and the booking at `posizione` shown, or with 0 a new booking holding `scheda`'s texts, changed by the
    // user as far as closing is concerned. Closing the register then goes back to the board. False when the user
    // stays and the form is left as it was.
    bool apriDalServizio(QWidget* sopra, const QString& anno, const TScheda& scheda, qint64 posizione);
    // The next showing keeps the working panel and the form as they are.
    void riprendi() { m_riprendi = true; }

    // Year panel.
    QWidget* panAvvio = nullptr;
    QLineEdit* txtAnno = nullptr;
    QPushButton* btnApri = nullptr;
    QLabel* lblFile = nullptr;

    // Working panel.
    QWidget* panContainer = nullptr;
    QLabel* panInfo = nullptr;
    QLabel* lblPosizione = nullptr;

    // Booking form.
    QComboBox* txtGiornoRit = nullptr;
    QComboBox* txtMeseRit = nullptr;
    QComboBox* txtOreRit = nullptr;
    QComboBox* txtMinutiRit = nullptr;
    QComboBox* txtStato = nullptr;
    QLineEdit* txtCliente = nullptr;
    QLineEdit* txtRecapito = nullptr;
    QLineEdit* txtPersone = nullptr;
    QComboBox* txtMenu = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtSegnalazioni = nullptr;
    QLineEdit* txtIntolleranze = nullptr;
    QLineEdit* txtPreferenze = nullptr;
    QLineEdit* txtTavoli = nullptr;
    // "Tavoli liberi": the room's tables and joins free for the form's date, time and persons, listed under the
    // tables' field; the first column is the text the pick writes into txtTavoli.
    QToolButton* cmdTavoliLiberi = nullptr;
    QTreeWidget* lstTavoliLiberi = nullptr;
    QLineEdit* txtCameriere = nullptr;
    QLineEdit* txtNote = nullptr;
    QComboBox* txtOreRic = nullptr;
    QComboBox* txtMinutiRic = nullptr;
    QLineEdit* txtTotale = nullptr;
    // A returning guest: what the earlier bookings of the phone or e-mail in the form say, and the command that
    // copies the guest's data into the form.
    Avviso* lblClienteNoto = nullptr;
    QToolButton* cmdCopiaCliente = nullptr;
    QComboBox* txtGiornoRic = nullptr;
    QComboBox* txtMeseRic = nullptr;

    // State slots.
    QLabel* lblAnnoRit = nullptr;
    QLabel* lblAnnoRic = nullptr;
    QLabel* lblDataRit = nullptr;
    QLabel* lblDataRic = nullptr;
    QLabel* lblOraRit = nullptr;
    QLabel* lblOraRic = nullptr;

public Q_SLOTS:
    void btnApriClick();
    void imgGuidaClick();
    void imgEsciClick();
    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsportaClick();
    void cmdEsciClick();
    void cmdEmailClick();
    void impRitiroClick();
    void cmdCopiaClienteClick();
    void cmdDatiClienteClick();
    void cmdTavoliLiberiClick();
    // The answer picked in lstTavoliLiberi (Enter, a double click) goes into txtTavoli.
    void lstTavoliLiberiClick();
    void cmdServizioClick();

    void txtGiornoRitExit();
    void txtMeseRitExit();
    void txtOreRitExit();
    void txtMinutiRitExit();
    void txtPersoneExit();
    void txtRecapitoExit();
    void txtEmailExit();
    void txtEmailTyping();
    void txtOreRicExit();
    void txtMinutiRicExit();
    void txtTotaleExit();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Comando = void (TfrmPrenotazioni::*)();

    void FormCreate();
    void FormShow();
    void costruisci();
    void buildYearPanel(QWidget* page);
    void buildWorkingPanel(QWidget* page);
    void buildToolbar(QWidget* page);
    void buildForm(QWidget* page);
    void installFieldRules();
    void setTabOrders();
    // Binds a command picture to its handler (through esegui) and, when given, to its shortcut.
    void collega(QAbstractButton* picture, Comando comando, const QKeySequence& keys, bool autoRepeat = false);
    // Every command of the window runs here: the field that has the focus is committed first (its leave rule
    // runs as if the user had left it), then the command.
    void esegui(Comando comando);

    // Steps 2 to 6 of Apri: the year's archive path, the year slots, the caption, the working panel, an empty form.
    void apriAnno(const QString& anno);
    void naviga(ComandoNavigazione comando);
    // Save: true when the booking was written.
    bool salva();
    // Before a command drops the form: with changes the user made, asks whether to save them. Sì saves (the command
    // goes on only if the save did), No goes on, Annulla stays. True when the command may go on.
    bool lasciaScheda(QWidget* sopra);
    // The archive could not be used: the data folder changed, the network folder does not answer (`esito` then says
    // what became of the action), or the archive-access message; `codice`, the archive's error, adds what was found at
    // the archive's name when it was refused.
    void accessoNegato(bool errorBox, int codice = 0, const QString& esito = {});
    // Writes the checked booking: over the stored one (asking when another workstation changed it meanwhile) or at
    // the end. True when it was written.
    bool scrivi(TArchivio& archivio, const TScheda& scheda);
    bool sovrascrivi(TArchivio& archivio, qint64 posizione, const TScheda& scheda);
    // A write whose outcome the network folder left unknown: waits until the folder answers (or the user stops
    // waiting) and says whether the booking is there. True when it is.
    bool verifica(qint64 posizione, const TScheda& scheda, bool sovrascrittura);
    // The wait itself, in a dialog with "Annulla".
    EsitoVerifica attendiVerifica(qint64 posizione, const TScheda& scheda);
    // A new booking whose save was left unknown is looked for before the form is saved again, so that it is never
    // appended twice. False when that is still not known.
    bool risolviAccodaIncerta();
    void copiaDelGiorno();
    // Before a booking is written: another booking that holds one of its tables at the same time is named, and the
    // user decides. True when the save may go on.
    bool tavoliGiaAssegnati(const TScheda& scheda, const SalaLetta& sala);
    // Before a booking is written into a known room: a table the room lacks, fewer seats than persons, the kitchen's
    // capacity passed. Each is a question whose default is No; true when the save may go on.
    bool domandeSala(const TScheda& scheda, const SalaLetta& sala);
    bool capienza(const TScheda& scheda, const SalaLetta& sala);
    // The room's settings as the file holds them now; a damaged file is told (with `avvisa`) once for each reason.
    SalaLetta sala(bool avvisa = true);
    qint64 posizione() const;
    void chiudiTavoliLiberi();
    // Looks up the guest of the phone or e-mail in the form in every yearly archive of the data folder.
    void cercaClienteNoto();
    // The form shows another booking or none: what was said about a guest no longer applies.
    void dimenticaClienteNoto();
    // The booking shown, unchanged by the user, read again from the archive: another window may have rewritten it.
    void rileggiScheda();
    QWidget* controllo(int campo) const { return m_campi[static_cast<std::size_t>(campo)]; }

    Servizi& m_servizi;
    Finestre& m_finestre;
    SheetReport m_repScheda;
    std::array<QWidget*, TScheda::NumeroCampi> m_campi{};
    bool m_avvisoCopiaMostrato = false; // the failed daily copy has been reported in this session
    bool m_modificata = false;          // the user changed the form since it was shown, emptied or saved
    // The stored booking as the form was loaded with it, or last saved; none for a booking not yet stored.
    std::optional<TScheda> m_caricata;
    std::optional<TScheda> m_tentata; // a write over the stored booking whose outcome was left unknown
    struct AccodaIncerta {
        QString percorso;
        qint64 posizione = 0;
        TScheda scheda;
    };
    std::optional<AccodaIncerta> m_accodaIncerta; // a new booking whose save was left unknown
    std::optional<ClienteNoto> m_clienteNoto;     // the guest the label speaks of
    QString m_chiaveCliente;                      // what the last look-up was made for
    QString m_salaDanneggiata;                    // the reason the room's file could not be used, as last told
    Finestra m_ritorno = Finestra::Avvio;         // where closing goes: the main menu, or the board it was opened from
    bool m_riprendi = false;                      // the next showing resumes the window as it was left
};
