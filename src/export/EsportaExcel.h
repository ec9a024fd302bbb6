#pragma once

#include "export/AvanzamentoEsportazione.h"

#include <QString>

class QIODevice;
class TabellaEsportazione;

// The spreadsheet file's name in the program folder.
inline constexpr char16_t NomeFileEsportazione[] = u"Prenotazioni_Tavoli.xls";
QString PercorsoEsportazione(const QString& programFolder);

// Writes the rows as the spreadsheet file: an HTML table with the Office spreadsheet markup, in Windows-1252, on
// one line, streamed as it goes. The file is replaced only once every byte has reached it, so a failure leaves the
// previous file whole. Every cell is marked as text for each spreadsheet program that reads the file, and holds
// its trimmed text as it is stored, except what HTML would lose or could not hold: "&", "<" and ">" are escaped;
// line breaks, tabs, the five bytes Windows-1252 leaves undefined, every blank after the first of a run of blanks
// and any character Windows-1252 cannot hold are numeric character references; NUL is left out and the other
// control characters become the replacement character U+FFFD. On failure returns false and, when asked, says why
// in `errore`. `avanzamento` hears of every row before it is written (FaseEsportazione::FileXls), and stops the
// writing, as a failure would, when it answers false.
bool EsportaExcel(const TabellaEsportazione& tabella, const QString& percorso, QString* errore = nullptr,
                  const AvanzamentoEsportazione& avanzamento = {});

// Streams the same file into an open device; false when a write fails or `avanzamento` asks to stop.
bool ScriviExcel(const TabellaEsportazione& tabella, QIODevice& file, const AvanzamentoEsportazione& avanzamento = {});
