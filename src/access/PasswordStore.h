#pragma once

#include <QString>

// The password store "unins000.dll" in the program folder: INI section "Accesso", key "Valore".
namespace PasswordStore {

QString path(const QString& programFolder);
// The form in which passwords are compared and stored: ASCII letters upper-cased, then trimmed.
QString comparisonForm(const QString& typed);

enum class Esito {
    Corrisponde,    // the typed password is the stored one
    NonCorrisponde, // it is not (a missing file, section or key never matches)
    // The store cannot be read or is not one: no plain file of a few KiB, or a value of no known form or of a cost
    // (time, memory) far above ours.
    ErroreLettura,
};
// Checks a typed password against the store. With `upgradeLegacy`, a store still in the former enciphered form
// is replaced by the hashed form after a match (the login does so; the change of password writes nothing until
// the whole change has succeeded).
Esito verify(const QString& programFolder, const QString& typed, bool upgradeLegacy = true);
// When the store cannot be read because of what stands at its name (a link, a FIFO, a second name of a file
// elsewhere, which the program never uses): a line naming the file and what it is; empty otherwise.
QString refusal(const QString& programFolder);
// Stores the hash of the comparison form of a new password; false when the store cannot be read or written, in
// which case the file is left as it was. A store created here is readable and writable by its owner only. The
// initial password is stored with a mark beside its hash, any other without one.
bool change(const QString& programFolder, const QString& newPassword);
// Whether the store holds the initial password, told by its mark (or by the former enciphered form) without hashing
// anything: a hash stored without the mark, or with the mark of another hash, is not the initial one.
bool holdsInitial(const QString& programFolder);

// Removes the temporaries that a change of password killed before it ended left beside the store (at start-up).
void tidy(const QString& programFolder);

} // namespace PasswordStore
