#pragma once

#include "export/EsportaXlsx.h"

#include <QString>

class TabellaEsportazione;

// Writes the export's two files into the program folder from the same rows: "Prenotazioni_Tavoli.xls" (the HTML
// table of EsportaExcel) and "Prenotazioni_Tavoli.xlsx" (the workbook of EsportaXlsx). Both are written under
// temporary names in the program's private folder, where no other account can reach them, flushed to the disk,
// and only then moved into place together, as one step that a crash never leaves half done (SpostaInsieme): the
// pair in place is always one export's. When anything fails no temporary file is left and the previous pair stays
// as it was. A new file gives nothing to other accounts (0600, or 0660 in a folder shared by a group); a replaced
// file of the user's keeps its mode. What earlier exports or copies left behind when interrupted is removed first.
// A data folder that is no longer the one the program started on (CartellaDatiCambiata) gets nothing. On failure
// returns false and, when asked, says in Italian which file failed and why in `errore` (for a data folder that changed,
// the message a save shows, MessaggioCartellaCambiata). `avanzamento` hears how the writing goes; when it answers
// false the export ends as a failure would, before any file has taken its place.
bool EsportaFogli(const TabellaEsportazione& tabella, const QString& programFolder, const LarghezzeColonne& larghezze,
                  QString* errore = nullptr, const AvanzamentoEsportazione& avanzamento = {});
