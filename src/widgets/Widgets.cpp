/*
 * Builds the program's controls with their object names, and fits windows and panels to the
 * screen. Most behaviours are small QObjects made with new, parented to a widget and watching it
 * through an event filter: a highlight frame following its field, arrow keys moving between
 * commands, a scroll area following the focus, a page scrolled back to its top when shown, a
 * panel's children scaled with their window, a window sized to its screen, and a window kept open
 * and unminimized. None of these objects is kept by the caller: each lives and dies with the
 * widget it is parented to.
 */
#include "widgets/Widgets.h"

#include "widgets/Accessibilita.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Parented to the field's parent, so that it can reach around and under the field; a leading "txt"
// is dropped from the name, so "txtNome" gives "effNome". Clicks pass through it to what lies
// below. It starts hidden, and only its caller shows it.
HighlightRect::HighlightRect(QWidget* field) : QWidget(field->parentWidget()), m_field(field) {
    QString name = field->objectName();
    if (name.startsWith(QLatin1String("txt")))
        name = name.mid(3);
    setObjectName(QLatin1String("eff") + name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    field->installEventFilter(this);
    follow();
    hide();
}

void HighlightRect::follow() {
    // Reaching Margin beyond each side and stacked under the field, only a band around the field
    // shows; the field paints over the rest.
    setGeometry(m_field->geometry().adjusted(-Margin, -Margin, Margin, Margin));
    stackUnder(m_field);
}

bool HighlightRect::eventFilter(QObject* watched, QEvent* event) {
    // The frame follows every move or resize of the field; no event is eaten.
    if (watched == m_field && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        follow();
    return QWidget::eventFilter(watched, event);
}

void HighlightRect::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient border(0, 0, width(), height());
    border.setColorAt(0, QColor(0xFF, 0xFF, 0x00));
    border.setColorAt(1, Qt::white);
    p.setPen(QPen(QBrush(border), 2));
    p.setBrush(QColor(0xFF, 0xFF, 0x00));
    // Inset by one pixel so that the two-pixel border lies inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

static QIcon svgIcon(const QString& svg) {
    return QIcon(svg);
}

// A caption with no picture gives a text-only button, a caption with a picture puts the text under
// it, and no caption gives a picture only. The button takes no focus, so neither Tab nor a click
// leaves it focused, unless makeKeyboardCommand changes this.
QToolButton* makePictureButton(QWidget* parent, const QString& objectName, const QString& svg, const QString& caption,
                               const QSize& iconSize) {
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    if (!svg.isEmpty())
        b->setIcon(svgIcon(svg));
    b->setIconSize(iconSize);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMouseTracking(true);
    b->setFocusPolicy(Qt::NoFocus);
    if (!caption.isEmpty()) {
        b->setText(caption);
        b->setToolButtonStyle(svg.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    return b;
}

QLabel* makePicture(QWidget* parent, const QString& objectName, const QString& svg, const QSize& size) {
    auto* l = new QLabel(parent);
    l->setObjectName(objectName);
    // The pixmap is drawn at `size` and the label is fixed to it.
    l->setPixmap(QIcon(svg).pixmap(size));
    l->setFixedSize(size);
    l->setAlignment(Qt::AlignCenter);
    l->setMouseTracking(true);
    return l;
}

QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

QLabel* makeSlot(QWidget* parent, const QString& objectName, const QString& text) {
    auto* l = makeLabel(parent, objectName, text);
    // A label made hidden, for text shown later.
    l->setVisible(false);
    return l;
}

QLineEdit* makeEdit(QWidget* parent, const QString& objectName, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    return e;
}

// Typed text is never added to the list, and the edit part is capped at maxLength. Once the items
// are added, the selection is reset and the text emptied, so the drop-down opens blank with no
// item chosen.
QComboBox* makeDropDown(QWidget* parent, const QString& objectName, const QStringList& items, int maxLength) {
    auto* c = new CampoAdElenco(parent);
    c->setObjectName(objectName);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->lineEdit()->setMaxLength(maxLength);
    c->setMaxVisibleItems(12);
    resetSelection(c);
    c->setEditText(QString());
    return c;
}

// Strong focus overrides the NoFocus that makePictureButton sets, so picture buttons become
// reachable by keyboard.
void makeKeyboardCommand(QAbstractButton* command) {
    command->setFocusPolicy(Qt::StrongFocus);
    // Drawn over whatever look the command has, so that the frame shows on a picture as on a caption button.
    const QString kind = QLatin1String(command->metaObject()->className());
    // The rule is keyed by the command's own class name, such as "QToolButton:focus", and appended
    // to any style the command already has.
    command->setStyleSheet(command->styleSheet() + u' ' + kind +
                           QStringLiteral(":focus { border: 3px solid #1E64C8; border-radius: 8px; }"));
}

namespace {

// Moves the focus among a group of commands with the arrow keys; one filter serves the whole
// group.
class FrecceTraIComandi final : public QObject {
public:
    FrecceTraIComandi(QObject* parent, const QList<QAbstractButton*>& commands) : QObject(parent) {
        for (QAbstractButton* c : commands) {
            m_commands.append(c);
            c->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored, so the arrows of the numeric keypad count too; any other
        // modifier leaves the key to the command.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QPoint verso;
        switch (key->key()) {
        case Qt::Key_Left:
            verso = QPoint(-1, 0);
            break;
        case Qt::Key_Right:
            verso = QPoint(1, 0);
            break;
        case Qt::Key_Up:
            verso = QPoint(0, -1);
            break;
        case Qt::Key_Down:
            verso = QPoint(0, 1);
            break;
        default:
            return false;
        }
        if (QWidget* vicino = piuVicino(static_cast<QWidget*>(watched), verso))
            vicino->setFocus(Qt::TabFocusReason);
        // The arrow is consumed even when no command lies that way, so at the group's edge it does
        // nothing.
        return true;
    }

private:
    // Centres are taken in the window's coordinates, so that commands under different parents can
    // be compared.
    QPoint centro(const QWidget* w) const { return w->mapTo(w->window(), w->rect().center()); }

    // The nearest command whose centre lies that way, the distance across the arrow counting twice the distance
    // along it, so that the one in line is preferred to a nearer one askew.
    QWidget* piuVicino(const QWidget* da, const QPoint& verso) const {
        const QPoint origine = centro(da);
        QWidget* scelto = nullptr;
        int migliore = 0;
        for (const QPointer<QAbstractButton>& c : m_commands) {
            // Commands that were destroyed, hidden, disabled or are in another window are skipped,
            // and so is the starting one.
            if (!c || c == da || !c->isVisible() || !c->isEnabled() || c->window() != da->window())
                continue;
            const QPoint d = centro(c) - origine;
            const int lungo = d.x() * verso.x() + d.y() * verso.y();
            // A command level with or behind the start along the arrow is never a candidate.
            if (lungo <= 0)
                continue;
            const int traverso = qAbs(d.x() * verso.y()) + qAbs(d.y() * verso.x());
            // Moving right, a command at (100,0) scores 100 + 0 = 100, and one at (60,40) scores
            // 60 + 80 = 140, so the one in line wins though it is nearer in a straight line.
            const int distanza = lungo + 2 * traverso;
            // On a tie the command listed first is kept.
            if (!scelto || distanza < migliore) {
                scelto = c;
                migliore = distanza;
            }
        }
        return scelto;
    }

    QList<QPointer<QAbstractButton>> m_commands;
};

} // namespace

// The filter is parented to the first command: if that command is destroyed, the arrows stop
// working for the whole group. An empty list does nothing.
void navigateByArrows(const QList<QAbstractButton*>& commands) {
    if (!commands.isEmpty())
        new FrecceTraIComandi(commands.first(), commands);
}

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    // A dialog makes its first auto-default button the default one when it opens; no button here is.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void nameControl(QWidget* control, const QString& name, const QString& description) {
    // An empty description leaves any earlier one in place. The recursion stops after one step,
    // since the edit part is no drop-down.
    control->setAccessibleName(name);
    if (!description.isEmpty())
        control->setAccessibleDescription(description);
    // A drop-down's edit part is what the user types into: a reader names it with the drop-down.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        nameControl(combo->lineEdit(), name, description);
}

void captionField(QLabel* caption, QWidget* field, const QString& name) {
    // The buddy lets the caption's shortcut focus the field. With no name given, the caption names
    // the field without its colons, so "Codice:" gives "Codice".
    caption->setBuddy(field);
    nameControl(field, name.isEmpty() ? caption->text().remove(u':').simplified() : name);
}

// Line edit, drop-down and label are tried in that order; any other widget gives an empty text.
// For a drop-down this is its current text.
QString fieldText(const QWidget* field) {
    if (const auto* e = qobject_cast<const QLineEdit*>(field))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(field))
        return c->currentText();
    if (const auto* l = qobject_cast<const QLabel*>(field))
        return l->text();
    return {};
}

// Other kinds of widget are left untouched. A drop-down gets only its edit text, and no item is
// chosen.
void setFieldText(QWidget* field, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(field))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(field))
        c->setEditText(text);
    else if (auto* l = qobject_cast<QLabel*>(field))
        l->setText(text);
}

// Clears the chosen item but keeps the text the user sees. Signals are blocked, so no change is
// reported to the drop-down's listeners.
void resetSelection(QComboBox* combo) {
    const QString text = combo->currentText();
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(-1);
    // Setting the index to -1 empties the edit text, so the text is put back afterwards.
    combo->setEditText(text);
}

QFont listFont() {
    QFont f(QStringLiteral("Courier New"), 12);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // The families are tried in order; each is fixed-pitch, so the columns of a list line up.
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    return f;
}

QStringList numberItems(int first, int last) {
    QStringList items;
    // Each number is zero-padded to two digits: 1 to 12 gives "01" to "12". Wider numbers keep all
    // their digits, and first > last gives an empty list.
    for (int i = first; i <= last; ++i)
        items << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return items;
}

namespace {
// What a usual window frame adds to the client area: a title bar of 32 and a border of 4 all round.
constexpr QSize kFrame(2 * 4, 32 + 2 * 4);
} // namespace

namespace {

// A scroll area that keeps the field that takes the focus in view. It stops following the focus as its own
// destructor starts: the focus still moves while its children are destroyed, when the area is no longer whole.
class FocusFollowingArea final : public QScrollArea {
public:
    explicit FocusFollowingArea(QWidget* parent) : QScrollArea(parent) {
        // The connection is kept so that the destructor can cut it before the children go.
        m_follows = connect(qApp, &QApplication::focusChanged, this, &FocusFollowingArea::focusMoved);
    }
    ~FocusFollowingArea() override { disconnect(m_follows); }
    Q_DISABLE_COPY_MOVE(FocusFollowingArea)

private:
    void focusMoved(QWidget*, QWidget* now) {
        // Only fields inside the area's panel are followed; focus moving elsewhere is ignored.
        if (!now || !widget() || !widget()->isAncestorOf(now))
            return;
        // The whole field, not only its cursor, with a little room around it.
        const QRect field(now->mapTo(widget(), QPoint()), now->size());
        // For a field of 100×20 the margins are 58 and 18, so the field shows with 8 pixels of
        // room on each side.
        ensureVisible(field.center().x(), field.center().y(), field.width() / 2 + 8, field.height() / 2 + 8);
    }

    QMetaObject::Connection m_follows;
};

} // namespace

QScrollArea* makeFocusFollowingArea(QWidget* parent, const QString& objectName) {
    auto* area = new FocusFollowingArea(parent);
    area->setObjectName(objectName);
    area->setFrameShape(QFrame::NoFrame);
    // The area is no stop of the Tab order: the keys move between the fields on the panel.
    area->setFocusPolicy(Qt::NoFocus);
    // A panel smaller than the viewport sits in its middle.
    area->setAlignment(Qt::AlignCenter);
    return area;
}

// A growing panel is at least its designed size and stretches with the viewport; any other panel
// keeps the designed size and scrolls when the window is smaller.
QScrollArea* placeOnScrollingPanel(QWidget* window, QWidget* panel, const QSize& designed, bool grows) {
    QScrollArea* area = makeFocusFollowingArea(window, QStringLiteral("scrPannello"));
    if (grows) {
        panel->setMinimumSize(designed);
        area->setWidgetResizable(true);
    } else {
        panel->setFixedSize(designed);
    }
    area->setWidget(panel);
    // The window's own background shows around and behind the panel.
    area->viewport()->setAutoFillBackground(false);
    panel->setAutoFillBackground(false);

    // The window takes a new layout that holds only the area, so it must have no layout yet.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return area;
}

namespace {

// Parented to the page, so it lives as long as the page does. The area is watched through a
// QPointer, so an area destroyed first is simply skipped.
class ScrollToTop final : public QObject {
public:
    ScrollToTop(QScrollArea* area, QWidget* page) : QObject(page), m_area(area), m_page(page) {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every show of the page, not only the first, brings both bars back to their start.
        if (watched == m_page && event->type() == QEvent::Show && m_area) {
            m_area->horizontalScrollBar()->setValue(m_area->horizontalScrollBar()->minimum());
            m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->minimum());
        }
        return false;
    }

private:
    QPointer<QScrollArea> m_area;
    QWidget* m_page;
};

} // namespace

void scrollToTopWhenShown(QScrollArea* area, QWidget* page) {
    new ScrollToTop(area, page);
}

namespace {

// Each control of the panel keeps its designed place, size, picture and font, scaled with the panel.
class InScala final : public QObject {
public:
    // Records each direct child's designed geometry, point size and icon size, then lifts its size
    // limits so that it can shrink with the panel. Children of those children are not recorded.
    InScala(QWidget* window, QWidget* panel, const QSize& designed)
        : QObject(window), m_window(window), m_panel(panel), m_designed(designed) {
        for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A font set in pixels reports a point size of -1, so `points > 0` leaves such a font
            // unscaled.
            Progetto p{w, w->geometry(), w->font().pointSizeF(), QSize()};
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                p.icona = b->iconSize();
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->pixmap().isNull())
                l->setScaledContents(true); // drawn at the designed size and the screen's ratio, shown smaller
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            m_progetti.push_back(p);
        }
        window->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    struct Progetto {
        QPointer<QWidget> widget;
        QRect geometry;
        qreal points;
        QSize icona;
    };

    void place() {
        // The ratio never exceeds 1: a larger window centres the panel at its designed size. A
        // designed 800×600 panel in a 400×600 window gets a ratio of 0.5 and becomes 400×300 at
        // (0,150); a child at (100,40,200,30) goes to (50,20,100,15).
        const qreal ratio = qMin(
            1.0, qMin(qreal(m_window->width()) / m_designed.width(), qreal(m_window->height()) / m_designed.height()));
        const QSize size = (QSizeF(m_designed) * ratio).toSize();
        m_panel->setGeometry(
            QRect(QPoint((m_window->width() - size.width()) / 2, (m_window->height() - size.height()) / 2), size));
        const auto scaled = [ratio](int v) { return qRound(v * ratio); };
        for (const Progetto& p : m_progetti) {
            if (!p.widget)
                continue;
            const QRect g = p.geometry;
            p.widget->setGeometry(scaled(g.x()), scaled(g.y()), scaled(g.width()), scaled(g.height()));
            if (p.points > 0) {
                QFont font = p.widget->font();
                font.setPointSizeF(p.points * ratio);
                p.widget->setFont(font);
            }
            if (auto* b = qobject_cast<QAbstractButton*>(p.widget.data()); b && p.icona.isValid())
                b->setIconSize((QSizeF(p.icona) * ratio).toSize());
        }
    }

    QWidget* m_window;
    QWidget* m_panel;
    QSize m_designed;
    std::vector<Progetto> m_progetti;
};

} // namespace

void scaleToFit(QWidget* host, QWidget* panel, const QSize& designed) {
    new InScala(host, panel, designed);
}

// The screen's free area less the usual frame; with no screen the room is so large that nothing is
// cut.
QSize roomOnScreen(const QScreen* screen) {
    const QSize available = screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return available - kFrame;
}

namespace {

// Sizes a window to its screen when made and again on every show, so a window shown on another
// screen is sized anew.
class ScreenFit final : public QObject {
public:
    ScreenFit(QWidget* window, const QSize& designed, bool resizable, bool scaled = false)
        : QObject(window), m_window(window), m_designed(designed), m_resizable(resizable), m_scaled(scaled) {
        window->installEventFilter(this);
        fit();
    }

    // A window opens over its owner, on the owner's screen; one of its own on the screen it was placed on.
    const QScreen* screen() const {
        if (const QWidget* owner = m_window->parentWidget())
            return owner->window()->screen();
        if (const QScreen* placed = QGuiApplication::screenAt(m_window->geometry().center()))
            return placed;
        return m_window->screen();
    }

    void fit() {
        const QSize room = roomOnScreen(screen());
        // A scaled window shrinks whole, keeping its proportions, and is never enlarged.
        if (m_scaled) {
            const qreal ratio =
                qMin(1.0, qMin(qreal(room.width()) / m_designed.width(), qreal(room.height()) / m_designed.height()));
            m_window->setFixedSize((QSizeF(m_designed) * ratio).toSize());
            return;
        }
        // With a designed 800×600, room of 1000×500 and a scroll bar 17 wide, the height is cut to
        // 500, so the width grows to min(817,1000) = 817. The width was not cut, so the height
        // stays at 500.
        QSize size = m_designed.boundedTo(room);
        // A panel that scrolls one way needs the room of that scroll bar the other way, or it scrolls both ways.
        const int bar = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (size.height() < m_designed.height())
            size.setWidth(qMin(m_designed.width() + bar, room.width()));
        if (size.width() < m_designed.width())
            size.setHeight(qMin(m_designed.height() + bar, room.height()));
        // A resizable window gets the fitted size as its minimum, and is resized only while
        // hidden, so a later show keeps the user's size.
        if (m_resizable) {
            m_window->setMinimumSize(size);
            if (!m_window->isVisible())
                m_window->resize(size);
        } else {
            m_window->setFixedSize(size);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Show)
            fit();
        return false;
    }

private:
    QWidget* m_window;
    QSize m_designed;
    bool m_resizable;
    bool m_scaled;
};

} // namespace

void fitToScreen(QWidget* window, const QSize& designed, bool resizable) {
    new ScreenFit(window, designed, resizable);
}

void fitToScreenScaled(QWidget* window, const QSize& designed) {
    new ScreenFit(window, designed, false, true);
}

namespace {

class InSight final : public QObject {
public:
    explicit InSight(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window)
            return false;
        // A close that comes from the window system (the title bar, the system's close key) is
        // refused; close() called by the program is not spontaneous and goes through.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        // A minimized window is restored and activated at once, so a modal window can never stay
        // out of sight.
        if (event->type() == QEvent::WindowStateChange && m_window->isMinimized()) {
            // The owner first, so that the modal window comes back over it.
            if (QWidget* owner = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
                owner && owner->isMinimized())
                owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
            m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
            m_window->activateWindow();
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void keepInSight(QWidget* window) {
    new InSight(window);
}

void makeFixedWindow(QWidget* window, const QSize& clientSize) {
    // A title bar only, with no size controls; the window is fitted to its screen without resizing
    // and then centred.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    fitToScreen(window, clientSize);
    centreOnScreen(window);
}

void centreOnScreen(QWidget* window) {
    // A window with no screen is left where it is.
    if (const QScreen* screen = window->screen())
        centreWindowAt(window, screen, screen->availableGeometry().center());
}

void centreWindowAt(QWidget* window, const QScreen* screen, const QPoint& centre) {
    if (!screen)
        return;
    // Before it is first shown a window has no frame yet: it is reckoned with the usual one.
    QSize frame = window->frameGeometry().size();
    if (frame == window->size())
        frame += kFrame;
    QRect area(QPoint(), frame);
    area.moveCenter(centre);
    const QRect free = screen->availableGeometry();
    // The window is clamped to lie whole within the free area: with a free area 1920 wide from 0,
    // an 800-wide frame centred at x 1900 would start at about 1500 and is moved to 1120. The qMax
    // pins a window wider than the area to its left edge; the same holds for the top.
    area.moveLeft(qBound(free.left(), area.left(), qMax(free.left(), free.right() - area.width() + 1)));
    area.moveTop(qBound(free.top(), area.top(), qMax(free.top(), free.bottom() - area.height() + 1)));
    window->move(area.topLeft());
}
