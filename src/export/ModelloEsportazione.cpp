/*
 * Serves the export grid's cells from a TabellaEsportazione. Column 0 is a row number worked out
 * on request, and grid columns 1–16 map to the table's columns 0–15, so every call into the table
 * subtracts one. A static table gives each grid column its name, header, width and whether it
 * takes typing, and both flags and setData read it. Loading replaces the whole table inside one
 * model reset. Typed text goes into the table's kept edits and comes back out through data.
 */
#include "export/ModelloEsportazione.h"

#include <algorithm>
#include <array>

namespace {
// Indexed by grid column, so entry 0 is the row-number column and entry c describes the table's
// column c-1. Only four entries are true (Stato, Cliente, Cameriere, Ora fine pasto), and those
// are the only cells that can be edited.
constexpr std::array<ModelloEsportazione::Colonna, ModelloEsportazione::NumeroColonne> kColonne = {{
    {"colNum", "N.", 60, false},
    {"colDataRit", "Data arrivo", 150, false},
    {"colOraRit", "Ora arrivo", 150, false},
    {"colStato", "Stato prenotazione", 180, true},
    {"colCliente", "Cliente", 250, true},
    {"colRecapito", "Tel. preferenziale", 200, false},
    {"colPersone", "Tot. persone", 120, false},
    {"colMenu", "Pasto", 200, false},
    {"colEmail", "E-mail", 250, false},
    {"colSegnalazioni", "Segnalazioni del cliente", 300, false},
    {"colIntolleranze", "Intolleranze alimentari", 300, false},
    {"colPreferenze", "Preferenze", 300, false},
    {"colTavoli", "Tavoli assegnati", 250, false},
    {"colCameriere", "Cameriere addetto", 250, true},
    {"colNote", "Note", 300, false},
    {"colOraRic", "Ora fine pasto", 150, true},
    {"colTotale", "Totale pagato", 150, false},
}};

// A line break would push the rest of a cell's text out of its one-line row, and other control characters show
// as nothing or as boxes: on screen a line break (CR LF as one) becomes a pilcrow and any other control character
// a blank. Only the shown text changes; editing and the files start from the text as it is.
QString testoMostrato(QString testo) {
    // C0 controls (below 0x20) and C1 controls (0x7F–0x9F) count as control characters; a tab is
    // one of them and shows as a blank.
    auto controllo = [](char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); };
    // When the text holds no control character it is returned as it is, with no copy built
    // character by character.
    if (std::none_of(testo.cbegin(), testo.cend(), [&](QChar c) { return controllo(c.unicode()); }))
        return testo;
    QString out;
    out.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const char16_t c = testo[i].unicode();
        if (c == u'\r' || c == u'\n') {
            out += QChar(0x00B6);
            // A CR directly followed by LF skips the LF, so "a\r\nb" shows as "a¶b" and not
            // "a¶¶b"; a lone CR or a lone LF each gives one pilcrow.
            if (c == u'\r' && i + 1 < testo.size() && testo[i + 1] == u'\n')
                ++i;
        } else {
            out += controllo(c) ? QChar(u' ') : testo[i];
        }
    }
    return out;
}

} // namespace

const ModelloEsportazione::Colonna& ModelloEsportazione::colonna(int c) {
    // No bounds check: c must be in 0..NumeroColonne-1.
    return kColonne[static_cast<size_t>(c)];
}

int ModelloEsportazione::indiceColonna(QStringView nome) {
    for (int c = 0; c < NumeroColonne; ++c) {
        // Linear search over the seventeen names; for example "colCliente" gives 4.
        if (nome == QLatin1String(kColonne[static_cast<size_t>(c)].nome))
            return c;
    }
    return -1;
}

ModelloEsportazione::ModelloEsportazione(QObject* parent) : QAbstractTableModel(parent) {}

bool ModelloEsportazione::carica(const QString& percorso) {
    TabellaEsportazione tabella;
    // The table is swapped in even when loading fails, so the rows read before the failure still
    // show.
    const bool ok = tabella.carica(percorso);
    imposta(std::move(tabella));
    return ok;
}

void ModelloEsportazione::imposta(TabellaEsportazione tabella) {
    // The reset around the move makes attached views drop all their indexes and rows at once.
    beginResetModel();
    m_tabella = std::move(tabella);
    endResetModel();
}

int ModelloEsportazione::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_tabella.righe());
}

int ModelloEsportazione::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NumeroColonne;
}

QVariant ModelloEsportazione::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == 0)
        return index.row() < m_tabella.righeLette() ? QString::number(index.row() + 1) : QString();
    const QString testo = m_tabella.testo(index.row(), index.column() - 1);
    // EditRole gives the unchanged text, so an editor starts from the real value with its line
    // breaks; only DisplayRole is cleaned for showing.
    return role == Qt::DisplayRole ? testoMostrato(testo) : testo;
}

bool ModelloEsportazione::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Column 0 is never editable, so index.column() - 1 below is at least 0.
    if (!index.isValid() || role != Qt::EditRole || !colonna(index.column()).modificabile)
        return false;
    m_tabella.modifica(index.row(), index.column() - 1, value.toString());
    // Both roles are reported as changed because the shown text is derived from the edited one.
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ModelloEsportazione::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the seventeen columns get the base class's answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= NumeroColonne)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(colonna(section).intestazione);
    // Gives the same name that indiceColonna searches for.
    if (role == RuoloNome)
        return QString::fromLatin1(colonna(section).nome);
    return {};
}

Qt::ItemFlags ModelloEsportazione::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The view opens an editor only where ItemIsEditable is set.
    if (index.isValid() && colonna(index.column()).modificabile)
        f |= Qt::ItemIsEditable;
    return f;
}
