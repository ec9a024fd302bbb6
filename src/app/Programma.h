#pragma once

#include "widgets/Finestre.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

struct Servizi;
class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmPrenotazioni;
class TfrmCalendarioServizi;
class TfrmRiepAnnuale;
class TfrmRiepGiornaliero;
class TfrmRiepMensile;
class TfrmRiepIntervallo;
class TfrmServizio;
class IndicatoreAttesa;

// The window owner's side of Finestre: the long-lived windows it holds and the modal windows it opens for them.
// A window that is not there (a test that builds only some of them) is passed on to silently.
class FinestreProgramma final : public Finestre {
public:
    FinestreProgramma() = default;
    // The services the modal windows are created with; without them no modal window opens.
    explicit FinestreProgramma(Servizi& servizi) : m_servizi(&servizi) {}

    bool mostra(Finestra finestra) override;
    void riprendiLogin() override;
    void apriRicerca(QWidget* sopra, const QString& memoria) override;
    void apriEsportazione(QWidget* sopra) override;
    void apriDatiCliente(QWidget* sopra, const QString& ricerca) override;
    void apriSala(QWidget* sopra) override;
    QString percorsoArchivio() const override;
    bool mostraScheda(QWidget* sopra, const TScheda& scheda, qint64 posizione) override;
    QString campoCalendario(QStringView nome) const override;
    // The window the user works in (a modal window over a long-lived one, else the long-lived one shown) brought
    // back from the task bar, raised over the others and made active.
    void portaInPrimoPiano();
    bool mostraServizio(const QDate& data, const QString& pasto, Finestra ritorno) override;
    bool riprendi(Finestra finestra) override;
    bool apriNelRegistro(QWidget* sopra, const QString& anno, const TScheda& scheda, qint64 posizione) override;

    TfrmPassword* password = nullptr;
    TfrmAvvio* avvio = nullptr;
    TfrmCambiaPassword* cambiaPassword = nullptr;
    TfrmPrenotazioni* prenotazioni = nullptr;
    TfrmCalendarioServizi* calendarioServizi = nullptr;
    TfrmRiepAnnuale* riepAnnuale = nullptr;
    TfrmRiepGiornaliero* riepGiornaliero = nullptr;
    TfrmRiepMensile* riepMensile = nullptr;
    TfrmRiepIntervallo* riepIntervallo = nullptr;
    TfrmServizio* servizio = nullptr;

private:
    friend class Programma;
    QWidget* finestra(Finestra finestra) const;

    Servizi* m_servizi = nullptr;
    // Creates the windows that are not there yet, when their creation waits for the login to be on screen.
    std::function<void()> m_completa;
};

// Owns the long-lived windows: creates them once, in their order, and hands each the owner's interface.
// They live until the program ends and are destroyed in the reverse order.
class Programma final {
public:
    enum class Creazione {
        Tutte,      // every window at once
        LoginPrima, // the login alone, the others as soon as it has been drawn on the screen (or when one of them is
                    // asked for before that), so that the first window appears without waiting for the others
    };
    explicit Programma(Servizi& servizi, Creazione creazione = Creazione::Tutte);
    ~Programma();
    Programma(const Programma&) = delete;
    Programma& operator=(const Programma&) = delete;

    FinestreProgramma& finestre() { return m_finestre; }
    // The windows in the order of their creation.
    const std::vector<QWidget*>& ordine() const { return m_ordine; }
    const IndicatoreAttesa& attesa() const { return *m_attesa; }

    // Creates the windows not created yet, in their order; nothing when every one is there.
    void completa();

private:
    template <class W> W* crea();

    Servizi& m_servizi;
    FinestreProgramma m_finestre;
    std::vector<QWidget*> m_ordine;
    // How every window shows a wait for the data folder.
    std::unique_ptr<IndicatoreAttesa> m_attesa;
};
