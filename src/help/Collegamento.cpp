/*
 * Provides a modal window with a link. The panel is built at a designed size, and the derived
 * window adds its link text and icon through creaCollegamento. On the first show the panel is
 * scaled to the window. FiltroCollegamento turns key and mouse events on the two link controls
 * into the window's press, release and click handlers. Those recolour the text, and a click opens
 * destinazione() through the services' opener.
 */
#include "help/Collegamento.h"

#include "common/OpenURL.h"
#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// Press, release and click on the link text or its icon; a click is a release inside the pressed control.
class FiltroCollegamento final : public QObject {
public:
    explicit FiltroCollegamento(FinestraCollegamento* finestra) : QObject(finestra), m_finestra(finestra) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        // The link text takes the focus with Tab; Enter or the space bar then open it, as a click does.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool apre =
                key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
            // Keypad Enter carries KeypadModifier, so it is masked out. Any other modifier, as in
            // Ctrl+Enter, leaves the key to the label.
            if (!apre || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
                return false;
            m_finestra->lnkWebClick();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            // The pressed control is remembered so that a release over the other control does not
            // count as a click.
            m_premuto = widget;
            m_finestra->lnkWebMouseDown();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            // The position is in the watched widget's coordinates and is checked against its own
            // rect. Pressing the text and releasing on the icon gives m_premuto != widget, so only
            // the colour is restored.
            const bool click = m_premuto == widget && widget->rect().contains(mouse->position().toPoint());
            m_premuto = nullptr;
            // The normal colour returns on every left release, click or not.
            m_finestra->lnkWebMouseUp();
            if (click)
                m_finestra->lnkWebClick();
            return true;
        }
        // Other events, other buttons and keys go on to the control unchanged.
        return false;
    }

private:
    FinestraCollegamento* m_finestra;
    QWidget* m_premuto = nullptr;
};

void impostaColore(QLabel* label, const QColor& colore) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colore);
    label->setPalette(p);
}

} // namespace

FinestraCollegamento::FinestraCollegamento(Servizi& servizi, QWidget* owner, const QSize& size)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_servizi(servizi) {
    setModal(true);
    // On a screen too small for the designed size the whole window is smaller, its panel drawn smaller with it.
    m_pannello = new QWidget(this);
    m_pannello->resize(size);
    m_dimensione = size;
    // The window is fitted to the screen now. The panel is scaled later in showEvent, once the
    // derived window has added its controls.
    fitToScreenScaled(this, size);
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), m_pannello);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    // Placed from the designed size: 20 from the panel's right edge and 15 from its bottom.
    btnChiudi->setGeometry(size.width() - 120, size.height() - 45, 100, 30);
    connect(btnChiudi, &QPushButton::clicked, this, &FinestraCollegamento::btnChiudiClick);
}

void FinestraCollegamento::creaCollegamento(const QString& testo, const QRect& posizioneTesto, const QString& icona,
                                            const QString& nomeIcona, const QRect& posizioneIcona,
                                            const QString& ruoloIcona) {
    lnkWeb = makeLabel(m_pannello, QStringLiteral("lnkWeb"), testo);
    QFont font(QStringLiteral("Tahoma"), 14);
    font.setUnderline(true);
    lnkWeb->setFont(font);
    lnkWeb->setGeometry(posizioneTesto);
    lnkWeb->setCursor(Qt::PointingHandCursor);
    impostaColore(lnkWeb, ColoreLink);
    // StrongFocus puts the label in the Tab order, so the filter's Enter and space handling can
    // reach it.
    lnkWeb->setFocusPolicy(Qt::StrongFocus);
    // A dotted frame shows that the link has the focus; the frame's room is kept when it has not, so the text stays.
    lnkWeb->setStyleSheet(QStringLiteral("QLabel#lnkWeb { border: 1px dotted transparent; }"
                                         "QLabel#lnkWeb:focus { border-color: #00008B; }"));
    QLabel* immagine = makePicture(m_pannello, nomeIcona, icona, posizioneIcona.size());
    nameControl(immagine, ruoloIcona);
    immagine->move(posizioneIcona.topLeft());
    immagine->setCursor(Qt::PointingHandCursor);
    // One filter, owned by this window, serves both controls, and m_premuto tells them apart.
    auto* filtro = new FiltroCollegamento(this);
    lnkWeb->installEventFilter(filtro);
    immagine->installEventFilter(filtro);
}

void FinestraCollegamento::showEvent(QShowEvent* event) {
    // The derived window has placed its controls by now.
    if (!m_inScala) {
        // Set before scaling so that showing the window again does not scale the panel a second
        // time.
        m_inScala = true;
        scaleToFit(this, m_pannello, m_dimensione);
    }
    QDialog::showEvent(event);
}

void FinestraCollegamento::btnChiudiClick() {
    accept();
}

void FinestraCollegamento::lnkWebClick() {
    // The normal colour is set before opening, because a key press opens the link with no release
    // to restore it.
    impostaColore(lnkWeb, ColoreLink);
    m_servizi.opener.open(destinazione());
}

void FinestraCollegamento::lnkWebMouseDown() {
    impostaColore(lnkWeb, ColorePremuto);
}

void FinestraCollegamento::lnkWebMouseUp() {
    impostaColore(lnkWeb, ColoreLink);
}

void FinestraCollegamento::centraSulProprietario() {
    // window() climbs to the top-level window, so an owner that is a child widget still centres
    // this on its whole window.
    const QWidget* proprietario = parentWidget() ? parentWidget()->window() : nullptr;
    if (!proprietario) {
        centraSulloSchermo();
        return;
    }
    centreWindowAt(this, proprietario->screen(), proprietario->frameGeometry().center());
}

void FinestraCollegamento::centraSulloSchermo() {
    // Without an owner the primary screen is used. With no screen at all the window stays where it
    // is.
    const QScreen* schermo = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (schermo)
        centreWindowAt(this, schermo, schermo->availableGeometry().center());
}
