#pragma once

#include <QtGlobal>
#include <functional>

// The steps of loading and writing an export, in their order.
enum class FaseEsportazione {
    Caricamento,       // the archive's bookings read into the grid's rows
    FileXls,           // the rows written into the .xls
    FileXlsx,          // the rows written into the workbook's sheet
    CompletamentoXlsx, // the workbook packed and read back; it cannot say how far it is
};

// Told by the work as it goes: its step, the rows done of that step and the step's rows in all (0 when the step cannot
// count them). The answer false asks the work to stop: it then ends as soon as it can, as a failure of that step would
// end it.
using AvanzamentoEsportazione = std::function<bool(FaseEsportazione fase, qint64 fatte, qint64 totali)>;
