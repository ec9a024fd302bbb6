#include "search/RigaRiepilogo.h"

#include "common/Helpers.h"

namespace {

void appendColumn(QString& line, const QString& value, int width) {
    const qsizetype n = qMin<qsizetype>(value.size(), width);
    line.append(QStringView(value).left(n));
    line.append(QString(width - n, u' '));
}

} // namespace

QString RigaRiepilogo(const TScheda& s) {
    QString line;
    line.reserve(LunghezzaFissaRiga + TScheda::Disposizione[TScheda::Totale].maxChars);
    line.append(QLatin1String("Data: "));
    appendColumn(line, s.field(TScheda::DataRit), 10);
    line.append(QLatin1String("  Ora: "));
    appendColumn(line, s.field(TScheda::OraRit), 5);
    line.append(QLatin1String("  Cliente: "));
    appendColumn(line, s.field(TScheda::Cliente), 30);
    line.append(QLatin1String("  Tel. "));
    appendColumn(line, s.field(TScheda::Recapito), 18);
    line.append(QLatin1String("  Persone: "));
    appendColumn(line, s.field(TScheda::Persone), 3);
    line.append(QLatin1String("  Stato: "));
    appendColumn(line, s.field(TScheda::Stato), 15);
    line.append(QStringLiteral("  Tot. \u20AC "));
    line.append(s.field(TScheda::Totale));
    return line;
}

QString RigaConteggio(qsizetype n) {
    return QLatin1String("Il presente riepilogo contiene ") + QString::number(n) + QLatin1String(" schede.");
}

bool Contiene(QStringView text, QStringView search) {
    if (search.isEmpty())
        return false;
    return LowerCased(text).contains(LowerCased(search));
}

EsitoTrova TrovaInLista(const QStringList& lines, std::optional<qsizetype> selected, const QString& testo,
                        QString& ultimaRicerca) {
    const qsizetype n = lines.size();
    if (n == 0)
        return {};
    qsizetype s = selected.value_or(0);
    if (s < 0 || s >= n)
        s = 0;
    const QString q = LowerCased(testo);
    qsizetype start = 0;
    bool found = false;
    if (q != ultimaRicerca) {
        start = 0;
        found = Contiene(lines.at(0), q);
    } else {
        start = s;
    }
    qsizetype i = start;
    while (!found) {
        ++i;
        if (i >= n)
            i = 0;
        found = Contiene(lines.at(i), q);
        if (i == start)
            break;
    }
    ultimaRicerca = q;
    return {found ? i : s};
}
