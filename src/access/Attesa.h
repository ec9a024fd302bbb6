#pragma once

#include "access/PasswordStore.h"

#include <QCursor>
#include <QGuiApplication>
#include <functional>

// While alive, the pointer shows that the program is busy: the password check takes a noticeable moment (seconds
// on a loaded machine) during which nothing else on screen moves. Restored however the scope is left.
class CursoreOccupato final {
public:
    CursoreOccupato() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreOccupato() { QGuiApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY_MOVE(CursoreOccupato)
};

// The password store as the login and the change of password reach it; a test replaces a function to look at the
// window while the store is at work.
struct OperazioniStore {
    std::function<PasswordStore::Esito(const QString& programFolder, const QString& typed, bool upgradeLegacy)>
        verifica = [](const QString& folder, const QString& typed, bool upgrade) {
            return PasswordStore::verify(folder, typed, upgrade);
        };
    std::function<bool(const QString& programFolder, const QString& newPassword)> cambia = &PasswordStore::change;
};
