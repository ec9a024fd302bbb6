#pragma once

#include "guests/PrenotazioniCliente.h"

#include <QDialog>
#include <optional>

struct Servizi;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

// The guest's data, opened modally from the register (for the guest of its form) and from the main menu: every
// booking of a guest in every yearly archive of the data folder, found by telephone, e-mail or name; the copy of
// them given to the guest (a workbook and a PDF in a folder the user chooses); and the anonymisation of them.
class TfrmDatiCliente final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDatiCliente)
public:
    TfrmDatiCliente(Servizi& servizi, QWidget* owner);
    ~TfrmDatiCliente() override;

    // Opens on this text: it is looked up as soon as the window shows.
    void cercaAllApertura(const QString& ricerca);

    QLineEdit* txtCercaCliente = nullptr;
    QPushButton* cmdCercaCliente = nullptr;
    // What the bookings found say of the guest, as the register's line says it.
    QLabel* lblRiepilogoCliente = nullptr;
    QTreeWidget* lstDatiCliente = nullptr;
    // How many bookings were found, and where.
    QLabel* lblTrovateCliente = nullptr;
    QPushButton* cmdEsportaCliente = nullptr;
    QPushButton* cmdAnonimizza = nullptr;
    QToolButton* cmdGuida = nullptr;
    QPushButton* cmdEsci = nullptr;

public Q_SLOTS:
    void cmdCercaClienteClick();
    void cmdEsportaClienteClick();
    void cmdAnonimizzaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void costruisci();
    // Reads the archives for `chiave`; false when there is none, or the user stopped the search. The export and the
    // anonymising read afresh by the key of the list on screen, whatever the field holds meanwhile.
    bool cerca(std::optional<ChiaveCliente> chiave);
    void mostra();

    Servizi& m_servizi;
    std::optional<ChiaveCliente> m_chiave; // what the list was found by
    QList<PrenotazioneCliente> m_prenotazioni;
    bool m_cercaAllApertura = false;
};
