#include "widgets/IndicatoreAttesa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <memory>

namespace {

// A wait shorter than this shows nothing, and on the windows' thread handles no event meanwhile, as any short action.
std::atomic<int> g_soglia{500};

qint64 adesso() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The pointer and the line belong to the windows' thread: touched from another thread they are undefined behaviour
// in Qt, so any such call ends the program at once, in every build, rather than sometimes corrupting it.
void soloSulThreadDelleFinestre(const char* dove) {
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        qFatal("IndicatoreAttesa::%s called off the windows' thread", dove);
}

// While the windows keep painting during a long wait, no window closes (the window manager's close button, a timer):
// its closing would run in the middle of the action that waits.
class FiltroChiusure final : public QObject {
public:
    FiltroChiusure() { QCoreApplication::instance()->installEventFilter(this); }
    ~FiltroChiusure() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::Close)
            return false;
        evento->ignore();
        return true;
    }
};

// The window the line is shown over: the one the user works in.
QWidget* finestraAttiva(const QWidget* riga) {
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != riga && w->isVisible() && !(w->windowFlags() & Qt::ToolTip))
            return w;
    return nullptr;
}

// At the foot of the window the user works in, or of the screen.
QRect areaDellaRiga(const QWidget* riga) {
    if (const QWidget* finestra = finestraAttiva(riga))
        return finestra->frameGeometry();
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        return schermo->availableGeometry();
    return {0, 0, 800, 600};
}

} // namespace

IndicatoreAttesa::IndicatoreAttesa() {
    soloSulThreadDelleFinestre("IndicatoreAttesa");
    m_controllo.setSingleShot(true);
    connect(&m_controllo, &QTimer::timeout, this, &IndicatoreAttesa::aggiorna);
    ImpostaAttesaCartella(this);
}

IndicatoreAttesa::~IndicatoreAttesa() {
    ImpostaAttesaCartella(nullptr);
    nascondi();
    delete m_riga;
}

void IndicatoreAttesa::impostaSoglia(int millisecondi) {
    g_soglia.store(qMax(0, millisecondi));
}

void IndicatoreAttesa::attendi(const QString& cosa, const std::function<void()>& lavoro) {
    if (QThread::currentThread() == thread()) {
        attendiSulThreadGui(cosa, lavoro);
        return;
    }
    // A worker: the windows' thread hears of the wait by queued calls, and shows it if it lasts.
    const quint64 id = m_prossimo.fetch_add(1);
    const qint64 inizio = adesso();
    QMetaObject::invokeMethod(
        this, [this, id, cosa, inizio] { aggiungi(id, cosa, inizio); }, Qt::QueuedConnection);
    lavoro();
    QMetaObject::invokeMethod(
        this, [this, id] { togli(id); }, Qt::QueuedConnection);
}

void IndicatoreAttesa::attendiSulThreadGui(const QString& cosa, const std::function<void()>& lavoro) {
    const quint64 id = m_prossimo.fetch_add(1);
    aggiungi(id, cosa, adesso());
    std::atomic<bool> finito{false};
    QEventLoop ciclo;
    const std::unique_ptr<QThread> lavoratore(QThread::create([&] {
        lavoro();
        finito.store(true);
        QMetaObject::invokeMethod(&ciclo, &QEventLoop::quit, Qt::QueuedConnection);
    }));
    lavoratore->start();
    // A short wait blocks, as any short action does; a long one shows, and the windows paint until it ends.
    if (!lavoratore->wait(QDeadlineTimer(g_soglia.load()))) {
        aggiorna();
        const FiltroChiusure filtro;
        while (!finito.load())
            ciclo.exec(QEventLoop::ExcludeUserInputEvents);
    }
    lavoratore->wait();
    togli(id);
}

void IndicatoreAttesa::aggiungi(quint64 id, const QString& cosa, qint64 inizio) {
    soloSulThreadDelleFinestre("aggiungi");
    m_attese.append({id, cosa, inizio});
    aggiorna();
}

void IndicatoreAttesa::togli(quint64 id) {
    soloSulThreadDelleFinestre("togli");
    m_attese.removeIf([id](const Voce& v) { return v.id == id; });
    aggiorna();
}

void IndicatoreAttesa::aggiorna() {
    soloSulThreadDelleFinestre("aggiorna");
    const qint64 ora = adesso();
    const qint64 soglia = g_soglia.load();
    // The latest wait that has lasted says what is waited for: inside a long check, the lock it came to.
    const Voce* lunga = nullptr;
    qint64 prossima = -1;
    for (const Voce& v : m_attese) {
        if (ora - v.inizio >= soglia)
            lunga = &v;
        else if (prossima < 0 || v.inizio + soglia < prossima)
            prossima = v.inizio + soglia;
    }
    if (lunga)
        mostra(lunga->cosa);
    else
        nascondi();
    if (prossima >= 0)
        m_controllo.start(int(qMax<qint64>(prossima - ora, 1)));
    else
        m_controllo.stop();
}

void IndicatoreAttesa::mostra(const QString& cosa) {
    soloSulThreadDelleFinestre("mostra");
    if (!m_riga) {
        m_riga = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        m_riga->setObjectName(QStringLiteral("lblAttesa"));
        m_riga->setAttribute(Qt::WA_ShowWithoutActivating);
        m_riga->setStyleSheet(QStringLiteral("QLabel { background: #6A5ACD; color: white; padding: 8px 14px; }"));
    }
    if (!m_mostrata) {
        m_mostrata = true;
        ++m_volte;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    m_riga->setText(cosa);
    m_riga->adjustSize();
    const QRect area = areaDellaRiga(m_riga);
    m_riga->move(area.center().x() - m_riga->width() / 2, area.bottom() - m_riga->height() - 16);
    m_riga->show();
}

void IndicatoreAttesa::nascondi() {
    soloSulThreadDelleFinestre("nascondi");
    if (!m_mostrata)
        return;
    m_mostrata = false;
    if (m_riga)
        m_riga->hide();
    QGuiApplication::restoreOverrideCursor();
}
