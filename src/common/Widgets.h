#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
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
// A plain picture (an SVG) with no action.
QLabel* makePicture(QWidget* parent, const QString& objectName, const QString& svg, const QSize& size);
QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text);
// An invisible label used as a state slot.
QLabel* makeSlot(QWidget* parent, const QString& objectName, const QString& text = {});
QLineEdit* makeEdit(QWidget* parent, const QString& objectName, int maxLength = 32767);
// An edit field with a drop-down list; no entry selected.
QComboBox* makeDropDown(QWidget* parent, const QString& objectName, const QStringList& items, int maxLength);

// Text of a QLineEdit or of the edit part of a QComboBox.
QString fieldText(const QWidget* field);
void setFieldText(QWidget* field, const QString& text);
// Clears the drop-down's selected entry, keeping its text.
void resetSelection(QComboBox* combo);

// The style of the fixed-size windows: no title-bar buttons, the given client size, centred on the screen.
void makeFixedWindow(QWidget* window, const QSize& clientSize);
// Centres a top-level window on its screen.
void centreOnScreen(QWidget* window);

// "Courier New" 12, falling back to the system's fixed-pitch face.
QFont listFont();
// The two-digit items "00".."last" or "01".."last".
QStringList numberItems(int first, int last);
