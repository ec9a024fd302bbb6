#include "access/PasswordIniziale.h"

#include "access/PasswordStore.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sys/stat.h>

QString PasswordIniziale() {
    return QStringLiteral(ORNELTA_PASSWORD_INIZIALE);
}

StoreIniziale CreaStoreIniziale(const QString& folder) {
    if (QFileInfo::exists(PasswordStore::path(folder)))
        return StoreIniziale::GiaPresente;
    return PasswordStore::change(folder, PasswordIniziale()) ? StoreIniziale::Creato : StoreIniziale::Errore;
}

bool PasswordInizialeInUso(const QString& folder) {
    struct Risposta {
        QString store;
        struct stat file;
        bool inUso;
    };
    static std::optional<Risposta> ultima;
    const QString store = PasswordStore::path(folder);
    struct stat st {};
    if (::stat(QFile::encodeName(store).constData(), &st) != 0)
        return false;
    const auto uguale = [&st](const struct stat& prima) {
        return prima.st_dev == st.st_dev && prima.st_ino == st.st_ino && prima.st_size == st.st_size &&
               prima.st_mtim.tv_sec == st.st_mtim.tv_sec && prima.st_mtim.tv_nsec == st.st_mtim.tv_nsec &&
               prima.st_ctim.tv_sec == st.st_ctim.tv_sec && prima.st_ctim.tv_nsec == st.st_ctim.tv_nsec;
    };
    if (ultima && ultima->store == store && uguale(ultima->file))
        return ultima->inUso;
    const bool inUso = PasswordStore::verify(folder, PasswordIniziale(), false) == PasswordStore::Esito::Corrisponde;
    ultima = Risposta{store, st, inUso};
    return inUso;
}
