/*
 * Adds each booking's persons to the count of its meal, skipping bookings that OccupaTavolo
 * rejects, and writes the counts as one line of text for display.
 */
#include "service/Coperti.h"

#include "common/Helpers.h"
#include "register/archive/Stati.h"
#include "room/OrarioPasti.h"

void Coperti::aggiungi(const TScheda& scheda) {
    if (!OccupaTavolo(scheda))
        return;
    const qint64 n = PersoneDi(scheda);
    // The meal by its first word, as the board and the table check read it: "Cena 2° turno" is a dinner.
    switch (PastoDi(scheda.field(TScheda::Menu))) {
    case Pasto::Colazione:
        colazione += n;
        break;
    case Pasto::Pranzo:
        pranzo += n;
        break;
    case Pasto::Cena:
        cena += n;
        break;
    case Pasto::Altro:
        altro += n;
        // Set even when n is 0, so TestoCoperti still prints the Altro part for a booking of
        // another meal with no persons.
        conAltro = true;
        break;
    }
}

QString TestoCoperti(const Coperti& c) {
    const QString punto = QStringLiteral(" \u00B7 ");
    QString testo = QLatin1String("Coperti: Colazione ") + QString::number(c.colazione) + punto +
                    QLatin1String("Pranzo ") + QString::number(c.pranzo) + punto + QLatin1String("Cena ") +
                    QString::number(c.cena);
    if (c.conAltro)
        testo += punto + QLatin1String("Altro ") + QString::number(c.altro);
    return testo;
}
