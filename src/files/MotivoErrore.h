#pragma once

#include <QString>

// What a name in a folder of the program was found to be, where no error number of the system says it: numbers of
// the program's own, above any of the system's, carried in errno like them.
inline constexpr int ErroreFileConAltriNomi = 0x10001; // a regular file with another name too (a hard link)
inline constexpr int ErroreFileFifo = 0x10002;
inline constexpr int ErroreFileSocket = 0x10003;
inline constexpr int ErroreFileDispositivo = 0x10004;
inline constexpr int ErroreFileSostituito = 0x10005; // replaced by another program while it was being replaced

// Why a file operation failed, in Italian, as the warnings show it after the file's name ("...: il disco è pieno").
QString MotivoErrore(int codice);

// "<cosa> <percorso>: <motivo>." — one line of a warning that says which file failed and why.
QString RigaErrore(const QString& cosa, const QString& percorso, int codice);
