/*
 * Builds complete test bookings and writes and reads them through TArchivio for the guests' tests.
 * SchedaProva fills every field of a TScheda from a few members plus fixed values. accodaSchede
 * appends a list of bookings to an archive, and leggiSchede reads an archive back in order.
 */
#pragma once

#include "common/Helpers.h"
#include "register/archive/Archivio.h"

#include <QList>
#include <QString>
#include <tuple>

// Bookings of the guests' tests: every field filled as the register saves it, the guest's own fields as given.
struct SchedaProva {
    // Must be DD/MM/YYYY because scheda() slices it by position: 05/03/2024 gives day 05, index 3
    // − 1 = 2 into MonthNames(), and year 2024.
    QString data = QStringLiteral("05/03/2024");
    QString cliente, recapito, email, intolleranze;
    QString stato = QStringLiteral("Confermata");
    QString menu = QStringLiteral("Cena");
    int persone = 3;
    QString totale = QStringLiteral("35,50");

    TScheda scheda() const {
        TScheda s;
        // The Rit and Ric groups of date fields get the same day, month name, year and whole date.
        for (const auto& [giorno, mese, anno, intera] :
             {std::tuple{TScheda::GiornoRit, TScheda::MeseRit, TScheda::AnnoRit, TScheda::DataRit},
              std::tuple{TScheda::GiornoRic, TScheda::MeseRic, TScheda::AnnoRic, TScheda::DataRic}}) {
            s.setField(giorno, data.left(2));
            s.setField(mese, MonthNames().value(data.mid(3, 2).toInt() - 1));
            s.setField(anno, data.mid(6));
            s.setField(intera, data);
        }
        s.setField(TScheda::OreRit, QStringLiteral("20"));
        s.setField(TScheda::MinutiRit, QStringLiteral("30"));
        s.setField(TScheda::OraRit, QStringLiteral("20:30"));
        s.setField(TScheda::OreRic, QStringLiteral("22"));
        s.setField(TScheda::MinutiRic, QStringLiteral("45"));
        s.setField(TScheda::OraRic, QStringLiteral("22:45"));
        s.setField(TScheda::Stato, stato);
        s.setField(TScheda::Cliente, cliente);
        s.setField(TScheda::Recapito, recapito);
        s.setField(TScheda::Email, email);
        s.setField(TScheda::Persone, QString::number(persone));
        s.setField(TScheda::Menu, menu);
        // Fixed text goes into fields the guests' tests expect anonymisation to clear, so a field
        // that was cleared shows up.
        s.setField(TScheda::Segnalazioni, QStringLiteral("seggiolone"));
        s.setField(TScheda::Intolleranze, intolleranze);
        s.setField(TScheda::Preferenze, QStringLiteral("tavolo all'aperto"));
        s.setField(TScheda::Tavoli, QStringLiteral("7"));
        s.setField(TScheda::Cameriere, QStringLiteral("Luca"));
        s.setField(TScheda::Note, QStringLiteral("anniversario"));
        s.setField(TScheda::Totale, totale);
        return s;
    }
};

// Appends the bookings to the archive at `path` (made when missing).
inline bool accodaSchede(const QString& path, const QList<TScheda>& schede) {
    TArchivio a;
    if (!a.Apri(path))
        return false;
    for (const TScheda& s : schede)
        if (!a.Accoda(s))
            return false;
    // Returns Chiudi's result, so a failed close also fails the caller.
    return a.Chiudi();
}

// Every booking of the archive at `path`, in order.
inline QList<TScheda> leggiSchede(const QString& path) {
    QList<TScheda> out;
    TArchivio a;
    if (!a.Apri(path))
        return out;
    TScheda s;
    // Reading stops at the end or at the first failed read, so a damaged archive yields only the
    // bookings before the damage. An archive that cannot be opened yields an empty list.
    while (!a.Fine() && a.LeggiSeguente(s))
        out << s;
    (void)a.Chiudi();
    return out;
}
