#pragma once

#include "register/Scheda.h"

#include <QString>
#include <QStringList>
#include <optional>

// The reservation list line: fixed-width columns of date, time, customer, telephone, persons and state
// (141 characters), then the trimmed amount. Built from the stored record alone, always in the same way.
QString RigaRiepilogo(const TScheda& scheda);
constexpr int LunghezzaFissaRiga = 141;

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
