#include "report/PreviewWindow.h"

#include "report/Report.h"
#include "widgets/Conventions.h"
#include "widgets/Widgets.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A tool, with its keys named in its tooltip where it has any.
QAction* addTool(QToolBar* bar, const QString& name, const QString& icon, const QString& text,
                 const QKeySequence& keys = {}) {
    QAction* action = bar->addAction(QIcon(icon), text);
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setToolTip(keys.isEmpty() ? text : hintConTasti(text, keys));
    return action;
}

} // namespace

PreviewWindow::PreviewWindow(const Report& report, std::function<void(QWidget*)> print, QWidget* parent)
    : QDialog(parent), m_report(report), m_print(std::move(print)), m_printer(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("frmAnteprima"));
    setWindowTitle(QStringLiteral("Anteprima di stampa - ") + report.name());
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    m_printer.setPageLayout(report.pageLayout());
    m_printer.setDocName(report.name());

    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setObjectName(QStringLiteral("pagAnteprima"));
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QList<int> all;
        for (int page = 0; page < m_report.pageCount(); ++page)
            all.append(page);
        m_report.render(*printer, all);
    });
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::showZoom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    addTools();
    layout->addWidget(m_view);

    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_view->setZoomFactor(1.0);
    showZoom();

    // The preview opens maximised over its owner: it starts inside the free area of the owner's screen, so that the
    // window system maximises it there and not across to another screen.
    if (const QScreen* schermo = parent ? parent->window()->screen() : nullptr) {
        resize(roomOnScreen(schermo));
        centreWindowAt(this, schermo, schermo->availableGeometry().center());
    }
}

// The page view goes before the printer it draws on. The zoom factor's field goes later, with the tool bar, and
// may lose the focus then and hand in its text: it no longer reaches the page view.
PreviewWindow::~PreviewWindow() {
    if (m_zoom) {
        disconnect(m_zoom, nullptr, this, nullptr);
        disconnect(m_zoom->lineEdit(), nullptr, this, nullptr);
    }
    delete m_view;
}

void PreviewWindow::addTools() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("barAnteprima"));
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);

    connect(addTool(bar, QStringLiteral("actStampa"), QStringLiteral(":/report/stampa.svg"), QStringLiteral("Stampa"),
                    QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, [this] {
                if (m_print)
                    m_print(this);
            });
    bar->addSeparator();
    connect(addTool(bar, QStringLiteral("actLarghezzaPagina"), QStringLiteral(":/report/larghezza.svg"),
                    QStringLiteral("Larghezza pagina")),
            &QAction::triggered, this, [this] {
                m_view->fitToWidth();
                showZoom();
            });
    connect(addTool(bar, QStringLiteral("actPaginaIntera"), QStringLiteral(":/report/pagina.svg"),
                    QStringLiteral("Pagina intera")),
            &QAction::triggered, this, [this] {
                m_view->fitInView();
                showZoom();
            });

    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    m_zoom->setToolTip(QStringLiteral("Fattore di zoom"));
    m_zoom->setAccessibleName(QStringLiteral("Fattore di zoom"));
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    for (const int percent : {25, 50, 75, 100, 150, 200, 300, 400})
        m_zoom->addItem(QStringLiteral("%1 %").arg(percent));
    bar->addWidget(m_zoom);
    connect(m_zoom, &QComboBox::textActivated, this, &PreviewWindow::applyZoomText);
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, &PreviewWindow::applyZoomText);

    bar->addSeparator();
    connect(addTool(bar, QStringLiteral("actSchermoIntero"), QStringLiteral(":/report/schermo.svg"),
                    QStringLiteral("Schermo intero")),
            &QAction::triggered, this, &PreviewWindow::toggleFullScreen);
    // Escape closes the preview as any dialog closes on it; the tool only names the key.
    QAction* chiudi =
        addTool(bar, QStringLiteral("actChiudi"), QStringLiteral(":/report/chiudi.svg"), QStringLiteral("Chiudi"));
    chiudi->setToolTip(hintConTasti(chiudi->text(), QKeySequence(Qt::Key_Escape)));
    connect(chiudi, &QAction::triggered, this, &QDialog::accept);
    // A window too narrow for every tool shows the rest behind the tool bar's own button, named here for a screen
    // reader.
    if (auto* altri = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
        altri->setAccessibleName(QStringLiteral("Altri comandi"));
}

void PreviewWindow::applyZoomText() {
    QString text = m_zoom->currentText();
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const double percent = text.trimmed().toDouble(&ok);
    if (ok && percent >= 10 && percent <= 1000) {
        m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_view->setZoomFactor(percent / 100.0);
    }
    showZoom();
}

void PreviewWindow::showZoom() {
    if (m_zoom)
        m_zoom->setEditText(QStringLiteral("%1 %").arg(qRound(m_view->zoomFactor() * 100)));
}

void PreviewWindow::toggleFullScreen() {
    if (isFullScreen())
        setWindowState((windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
    else
        setWindowState(windowState() | Qt::WindowFullScreen);
}
