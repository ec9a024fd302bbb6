#include "widgets/LavoroConAvanzamento.h"

#include "files/AttesaCartella.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <limits>
#include <memory>

namespace {

// A moment: work done sooner shows no dialog.
int g_soglia = 500;
constexpr int kAggiornamento = 50; // how often the dialog follows the work, in milliseconds
constexpr int kScala = 1000;       // the bar's steps

// The progress dialog: shown when its owner decides, and stopped only by its "Annulla" (or Escape), which asks the
// work to stop and leaves the dialog up until the work has.
class DialogoAvanzamento final : public QProgressDialog {
public:
    DialogoAvanzamento(QWidget* finestra, std::function<void()> annulla)
        : QProgressDialog(finestra, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          m_annulla(std::move(annulla)) {
        setObjectName(QStringLiteral("dlgAvanzamento"));
        setWindowTitle(finestra ? finestra->windowTitle() : QString());
        setWindowModality(Qt::ApplicationModal);
        // Shown by the work's owner, never by the dialog's own timer, and never hidden or reset by reaching the end.
        setMinimumDuration(std::numeric_limits<int>::max());
        setAutoReset(false);
        setAutoClose(false);
        setCancelButtonText(QStringLiteral("Annulla"));
        setRange(0, kScala);
        setMinimumWidth(420);
        if (auto* pulsante = findChild<QPushButton*>())
            pulsante->setObjectName(QStringLiteral("btnAnnulla"));
        // "Annulla" would hide the dialog at once; it only asks the work to stop.
        // QProgressDialog connects the two by their names, which is how the connection is found.
        disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
        connect(this, &QProgressDialog::canceled, this, [this] {
            if (m_fermando)
                return;
            m_fermando = true;
            setLabelText(QStringLiteral("Interruzione in corso, attendere..."));
            if (auto* pulsante = findChild<QPushButton*>())
                pulsante->setEnabled(false);
            m_annulla();
        });
    }

    bool fermando() const { return m_fermando; }

    void reject() override { Q_EMIT canceled(); }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        Q_EMIT canceled();
    }

private:
    std::function<void()> m_annulla;
    bool m_fermando = false;
};

// The work's thread waits where it stands and tells the dialog what it waits for.
class AttesaDelLavoro final : public AttesaCartella {
public:
    explicit AttesaDelLavoro(std::function<void(const QString&)> dici) : m_dici(std::move(dici)) {}
    void attendi(const QString& cosa, const std::function<void()>& lavoro) override {
        m_dici(cosa);
        lavoro();
        m_dici(QString());
    }

private:
    std::function<void(const QString&)> m_dici;
};

} // namespace

void LavoroConAvanzamento::Avanzamento::attesa(const QString& cosa) {
    const std::lock_guard<std::mutex> blocco(m_mutex);
    m_attesa = cosa;
}

QString LavoroConAvanzamento::Avanzamento::attesa() const {
    const std::lock_guard<std::mutex> blocco(m_mutex);
    return m_attesa;
}

bool LavoroConAvanzamento::Avanzamento::segna(int passo, qint64 fatto, qint64 totale) {
    m_passo.store(passo, std::memory_order_relaxed);
    m_fatto.store(fatto, std::memory_order_relaxed);
    m_totale.store(totale, std::memory_order_relaxed);
    return !fermato();
}

LavoroConAvanzamento::LavoroConAvanzamento(QWidget* finestra, QStringList testiPassi)
    : m_finestra(finestra), m_testiPassi(std::move(testiPassi)) {}

void LavoroConAvanzamento::impostaSoglia(int millisecondi) {
    g_soglia = qMax(0, millisecondi);
}

int LavoroConAvanzamento::soglia() {
    return g_soglia;
}

void LavoroConAvanzamento::esegui(const std::function<void(Avanzamento&)>& lavoro, int primoPasso) {
    m_annullato = false;
    Avanzamento stato;
    stato.m_passo.store(primoPasso);
    DialogoAvanzamento dialogo(m_finestra, [&] {
        m_annullato = true;
        stato.m_arresto.request_stop();
    });
    QEventLoop attesa;
    std::atomic<bool> finito{false};
    std::unique_ptr<QThread> thread(QThread::create([&] {
        AttesaDelLavoro attesaDelLavoro([&stato](const QString& cosa) { stato.attesa(cosa); });
        const AttesaDelThread suoModo(&attesaDelLavoro);
        lavoro(stato);
        finito.store(true);
        QMetaObject::invokeMethod(&attesa, &QEventLoop::quit, Qt::QueuedConnection);
    }));

    QString testo;
    const auto segui = [&] {
        if (dialogo.fermando())
            return;
        const QString attesa = stato.attesa();
        const QString ora =
            attesa.isEmpty() ? m_testiPassi.value(stato.m_passo.load(std::memory_order_relaxed)) : attesa;
        if (ora != testo) {
            testo = ora;
            dialogo.setLabelText(testo);
        }
        const qint64 totale = stato.m_totale.load(std::memory_order_relaxed);
        const qint64 fatto = stato.m_fatto.load(std::memory_order_relaxed);
        // A step that cannot count shows a busy bar.
        dialogo.setMaximum(totale > 0 ? kScala : 0);
        if (totale > 0)
            dialogo.setValue(int(qBound(qint64(0), fatto * kScala / totale, qint64(kScala))));
    };
    const auto mostra = [&] {
        segui();
        dialogo.show();
        // The pointer can press "Annulla" again: busy, no longer waiting.
        QGuiApplication::changeOverrideCursor(Qt::BusyCursor);
    };

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (g_soglia == 0)
        mostra();
    thread->start();
    // Work done within a moment is waited for as any short action is: no dialog, and no event handled meanwhile.
    if (dialogo.isVisible() || !thread->wait(QDeadlineTimer(g_soglia))) {
        if (!dialogo.isVisible())
            mostra();
        QTimer aggiornamento;
        QObject::connect(&aggiornamento, &QTimer::timeout, segui);
        aggiornamento.start(kAggiornamento);
        while (!finito.load())
            attesa.exec();
        thread->wait();
        dialogo.hide();
    }
    QGuiApplication::restoreOverrideCursor();
}
