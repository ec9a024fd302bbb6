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
// what it is and remind the user to change it. One hash check, made again only when the store file has changed
// since the last answer (another file in its place, another size or time): the windows ask each time they are shown.
bool PasswordInizialeInUso(const QString& folder);
