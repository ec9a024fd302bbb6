#pragma once

#include "export/EsportaXlsx.h"

#include <QString>

class TabellaEsportazione;

// Writes the export's two files into the program folder from the same rows: "Prenotazioni_Tavoli.xls" (the HTML
// table of EsportaExcel) and "Prenotazioni_Tavoli.xlsx" (the workbook of EsportaXlsx). Both are written under
// temporary names in that folder and flushed to the disk, and only then renamed into place, the .xls first. When
// anything fails no temporary file is left and the previous pair stays as it was: if the .xlsx cannot take its
// place once the new .xls has, the previous .xls is put back (kept meanwhile under a second name, where the file
// system allows one). A replaced file keeps its permissions. On failure returns false and, when asked, says why
// in `errore`. `avanzamento` hears how the writing goes; when it answers false the export ends as a failure would,
// before any file has taken its place.
bool EsportaFogli(const TabellaEsportazione& tabella, const QString& programFolder, const LarghezzeColonne& larghezze,
                  QString* errore = nullptr, const AvanzamentoEsportazione& avanzamento = {});
