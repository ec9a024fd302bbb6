#pragma once

#include "export/TabellaEsportazione.h"

#include <QAbstractTableModel>

// The export grid's model: the row number and the sixteen texts of every booking. Four columns take typing;
// what is typed stays in the rows and reaches the file, never the archive.
class ModelloEsportazione final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int NumeroColonne = 17;
    // The role under which the horizontal header gives a column's name ("colNum", "colCliente", ...).
    static constexpr int RuoloNome = Qt::UserRole + 1;

    struct Colonna {
        const char* nome;
        const char* intestazione;
        int larghezza;
        bool modificabile;
    };
    static const Colonna& colonna(int c);
    // The index of the column with this name, or -1.
    static int indiceColonna(QStringView nome);

    explicit ModelloEsportazione(QObject* parent = nullptr);

    // Fills the rows from the archive in one reset; false when opening or reading failed (what was read stays).
    bool carica(const QString& percorso);
    // Shows rows loaded elsewhere (on another thread), in one reset.
    void imposta(TabellaEsportazione tabella);
    const TabellaEsportazione& tabella() const { return m_tabella; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TabellaEsportazione m_tabella;
};
