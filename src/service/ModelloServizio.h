#pragma once

#include "service/ElencoServizio.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QList>

// The board's list: one line per booking, in the order given, with the columns the service works from. Intolerances
// stand out (a sign, bold, a colour); a late booking says so in its state and is coloured; a cancelled one is grey.
class ModelloServizio final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna { Ora, Cliente, Persone, Tavoli, Stato, Intolleranze, Richieste, Cameriere, NumeroColonne };

    using QAbstractTableModel::QAbstractTableModel;

    // The lines of the bookings of `data`, late or not as of `adesso`: anew, or changed in place when they are the
    // same bookings in the same order.
    void imposta(QList<PrenotazioneServizio> prenotazioni, const QDate& data, const QDateTime& adesso);
    const QList<PrenotazioneServizio>& prenotazioni() const { return m_prenotazioni; }
    // The line of the booking at `posizione` in the archive, or -1.
    int riga(qint64 posizione) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell as the list shows it.
    static QString testo(const PrenotazioneServizio& p, Colonna colonna, const QDate& data, const QDateTime& adesso);

private:
    QList<PrenotazioneServizio> m_prenotazioni;
    QDate m_data;
    QDateTime m_adesso;
};
