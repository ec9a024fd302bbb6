#pragma once

#include "search/RigaRiepilogo.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>
#include <optional>

// The lines of a booking list, each with the archive position of its booking (0 where there is none). The lines are
// kept compactly and each is built when the view asks for it, so a whole year's list costs little memory.
class LineListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit LineListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces every line at once (one reset, so that a whole year appears quickly).
    void setLines(RigheRiepilogo lines);
    void clear();
    const RigheRiepilogo& righe() const { return m_righe; }
    // Every line built (printing, tests).
    QStringList lines() const { return m_righe.testi(); }
    qint64 position(int row) const { return m_righe.posizione(row); }
    // The width of every line: what the longest line a booking can give needs in the list's font, so that any
    // line can be scrolled into view whole, and a list as wide as that shows every line without scrolling.
    int itemWidth() const { return m_itemWidth; }
    // What the longest line a booking can give needs in a font, on one row or broken in two (InizioSecondaRiga).
    static int lineWidth(const QFont& font, bool twoRows = false);
    // The lines' font, and whether each line is shown on two rows; the width and height of every line follow them.
    const QFont& font() const { return m_font; }
    bool twoRows() const { return m_twoRows; }
    void setFont(const QFont& font, bool twoRows = false);

private:
    RigheRiepilogo m_righe;
    QFont m_font;
    bool m_twoRows = false;
    int m_itemWidth;
    int m_lineHeight;
};

// The list of reservation lines: Courier New 12 in opaque black, scroll bars on. Where the list is narrower than its
// lines, the font gets a little smaller, then each line is shown on two rows, so that a whole line is in view on a
// small screen; only below that does the list scroll sideways.
class LineListView final : public QListView {
    Q_OBJECT
public:
    LineListView(QWidget* parent, const QString& objectName);

    LineListModel* lineModel() const { return m_model; }
    void setLines(RigheRiepilogo lines);
    void clear();
    const RigheRiepilogo& righe() const { return m_model->righe(); }
    QStringList lines() const { return m_model->lines(); }
    int count() const { return m_model->rowCount(); }
    std::optional<int> selectedRow() const;
    // Selects a row and scrolls it into view.
    void selectRow(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The list's font at its 12 points where the list is wide enough for a whole line, else a little smaller, down
    // to 9 points; narrower still, each line on two rows, in the largest font from 12 points down to 9 that shows
    // them whole; below that the list scrolls sideways.
    void fitFont();

    LineListModel* m_model;
};
