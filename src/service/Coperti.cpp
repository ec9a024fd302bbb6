#include "service/Coperti.h"

#include "common/Helpers.h"
#include "register/archive/Stati.h"

void Coperti::aggiungi(const TScheda& scheda) {
    if (!OccupaTavolo(scheda))
        return;
    const qint64 n = PersoneDi(scheda);
    const QString pasto = Trimmed(scheda.field(TScheda::Menu));
    if (pasto.compare(QLatin1String("Colazione"), Qt::CaseInsensitive) == 0)
        colazione += n;
    else if (pasto.compare(QLatin1String("Pranzo"), Qt::CaseInsensitive) == 0)
        pranzo += n;
    else if (pasto.compare(QLatin1String("Cena"), Qt::CaseInsensitive) == 0)
        cena += n;
    else {
        altro += n;
        conAltro = true;
    }
}

qint64 PersoneDi(const TScheda& scheda) {
    bool ok = false;
    const qint64 n = Trimmed(scheda.field(TScheda::Persone)).toLongLong(&ok);
    return ok && n > 0 ? n : 0;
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
