#pragma once

#include <QColor>
#include <QDialog>

class QLabel;
class QPushButton;
struct Servizi;

// What the help, about and credits windows share: a modal, fixed-size window without title-bar buttons, a link
// text `lnkWeb` with its icon that opens one target through the system, and the "Chiudi" button.
class FinestraCollegamento : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FinestraCollegamento)
public:
    // Dark blue at rest, orange while the mouse is pressed on the link.
    static inline const QColor ColoreLink = QColor(0x00, 0x00, 0x8B);
    static inline const QColor ColorePremuto = QColor(0xFF, 0xA5, 0x00);

public Q_SLOTS:
    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();

protected:
    FinestraCollegamento(Servizi& servizi, QWidget* owner, const QSize& size);
    // The argument handed to the system open action when the link is clicked.
    virtual QString destinazione() const = 0;
    // Makes the link text and its icon act as one link.
    // The icon is named for a screen reader by what the link does.
    void creaCollegamento(const QString& testo, const QRect& posizioneTesto, const QString& icona,
                          const QString& nomeIcona, const QRect& posizioneIcona, const QString& ruoloIcona);

    // Help and about are centred on the screen, credits on the window that opened them; either way the window
    // stays inside the screen's free area.
    void centraSulloSchermo();
    void centraSulProprietario();
    void showEvent(QShowEvent* event) override;

    Servizi& m_servizi;
    // The panel of the designed size that carries the window's controls, drawn smaller on a screen too small for it.
    QWidget* m_pannello = nullptr;
    QLabel* lnkWeb = nullptr;
    QPushButton* btnChiudi = nullptr;

private:
    QSize m_dimensione;
    bool m_inScala = false;
};
