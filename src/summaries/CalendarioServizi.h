#pragma once

#include <QDate>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct Servizi;
class Finestre;

// The service calendar: choosing today, a day, a month or an interval of days of one year. A section whose fields
// pass its checks writes the year's archive path and its mode word into the hidden slots and closes the window;
// closing shows the window the mode word names. The summaries read the period straight from the fields.
class TfrmCalendarioServizi final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCalendarioServizi)
public:
    TfrmCalendarioServizi(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

    // The trimmed text of a field or state slot, by its name; empty for an unknown name.
    QString campo(QStringView nome) const;

    void FormShow();
    void btnOggiClick();
    // The service board of the today section's date, which must exist.
    void btnServizioOggiClick();
    void btnGiornoClick();
    void btnMeseClick();
    void btnIntervalloClick();
    void imgEsciClick();
    void imgGuidaClick();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void costruisci();
    // The checks of a today, day or month section (giorno null: no day to check); on success the hand-over.
    void controllaEChiudi(QComboBox* giorno, QComboBox* mese, QLineEdit* anno, const QString& modo);
    void avverti(QWidget* campo, const QString& testo);
    void consegna(const QLineEdit* anno, const QString& modo);
    // The plain box for a date that does not exist, then the focus on the field.
    void nonEsiste(const QString& data, QWidget* campo);
    // The date of the today section's fields; none while they name no day.
    std::optional<QDate> dataOggi() const;

    Servizi& m_servizi;
    Finestre& m_finestre;

    QComboBox* txtGiornoOG = nullptr;
    QComboBox* txtMeseOG = nullptr;
    QLineEdit* txtAnnoOG = nullptr;
    QPushButton* btnOggi = nullptr;
    QPushButton* btnServizioOggi = nullptr;
    QComboBox* txtGiornoGI = nullptr;
    QComboBox* txtMeseGI = nullptr;
    QLineEdit* txtAnnoGI = nullptr;
    QPushButton* btnGiorno = nullptr;
    QComboBox* txtMeseME = nullptr;
    QLineEdit* txtAnnoME = nullptr;
    QPushButton* btnMese = nullptr;
    QComboBox* txtGiornoIN01 = nullptr;
    QComboBox* txtMeseIN01 = nullptr;
    QLabel* lblBarra = nullptr;
    QComboBox* txtGiornoIN02 = nullptr;
    QComboBox* txtMeseIN02 = nullptr;
    QLineEdit* txtAnnoIN = nullptr;
    QPushButton* btnIntervallo = nullptr;
    QLabel* lblIstruzioni = nullptr;
    QToolButton* imgGuida = nullptr;
    QToolButton* imgEsci = nullptr;
    QLabel* lblMemory = nullptr;
    QLabel* lblFile = nullptr;
};
