#include "widgets/LetturaInSottofondo.h"

#include "files/AttesaCartella.h"
#include "widgets/Widgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A moment: a read that ends sooner is waited for, as the window's own actions are.
std::atomic<int> g_attesa{150};

// The window shows its own wait, with its stop command: a read's waits for the data folder (another workstation's
// lock, a slow network) show nothing more, neither the busy pointer nor the program's line.
class AttesaNellaFinestra final : public AttesaCartella {
public:
    void attendi(const QString&, const std::function<void()>& lavoro) override { lavoro(); }
};

} // namespace

// What a read and its window share. The thread may outlive the window: it reaches the window only through
// `destinatario`, which the window's side empties under the lock before it goes.
struct LetturaInSottofondo::Compito {
    std::stop_source arresto;
    std::mutex mutex;
    std::condition_variable finita;
    bool fatto = false;
    bool consegnato = false; // touched on the window's thread only
    std::function<void()> risultato;
    LetturaInSottofondo* destinatario = nullptr;
};

LetturaInSottofondo::LetturaInSottofondo(QWidget* attesa, QObject* parent) : QObject(parent), m_attesa(attesa) {
    mostraAttesa(false);
}

LetturaInSottofondo::~LetturaInSottofondo() {
    ferma();
}

void LetturaInSottofondo::impostaAttesa(int millisecondi) {
    g_attesa = qMax(0, millisecondi);
}

void LetturaInSottofondo::ferma() {
    if (!m_compito)
        return;
    {
        const std::lock_guard lock(m_compito->mutex);
        m_compito->destinatario = nullptr;
    }
    m_compito->arresto.request_stop();
    m_compito.reset();
    mostraAttesa(false);
}

void LetturaInSottofondo::avviaLavoro(std::function<std::function<void()>(std::stop_token)> lavoro) {
    ferma();
    auto compito = std::make_shared<Compito>();
    compito->destinatario = this;
    m_compito = compito;
    std::thread([compito, lavoro = std::move(lavoro)] {
        AttesaNellaFinestra nellaFinestra;
        const AttesaDelThread attesa(&nellaFinestra);
        std::function<void()> risultato = lavoro(compito->arresto.get_token());
        const std::lock_guard lock(compito->mutex);
        compito->risultato = std::move(risultato);
        compito->fatto = true;
        compito->finita.notify_all();
        if (LetturaInSottofondo* destinatario = compito->destinatario)
            QMetaObject::invokeMethod(
                destinatario, [destinatario, compito] { destinatario->consegna(compito); }, Qt::QueuedConnection);
    }).detach();

    bool fatto = false;
    {
        std::unique_lock lock(compito->mutex);
        fatto =
            compito->finita.wait_for(lock, std::chrono::milliseconds(g_attesa.load()), [&] { return compito->fatto; });
    }
    if (fatto)
        consegna(compito);
    else
        mostraAttesa(true);
}

void LetturaInSottofondo::consegna(const std::shared_ptr<Compito>& compito) {
    // A read stopped or replaced meanwhile, or already handed over, is dropped.
    if (compito != m_compito || compito->consegnato)
        return;
    compito->consegnato = true;
    m_compito.reset();
    mostraAttesa(false);
    std::function<void()> risultato;
    {
        const std::lock_guard lock(compito->mutex);
        risultato = std::move(compito->risultato);
    }
    risultato();
}

void LetturaInSottofondo::mostraAttesa(bool mostra) {
    if (m_attesa)
        m_attesa->setVisible(mostra);
}

RigaAttesa CreaRigaAttesa(QWidget* parent, const QString& testo) {
    RigaAttesa riga;
    riga.pannello = new QWidget(parent);
    riga.pannello->setObjectName(QStringLiteral("panAttesa"));
    riga.pannello->hide();
    auto* layout = new QHBoxLayout(riga.pannello);
    layout->setContentsMargins(0, 0, 0, 0);
    riga.testo = makeLabel(riga.pannello, QStringLiteral("lblCaricamento"), testo);
    riga.interrompi = new QPushButton(QStringLiteral("Interrompi"), riga.pannello);
    riga.interrompi->setObjectName(QStringLiteral("btnInterrompi"));
    layout->addWidget(riga.testo, 1);
    layout->addWidget(riga.interrompi);
    return riga;
}
