#pragma once

#include "common/CelleCompatte.h"
#include "register/archive/Scheda.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The reservation list line: fixed-width columns of date, time, customer, telephone, persons and state
// (141 characters), then the trimmed amount. Built from the stored record alone, always in the same way.
// A line break inside a field (only a foreign or damaged archive holds one) is shown as a pilcrow and any other
// control character as a blank, one character for one, so that the rest of the line stays in view and the columns
// stay in place; the stored text is not touched.
QString RigaRiepilogo(const TScheda& scheda);
constexpr int LunghezzaFissaRiga = 141;
// Where a line shown on two rows breaks: after the telephone, before the persons, the state and the amount.
constexpr int InizioSecondaRiga = 94;

// The lines of a booking list, held compactly so that a whole year's list costs little memory: for each line the
// position of its booking (0 where there is none) and the shown columns as the archive's 8-bit bytes, trimmed and
// cut to their widths, a column's recurring texts (dates, times, states) kept once. A line is built when it is asked
// for, and equals RigaRiepilogo of its booking.
class RigheRiepilogo final {
public:
    RigheRiepilogo();
    void aggiungi(const TScheda& scheda, qint64 posizione = 0);
    qsizetype size() const { return m_celle.size(); }
    bool isEmpty() const { return m_celle.isEmpty(); }
    void clear() { m_celle.clear(); }

    QString riga(qsizetype i) const;
    qint64 posizione(qsizetype i) const;
    // Every line, and every position, in list order.
    QStringList testi() const;
    QList<qint64> posizioni() const;

private:
    friend struct TrovaRighe;
    CelleCompatte m_celle;
};

// "Il presente riepilogo contiene <n> schede." (the search window's count line).
QString RigaConteggio(qsizetype n);

// True when `text` holds `search` as consecutive characters, both lower-cased (A-Z only); an empty search text
// is contained in nothing.
bool Contiene(QStringView text, QStringView search);

// Find-in-list. `selected` is the list's selected row or none; `ultimaRicerca` is the window's last find text and
// is updated. Returns the row to select (the line found, or line 0 when nothing is found and no line was selected),
// or none when the selection stays as it is: nothing found beside a selection, or an empty list (the caller
// reports that case before calling, and then nothing changes, `ultimaRicerca` included).
struct EsitoTrova {
    std::optional<qsizetype> selezione; // the row to select afterwards (none: leave the selection as it is)
};
EsitoTrova TrovaInLista(const QStringList& lines, std::optional<qsizetype> selected, const QString& testo,
                        QString& ultimaRicerca);
// The same on a compact list, each line built as it is tested.
EsitoTrova TrovaInLista(const RigheRiepilogo& lines, std::optional<qsizetype> selected, const QString& testo,
                        QString& ultimaRicerca);
