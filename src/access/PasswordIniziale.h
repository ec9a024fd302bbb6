#pragma once

#include <QString>

// The password store of a new installation: the password chosen at build time (default "pergolamirtosa"), put
// into a folder that has no store yet. The build puts it beside the program; an installed program puts it into
// its data folder at the first start.

QString PasswordIniziale();

enum class StoreIniziale {
    Creato,      // there was no store: the initial one is there now
    GiaPresente, // a store was already there and was left as it was
    Errore,      // there was none and it could not be written
};

// `folder` ends with '/'. An existing store is never replaced, whatever it holds.
StoreIniziale CreaStoreIniziale(const QString& folder);

// Whether the store in `folder` (ending with '/') still holds the initial password, so that the windows can say
// what it is and remind the user to change it: told by the store's mark, at the cost of reading a small file, so
// that the login can ask before it first shows and again each time it is shown.
bool PasswordInizialeInUso(const QString& folder);
