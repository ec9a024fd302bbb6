#include "access/Crypt.h"

QString Encrypt(const QString&) { return {}; }
std::optional<QString> Decrypt(const QString&) { return std::nullopt; }
