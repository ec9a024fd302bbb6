// Build-time tool: puts the initial password store beside the program, only where there is none yet, so that a
// rebuild or a reinstall never undoes a password the user has changed.
#include "access/PasswordIniziale.h"
#include "access/PasswordStore.h"

#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <cartella del programma>\n", argv[0]);
        return 2;
    }
    QString folder = QDir(QFile::decodeName(argv[1])).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    if (!QDir().mkpath(folder) || CreaStoreIniziale(folder) == StoreIniziale::Errore) {
        std::fprintf(stderr, "impossibile scrivere %s\n", qPrintable(PasswordStore::path(folder)));
        return 1;
    }
    return 0;
}
