#pragma once

#include <QString>
#include <optional>

// The reversible cipher of the former password store: one byte per character, two upper-case hex digits each.
// Kept so that a store holding the enciphered form is still accepted once and then replaced by a hash.
QString Encrypt(const QString& text);
// None when a pair of characters is not a hexadecimal number; an odd last digit is ignored.
std::optional<QString> Decrypt(const QString& hex);
