/*
 * Builds the widgets the windows are made of, and reads or writes a field's text whatever the
 * field's type is. HighlightRect is a sibling widget stacked under its field. An event filter on
 * the field tells it of each move and resize, so its rectangle stays Margin wider than the field
 * on every side. The make functions return widgets owned by the given parent. The window helpers
 * fix a window's size and then centre it.
 */
#include "common/Widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

HighlightRect::HighlightRect(QWidget* field) : QWidget(field->parentWidget()), m_field(field) {
    // "txtNome" gives "effNome"; a name without the prefix is kept whole.
    QString name = field->objectName();
    if (name.startsWith(QLatin1String("txt")))
        name = name.mid(3);
    setObjectName(QLatin1String("eff") + name);
    // Clicks pass through it, so the highlight never takes them from the field or the window.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    field->installEventFilter(this);
    // The filter only reacts to later moves and resizes, so the first placement happens here.
    follow();
    hide();
}

void HighlightRect::follow() {
    // A field at (10, 20) sized 100×24 gives a rectangle at (6, 16) sized 108×32.
    setGeometry(m_field->geometry().adjusted(-Margin, -Margin, Margin, Margin));
    // Restacked on each call, so the field is always drawn over the highlight.
    stackUnder(m_field);
}

bool HighlightRect::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        follow();
    // The event is never consumed, so the field still handles its own move and resize.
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
    // Inset by one pixel so that the 2-pixel pen is not clipped at the widget's edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

static QIcon svgIcon(const QString& svg) {
    return QIcon(svg);
}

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
    // Never takes keyboard focus, so Tab moves past it.
    b->setFocusPolicy(Qt::NoFocus);
    if (!caption.isEmpty()) {
        b->setText(caption);
        // With a caption, an empty svg gives text alone; otherwise the caption goes under the
        // icon.
        b->setToolButtonStyle(svg.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    return b;
}

QLabel* makePicture(QWidget* parent, const QString& objectName, const QString& svg, const QSize& size) {
    auto* l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setPixmap(QIcon(svg).pixmap(size));
    l->setFixedSize(size);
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
    l->setVisible(false);
    return l;
}

QLineEdit* makeEdit(QWidget* parent, const QString& objectName, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    return e;
}

QComboBox* makeDropDown(QWidget* parent, const QString& objectName, const QStringList& items, int maxLength) {
    auto* c = new QComboBox(parent);
    c->setObjectName(objectName);
    c->setEditable(true);
    // The field is editable, but typed text is never added to the list as a new entry.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->lineEdit()->setMaxLength(maxLength);
    c->setMaxVisibleItems(12);
    // Adding items to the empty list selects the first entry. That selection is dropped here, and
    // the next line empties the text so the field starts blank.
    resetSelection(c);
    c->setEditText(QString());
    return c;
}

QString fieldText(const QWidget* field) {
    if (const auto* e = qobject_cast<const QLineEdit*>(field))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(field))
        return c->currentText();
    if (const auto* l = qobject_cast<const QLabel*>(field))
        return l->text();
    return {};
}

void setFieldText(QWidget* field, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(field))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(field))
        c->setEditText(text);
    else if (auto* l = qobject_cast<QLabel*>(field))
        l->setText(text);
}

void resetSelection(QComboBox* combo) {
    const QString text = combo->currentText();
    // Listeners see neither the index change nor the text being put back.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(-1);
    // For an editable combo, index -1 also clears the edit text, so the text is restored.
    combo->setEditText(text);
}

QFont listFont() {
    QFont f(QStringLiteral("Courier New"), 12);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    return f;
}

QStringList numberItems(int first, int last) {
    QStringList items;
    // numberItems(0, 3) gives 00, 01, 02, 03. 100 stays 100, and first greater than last gives an
    // empty list.
    for (int i = first; i <= last; ++i)
        items << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return items;
}

void makeFixedWindow(QWidget* window, const QSize& clientSize) {
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(clientSize);
    // Centring comes after the size is fixed, so it uses the final size.
    centreOnScreen(window);
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    // The frame includes the title bar, so the whole window is centred in the screen area that
    // panels leave free.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
