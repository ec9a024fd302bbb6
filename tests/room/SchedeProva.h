#pragma once

#include "register/archive/Archivio.h"

#include <QString>
#include <QTemporaryDir>

// Bookings of the room's tests: a dinner of 14/12/2026 at 20:30 unless told otherwise.
struct Prenotazione {
    QString tavoli;
    QString ora = QStringLiteral("20:30");
    QString fine = QStringLiteral("00:00");
    int persone = 2;
    QString menu = QStringLiteral("Cena");
    QString stato = QStringLiteral("Confermata");
    QString data = QStringLiteral("14/12/2026");

    Prenotazione& a(const QString& o) { return ora = o, *this; }
    Prenotazione& finoA(const QString& f) { return fine = f, *this; }
    Prenotazione& per(int p) { return persone = p, *this; }
    Prenotazione& pasto(const QString& m) { return menu = m, *this; }
    Prenotazione& inStato(const QString& s) { return stato = s, *this; }
    Prenotazione& il(const QString& d) { return data = d, *this; }

    TScheda scheda() const {
        TScheda s;
        s.setField(TScheda::DataRit, data);
        s.setField(TScheda::OraRit, ora);
        s.setField(TScheda::OraRic, fine);
        s.setField(TScheda::Persone, QString::number(persone));
        s.setField(TScheda::Menu, menu);
        s.setField(TScheda::Stato, stato);
        s.setField(TScheda::Tavoli, tavoli);
        s.setField(TScheda::Cliente, QStringLiteral("Cliente"));
        return s;
    }
};

inline Prenotazione tavoli(const QString& t) {
    Prenotazione p;
    p.tavoli = t;
    return p;
}

// The archive of the bookings, in a file of its own in `dir`; empty when it cannot be written.
inline QString archivioDi(const QTemporaryDir& dir, const QList<Prenotazione>& prenotazioni) {
    static int numero = 0;
    const QString path = dir.filePath(QStringLiteral("%1.tav").arg(++numero));
    TArchivio a;
    if (!a.Apri(path))
        return {};
    for (const Prenotazione& p : prenotazioni)
        if (!a.Accoda(p.scheda()))
            return {};
    return a.Chiudi() ? path : QString();
}
