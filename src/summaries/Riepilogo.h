#pragma once

#include "help/HelpTexts.h"
#include "report/ListReport.h"
#include "summaries/Selezione.h"

#include <QWidget>

class LetturaInSottofondo;
class LineListView;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct Servizi;
class Finestre;

// The design shared by the four summary windows: each time it is shown it lists the bookings of the period chosen
// in the service calendar, with their number and the total collected; the list can be searched and printed.
// The windows differ only in caption, titles and the selection they build from their calendar section.
class TfrmRiepilogo : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRiepilogo)
public:
    ~TfrmRiepilogo() override;

    void FormShow();
    void btnTrovaClick();
    void btnStampaClick();
    void btnEsciClick();
    void btnInterrompiClick();
    void imgGuidaClick();
    void FormClose();

protected:
    struct Modello {
        QString nome;       // objectName of the window
        QString didascalia; // caption
        QString titolo;     // design-time title
        ArgomentoGuida guida;
    };
    TfrmRiepilogo(Servizi& servizi, Finestre& finestre, const Modello& modello, QWidget* parent);

    // The selection of this window's section of the calendar.
    virtual Selezione selezione() const = 0;
    // The trimmed text of a field or state slot of the service calendar; empty when there is no calendar.
    QString campoCalendario(const char* nome) const;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void costruisci();
    // The loaded summary, on the window's thread.
    void mostraRiepilogo(Riepilogo r);

    Servizi& m_servizi;
    Finestre& m_finestre;
    Modello m_modello;
    QString m_ultimaRicerca;

    QLabel* lblTipologia = nullptr;
    QLabel* titTipologia = nullptr;
    QLabel* lblRigo01 = nullptr;
    QLabel* lblRigo02 = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    LineListView* lstRecords = nullptr;
    QLabel* infTotale = nullptr;
    QLabel* lblTotale = nullptr;
    QLabel* lblCoperti = nullptr; // the covers of each meal, for the kitchen
    QLabel* panInfo = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnEsci = nullptr;
    QToolButton* imgGuida = nullptr;
    // While a loading takes longer than a moment (another workstation holds the archive, a slow network): what is
    // being done, and the command that stops it.
    QWidget* panAttesa = nullptr;
    QLabel* lblCaricamento = nullptr;
    QPushButton* btnInterrompi = nullptr;
    LetturaInSottofondo* m_lettura = nullptr;
    ListReport m_frxReport;
};
