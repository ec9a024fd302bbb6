#include "search/LineList.h"

#include "widgets/Widgets.h"

#include <QFontMetrics>
#include <QScrollBar>

// The fixed columns and the longest amount, in a fixed-pitch font where every character is as wide as any other,
// inside the item view's small margin on each side.
int LineListModel::lineWidth(const QFont& font) {
    const int longest = LunghezzaFissaRiga + TScheda::Disposizione[TScheda::Totale].maxChars;
    constexpr int kTextMargins = 8;
    return QFontMetrics(font).horizontalAdvance(QString(longest, u'M')) + kTextMargins;
}

LineListModel::LineListModel(QObject* parent) : QAbstractListModel(parent) {
    setFont(listFont());
}

void LineListModel::setFont(const QFont& font) {
    Q_EMIT layoutAboutToBeChanged();
    m_font = font;
    m_itemWidth = lineWidth(font);
    m_lineHeight = QFontMetrics(font).height() + 2;
    Q_EMIT layoutChanged();
}

int LineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_righe.size());
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_righe.riga(index.row());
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
    fitFont();
}

void LineListView::fitFont() {
    QFont font = listFont();
    const int room = viewport()->width();
    for (qreal points = font.pointSizeF(); points > 9; points -= 0.5) {
        if (LineListModel::lineWidth(font) <= room)
            break;
        font.setPointSizeF(points - 0.5);
    }
    if (font != m_model->font()) {
        setFont(font);
        m_model->setFont(font);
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
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : selected.first().row();
}

void LineListView::selectRow(int row) {
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}
