#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <stop_token>

class QLabel;
class QPushButton;
class QString;
class QWidget;

// The waiting line of a window that reads off its thread: `panAttesa`, with the text `lblCaricamento` and the stop
// command `btnInterrompi` ("Interrompi"), hidden until a reading outlives the moment.
struct RigaAttesa {
    QWidget* pannello = nullptr;
    QLabel* testo = nullptr;
    QPushButton* interrompi = nullptr;
};
RigaAttesa CreaRigaAttesa(QWidget* parent, const QString& testo);

// A read of the archives run off the window's thread, so that the window keeps answering (it paints, it moves, its
// commands work) while another workstation holds the archive or a network folder is slow, and the user can stop it.
// One object per window, reused for every read; the search, the summaries and the board each hold one.
//
// A read that ends within a moment is waited for as any short action is, so that a quick read never flickers. A
// longer one shows the window's waiting widget (a line saying what is read, with the stop command in it) and returns
// at once; its result reaches the window on the window's thread when the read ends. Stopping (the stop command, a new
// read, closing the window or destroying this object) frees the window at once: a read that still waits in the file
// system ends later on its own thread, and its result is dropped. The read itself must therefore work only on what it
// was given (copies of the window's texts), never on the window, and should look at its stop token between records.
class LetturaInSottofondo final : public QObject {
    Q_OBJECT
public:
    // `attesa` (the waiting line, with the window's stop command, whose handler calls ferma()) is shown while a read
    // outlives the moment, and hidden otherwise.
    LetturaInSottofondo(QWidget* attesa, QObject* parent);
    ~LetturaInSottofondo() override;

    // Starts `lettura` on a thread of its own, stopping any read still running; `fine` gets its result on the
    // window's thread, unless the read was stopped first.
    template <typename R> void avvia(std::function<R(std::stop_token)> lettura, std::function<void(R)> fine) {
        avviaLavoro([lettura = std::move(lettura), fine = std::move(fine)](std::stop_token t) {
            auto risultato = std::make_shared<R>(lettura(t));
            return std::function<void()>([fine, risultato] { fine(std::move(*risultato)); });
        });
    }
    // Stops the read running, if any: its result is dropped.
    void ferma();
    bool inCorso() const { return m_compito != nullptr; }

    // How long a read is waited for before the window goes on, in milliseconds (tests).
    static void impostaAttesa(int millisecondi);

    struct Compito;

private:
    void avviaLavoro(std::function<std::function<void()>(std::stop_token)> lavoro);
    void consegna(const std::shared_ptr<Compito>& compito);
    void mostraAttesa(bool mostra);

    QPointer<QWidget> m_attesa;
    std::shared_ptr<Compito> m_compito; // the read running, none when idle
};
