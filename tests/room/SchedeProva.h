#pragma once

#include "common/Helpers.h"
#include "register/archive/Archivio.h"

#include <QString>
#include <QTemporaryDir>
#include <tuple>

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

    // Every field the register shows and saves, its day, month and year taken from the date.
    TScheda scheda() const {
        TScheda s;
        for (const auto& [data, giorno, mese, anno] :
             {std::tuple{TScheda::DataRit, TScheda::GiornoRit, TScheda::MeseRit, TScheda::AnnoRit},
              std::tuple{TScheda::DataRic, TScheda::GiornoRic, TScheda::MeseRic, TScheda::AnnoRic}}) {
            s.setField(data, this->data);
            s.setField(giorno, this->data.left(2));
            s.setField(mese, MonthNames().value(this->data.mid(3, 2).toInt() - 1));
            s.setField(anno, this->data.right(4));
        }
        for (const auto& [testo, ore, minuti, ora] :
             {std::tuple{TScheda::OraRit, TScheda::OreRit, TScheda::MinutiRit, this->ora},
              std::tuple{TScheda::OraRic, TScheda::OreRic, TScheda::MinutiRic, fine}}) {
            s.setField(testo, ora);
            s.setField(ore, ora.left(2));
            s.setField(minuti, ora.mid(3));
        }
        s.setField(TScheda::Persone, QString::number(persone));
        s.setField(TScheda::Menu, menu);
        s.setField(TScheda::Stato, stato);
        s.setField(TScheda::Tavoli, tavoli);
        s.setField(TScheda::Cliente, QStringLiteral("Cliente delle ") + ora);
        s.setField(TScheda::Recapito, QStringLiteral("333 000000"));
        s.setField(TScheda::Totale, QStringLiteral("0,00"));
        return s;
    }
};

inline Prenotazione tavoli(const QString& t) {
    Prenotazione p;
    p.tavoli = t;
    return p;
}

// Appends the bookings to the archive at `path`; false when it cannot be written.
inline bool accoda(const QString& path, const QList<Prenotazione>& prenotazioni) {
    TArchivio a;
    if (!a.Apri(path))
        return false;
    for (const Prenotazione& p : prenotazioni)
        if (!a.Accoda(p.scheda()))
            return false;
    return a.Chiudi();
}

// The archive of the bookings, in a file of its own in `dir`; empty when it cannot be written.
inline QString archivioDi(const QTemporaryDir& dir, const QList<Prenotazione>& prenotazioni) {
    static int numero = 0;
    const QString path = dir.filePath(QStringLiteral("%1.tav").arg(++numero));
    return accoda(path, prenotazioni) ? path : QString();
}
