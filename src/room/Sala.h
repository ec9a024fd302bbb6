#pragma once

#include "room/FileSala.h"

#include <QDialog>

struct Servizi;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The room's settings, opened modally for each use from the main menu, the service board and the register: the
// tables (name, area, seats) and the joins of tables, the default length of each meal, the kitchen's capacity and how
// long a guest's intolerances are kept. Everything is done by keys: a grid's cells are typed into, Alt+Su and Alt+Giù
// move a table, a join is made of the tables selected in the tables' grid. Save writes "sala.json" for every
// workstation.
class TfrmSala final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSala)
public:
    // The window on the settings as read; `letta` damaged but readable shows what the file says, to be corrected.
    TfrmSala(Servizi& servizi, const SalaLetta& letta, QWidget* owner);
    ~TfrmSala() override;

    // Reads the settings and opens the window over `sopra`, shows it modally and destroys it. A damaged file is
    // named first: one that holds something is opened only when the user says so (saving then replaces it); one that
    // cannot be read is not opened.
    static void apri(Servizi& servizi, QWidget* sopra);

    QTableWidget* grdTavoli = nullptr;
    QTableWidget* grdUnioni = nullptr;
    QLineEdit* txtDurataColazione = nullptr;
    QLineEdit* txtDurataPranzo = nullptr;
    QLineEdit* txtDurataCena = nullptr;
    QLineEdit* txtDurataAltro = nullptr;
    QLineEdit* txtCopertiPasto = nullptr;
    QLineEdit* txtCopertiQuarto = nullptr;
    QLineEdit* txtConservaIntolleranze = nullptr;
    QPushButton* cmdAggiungiTavolo = nullptr;
    QPushButton* cmdRimuoviTavolo = nullptr;
    QPushButton* cmdAggiungiUnione = nullptr;
    QPushButton* cmdRimuoviUnione = nullptr;
    QPushButton* cmdSalvaSala = nullptr;
    QPushButton* cmdEsci = nullptr;
    QPushButton* cmdGuida = nullptr;

public Q_SLOTS:
    void cmdAggiungiTavoloClick();
    void cmdRimuoviTavoloClick();
    void cmdAggiungiUnioneClick();
    void cmdRimuoviUnioneClick();
    void cmdSalvaSalaClick();
    void cmdEsciClick();
    void cmdGuidaClick();
    // Alt+Su, Alt+Giù in the tables' grid.
    void grdTavoliSpostaSu();
    void grdTavoliSpostaGiu();

public:
    // Closing by any way (Esc, Esci) asks about unsaved changes first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void costruisci();
    void mostra(const ModuloSala& modulo);
    ModuloSala modulo() const;
    // Save: true when the settings were written.
    bool salva();
    void spostaTavolo(int passo);
    void modificata() { m_modificata = true; }

    Servizi& m_servizi;
    ImpostazioniSala m_base;            // what the window does not show: the file's version, its unknown keys
    std::optional<QByteArray> m_attesa; // the file as read or last saved; none: there was none
    bool m_modificata = false;
};
