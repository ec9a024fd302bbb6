// The building of the register window: its two panels, the toolbar with its shortcuts, the booking form, the
// field conventions and the tab order. What the window does is in Prenotazioni.cpp.
#include "register/Prenotazioni.h"

#include "common/Helpers.h"
#include "register/Salvataggio.h"
#include "register/archive/Stati.h"
#include "widgets/Accessibilita.h"
#include "widgets/Conventions.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The designed size of both panels in pixels: the year panel is drawn on a 995 by 692 surface, and
// the working panel's toolbar, form page and hint bar are each 995 wide.
constexpr int kPanelWidth = 995;
constexpr int kPanelHeight = 692;
// The working panel: the toolbar above the form, the hint bar below it, and the least height left to the form on a
// short screen.
constexpr int kToolbarHeight = 82;
constexpr int kHintHeight = 40;
// The form page's fixed height is 692 − 82 − 40 = 570. A working panel given its full 692 pixels
// therefore shows the whole form without scrolling, and the white backdrop bkgDecoro is drawn 570
// high to match.
constexpr int kFormHeight = kPanelHeight - kToolbarHeight - kHintHeight;
// With this the working panel is never shorter than 82 + 150 + 40 = 272 pixels. Below that, the
// window's own scroll area scrolls the surface.
constexpr int kLeastFormHeight = 150;

// The surface of the register's two panels, filling the window. The year panel keeps its designed size, centred, and
// is drawn smaller on a screen too small for it, so that its help and exit stay in view; the working panel keeps its
// designed width and takes the window's height up to its designed one, centred, so that on a short screen its
// toolbar and hint bar stay in view while its form scrolls. Below what the panel shown needs, the window's own scroll
// area scrolls the surface.
class Superficie final : public QWidget {
public:
    Superficie(QWidget* year, QWidget* working) : m_year(year), m_working(working) {
        setObjectName(QStringLiteral("panModulo"));
        // Both pages are reparented and watched here, so eventFilter below sees each page being
        // shown or hidden. Once reparented, the surface owns and deletes both pages.
        for (QWidget* page : {year, working}) {
            page->setParent(this);
            page->installEventFilter(this);
        }
        year->resize(kPanelWidth, kPanelHeight);
        // Integer halves: the year panel may be drawn down to 497 by 346 pixels.
        year->setMinimumSize(kPanelWidth / 2, kPanelHeight / 2);
        // This is 995 wide and 82 + 150 + 40 = 272 high: the whole toolbar and hint bar and at
        // least 150 pixels of form.
        working->setMinimumSize(kPanelWidth, kToolbarHeight + kLeastFormHeight + kHintHeight);
        // Where the form scrolls, the panel widens by the scroll bar, so that the form keeps its whole width.
        m_bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // At most 995 plus the bar wide and 692 high, so the working panel never grows past its
        // design, however large the window.
        working->setMaximumSize(kPanelWidth + m_bar, kPanelHeight);
    }

protected:
    // ShowToParent and HideToParent arrive when a page is shown or hidden within the surface.
    // Placing again then makes the surface's least size follow the panel switch. The base filter's
    // result is returned, so the page still gets the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            place();
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override {
        // The base handling runs first, then the working panel is centred again in the new size.
        QWidget::resizeEvent(event);
        place();
    }

private:
    void place() {
        // The year panel counts as shown whenever it is visible or the working panel is not, so
        // with both hidden the year panel's least size applies. The surface takes that least size,
        // and the outer scroll area scrolls below it.
        QWidget* shown = m_year->isVisibleTo(this) || !m_working->isVisibleTo(this) ? m_year : m_working;
        setMinimumSize(shown->minimumSize());
        // The year panel is placed by its scaling (scaleToFit).
        QSize room = size().boundedTo(m_working->maximumSize()).expandedTo(m_working->minimumSize());
        // At full height the form needs no scroll bar, so the panel keeps exactly 995. A shorter
        // panel takes the bar's extra width when the surface has room for it.
        room.setWidth(room.height() >= kPanelHeight ? kPanelWidth : qMin(width(), kPanelWidth + m_bar));
        // However narrow the surface, the panel is never given less than its least size of 995 by
        // 272.
        room = room.expandedTo(m_working->minimumSize());
        // Centred on both axes; any spare height shows the window's background above and below the
        // panel.
        m_working->setGeometry(QRect(QPoint((width() - room.width()) / 2, (height() - room.height()) / 2), room));
    }

    QWidget* m_year;
    QWidget* m_working;
    // The style's scroll bar width, read once at construction. The working panel's greatest width
    // is 995 plus this.
    int m_bar = 0;
};

// Keeps a background area as large as the panel it lies on.
class Sfondo final : public QObject {
public:
    // The filter object is a child of the area, so it is deleted with the area. It watches the
    // panel, not the area.
    Sfondo(QWidget* area, QWidget* panel) : QObject(area), m_area(area) { panel->installEventFilter(this); }

protected:
    // On each resize of the panel, the area is set to the panel's whole rect at (0, 0). Returning
    // false lets the panel handle its resize as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_area->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QWidget* m_area;
};

// The rule is scoped by the ID selector QFrame#name, so it styles only this frame and not widgets
// placed on it. For example, the label panInfo, itself a QFrame, is not styled by shpInfo's rule.
QFrame* makeArea(QWidget* parent, const QString& name, const QRect& geometry, const QString& style) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(geometry);
    f->setStyleSheet(QStringLiteral("QFrame#") + name + QStringLiteral(" {") + style + QStringLiteral("}"));
    return f;
}

QLabel* placeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry) {
    QLabel* l = makeLabel(parent, name, text);
    l->setGeometry(geometry);
    return l;
}

// Returns the widget with its own type, so place(makeEdit(...), rect) can be assigned straight to
// a typed member.
template <typename T> T* place(T* widget, const QRect& geometry) {
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

// Builds the whole window once: both panels, then the surface that holds them, then the field
// rules and tab order. The last two need every field pointer to exist already.
void TfrmPrenotazioni::costruisci() {
    setObjectName(QStringLiteral("frmPrenotazioni"));
    setFont(QFont(QStringLiteral("Tahoma"), 10));
    setStyleSheet(QStringLiteral("TfrmPrenotazioni { background: #E9EEF4; }"));
    // A plain QWidget subclass paints the background its style sheet asks for only with this
    // attribute set.
    setAttribute(Qt::WA_StyledBackground);

    // The two panels, kept in the middle of the maximised window; on a screen too small for a panel it scrolls (the
    // working panel only its form).
    panAvvio = new QWidget;
    panAvvio->setObjectName(QStringLiteral("panAvvio"));
    buildYearPanel(panAvvio);

    panContainer = new QWidget;
    panContainer->setObjectName(QStringLiteral("panContainer"));
    buildWorkingPanel(panContainer);
    // The working panel starts hidden, so the window opens on the year panel and Superficie::place
    // takes the year panel's least size.
    panContainer->hide();

    auto* superficie = new Superficie(panAvvio, panContainer);
    scaleToFit(superficie, panAvvio, QSize(kPanelWidth, kPanelHeight));
    QScrollArea* area = placeOnScrollingPanel(this, superficie, QSize(kPanelWidth, kPanelHeight), true);
    scrollToTopWhenShown(area, panAvvio);
    scrollToTopWhenShown(area, panContainer);

    // This must follow both build calls, because the rules, the field table and the tab chain
    // refer to the form's controls by pointer.
    installFieldRules();
    setTabOrders();
    // Around the panel is the window's background, where the hint bar empties as over the window itself.
    installHintClear(area->viewport(), panInfo);
}

// Every place here is in the design coordinates of the 995 by 692 year panel, which is scaled as a
// whole rather than laid out.
void TfrmPrenotazioni::buildYearPanel(QWidget* page) {
    makePicture(page, QStringLiteral("imgLogo01"), QStringLiteral(":/common/logo.svg"), QSize(150, 150))->move(60, 50);
    makePicture(page, QStringLiteral("imgTitolo"), QStringLiteral(":/common/titolo.svg"), QSize(520, 110))
        ->move(260, 70);

    QLabel* istruzioni = placeLabel(
        page, QStringLiteral("lblIstruzioni"),
        QStringLiteral("In questo ambiente è possibile registrare le prenotazioni dei tavoli effettuate dai propri "
                       "clienti."),
        QRect(60, 250, 875, 30));
    QLabel* apri = placeLabel(page, QStringLiteral("lblApri"), QStringLiteral("Indicare l'anno solare e premere Apri."),
                              QRect(60, 285, 875, 30));
    for (QLabel* l : {istruzioni, apri}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFont(QFont(QStringLiteral("Verdana"), 12));
    }

    makePicture(page, QStringLiteral("icoOperatore"), QStringLiteral(":/register/operatore.svg"), QSize(96, 96))
        ->move(310, 345);
    // At most four characters, for a calendar year. Enter from this field goes to Apri, through
    // the rule installed in installFieldRules.
    txtAnno = place(makeEdit(page, QStringLiteral("txtAnno"), 4), QRect(420, 365, 130, 56));
    captionField(apri, txtAnno, QStringLiteral("Anno solare"));
    txtAnno->setFont(QFont(QStringLiteral("Arial"), 26, QFont::Bold));
    txtAnno->setAlignment(Qt::AlignCenter);
    btnApri = place(new QPushButton(QStringLiteral("Apri"), page), QRect(570, 372, 110, 42));
    btnApri->setObjectName(QStringLiteral("btnApri"));
    // With autoDefault set, Enter presses Apri while the button has the focus.
    btnApri->setAutoDefault(true);

    QToolButton* imgGuida = makePictureButton(page, QStringLiteral("imgGuida"), QStringLiteral(":/common/guida.svg"),
                                              QStringLiteral("Guida"));
    imgGuida->setGeometry(800, 590, 80, 80);
    QToolButton* imgEsci =
        makePictureButton(page, QStringLiteral("imgEsci"), QStringLiteral(":/common/esci.svg"), QStringLiteral("Esci"));
    imgEsci->setGeometry(895, 590, 80, 80);

    // The state slot whose trimmed text percorsoArchivio returns.
    lblFile = makeSlot(page, QStringLiteral("lblFile"));

    // The year panel's shortcuts are the help's F1 and the exit's Ctrl+W: the booking commands act on the working
    // panel alone.
    collega(btnApri, &TfrmPrenotazioni::btnApriClick, {});
    const QKeySequence guida(Qt::Key_F1);
    const QKeySequence esci(Qt::CTRL | Qt::Key_W);
    collega(imgGuida, &TfrmPrenotazioni::imgGuidaClick, guida);
    collega(imgEsci, &TfrmPrenotazioni::imgEsciClick, esci);
    imgGuida->setToolTip(
        hintConTasti(QStringLiteral("Visualizza la pagina della guida sensibile al contesto."), guida));
    imgEsci->setToolTip(hintConTasti(QStringLiteral("Esci da questa schermata di lavoro."), esci));
}

// The white framed areas group the commands. shpNuovo (x 5 to 255) holds the four pictures at 10,
// 70, 130 and 190, each 56 wide. shpRecord (499 to 799) holds steppers at 504 and 552, the
// position from 600 to 700, and steppers at 700 and 748.
void TfrmPrenotazioni::buildToolbar(QWidget* page) {
    const QString area = QStringLiteral("background: #FFFFFF; border: 1px solid #B8C4D2; border-radius: 6px;");
    makeArea(page, QStringLiteral("shpNuovo"), QRect(5, 5, 250, 72), area);
    makeArea(page, QStringLiteral("shpAnteprima"), QRect(262, 5, 112, 72), area);
    makeArea(page, QStringLiteral("shpStampa"), QRect(380, 5, 112, 72), area);
    makeArea(page, QStringLiteral("shpRecord"), QRect(499, 5, 300, 72), area);
    makeArea(page, QStringLiteral("shpRiepiloghi"), QRect(806, 5, 66, 72), area);
    makeArea(page, QStringLiteral("shpEsci"), QRect(874, 5, 116, 72), area);

    // The toolbar, left to right: each command with its picture, its place, its hint and its shortcut. The
    // hint bar names the shortcut after the hint.
    struct Voce {
        const char* name;
        const char* role; // what a screen reader names it by
        const char* svg;  // none: a wide button with a caption
        QRect geometry;
        QString hint;
        QKeySequence keys;
        // The member run through esegui; it is also compared below to pick the auto-repeating
        // commands.
        Comando handler;
    };
    // The y offsets centre each button in the 72-high frames that start at y 5: 5 + (72 − 40) / 2
    // = 21 and 5 + (72 − 56) / 2 = 13.
    const QRect wide(0, 21, 100, 40);   // preview and print
    const QRect picture(0, 13, 56, 56); // the other commands
    const QRect stepper(0, 13, 48, 56); // the four navigation commands, narrower to leave room to the position
    // Entries run left to right, and each rectangle is one of the shared shapes above moved
    // sideways. The help and exit entries use the same keys as the year panel's pictures, F1 and
    // Ctrl+W.
    const Voce voci[] = {
        {"cmdNuovo", "Nuova scheda", ":/register/nuovo.svg", picture.translated(10, 0),
         QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda."),
         QKeySequence(Qt::CTRL | Qt::Key_N), &TfrmPrenotazioni::cmdNuovoClick},
        {"cmdDuplica", "Duplica scheda", ":/register/duplica.svg", picture.translated(70, 0),
         QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."),
         QKeySequence(Qt::CTRL | Qt::Key_D), &TfrmPrenotazioni::cmdDuplicaClick},
        {"cmdSalva", "Salva scheda", ":/register/salva.svg", picture.translated(130, 0),
         QStringLiteral("Salva la scheda corrente in archivio."), QKeySequence(Qt::CTRL | Qt::Key_S),
         &TfrmPrenotazioni::cmdSalvaClick},
        {"cmdTrova", "Trova scheda", ":/register/trova.svg", picture.translated(190, 0),
         QStringLiteral("Trova una scheda in archivio."), QKeySequence(Qt::CTRL | Qt::Key_F),
         &TfrmPrenotazioni::cmdTrovaClick},
        {"cmdAnteprima", "Anteprima di stampa", nullptr, wide.translated(268, 0),
         QStringLiteral("Visualizza l'anteprima di stampa della scheda corrente."),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &TfrmPrenotazioni::cmdAnteprimaClick},
        {"cmdStampa", "Stampa scheda", nullptr, wide.translated(386, 0), QStringLiteral("Stampa la scheda corrente."),
         QKeySequence(Qt::CTRL | Qt::Key_P), &TfrmPrenotazioni::cmdStampaClick},
        {"cmdPrimo", "Prima scheda", ":/register/primo.svg", stepper.translated(504, 0),
         QStringLiteral("Visualizza la prima scheda in archivio."), QKeySequence(Qt::ALT | Qt::Key_Home),
         &TfrmPrenotazioni::cmdPrimoClick},
        {"cmdIndietro", "Scheda precedente", ":/register/indietro.svg", stepper.translated(552, 0),
         QStringLiteral("Visualizza la scheda precedente in archivio."), QKeySequence(Qt::Key_PageUp),
         &TfrmPrenotazioni::cmdIndietroClick},
        {"cmdAvanti", "Scheda successiva", ":/register/avanti.svg", stepper.translated(700, 0),
         QStringLiteral("Visualizza la scheda successiva in archivio."), QKeySequence(Qt::Key_PageDown),
         &TfrmPrenotazioni::cmdAvantiClick},
        {"cmdUltimo", "Ultima scheda", ":/register/ultimo.svg", stepper.translated(748, 0),
         QStringLiteral("Visualizza l'ultima scheda in archivio."), QKeySequence(Qt::ALT | Qt::Key_End),
         &TfrmPrenotazioni::cmdUltimoClick},
        {"cmdEsporta", "Esporta in Excel", ":/common/excel.svg", picture.translated(811, 0),
         QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel."),
         QKeySequence(Qt::CTRL | Qt::Key_E), &TfrmPrenotazioni::cmdEsportaClick},
        {"cmdGuida", "Guida", ":/common/guida.svg", picture.translated(876, 0),
         QStringLiteral("Visualizza la pagina della guida sensibile al contesto."), QKeySequence(Qt::Key_F1),
         &TfrmPrenotazioni::imgGuidaClick},
        {"cmdEsci", "Esci", ":/common/esci.svg", picture.translated(932, 0),
         QStringLiteral("Esci da questa schermata di lavoro."), QKeySequence(Qt::CTRL | Qt::Key_W),
         &TfrmPrenotazioni::cmdEsciClick},
    };

    for (const Voce& v : voci) {
        QToolButton* b;
        if (v.svg) {
            // A picture with no caption, its 42 by 42 icon inside the 56-wide button.
            b = makePictureButton(page, QLatin1String(v.name), QLatin1String(v.svg), {}, QSize(42, 42));
        } else {
            // The preview and print commands are wide buttons with a caption.
            b = makePictureButton(page, QLatin1String(v.name), {}, QLatin1String(v.name).mid(3));
            // Turning auto-raise off keeps the caption button's frame drawn at rest, not only on
            // hover.
            b->setAutoRaise(false);
        }
        b->setGeometry(v.geometry);
        // The tooltip says what the hint bar says: what the command does and its keys.
        b->setToolTip(hintConTasti(v.hint, v.keys));
        // Mouse events the button does not take are not passed on to the toolbar beneath it.
        b->setAttribute(Qt::WA_NoMousePropagation);
        // The hint is kept as the dynamic property "hint". buildWorkingPanel reads it back and
        // gives each button that carries it a hover hint.
        b->setProperty("hint", hintConTasti(v.hint, v.keys));
        nameControl(b, QString::fromUtf8(v.role), hintConTasti(v.hint, v.keys));
        // Holding Pag↑ or Pag↓ pages on through the archive; every other command runs once per press.
        const bool paging =
            v.handler == &TfrmPrenotazioni::cmdIndietroClick || v.handler == &TfrmPrenotazioni::cmdAvantiClick;
        collega(b, v.handler, v.keys, paging);
    }

    // The position between Previous and Next: room for seven digits (up to 9,999,999 bookings) at its font.
    lblPosizione = placeLabel(page, QStringLiteral("lblPosizione"), QString(), QRect(600, 13, 100, 56));
    lblPosizione->setAlignment(Qt::AlignCenter);
    QFont bold(QStringLiteral("Arial"), 14, QFont::Bold);
    lblPosizione->setFont(bold);
}

// The working panel is a bordered background under a vertical layout of three parts: the fixed
// toolbar, the scrolling form page and the fixed hint bar.
void TfrmPrenotazioni::buildWorkingPanel(QWidget* page) {
    QFrame* bordo = makeArea(page, QStringLiteral("shpBordo"), QRect(0, 0, kPanelWidth, kPanelHeight),
                             QStringLiteral("background: #F7F9FB; border: 1px solid #8FA3B8; border-radius: 8px;"));
    // Superficie resizes the panel between 272 and 692 high and up to 995 plus the bar wide.
    // Sfondo keeps the border area as large as the panel through each of these sizes.
    new Sfondo(bordo, page);

    // Top to bottom: the toolbar, the form on a page of its own that scrolls where the window is short, the hint bar.
    auto* comandi = new QWidget(page);
    comandi->setObjectName(QStringLiteral("panComandi"));
    comandi->setFixedSize(kPanelWidth, kToolbarHeight);
    buildToolbar(comandi);

    // The form page has no parent until setWidget hands it to the scroll area below.
    auto* scheda = new QWidget;
    scheda->setObjectName(QStringLiteral("panScheda"));
    // The page is fixed at 995 by 570, so the scroll area scrolls it whenever its viewport is
    // shorter.
    scheda->setFixedSize(kPanelWidth, kFormHeight);
    // Placed at y 82, the panel coordinate where the form begins; the shift below brings it to y 0
    // of the page.
    makeArea(scheda, QStringLiteral("bkgDecoro"), QRect(5, kToolbarHeight, 985, 570),
             QStringLiteral("background: #FFFFFF; border: 1px solid #D3DCE6; border-radius: 6px;"));
    // buildForm uses panel coordinates, so after the shift shpSezione01 moves from y 88 to y 6.
    // Controls inside group boxes are not direct children of the page: they keep their places
    // within their group.
    buildForm(scheda);
    // The form is drawn in the panel's places; its page begins under the toolbar.
    for (QWidget* w : scheda->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->move(w->pos() - QPoint(0, kToolbarHeight));
    QScrollArea* scorre = makeFocusFollowingArea(page, QStringLiteral("scrScheda"));
    scorre->setWidget(scheda);
    // The viewport paints no background of its own, so the panel's border area drawn behind it
    // shows around the form.
    scorre->viewport()->setAutoFillBackground(false);
    scrollToTopWhenShown(scorre, page);

    auto* suggerimenti = new QWidget(page);
    suggerimenti->setObjectName(QStringLiteral("panSuggerimenti"));
    suggerimenti->setFixedSize(kPanelWidth, kHintHeight);

    // The toolbar and hint bar keep their fixed sizes and are centred across a panel up to 995
    // plus the bar wide. The scroll area's stretch of 1 gives it all the height left, exactly 570
    // at the full 692.
    auto* colonna = new QVBoxLayout(page);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    colonna->addWidget(comandi, 0, Qt::AlignHCenter);
    colonna->addWidget(scorre, 1);
    colonna->addWidget(suggerimenti, 0, Qt::AlignHCenter);

    // The hint bar: a coloured strip with a single white line of text.
    QFrame* shpInfo = makeArea(suggerimenti, QStringLiteral("shpInfo"), QRect(5, 6, 985, 30),
                               QStringLiteral("background: #4A6F96; border-radius: 4px;"));
    // The hint bar's text when the pointer is over no command.
    panInfo = placeLabel(shpInfo, QStringLiteral("panInfo"), QStringLiteral("Pronto per stampare una nuova scheda..."),
                         QRect(0, 0, 985, 30));
    panInfo->setFont(QFont(QStringLiteral("Tahoma"), 12));
    panInfo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    panInfo->setIndent(8);
    installHintClear(shpInfo, panInfo);

    // findChildren searches every level, and the form page already sits inside the scroll area, so
    // the form's buttons are covered as well as the toolbar's. Buttons without the "hint" property
    // are passed over.
    for (QToolButton* b : page->findChildren<QToolButton*>()) {
        const QVariant hint = b->property("hint");
        if (hint.isValid())
            installHint(b, panInfo, hint.toString());
    }
    // The window, each layer of the panel and the named areas below all clear the hint bar, so
    // moving off a command onto any of them empties it.
    installHintClear(this, panInfo);
    for (QWidget* area : {page, comandi, static_cast<QWidget*>(scheda), scorre->viewport(), suggerimenti})
        installHintClear(area, panInfo);
    for (const char* area : {"shpSezione01", "shpSezione02", "shpSezione03", "shpSezione04", "shpNuovo", "shpStampa",
                             "shpAnteprima", "shpRecord", "shpRiepiloghi", "shpEsci", "bkgDecoro", "shpBordo",
                             "icoEmail", "grpDataRit", "grpOraRit", "grpOraRic", "grpDataRic"}) {
        // findChild looks through every level under the panel, including the form page and its
        // group boxes. A name with no such widget is skipped.
        if (auto* w = page->findChild<QWidget*>(QLatin1String(area)))
            installHintClear(w, panInfo);
    }
}

// All places here are in working-panel coordinates, with the form starting under the toolbar at y
// 82. buildWorkingPanel then moves the page's direct children up by 82.
void TfrmPrenotazioni::buildForm(QWidget* page) {
    const QString section = QStringLiteral("background: #F2F6FA; border: none; border-radius: 4px;");
    // Four section backgrounds, 971 wide from x 12: the date and arrival time, the guest rows, the
    // requests and tables, and the end of the meal with the amount.
    makeArea(page, QStringLiteral("shpSezione01"), QRect(12, 88, 971, 100), section);
    makeArea(page, QStringLiteral("shpSezione02"), QRect(12, 194, 971, 142), section);
    makeArea(page, QStringLiteral("shpSezione03"), QRect(12, 342, 971, 208), section);
    makeArea(page, QStringLiteral("shpSezione04"), QRect(12, 556, 971, 92), section);

    const QStringList days = numberItems(1, 31);
    const QStringList hours = numberItems(0, 23);
    const QStringList minutes = numberItems(0, 59);

    // Group boxes get mouse tracking, so they receive mouse moves with no button pressed. The date
    // and time groups are among the areas named in buildWorkingPanel that clear the hint bar.
    auto group = [&](const char* name, const QString& title, const QRect& geometry) {
        auto* g = new QGroupBox(title, page);
        g->setObjectName(QLatin1String(name));
        g->setGeometry(geometry);
        g->setMouseTracking(true);
        return g;
    };
    // The two pairs of hour and minutes are told apart by their group: "Ore arrivo", "Minuti fine pasto".
    auto timePair = [&](QGroupBox* g, QComboBox*& ore, const char* oreName, QComboBox*& minuti, const char* minName,
                        const QString& which) {
        QLabel* oreCaption = placeLabel(g, QStringLiteral("lbl") + QLatin1String(oreName).mid(3),
                                        QStringLiteral("Ore:"), QRect(14, 38, 40, 24));
        ore = place(makeDropDown(g, QLatin1String(oreName), hours, 2), QRect(56, 36, 64, 28));
        captionField(oreCaption, ore, QStringLiteral("Ore ") + which);
        QLabel* minutiCaption = placeLabel(g, QStringLiteral("lbl") + QLatin1String(minName).mid(3),
                                           QStringLiteral("Minuti:"), QRect(134, 38, 52, 24));
        minuti = place(makeDropDown(g, QLatin1String(minName), minutes, 2), QRect(188, 36, 64, 28));
        captionField(minutiCaption, minuti, QStringLiteral("Minuti ") + which);
    };

    // Booking day and arrival time.
    QGroupBox* grpDataRit = group("grpDataRit", QStringLiteral(" Prenotazione per giorno: "), QRect(22, 92, 430, 90));
    QLabel* giorno =
        placeLabel(grpDataRit, QStringLiteral("lblGiornoRit"), QStringLiteral("Giorno:"), QRect(14, 38, 52, 24));
    txtGiornoRit = place(makeDropDown(grpDataRit, QStringLiteral("txtGiornoRit"), days, 2), QRect(68, 36, 64, 28));
    captionField(giorno, txtGiornoRit, QStringLiteral("Giorno della prenotazione"));
    QLabel* mese =
        placeLabel(grpDataRit, QStringLiteral("lblMeseRit"), QStringLiteral("Mese:"), QRect(146, 38, 42, 24));
    txtMeseRit =
        place(makeDropDown(grpDataRit, QStringLiteral("txtMeseRit"), MonthNames(), 10), QRect(190, 36, 128, 28));
    captionField(mese, txtMeseRit, QStringLiteral("Mese della prenotazione"));
    // The booking's year, shown bold after the month; it is field 2 of the archived booking, after
    // the day and the month.
    lblAnnoRit = placeLabel(grpDataRit, QStringLiteral("lblAnnoRit"), QString(), QRect(326, 32, 62, 36));
    lblAnnoRit->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    // The picture that fills in the current date and time, on Ctrl+T. Its hint, accessible
    // description and tooltip are one text.
    QToolButton* impRitiro = makePictureButton(grpDataRit, QStringLiteral("impRitiro"),
                                               QStringLiteral(":/register/ritiro.svg"), {}, QSize(26, 30));
    impRitiro->setGeometry(390, 34, 32, 36);
    impRitiro->setAttribute(Qt::WA_NoMousePropagation);
    const QKeySequence adesso(Qt::CTRL | Qt::Key_T);
    impRitiro->setProperty("hint", hintConTasti(QStringLiteral("Inserisci la data e l'ora corrente."), adesso));
    nameControl(impRitiro, QStringLiteral("Data e ora correnti"), impRitiro->property("hint").toString());
    impRitiro->setToolTip(impRitiro->property("hint").toString());
    collega(impRitiro, &TfrmPrenotazioni::impRitiroClick, adesso);

    QGroupBox* grpOraRit = group("grpOraRit", QStringLiteral(" Ora arrivo: "), QRect(464, 92, 266, 90));
    timePair(grpOraRit, txtOreRit, "txtOreRit", txtMinutiRit, "txtMinutiRit", QStringLiteral("arrivo"));

    QLabel* stato =
        placeLabel(page, QStringLiteral("lblStato"), QStringLiteral("Stato prenotazione:"), QRect(748, 104, 200, 24));
    // The booking states, in a pick list whose rule in installFieldRules is LockedPick.
    txtStato = place(makeDropDown(page, QStringLiteral("txtStato"), StatiPrenotazione(), 50), QRect(748, 134, 220, 28));
    captionField(stato, txtStato);

    // Customer, meal and service rows: the caption left of each field.
    auto row = [&](const char* name, const QString& caption, int y, int width, int maxLength) {
        QLabel* label =
            placeLabel(page, QStringLiteral("lbl") + QLatin1String(name).mid(3), caption, QRect(26, y + 2, 190, 24));
        QLineEdit* field = place(makeEdit(page, QLatin1String(name), maxLength), QRect(220, y, width, 28));
        captionField(label, field);
        return field;
    };
    txtCliente = row("txtCliente", QStringLiteral("Cliente:"), 202, 440, 50);
    QLabel* persone =
        placeLabel(page, QStringLiteral("lblPersone"), QStringLiteral("Tot. persone:"), QRect(690, 204, 110, 24));
    // Persons sits on the customer row, right of the 440-wide name field, and takes at most three
    // digits.
    txtPersone = place(makeEdit(page, QStringLiteral("txtPersone"), 3), QRect(800, 202, 70, 28));
    captionField(persone, txtPersone, QStringLiteral("Totale persone"));
    txtPersone->setAlignment(Qt::AlignCenter);
    txtRecapito = row("txtRecapito", QStringLiteral("Telefono preferenziale:"), 236, 440, 50);
    QLabel* pasto = placeLabel(page, QStringLiteral("lblMenu"), QStringLiteral("Pasto:"), QRect(26, 272, 190, 24));
    // The three meals are offered in an editable drop-down whose text may be anything up to its
    // limit.
    txtMenu = place(makeDropDown(page, QStringLiteral("txtMenu"),
                                 {QStringLiteral("Colazione"), QStringLiteral("Pranzo"), QStringLiteral("Cena")}, 250),
                    QRect(220, 270, 440, 28));
    captionField(pasto, txtMenu);
    // The meal is free text: what is typed stays as typed, never completed to a list entry.
    txtMenu->setCompleter(nullptr);
    // The e-mail field takes up to 120 characters, more than the 50 of the name and phone.
    txtEmail = row("txtEmail", QStringLiteral("E-mail:"), 304, 440, 120);
    makePicture(page, QStringLiteral("icoEmail"), QStringLiteral(":/register/busta.svg"), QSize(28, 22))
        ->move(670, 307);
    // The send command, on Ctrl+I, sits right of the envelope picture at 670.
    QToolButton* cmdEmail = makePictureButton(page, QStringLiteral("cmdEmail"), QStringLiteral(":/register/busta.svg"),
                                              QStringLiteral("Invia"), QSize(24, 18));
    cmdEmail->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdEmail->setAutoRaise(false);
    cmdEmail->setGeometry(706, 302, 96, 32);
    cmdEmail->setAttribute(Qt::WA_NoMousePropagation);
    const QKeySequence invia(Qt::CTRL | Qt::Key_I);
    cmdEmail->setProperty("hint",
                          hintConTasti(QStringLiteral("Invia al cliente una e-mail di conferma prenotazione."), invia));
    nameControl(cmdEmail, QStringLiteral("Invia e-mail di conferma"), cmdEmail->property("hint").toString());
    cmdEmail->setToolTip(cmdEmail->property("hint").toString());
    collega(cmdEmail, &TfrmPrenotazioni::cmdEmailClick, invia);

    // Beside the phone and the meal: what earlier bookings say of this guest; below it the command that takes it over,
    // and beside the persons the command that shows every booking of the guest. A notice: a screen reader speaks it
    // when it appears.
    lblClienteNoto = place(new Avviso(page), QRect(672, 232, 306, 66));
    lblClienteNoto->setObjectName(QStringLiteral("lblClienteNoto"));
    lblClienteNoto->hide();
    lblClienteNoto->setWordWrap(true);
    lblClienteNoto->setFont(QFont(QStringLiteral("Tahoma"), 8));
    lblClienteNoto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblClienteNoto->setStyleSheet(QStringLiteral("color: #7A4A2A;"));
    cmdCopiaCliente =
        makePictureButton(page, QStringLiteral("cmdCopiaCliente"), {}, QStringLiteral("Usa dati cliente"));
    cmdCopiaCliente->setAutoRaise(false);
    cmdCopiaCliente->setGeometry(810, 302, 168, 30);
    cmdCopiaCliente->setAttribute(Qt::WA_NoMousePropagation);
    const QKeySequence usa(Qt::CTRL | Qt::Key_L);
    cmdCopiaCliente->setProperty(
        "hint", hintConTasti(QStringLiteral("Aggiunge alla scheda le intolleranze e le preferenze del cliente già "
                                            "noto, e il nome e l'e-mail se mancano."),
                             usa));
    nameControl(cmdCopiaCliente, QStringLiteral("Usa dati cliente"), cmdCopiaCliente->property("hint").toString());
    cmdCopiaCliente->setToolTip(cmdCopiaCliente->property("hint").toString());
    // The copy command starts disabled.
    cmdCopiaCliente->setEnabled(false);
    collega(cmdCopiaCliente, &TfrmPrenotazioni::cmdCopiaClienteClick, usa);
    QToolButton* cmdDatiCliente =
        makePictureButton(page, QStringLiteral("cmdDatiCliente"), {}, QStringLiteral("Dati cliente"));
    cmdDatiCliente->setAutoRaise(false);
    // Placed at x 878, just right of the persons field, which ends at 870.
    cmdDatiCliente->setGeometry(878, 202, 100, 28);
    cmdDatiCliente->setAttribute(Qt::WA_NoMousePropagation);
    const QKeySequence dati(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
    cmdDatiCliente->setProperty(
        "hint", hintConTasti(
                    QStringLiteral("Mostra tutte le prenotazioni del cliente della scheda, in tutti gli anni."), dati));
    nameControl(cmdDatiCliente, QStringLiteral("Dati cliente"), cmdDatiCliente->property("hint").toString());
    cmdDatiCliente->setToolTip(cmdDatiCliente->property("hint").toString());
    collega(cmdDatiCliente, &TfrmPrenotazioni::cmdDatiClienteClick, dati);

    // Above the amount paid, with what is filled after the service: the service board of the booking's date and
    // meal.
    QToolButton* cmdServizio =
        makePictureButton(page, QStringLiteral("cmdServizio"), {}, QStringLiteral("Servizio del giorno"));
    cmdServizio->setAutoRaise(false);
    // At y 558, in the last section, directly above the amount field at y 592.
    cmdServizio->setGeometry(790, 558, 150, 28);
    cmdServizio->setAttribute(Qt::WA_NoMousePropagation);
    const QKeySequence servizio(Qt::CTRL | Qt::Key_G);
    cmdServizio->setProperty(
        "hint", hintConTasti(QStringLiteral("Apre il servizio del giorno e del pasto della scheda."), servizio));
    nameControl(cmdServizio, QStringLiteral("Servizio del giorno"), cmdServizio->property("hint").toString());
    cmdServizio->setToolTip(cmdServizio->property("hint").toString());
    collega(cmdServizio, &TfrmPrenotazioni::cmdServizioClick, servizio);

    txtSegnalazioni = row("txtSegnalazioni", QStringLiteral("Segnalazioni del cliente:"), 350, 748, 250);
    txtIntolleranze = row("txtIntolleranze", QStringLiteral("Intolleranze alimentari:"), 384, 748, 250);
    txtPreferenze = row("txtPreferenze", QStringLiteral("Preferenze:"), 418, 748, 250);
    // The tables' field is 590 wide (220 to 810), leaving room for the free-tables command at 818.
    txtTavoli = row("txtTavoli", QStringLiteral("Tavoli assegnati:"), 452, 590, 250);
    txtCameriere = row("txtCameriere", QStringLiteral("Cameriere addetto:"), 486, 440, 50);
    txtNote = row("txtNote", QStringLiteral("Note:"), 520, 748, 250);

    // Beside the tables: the room's free tables for the form's date, time and persons, listed below the field, over
    // the fields that follow it while it is open.
    cmdTavoliLiberi = makePictureButton(page, QStringLiteral("cmdTavoliLiberi"), {}, QStringLiteral("Tavoli liberi"));
    cmdTavoliLiberi->setAutoRaise(false);
    cmdTavoliLiberi->setGeometry(818, 452, 150, 28);
    cmdTavoliLiberi->setAttribute(Qt::WA_NoMousePropagation);
    const QKeySequence liberi(Qt::CTRL | Qt::Key_B);
    cmdTavoliLiberi->setProperty(
        "hint", hintConTasti(QStringLiteral("Elenca i tavoli della sala liberi per il giorno, l'ora e le persone della "
                                            "scheda."),
                             liberi));
    nameControl(cmdTavoliLiberi, QStringLiteral("Tavoli liberi"), cmdTavoliLiberi->property("hint").toString());
    cmdTavoliLiberi->setToolTip(cmdTavoliLiberi->property("hint").toString());
    collega(cmdTavoliLiberi, &TfrmPrenotazioni::cmdTavoliLiberiClick, liberi);

    // The list matches txtTavoli's x 220 and width 590. It starts at y 482, just under the field's
    // bottom at 480, and is 160 high.
    lstTavoliLiberi = new QTreeWidget(page);
    lstTavoliLiberi->setObjectName(QStringLiteral("lstTavoliLiberi"));
    lstTavoliLiberi->setHeaderLabels({QStringLiteral("Tavoli"), QStringLiteral("Area"), QStringLiteral("Posti")});
    lstTavoliLiberi->setRootIsDecorated(false);
    lstTavoliLiberi->setColumnWidth(0, 300);
    lstTavoliLiberi->setColumnWidth(1, 180);
    lstTavoliLiberi->setGeometry(220, 482, 590, 160);
    nameControl(lstTavoliLiberi, QStringLiteral("Tavoli liberi"),
                QStringLiteral("Invio scrive nella scheda i tavoli scelti, Esc chiude l'elenco."));
    // This window's eventFilter also receives the list's events.
    lstTavoliLiberi->installEventFilter(this);
    connect(lstTavoliLiberi, &QTreeWidget::itemDoubleClicked, this, &TfrmPrenotazioni::lstTavoliLiberiClick);
    // The list starts hidden.
    lstTavoliLiberi->hide();

    // End of the meal and the amount paid.
    QGroupBox* grpOraRic = group("grpOraRic", QStringLiteral(" Ora fine pasto: "), QRect(22, 558, 266, 86));
    timePair(grpOraRic, txtOreRic, "txtOreRic", txtMinutiRic, "txtMinutiRic", QStringLiteral("fine pasto"));
    QLabel* totale =
        placeLabel(page, QStringLiteral("lblTotale"), QStringLiteral("Totale pagato: €"), QRect(640, 594, 140, 24));
    totale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The amount paid: at most 15 characters, right-aligned, with the Amount rule from
    // installFieldRules.
    txtTotale = place(makeEdit(page, QStringLiteral("txtTotale"), 15), QRect(790, 592, 150, 28));
    captionField(totale, txtTotale, QStringLiteral("Totale pagato in euro"));
    txtTotale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The end-of-meal date is filled by Save from the booking date and never shown.
    QGroupBox* grpDataRic = group("grpDataRic", QStringLiteral(" Data fine pasto: "), QRect(300, 558, 320, 86));
    // These fields exist only to hold the end-of-meal date among the archived fields; their group
    // is hidden below.
    txtGiornoRic = place(makeDropDown(grpDataRic, QStringLiteral("txtGiornoRic"), days, 2), QRect(14, 36, 64, 28));
    txtMeseRic =
        place(makeDropDown(grpDataRic, QStringLiteral("txtMeseRic"), MonthNames(), 10), QRect(86, 36, 128, 28));
    lblAnnoRic = makeSlot(grpDataRic, QStringLiteral("lblAnnoRic"));
    lblDataRic = makeSlot(grpDataRic, QStringLiteral("lblDataRic"));
    grpDataRic->hide();

    // State slots on the form page itself, listed among the archived fields in installFieldRules.
    lblDataRit = makeSlot(page, QStringLiteral("lblDataRit"));
    lblOraRit = makeSlot(page, QStringLiteral("lblOraRit"));
    lblOraRic = makeSlot(page, QStringLiteral("lblOraRic"));
}

void TfrmPrenotazioni::installFieldRules() {
    // The Enter ring, in the order of the form, with each field's rule when it is left.
    using Uscita = void (TfrmPrenotazioni::*)();
    struct Regola {
        QWidget* field;
        FieldKind kind;
        Uscita exit = nullptr;
    };
    // Nineteen fields in Enter order. Entries given no exit handler keep it null and get no leave
    // rule.
    const Regola ring[] = {
        {txtGiornoRit, FieldKind::PickOnly, &TfrmPrenotazioni::txtGiornoRitExit},
        {txtMeseRit, FieldKind::PickOnly, &TfrmPrenotazioni::txtMeseRitExit},
        {txtOreRit, FieldKind::PickOnly, &TfrmPrenotazioni::txtOreRitExit},
        {txtMinutiRit, FieldKind::PickOnly, &TfrmPrenotazioni::txtMinutiRitExit},
        {txtStato, FieldKind::LockedPick},
        {txtCliente, FieldKind::FreeText},
        {txtRecapito, FieldKind::FreeText, &TfrmPrenotazioni::txtRecapitoExit},
        {txtPersone, FieldKind::Digits, &TfrmPrenotazioni::txtPersoneExit},
        {txtMenu, FieldKind::FreeText},
        {txtEmail, FieldKind::FreeText, &TfrmPrenotazioni::txtEmailExit},
        {txtSegnalazioni, FieldKind::FreeText},
        {txtIntolleranze, FieldKind::FreeText},
        {txtPreferenze, FieldKind::FreeText},
        {txtTavoli, FieldKind::FreeText},
        {txtCameriere, FieldKind::FreeText},
        {txtNote, FieldKind::FreeText},
        {txtOreRic, FieldKind::PickOnly, &TfrmPrenotazioni::txtOreRicExit},
        {txtMinutiRic, FieldKind::PickOnly, &TfrmPrenotazioni::txtMinutiRicExit},
        {txtTotale, FieldKind::Amount, &TfrmPrenotazioni::txtTotaleExit},
    };
    constexpr int count = int(std::size(ring));
    for (int i = 0; i < count; ++i) {
        // Each field's next one is ring[(i + 1) % 19], so txtTotale, at 18, leads back to
        // txtGiornoRit at 0.
        FieldConvention* rule = installField(ring[i].field, ring[i].kind, ring[(i + 1) % count].field);
        if (ring[i].exit)
            connect(rule, &FieldConvention::exited, this, ring[i].exit);
        // Any edit in a ring field marks the form as changed; schedaModificata reports this mark,
        // and lasciaScheda asks about it.
        connect(rule, &FieldConvention::edited, this, [this] { m_modificata = true; });
    }
    // Each edit of the e-mail also runs its typing handler, besides the leave rule.
    connect(txtEmail, &QLineEdit::textEdited, this, &TfrmPrenotazioni::txtEmailTyping);

    // txtAnno lies outside the ring: Enter leads from it to Apri, and its edits do not mark the
    // form as changed.
    installField(txtAnno, FieldKind::Digits, btnApri, false);

    // The 27 widgets in the archive's field order, so controllo(i) gives field i's widget: 0 is
    // txtGiornoRit, 14 txtStato and 26 txtTotale. The labels among them hold fields that have no
    // edit of their own.
    const std::array<QWidget*, TScheda::NumeroCampi> campi = {
        txtGiornoRit,    txtMeseRit,    lblAnnoRit,  lblDataRit,   txtOreRit, txtMinutiRit, lblOraRit,
        txtGiornoRic,    txtMeseRic,    lblAnnoRic,  lblDataRic,   txtOreRic, txtMinutiRic, lblOraRic,
        txtStato,        txtCliente,    txtRecapito, txtPersone,   txtMenu,   txtEmail,     txtSegnalazioni,
        txtIntolleranze, txtPreferenze, txtTavoli,   txtCameriere, txtNote,   txtTotale,
    };
    m_campi = campi;
    // In debug builds, each widget's object name must match ControlliScheda() at the same index. A
    // field added or moved must therefore change both lists together. Q_ASSERT does nothing in
    // release builds.
    for (int i = 0; i < TScheda::NumeroCampi; ++i)
        Q_ASSERT(m_campi[std::size_t(i)]->objectName() == ControlliScheda()[std::size_t(i)]);
}

void TfrmPrenotazioni::setTabOrders() {
    // Tab and Shift+Tab follow what Enter does: the year to "Apri" on the year panel, the Enter ring on the form.
    setTabOrder(txtAnno, btnApri);
    QWidget* const ring[] = {txtGiornoRit,    txtMeseRit,      txtOreRit,     txtMinutiRit, txtStato,
                             txtCliente,      txtRecapito,     txtPersone,    txtMenu,      txtEmail,
                             txtSegnalazioni, txtIntolleranze, txtPreferenze, txtTavoli,    txtCameriere,
                             txtNote,         txtOreRic,       txtMinutiRic,  txtTotale};
    // Linking Apri to the first date field joins the year panel's chain and the form's chain in
    // one sequence.
    setTabOrder(btnApri, ring[0]);
    // Eighteen links join the nineteen fields in the Enter ring's order, from txtGiornoRit to
    // txtTotale.
    for (std::size_t i = 0; i + 1 < std::size(ring); ++i)
        setTabOrder(ring[i], ring[i + 1]);
}

void TfrmPrenotazioni::collega(QAbstractButton* picture, Comando comando, const QKeySequence& keys, bool autoRepeat) {
    // A click runs the command through esegui, so the field with the focus is committed before it.
    connect(picture, &QAbstractButton::clicked, this, [this, comando] { esegui(comando); });
    // A shortcut is installed only for a non-empty key sequence, with auto-repeat passed on as
    // asked.
    if (!keys.isEmpty())
        installShortcut(picture, keys, autoRepeat);
}
