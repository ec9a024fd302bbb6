#pragma once

#include <QString>

// Why a file operation failed, in Italian, as the warnings show it after the file's name ("...: il disco è pieno").
QString MotivoErrore(int codice);

// "<cosa> <percorso>: <motivo>." — one line of a warning that says which file failed and why.
QString RigaErrore(const QString& cosa, const QString& percorso, int codice);
