/*
 * Presents a service's bookings as a Qt table model for the board. imposta replaces or updates the
 * rows, data answers each role from the stored PrenotazioneServizio, and headerData gives the
 * column titles. The date and moment stored with the rows decide which bookings show as late. The
 * lateness colour and state text therefore change only when imposta is called again with a new
 * moment.
 */
#include "service/ModelloServizio.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <utility>

namespace {

const QColor kRitardo(0xFF, 0xD8, 0xA8);
const QColor kArrivata(0xDD, 0xF0, 0xDA);
const QColor kAllergeni(0xFF, 0xF0, 0xB3);
const QColor kTestoAllergeni(0xA0, 0x10, 0x10);
const QColor kSpenta(0x80, 0x80, 0x80);

} // namespace

void ModelloServizio::imposta(QList<PrenotazioneServizio> prenotazioni, const QDate& data, const QDateTime& adesso) {
    // The same bookings in the same order (a refresh, a mark): the lines change in place, so that the list keeps its
    // selection and its scroll and repaints only what changed.
    const auto stesseRighe = [&] {
        // Lines count as the same by date and by archive position, in order; their other fields
        // may still differ.
        if (data != m_data || prenotazioni.size() != m_prenotazioni.size())
            return false;
        for (qsizetype i = 0; i < prenotazioni.size(); ++i)
            if (prenotazioni.at(i).posizione != m_prenotazioni.at(i).posizione)
                return false;
        return true;
    };
    if (!stesseRighe()) {
        // A reset is used when the set or order of lines changed; the views then read every line
        // again.
        beginResetModel();
        m_prenotazioni = std::move(prenotazioni);
        m_data = data;
        m_adesso = adesso;
        endResetModel();
        return;
    }
    // The previous moment is kept to find the lines that crossed the lateness limit since the last
    // call. m_adesso already holds the new moment when dataChanged is emitted, so repaints read
    // the new state.
    const QDateTime prima = std::exchange(m_adesso, adesso);
    for (qsizetype i = 0; i < prenotazioni.size(); ++i) {
        PrenotazioneServizio& riga = m_prenotazioni[i];
        // A line changes when its booking did, or when the clock made it late.
        if (riga == prenotazioni.at(i) && InRitardo(riga, m_data, prima) == InRitardo(riga, m_data, adesso))
            continue;
        // The line is replaced whole, and the emitted range covers all its columns.
        riga = std::move(prenotazioni[i]);
        Q_EMIT dataChanged(index(int(i), 0), index(int(i), NumeroColonne - 1));
    }
}

// Linear search by archive position; -1 when the booking is not in the list, for instance after
// another day was loaded.
int ModelloServizio::riga(qint64 posizione) const {
    for (qsizetype i = 0; i < m_prenotazioni.size(); ++i)
        if (m_prenotazioni.at(i).posizione == posizione)
            return int(i);
    return -1;
}

int ModelloServizio::rowCount(const QModelIndex& parent) const {
    // A flat table: only the root has rows, and the children of any valid index have none.
    return parent.isValid() ? 0 : int(m_prenotazioni.size());
}

int ModelloServizio::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NumeroColonne;
}

QString ModelloServizio::testo(const PrenotazioneServizio& p, Colonna colonna, const QDate& data,
                               const QDateTime& adesso) {
    switch (colonna) {
    case Ora:
        return p.ora;
    case Cliente:
        return p.cliente;
    case Persone:
        return QString::number(p.persone);
    case Tavoli:
        return p.tavoli;
    case Stato:
        return TestoStatoServizio(p, data, adesso);
    case Intolleranze:
        // A sign in front, so that the intolerance is seen in any colour and read out by a screen reader.
        return p.intolleranze.isEmpty() ? QString() : QStringLiteral("\u26A0 ") + p.intolleranze;
    case Richieste:
        return p.richieste;
    case Cameriere:
        return p.cameriere;
    // NumeroColonne is a count, not a column; it falls through to an empty text.
    case NumeroColonne:
        break;
    }
    return {};
}

QVariant ModelloServizio::data(const QModelIndex& index, int role) const {
    // Rows past the end of the list get no data.
    if (!index.isValid() || index.row() >= m_prenotazioni.size())
        return {};
    const PrenotazioneServizio& p = m_prenotazioni.at(index.row());
    // The column number is cast straight to the enum; a number outside it falls through testo's
    // switch and gives an empty text.
    const auto colonna = static_cast<Colonna>(index.column());
    // An intolerance cell is marked only when it has text, so empty cells keep the plain look.
    const bool allergeni = colonna == Intolleranze && !p.intolleranze.isEmpty();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return testo(p, colonna, m_data, m_adesso);
    case Qt::TextAlignmentRole:
        return colonna == Persone ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (allergeni || (colonna == Stato && InRitardo(p, m_data, m_adesso))) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        // Cancelled and not presented bookings are grey in every column, and this takes precedence
        // over the allergen text colour.
        if (p.tipoStato == ::Stato::Annullata || p.tipoStato == ::Stato::NonPresentata)
            return QBrush(kSpenta);
        return allergeni ? QBrush(kTestoAllergeni) : QVariant();
    case Qt::BackgroundRole:
        // Background precedence: first the allergen colour, for a booking holding its table, then
        // the late colour, then the arrived colour. A late booking with intolerances can therefore
        // show the allergen colour in that cell and the late colour in the others.
        if (allergeni && OccupaTavolo(p.tipoStato))
            return QBrush(kAllergeni);
        if (InRitardo(p, m_data, m_adesso))
            return QBrush(kRitardo);
        if (p.tipoStato == ::Stato::Arrivata)
            return QBrush(kArrivata);
        return {};
    default:
        return {};
    }
}

QVariant ModelloServizio::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and every role other than display are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const titoli[NumeroColonne] = {"Ora",   "Cliente",      "Persone",          "Tavoli",
                                                      "Stato", "Intolleranze", "Richieste e note", "Cameriere"};
    // A section outside the columns gives an empty variant instead of reading past the titles.
    return section >= 0 && section < NumeroColonne ? QVariant(QString::fromUtf8(titoli[section])) : QVariant();
}
