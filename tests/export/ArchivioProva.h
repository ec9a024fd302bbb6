#pragma once

#include "register/archive/Archivio.h"

#include <QFile>
#include <QList>
#include <QPair>

// Small archives and files for the export tests.

using Campi = QList<QPair<TScheda::Campo, QString>>;

// An archive at path holding one booking per entry, each with only the fields given.
inline bool scriviArchivio(const QString& path, const QList<Campi>& schede) {
    TArchivio a;
    if (!a.Apri(path))
        return false;
    for (const Campi& campi : schede) {
        TScheda s;
        for (const auto& [campo, testo] : campi)
            s.setField(campo, testo);
        if (!a.Accoda(s))
            return false;
    }
    return a.Chiudi();
}

inline QByteArray leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline bool scrivi(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
