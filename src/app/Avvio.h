#pragma once

#include <QWidget>

class QLabel;
struct Servizi;
class Finestre;
class QToolButton;

// The main menu: the register, today's service board and the service calendar, help, about, credits, the maker's
// website, the exit.
class TfrmAvvio final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAvvio)
public:
    TfrmAvvio(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

    // The designed size of the content, which stays centred and keeps its size when the window grows.
    static constexpr QSize DimensionePannello{995, 692};

public Q_SLOTS:
    void FormCreate();
    void imgPrenotazioniClick();
    void imgServizioClick();
    void imgServiziClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void imgGuidaClick();
    void imgSitoClick();
    void imgEsciClick();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void creaControlli();

    Servizi& m_servizi;
    Finestre& m_finestre;
    QWidget* m_pannello;
    QToolButton* m_primo = nullptr; // the first command, where the keys start
    QLabel* lblPromemoriaPassword;  // a quiet reminder while the initial password is in use
};
