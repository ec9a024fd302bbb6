/*
 * Maps booking states to their stored texts and back, from one table whose order is the register's
 * list order. Reading a text ignores surrounding blanks and letter case, and any unmatched text
 * becomes Altro.
 */
#include "register/archive/Stati.h"

#include "common/Helpers.h"

#include <array>

namespace {

struct Voce {
    Stato stato;
    const char* testo;
};

// In the order of the register's list.
constexpr std::array<Voce, 5> kStati{{
    {Stato::DaConfermare, "Da confermare"},
    {Stato::Confermata, "Confermata"},
    {Stato::Arrivata, "Arrivata"},
    {Stato::NonPresentata, "Non presentata"},
    {Stato::Annullata, "Annullata"},
}};

} // namespace

const QStringList& StatiPrenotazione() {
    // Built from kStati on the first call; every later call returns the same list.
    static const QStringList stati = [] {
        QStringList l;
        for (const Voce& v : kStati)
            l << QLatin1String(v.testo);
        return l;
    }();
    return stati;
}

QString TestoStato(Stato stato) {
    for (const Voce& v : kStati)
        if (v.stato == stato)
            return QLatin1String(v.testo);
    // Altro has no entry in the table, so it yields an empty string.
    return {};
}

Stato StatoDi(QStringView testo) {
    const QString t = Trimmed(testo);
    for (const Voce& v : kStati)
        if (t.compare(QLatin1String(v.testo), Qt::CaseInsensitive) == 0)
            return v.stato;
    return Stato::Altro;
}

Stato StatoDi(const TScheda& scheda) {
    return StatoDi(scheda.field(TScheda::Stato));
}

bool OccupaTavolo(Stato stato) {
    // Altro, a hand-written state, also holds its tables.
    return stato != Stato::Annullata && stato != Stato::NonPresentata;
}

bool OccupaTavolo(const TScheda& scheda) {
    return OccupaTavolo(StatoDi(scheda));
}
