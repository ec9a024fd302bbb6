/*
 * Gives the initial password fixed at build time, writes it into a folder that has no store, and
 * asks the store whether it still holds it.
 */
#include "access/PasswordIniziale.h"

#include "access/PasswordStore.h"

#include <QFileInfo>

QString PasswordIniziale() {
    return QStringLiteral(ORNELTA_PASSWORD_INIZIALE);
}

StoreIniziale CreaStoreIniziale(const QString& folder) {
    // Any entry at the store's name counts as present, even one the store cannot read, so nothing
    // already there is ever overwritten.
    if (QFileInfo::exists(PasswordStore::path(folder)))
        return StoreIniziale::GiaPresente;
    // Because this is the initial password, change stores its hash with the mark; a failed read,
    // hash or write gives Errore.
    return PasswordStore::change(folder, PasswordIniziale()) ? StoreIniziale::Creato : StoreIniziale::Errore;
}

bool PasswordInizialeInUso(const QString& folder) {
    return PasswordStore::holdsInitial(folder);
}
