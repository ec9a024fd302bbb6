#include "access/PasswordStore.h"

namespace PasswordStore {
QString path(const QString& programFolder) { return programFolder + QLatin1String("unins000.dll"); }
QString comparisonForm(const QString& typed) { return typed; }
Esito verify(const QString&, const QString&) { return Esito::ErroreLettura; }
bool change(const QString&, const QString&) { return false; }
} // namespace PasswordStore
