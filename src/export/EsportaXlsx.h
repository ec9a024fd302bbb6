#pragma once

#include "export/TabellaEsportazione.h"

#include <QString>
#include <array>

// The workbook written beside the HTML file, in the same folder.
inline constexpr char16_t NomeFileEsportazioneXlsx[] = u"Prenotazioni_Tavoli.xlsx";
QString PercorsoEsportazioneXlsx(const QString& programFolder);

// The width of each of the sixteen exported columns in the grid, in pixels.
using LarghezzeColonne = std::array<int, TabellaEsportazione::NumeroColonne>;

// Writes the rows as an Office Open XML workbook at `percorso` (created or overwritten in place: the caller gives a
// temporary name), with libxlsxwriter's temporary data in the same folder. One sheet, "Prenotazioni Tavoli": the
// sixteen headers in bold on a frozen first row with an autofilter over the rows, each column as wide as in the
// grid. The persons, the amounts and the booking dates are numbers (ValoreCella), formatted as whole numbers, euros
// with two decimals and dates dd/mm/yyyy; every other non-empty cell, and one of those whose text is no valid number
// or date, is a string cell holding its trimmed text in UTF-8, as the grid holds it, in a column formatted as text
// ("@"). The rows are streamed in constant memory; the written sheet is then read back to make sure
// that every row reached it, through `lettura` when it is a descriptor of that same file that the caller keeps (a
// name can change hands meanwhile), else by name. On failure returns false and, when asked, the error number of
// the cause in `codice` (EIO when the file is incomplete for a reason nothing tells, ECANCELED when stopped).
// `avanzamento` hears of every row before it is written (FaseEsportazione::FileXlsx) and of the packing
// (FaseEsportazione::CompletamentoXlsx, before and after it); when it answers false the workbook is not finished,
// as on a failure.
bool EsportaXlsx(const TabellaEsportazione& tabella, const QString& percorso, const LarghezzeColonne& larghezze,
                 int* codice = nullptr, int lettura = -1, const AvanzamentoEsportazione& avanzamento = {});
