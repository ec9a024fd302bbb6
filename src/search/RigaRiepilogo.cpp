#include "search/RigaRiepilogo.h"

#include "common/Cp1252.h"
#include "common/Helpers.h"

namespace {

// The columns of the line, in order: the label before the column, the field, the column's width.
struct Colonna {
    const char16_t* etichetta;
    TScheda::Campo campo;
    qsizetype larghezza;
};
constexpr Colonna kColonne[] = {
    {u"Data: ", TScheda::DataRit, 10},   {u"  Ora: ", TScheda::OraRit, 5},      {u"  Cliente: ", TScheda::Cliente, 30},
    {u"  Tel. ", TScheda::Recapito, 18}, {u"  Persone: ", TScheda::Persone, 3}, {u"  Stato: ", TScheda::Stato, 15},
};
constexpr char16_t kEtichettaTotale[] = u"  Tot. \u20AC ";

// Writes the trimmed field's characters straight from the record's bytes: one code page byte is one character,
// so cutting the bytes cuts the text at the same place.
QChar* scriviCampo(QChar* out, const TScheda& s, TScheda::Campo campo, qsizetype larghezza) {
    const QByteArrayView bytes = s.rawField(campo);
    const qsizetype n = larghezza < 0 ? bytes.size() : qMin(bytes.size(), larghezza);
    for (qsizetype i = 0; i < n; ++i)
        *out++ = QChar(Cp1252::charOf(static_cast<unsigned char>(bytes[i])));
    for (qsizetype i = n; i < larghezza; ++i)
        *out++ = QChar(u' ');
    return out;
}

QChar* scriviTesto(QChar* out, const char16_t* text) {
    while (*text)
        *out++ = QChar(*text++);
    return out;
}

inline char16_t minuscola(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// `cercato` is already lower-cased and not empty.
bool contieneMinuscolo(QStringView testo, QStringView cercato) {
    const qsizetype m = cercato.size();
    const qsizetype ultimo = testo.size() - m;
    const char16_t primo = cercato[0].unicode();
    for (qsizetype i = 0; i <= ultimo; ++i) {
        if (minuscola(testo[i].unicode()) != primo)
            continue;
        qsizetype k = 1;
        while (k < m && minuscola(testo[i + k].unicode()) == cercato[k].unicode())
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

} // namespace

QString RigaRiepilogo(const TScheda& s) {
    const qsizetype totale = s.rawField(TScheda::Totale).size();
    QString line(LunghezzaFissaRiga + totale, Qt::Uninitialized);
    QChar* out = line.data();
    for (const Colonna& c : kColonne) {
        out = scriviTesto(out, c.etichetta);
        out = scriviCampo(out, s, c.campo, c.larghezza);
    }
    out = scriviTesto(out, kEtichettaTotale);
    out = scriviCampo(out, s, TScheda::Totale, -1);
    Q_ASSERT(out == line.data() + line.size());
    return line;
}

QString RigaConteggio(qsizetype n) {
    return QLatin1String("Il presente riepilogo contiene ") + QString::number(n) + QLatin1String(" schede.");
}

bool Contiene(QStringView text, QStringView search) {
    if (search.isEmpty())
        return false;
    return contieneMinuscolo(text, LowerCased(search));
}

EsitoTrova TrovaInLista(const QStringList& lines, std::optional<qsizetype> selected, const QString& testo,
                        QString& ultimaRicerca) {
    const qsizetype n = lines.size();
    if (n == 0)
        return {};
    const bool selezionata = selected && *selected >= 0 && *selected < n;
    const qsizetype s = selezionata ? *selected : 0;
    const QString q = LowerCased(testo);
    const auto contiene = [&q](const QString& line) { return !q.isEmpty() && contieneMinuscolo(line, q); };
    // A new text starts from the top and tests the first line at once; the same text again starts after the
    // selected line and tests it last.
    const bool nuova = q != ultimaRicerca;
    const qsizetype start = nuova ? 0 : s;
    bool found = nuova && contiene(lines.at(0));
    qsizetype i = start;
    while (!found) {
        if (++i >= n)
            i = 0;
        found = contiene(lines.at(i));
        if (i == start)
            break;
    }
    ultimaRicerca = q;
    if (found)
        return {i};
    // Nothing found: line 0 when no line was selected, otherwise the selection stays and the list does not move.
    return {selezionata ? std::nullopt : std::optional<qsizetype>(0)};
}
