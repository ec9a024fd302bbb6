#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScreen;
class QScrollArea;
class QToolButton;

// The yellow focus highlight behind an input field: yellow fill, a border fading from yellow to white,
// 4 units beyond the field on every side. Named "eff" + the field's name without "txt"; hidden at first.
class HighlightRect final : public QWidget {
    Q_OBJECT
public:
    explicit HighlightRect(QWidget* field);
    static constexpr int Margin = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    QWidget* m_field;
};

// A clickable picture: an SVG from the resources, optionally with a caption under it.
QToolButton* makePictureButton(QWidget* parent, const QString& objectName, const QString& svg,
                               const QString& caption = {}, const QSize& iconSize = QSize(48, 48));
// A picture command the keyboard reaches: Tab and the arrow keys take the focus to it, a frame around it shows that
// it has it, and Enter or the space bar start it. Call it after the command's own style sheet is set.
void makeKeyboardCommand(QAbstractButton* command);
// The arrow keys on one of these commands take the focus to the nearest of them in the arrow's direction, as the
// commands stand on the screen (Right from a picture to the picture beside it, not to the caption below it); where
// none stands that way the focus stays.
void navigateByArrows(const QList<QAbstractButton*>& commands);
// A plain picture (an SVG) with no action, drawn keeping its proportions, centred in its box, and rendered for the
// highest pixel ratio of the screens there are, so that it is sharp on a screen of ratio 2.
QLabel* makePicture(QWidget* parent, const QString& objectName, const QString& svg, const QSize& size);
QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text);
// An invisible label used as a state slot.
QLabel* makeSlot(QWidget* parent, const QString& objectName, const QString& text = {});
QLineEdit* makeEdit(QWidget* parent, const QString& objectName, int maxLength = 32767);
// An edit field with a drop-down list; no entry selected.
QComboBox* makeDropDown(QWidget* parent, const QString& objectName, const QStringList& items, int maxLength);

// A push button that never stands as its window's default one: Enter presses it only while it has the focus, as
// the space bar does, so no button promises that Enter pressed elsewhere would press it.
QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& text);

// The name a screen reader gives a control, and what it says of it beyond the name.
void nameControl(QWidget* control, const QString& name, const QString& description = {});
// A caption names the field it stands by: it becomes the field's buddy, and the field is named by the caption's
// text without its colon ("Cliente:" names "Cliente"), unless a name is given.
void captionField(QLabel* caption, QWidget* field, const QString& name = {});

// Text of a QLineEdit or of the edit part of a QComboBox.
QString fieldText(const QWidget* field);
void setFieldText(QWidget* field, const QString& text);
// Clears the drop-down's selected entry, keeping its text.
void resetSelection(QComboBox* combo);

// A frameless scroll area, no stop of the Tab order, that keeps in view the field that takes the focus.
QScrollArea* makeFocusFollowingArea(QWidget* parent, const QString& objectName);
// The panel that carries a window's controls, placed in a scroll area that fills the window: the panel keeps its
// designed size and stays centred while the window is larger, and can be scrolled when the window is smaller (a
// small screen), so that nothing is ever cut. A panel that grows takes its designed size as its least and fills a
// larger window. The view follows the focus, so that a field reached from the keyboard is always in sight.
QScrollArea* placeOnScrollingPanel(QWidget* window, QWidget* panel, const QSize& designed, bool grows = false);
// A page of such a panel, one of several that take turns, comes into view from its top each time it is shown,
// whatever field the focus passed through on the way.
void scrollToTopWhenShown(QScrollArea* area, QWidget* page);

// A panel drawn at its designed size, centred in `host` (its window, or the area it stands on), and smaller by the
// same ratio every way where the host is smaller than that, so that everything on it stays in view without scrolling.
// Call it once the panel holds its controls, each placed at its designed geometry.
void scaleToFit(QWidget* host, QWidget* panel, const QSize& designed);

// The room a window has on a screen: the screen's available area less a title bar and the window's borders.
QSize roomOnScreen(const QScreen* screen);
// Sizes a window to its designed client size, or to the room of its screen where that is smaller (its panel then
// scrolls), and again each time it is shown, on the screen it opens on: its owner's, or for a window of its own the
// one it was placed on. A fixed window keeps that size; a resizable one takes it as its least.
void fitToScreen(QWidget* window, const QSize& designed, bool resizable = false);
// The same for a fixed window whose panel scales (scaleToFit): its designed size, or that size made smaller by the
// same ratio every way where its screen has less room.
void fitToScreenScaled(QWidget* window, const QSize& designed);
// The style of the fixed-size windows: no title-bar buttons, the given client size, centred on the screen.
void makeFixedWindow(QWidget* window, const QSize& clientSize);
// A modal window without title-bar buttons that no window manager can put away: a request to minimise it (a window
// manager may offer it all the same, and then minimise the owner with it) is undone at once, for it and its owner,
// so that the user is never left without a window; a request to close it from the window system is refused, since
// only its own commands close it.
void keepInSight(QWidget* window);
// Centres a top-level window on its screen.
void centreOnScreen(QWidget* window);
// Centres a top-level window on a point, keeping it, frame included, inside the screen's free area.
void centreWindowAt(QWidget* window, const QScreen* screen, const QPoint& centre);

// "Courier New" 12, falling back to the system's fixed-pitch face.
QFont listFont();
// The two-digit items "00".."last" or "01".."last".
QStringList numberItems(int first, int last);
