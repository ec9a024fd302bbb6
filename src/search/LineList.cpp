/*
 * Shows the summary lines of a booking list. The model keeps the lines and builds each line's text
 * only when the view asks for it, giving every item one size derived from the font and the row
 * mode. On each resize the view picks the font and row mode that fit its width and passes them to
 * the model, which then recomputes the item size.
 */
#include "search/LineList.h"

#include "widgets/Widgets.h"

#include <QFontMetrics>
#include <QScrollBar>

// The fixed columns and the longest amount, in a fixed-pitch font where every character is as wide as any other,
// inside the item view's small margin on each side.
int LineListModel::lineWidth(const QFont& font, bool twoRows) {
    const int longest = LunghezzaFissaRiga + TScheda::Disposizione[TScheda::Totale].maxChars;
    // On two rows, the width is whichever part is longer: with a longest line of 100 characters
    // broken at 60, the rows need max(60, 40) = 60 characters.
    const int chars = twoRows ? qMax(InizioSecondaRiga, longest - InizioSecondaRiga) : longest;
    constexpr int kTextMargins = 8;
    return QFontMetrics(font).horizontalAdvance(QString(chars, u'M')) + kTextMargins;
}

LineListModel::LineListModel(QObject* parent) : QAbstractListModel(parent) {
    setFont(listFont());
}

void LineListModel::setFont(const QFont& font, bool twoRows) {
    // The layout signals make the view ask for the size hints again, since every item's width and
    // height change with the font.
    Q_EMIT layoutAboutToBeChanged();
    m_font = font;
    m_twoRows = twoRows;
    m_itemWidth = lineWidth(font, twoRows);
    // One text line per row, plus 2 pixels between items.
    m_lineHeight = QFontMetrics(font).height() * (twoRows ? 2 : 1) + 2;
    Q_EMIT layoutChanged();
}

int LineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_righe.size());
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        QString riga = m_righe.riga(index.row());
        // A line no longer than the break point stays on one row even in two-row mode.
        if (m_twoRows && riga.size() > InizioSecondaRiga)
            riga.insert(InizioSecondaRiga, u'\n');
        return riga;
    }
    case Qt::FontRole:
        return m_font;
    case Qt::ForegroundRole:
        return QColor(0xFF000000u);
    case Qt::SizeHintRole:
        return QSize(m_itemWidth, m_lineHeight);
    default:
        return {};
    }
}

void LineListModel::setLines(RigheRiepilogo lines) {
    beginResetModel();
    m_righe = std::move(lines);
    endResetModel();
}

void LineListModel::clear() {
    setLines({});
}

LineListView::LineListView(QWidget* parent, const QString& objectName)
    : QListView(parent), m_model(new LineListModel(this)) {
    setObjectName(objectName);
    setModel(m_model);
    // The view measures one item and takes that size for all of them, which matches the single
    // size given by SizeHintRole.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFont(listFont());
}

void LineListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The base class runs first, so the viewport width that fitFont reads is already the new one.
    fitFont();
}

void LineListView::fitFont() {
    const int room = viewport()->width();
    const auto adatta = [room](bool twoRows) -> std::optional<QFont> {
        QFont font = listFont();
        // The font shrinks in steps of half a point and stops at 9 points.
        for (qreal points = font.pointSizeF(); points >= 9; points -= 0.5) {
            font.setPointSizeF(points);
            if (LineListModel::lineWidth(font, twoRows) <= room)
                return font;
        }
        return std::nullopt;
    };
    bool twoRows = false;
    std::optional<QFont> font = adatta(false);
    if (!font) {
        twoRows = true;
        font = adatta(true);
    }
    // Neither one nor two rows fit at 9 points or more: two rows at 9 points, and the list scrolls
    // sideways.
    if (!font) {
        font = listFont();
        font->setPointSizeF(9);
    }
    // The model's layout is reset only when the font or the row mode actually changes, not on
    // every resize.
    if (*font != m_model->font() || twoRows != m_model->twoRows()) {
        setFont(*font);
        m_model->setFont(*font, twoRows);
    }
}

void LineListView::setLines(RigheRiepilogo lines) {
    m_model->setLines(std::move(lines));
}

void LineListView::clear() {
    m_model->clear();
}

std::optional<int> LineListView::selectedRow() const {
    const QModelIndex current = selectionModel()->currentIndex();
    const auto selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return std::nullopt;
    // The current row is returned when it is selected; otherwise the first selected row is.
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : selected.first().row();
}

void LineListView::selectRow(int row) {
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}
