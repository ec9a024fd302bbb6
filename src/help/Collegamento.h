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
    void creaCollegamento(const QString& testo, const QRect& posizioneTesto, const QString& icona,
                          const QString& nomeIcona, const QRect& posizioneIcona);

    // Help and about are centred on the screen, credits on the window that opened them.
    void centraSulloSchermo();

    Servizi& m_servizi;
    QLabel* lnkWeb = nullptr;
    QPushButton* btnChiudi = nullptr;
};
