/*
 * Converts the room's settings between the bytes of the JSON file, the in-memory ImpostazioniSala
 * and the window's text fields, checks the room's rules, and answers seat questions for the tables
 * a booking names. SalaDaJson checks the file's types, keeps keys it does not know in altro, then
 * runs ControllaSala; JsonSala writes altro back together with the known keys. ModuloDaSala and
 * SalaDaModulo carry the settings to and from the window; any text that is not a valid number
 * becomes a value that ControllaSala refuses. A table is identified throughout by the key
 * ChiaveTavolo gets from TavoliIndicati, so the rule checks, the joins, PostiSala and
 * PostiDeiTavoli all agree on which table a name means.
 */
#include "room/ImpostazioniSala.h"

#include "common/Helpers.h"
#include "register/archive/Stati.h"
#include "room/Tavoli.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace {

// Bounds the rule checks use: seats of a table or join, the two cover limits, the months, and 24 *
// 60 = 1440 minutes as the longest meal, the same number the message states.
constexpr int kMassimoPosti = 9999;
constexpr int kMassimoCoperti = 99999;
constexpr int kMassimoMesi = 1200;
constexpr int kGiornoMinuti = 24 * 60;

// The keys SalaDaJson reads and then removes from the root, so that only other keys are left in
// altro.
const QString kVersione = QStringLiteral("versione");
const QString kTavoli = QStringLiteral("tavoli");
const QString kUnioni = QStringLiteral("unioni");
const QString kNome = QStringLiteral("nome");
const QString kArea = QStringLiteral("area");
const QString kPosti = QStringLiteral("posti");
const QString kDurate = QStringLiteral("durataPasti");
const QString kCopertiPasto = QStringLiteral("copertiPasto");
const QString kCopertiQuarto = QStringLiteral("copertiQuarto");
const QString kConserva = QStringLiteral("conservaIntolleranzeMesi");

// The meals of the lengths, with the words the messages use and the window's fields.
struct Durata {
    // A pointer to member, so that one loop can read, write and check each meal's length in
    // JsonSala, SalaDaJson and ControllaSala.
    int DurataPasti::*membro;
    const char* chiave;
    const char16_t* nome; // "della cena"
    // The window field an ErroreSala points to when a length breaks the rule.
    const char* campo;
};
// The order here is the order in which lengths are written and checked, so the first meal that
// breaks a rule is the one reported.
const Durata kPasti[] = {
    {&DurataPasti::colazione, "colazione", u"della colazione", "txtDurataColazione"},
    {&DurataPasti::pranzo, "pranzo", u"del pranzo", "txtDurataPranzo"},
    {&DurataPasti::cena, "cena", u"della cena", "txtDurataCena"},
    {&DurataPasti::altro, "altro", u"degli altri pasti", "txtDurataAltro"},
};

// "a", "a e b", "a, b e c".
QString elenco(const QStringList& voci) {
    // With no items, value(0) gives an empty string; with one, that item alone.
    if (voci.size() < 2)
        return voci.value(0);
    // For three items, first(2) is joined by ", " and the last is added after " e ", giving "a, b
    // e c".
    return voci.first(voci.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + voci.last();
}

// Names in messages are put between guillemets.
QString virgolette(const QString& testo) {
    return u'\u00AB' + testo + u'\u00BB';
}

// A whole number of the file, within [minimo, massimo]; none for anything else.
std::optional<int> intero(const QJsonValue& v, int minimo, int massimo) {
    // JSON numbers are doubles, so a string such as "4" is refused.
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // 4.5 is refused because floor gives 4; the bounds are checked before the cast, so the cast
    // cannot overflow. Most callers pass the full int range and leave the real range to
    // ControllaSala, whose message names the field.
    if (d != std::floor(d) || d < minimo || d > massimo)
        return std::nullopt;
    return static_cast<int>(d);
}

// A number typed into the window: digits only (blanks around them allowed); none for anything else.
std::optional<int> numeroDigitato(const QString& testo) {
    const QString t = Trimmed(testo);
    // At most 9 digits, so toInt cannot pass the int range (999999999 < 2^31); "0012" gives 12.
    if (t.isEmpty() || t.size() > 9 || !std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    return t.toInt();
}

QJsonValue facoltativo(const std::optional<int>& n) {
    // None is written as null, and SalaDaJson reads null back as none.
    return n ? QJsonValue(*n) : QJsonValue(QJsonValue::Null);
}

// These build the place a rule breach points to: a grid cell (row, column) or a named field, with
// -1 when it is not a cell.
ErroreSala erroreTavoli(int riga, int colonna, const QString& messaggio) {
    return {ErroreSala::Dove::Tavoli, riga, colonna, {}, messaggio};
}
ErroreSala erroreUnioni(int riga, int colonna, const QString& messaggio) {
    return {ErroreSala::Dove::Unioni, riga, colonna, {}, messaggio};
}
ErroreSala erroreCampo(const char* campo, const QString& messaggio) {
    return {ErroreSala::Dove::Campo, -1, -1, QLatin1String(campo), messaggio};
}

// The keys of a join's tables, each once, in its order.
QStringList chiaviUnione(const UnioneSala& u) {
    // A name that does not indicate exactly one table stands as its trimmed, case-folded text, so
    // ControllaSala can still list it; a repeated table counts once, so "3+3" gives one key and is
    // refused as having fewer than two.
    QStringList chiavi;
    for (const QString& nome : u.tavoli) {
        const QString chiave = ChiaveTavolo(nome);
        const QString k = chiave.isEmpty() ? Trimmed(nome).toCaseFolded() : chiave;
        if (!chiavi.contains(k))
            chiavi << k;
    }
    return chiavi;
}

QSet<QString> insieme(const QStringList& lista) {
    return QSet<QString>(lista.cbegin(), lista.cend());
}

} // namespace

// Empty when the name indicates no table or more than one.
QString ChiaveTavolo(const QString& nome) {
    const QStringList chiavi = TavoliIndicati(nome);
    return chiavi.size() == 1 ? chiavi.first() : QString();
}

// stable_partition keeps the original order within each group: ["Sala 1", "2"] gives "2+Sala 1"
// when only the key of "2" starts with a digit.
QString TestoUnione(const QStringList& tavoli) {
    // A number right after a name with a room would read as a table of that room ("Sala 1+2" is Sala 2): the plain
    // numbers go first.
    QStringList ordine = tavoli;
    std::stable_partition(ordine.begin(), ordine.end(), [](const QString& nome) {
        const QString chiave = ChiaveTavolo(nome);
        return !chiave.isEmpty() && chiave.front().isDigit();
    });
    QStringList nomi;
    for (const QString& nome : ordine)
        nomi << Trimmed(nome);
    // ControllaSala later reads this text back to confirm it names exactly the join's tables.
    return nomi.join(u'+');
}

QByteArray JsonSala(const ImpostazioniSala& sala) {
    // Starting from altro keeps the keys this code does not know across a save; known keys
    // overwrite any of the same name. The version written is always ImpostazioniSala::Versione,
    // not sala.versione.
    QJsonObject radice = sala.altro;
    radice.insert(kVersione, ImpostazioniSala::Versione);
    QJsonArray tavoli;
    for (const TavoloSala& t : sala.tavoli)
        tavoli.append(QJsonObject{{kNome, t.nome}, {kArea, t.area}, {kPosti, t.posti}});
    radice.insert(kTavoli, tavoli);
    QJsonArray unioni;
    for (const UnioneSala& u : sala.unioni)
        unioni.append(QJsonObject{{kTavoli, QJsonArray::fromStringList(u.tavoli)}, {kPosti, u.posti}});
    radice.insert(kUnioni, unioni);
    QJsonObject durate;
    for (const Durata& d : kPasti)
        durate.insert(QLatin1String(d.chiave), sala.durate.*d.membro);
    radice.insert(kDurate, durate);
    radice.insert(kCopertiPasto, facoltativo(sala.copertiPasto));
    radice.insert(kCopertiQuarto, facoltativo(sala.copertiQuarto));
    radice.insert(kConserva, facoltativo(sala.conservaIntolleranze));
    return QJsonDocument(radice).toJson(QJsonDocument::Indented);
}

LetturaJsonSala SalaDaJson(const QByteArray& json) {
    LetturaJsonSala esito;
    QJsonParseError errore;
    const QJsonDocument documento = QJsonDocument::fromJson(json, &errore);
    // offset counts from 0, and the message counts from 1: offset 11 becomes "errore al carattere
    // 12".
    if (errore.error != QJsonParseError::NoError) {
        esito.motivo = QStringLiteral("non è un testo JSON valido (errore al carattere %1)").arg(errore.offset + 1);
        return esito;
    }
    if (!documento.isObject()) {
        esito.motivo = QStringLiteral("non contiene un oggetto JSON");
        return esito;
    }
    QJsonObject radice = documento.object();
    ImpostazioniSala sala;
    // A type failure returns with no sala at all, unlike a rule breach further down, which returns
    // both sala and a motivo.
    const auto guasto = [&esito](const QString& motivo) {
        esito.motivo = motivo;
        return esito;
    };
    // Absent or null: what an earlier version did not write, or nothing set.
    const auto assente = [&radice](const QString& chiave) {
        return radice.value(chiave).isUndefined() || radice.value(chiave).isNull();
    };

    // The version is only range-checked and kept, not compared with the current one.
    if (!assente(kVersione)) {
        const auto versione = intero(radice.value(kVersione), 1, 1000000);
        if (!versione)
            return guasto(QStringLiteral("la versione del formato non è un numero intero positivo"));
        sala.versione = *versione;
    }

    // An absent or null list turns into an empty array through toArray, so the room simply has no
    // tables.
    if (!assente(kTavoli) && !radice.value(kTavoli).isArray())
        return guasto(QStringLiteral("%1 non è un elenco").arg(virgolette(kTavoli)));
    const QJsonArray tavoli = radice.value(kTavoli).toArray();
    for (qsizetype i = 0; i < tavoli.size(); ++i) {
        const QString quale = QStringLiteral("il tavolo n. %1").arg(i + 1);
        const QJsonObject t = tavoli.at(i).toObject();
        // t is taken before the object check, but toObject on a non-object gives an empty object,
        // so the name check fails anyway.
        if (!tavoli.at(i).isObject() || !t.value(kNome).isString())
            return guasto(quale + QStringLiteral(" non ha un nome"));
        // A missing area reads as empty text; any other value that is not text, null included, is
        // refused.
        if (!t.value(kArea).isUndefined() && !t.value(kArea).isString())
            return guasto(quale + QStringLiteral(" ha un'area che non è un testo"));
        // Any whole number is accepted here; 0 seats passes this step and is refused by
        // ControllaSala, which leaves the settings filled in together with the motivo.
        const auto posti = intero(t.value(kPosti), INT_MIN, INT_MAX);
        if (!posti)
            return guasto(QStringLiteral("i posti del tavolo %1 non sono un numero intero")
                              .arg(virgolette(t.value(kNome).toString())));
        sala.tavoli.append({t.value(kNome).toString(), t.value(kArea).toString(), *posti});
    }

    if (!assente(kUnioni) && !radice.value(kUnioni).isArray())
        return guasto(QStringLiteral("%1 non è un elenco").arg(virgolette(kUnioni)));
    const QJsonArray unioni = radice.value(kUnioni).toArray();
    for (qsizetype i = 0; i < unioni.size(); ++i) {
        const QString quale = QStringLiteral("l'unione n. %1").arg(i + 1);
        // An empty list of tables passes this check, because all_of is true on nothing;
        // ControllaSala refuses it as fewer than two tables.
        const QJsonArray nomi = unioni.at(i).toObject().value(kTavoli).toArray();
        if (!unioni.at(i).isObject() || !unioni.at(i).toObject().value(kTavoli).isArray() ||
            !std::all_of(nomi.cbegin(), nomi.cend(), [](const QJsonValue& v) { return v.isString(); }))
            return guasto(quale + QStringLiteral(" non ha un elenco di tavoli"));
        // A join's seats are required: a missing value is undefined, not a double, and is refused.
        const auto posti = intero(unioni.at(i).toObject().value(kPosti), INT_MIN, INT_MAX);
        if (!posti)
            return guasto(quale + QStringLiteral(" ha posti che non sono un numero intero"));
        UnioneSala u;
        for (const QJsonValue& v : nomi)
            u.tavoli << v.toString();
        u.posti = *posti;
        sala.unioni.append(u);
    }

    // A meal that is missing or null keeps the program's default from DurataPasti.
    if (!assente(kDurate)) {
        if (!radice.value(kDurate).isObject())
            return guasto(QStringLiteral("%1 non è un oggetto").arg(virgolette(kDurate)));
        const QJsonObject durate = radice.value(kDurate).toObject();
        for (const Durata& d : kPasti) {
            const QJsonValue v = durate.value(QLatin1String(d.chiave));
            if (v.isUndefined() || v.isNull())
                continue;
            const auto minuti = intero(v, INT_MIN, INT_MAX);
            if (!minuti)
                return guasto(QStringLiteral("la durata ") + QString::fromUtf16(d.nome) +
                              QStringLiteral(" non è un numero intero di minuti"));
            sala.durate.*d.membro = *minuti;
        }
    }

    // The optional numbers, handled by the same loop through a pointer to member; a missing or
    // null value stays none.
    const struct {
        const QString* chiave;
        std::optional<int> ImpostazioniSala::*membro;
        const char16_t* nome;
    } facoltativi[] = {
        {&kCopertiPasto, &ImpostazioniSala::copertiPasto, u"i coperti per pasto"},
        {&kCopertiQuarto, &ImpostazioniSala::copertiQuarto, u"i nuovi coperti per quarto d'ora"},
        {&kConserva, &ImpostazioniSala::conservaIntolleranze, u"i mesi di conservazione delle intolleranze"},
    };
    for (const auto& f : facoltativi) {
        if (assente(*f.chiave))
            continue;
        const auto n = intero(radice.value(*f.chiave), INT_MIN, INT_MAX);
        if (!n)
            return guasto(QString::fromUtf16(f.nome) + QStringLiteral(" non sono un numero intero"));
        sala.*f.membro = *n;
    }

    // With the known keys removed, altro holds only the rest, which JsonSala puts back when
    // writing.
    for (const QString& chiave : {kVersione, kTavoli, kUnioni, kDurate, kCopertiPasto, kCopertiQuarto, kConserva})
        radice.remove(chiave);
    sala.altro = radice;
    // A rule breach still returns the settings, so the caller can tell a room that can be
    // corrected from a file that cannot be read at all.
    if (const auto regola = ControllaSala(sala))
        esito.motivo = regola->messaggio;
    esito.sala = sala;
    return esito;
}

// Checks the tables first, then the joins, the lengths and the optional numbers, and returns only
// the first breach, with where it is for the window.
std::optional<ErroreSala> ControllaSala(const ImpostazioniSala& sala) {
    // Maps each key to the first row that uses it; this both catches a repeated table and tells
    // the joins which keys exist.
    QHash<QString, int> righe; // key -> row of the table
    for (int i = 0; i < sala.tavoli.size(); ++i) {
        const TavoloSala& t = sala.tavoli.at(i);
        const QString nome = Trimmed(t.nome);
        if (nome.isEmpty())
            return erroreTavoli(i, 0, QStringLiteral("manca il nome del tavolo alla riga %1").arg(i + 1));
        const QString chiave = ChiaveTavolo(nome);
        if (chiave.isEmpty())
            return erroreTavoli(
                i, 0,
                QStringLiteral("il nome %1 alla riga %2 non indica un solo tavolo").arg(virgolette(nome)).arg(i + 1));
        // Rows are shown counting from 1: a table at indexes 1 and 4 gives "alle righe 2 e 5".
        if (const auto altra = righe.constFind(chiave); altra != righe.cend())
            return erroreTavoli(i, 0,
                                QStringLiteral("il tavolo %1 è indicato due volte, alle righe %2 e %3")
                                    .arg(virgolette(nome))
                                    .arg(*altra + 1)
                                    .arg(i + 1));
        righe.insert(chiave, i);
        // Column 2 is the seats column, matching the order name, area, seats that ModuloDaSala
        // fills.
        if (t.posti <= 0 || t.posti > kMassimoPosti)
            return erroreTavoli(i, 2,
                                QStringLiteral("i posti del tavolo %1 devono essere un numero intero tra 1 e %2")
                                    .arg(virgolette(nome))
                                    .arg(kMassimoPosti));
    }

    // A list rather than a set of sets, so indexOf gives the earlier join's row; the same tables
    // in any order are the same join, as "1+2" and "2+1".
    QList<QSet<QString>> unioni;
    for (int i = 0; i < sala.unioni.size(); ++i) {
        const UnioneSala& u = sala.unioni.at(i);
        const QStringList chiavi = chiaviUnione(u);
        const QString testo = TestoUnione(u.tavoli);
        if (chiavi.size() < 2)
            return erroreUnioni(i, 0,
                                QStringLiteral("l'unione alla riga %1 deve indicare almeno due tavoli").arg(i + 1));
        QStringList sconosciuti;
        for (const QString& k : chiavi)
            if (!righe.contains(k))
                sconosciuti << k;
        if (!sconosciuti.isEmpty())
            return erroreUnioni(i, 0,
                                QStringLiteral("l'unione %1 indica %2: %3")
                                    .arg(virgolette(testo),
                                         sconosciuti.size() == 1 ? QStringLiteral("un tavolo sconosciuto")
                                                                 : QStringLiteral("tavoli sconosciuti"),
                                         elenco(sconosciuti)));
        const QSet<QString> tavoli = insieme(chiavi);
        // The text is read back and its set of tables is compared with the join's own; if they
        // differ, the join cannot be written as text, so the user is asked to rename a table.
        if (insieme(TavoliIndicati(testo)) != tavoli)
            return erroreUnioni(i, 0,
                                QStringLiteral("l'unione %1 non si può scrivere in modo che indichi proprio i suoi "
                                               "tavoli: cambiare il nome di uno di essi")
                                    .arg(virgolette(testo)));
        if (const qsizetype altra = unioni.indexOf(tavoli); altra >= 0)
            return erroreUnioni(i, 0,
                                QStringLiteral("l'unione %1 è indicata due volte, alle righe %2 e %3")
                                    .arg(virgolette(testo))
                                    .arg(altra + 1)
                                    .arg(i + 1));
        unioni.append(tavoli);
        // Column 1 is the join's seats column.
        if (u.posti <= 0 || u.posti > kMassimoPosti)
            return erroreUnioni(i, 1,
                                QStringLiteral("i posti dell'unione %1 devono essere un numero intero tra 1 e %2")
                                    .arg(virgolette(testo))
                                    .arg(kMassimoPosti));
    }

    for (const Durata& d : kPasti) {
        const int minuti = sala.durate.*d.membro;
        // Each length must lie within 1..1440 minutes; 0 is also what SalaDaModulo gives for text
        // that is not a number.
        if (minuti < 1 || minuti > kGiornoMinuti)
            return erroreCampo(d.campo, QStringLiteral("la durata ") + QString::fromUtf16(d.nome) +
                                            QStringLiteral(" deve essere un numero di minuti tra 1 e 1440"));
    }
    // None always passes; a value must lie within 1..massimo.
    const auto positivo = [](const std::optional<int>& n, int massimo) { return !n || (*n > 0 && *n <= massimo); };
    if (!positivo(sala.copertiPasto, kMassimoCoperti))
        return erroreCampo("txtCopertiPasto", QStringLiteral("i coperti per pasto devono essere un numero intero "
                                                             "tra 1 e %1, o nessuno per non porre limiti")
                                                  .arg(kMassimoCoperti));
    if (!positivo(sala.copertiQuarto, kMassimoCoperti))
        return erroreCampo("txtCopertiQuarto", QStringLiteral("i nuovi coperti per quarto d'ora devono essere un "
                                                              "numero intero tra 1 e %1, o nessuno per non "
                                                              "porre limiti")
                                                   .arg(kMassimoCoperti));
    if (!positivo(sala.conservaIntolleranze, kMassimoMesi))
        return erroreCampo("txtConservaIntolleranze",
                           QStringLiteral("i mesi di conservazione delle intolleranze devono essere un numero intero "
                                          "tra 1 e %1, o nessuno per conservarle sempre")
                               .arg(kMassimoMesi));
    return std::nullopt;
}

// Joins are shown through TestoUnione, and an optional number with no value is shown as empty
// text.
ModuloSala ModuloDaSala(const ImpostazioniSala& sala) {
    ModuloSala modulo;
    for (const TavoloSala& t : sala.tavoli)
        modulo.tavoli.append({t.nome, t.area, QString::number(t.posti)});
    for (const UnioneSala& u : sala.unioni)
        modulo.unioni.append({TestoUnione(u.tavoli), QString::number(u.posti)});
    modulo.durataColazione = QString::number(sala.durate.colazione);
    modulo.durataPranzo = QString::number(sala.durate.pranzo);
    modulo.durataCena = QString::number(sala.durate.cena);
    modulo.durataAltro = QString::number(sala.durate.altro);
    const auto testo = [](const std::optional<int>& n) { return n ? QString::number(*n) : QString(); };
    modulo.copertiPasto = testo(sala.copertiPasto);
    modulo.copertiQuarto = testo(sala.copertiQuarto);
    modulo.conservaIntolleranze = testo(sala.conservaIntolleranze);
    return modulo;
}

// The window does not show the version or the unknown keys, so both come from base and survive the
// save.
ImpostazioniSala SalaDaModulo(const ModuloSala& modulo, const ImpostazioniSala& base) {
    ImpostazioniSala sala;
    sala.versione = base.versione;
    sala.altro = base.altro;
    // A number that is not one counts as none, which the rules refuse with their message.
    const auto numero = [](const QString& testo) { return numeroDigitato(testo).value_or(0); };
    // Blank text means none, while text that is not a number becomes 0, so a mistyped limit is
    // refused instead of being dropped.
    const auto facoltativo = [](const QString& testo) -> std::optional<int> {
        if (Trimmed(testo).isEmpty())
            return std::nullopt;
        return numeroDigitato(testo).value_or(0);
    };
    // The first table with each key supplies the spelling, so a join typed as keys is stored under
    // the room's own names.
    QHash<QString, QString> nomi; // key -> the table's name
    for (const QStringList& riga : modulo.tavoli) {
        const TavoloSala t{Trimmed(riga.value(0)), Trimmed(riga.value(1)), numero(riga.value(2))};
        sala.tavoli.append(t);
        if (const QString chiave = ChiaveTavolo(t.nome); !chiave.isEmpty() && !nomi.contains(chiave))
            nomi.insert(chiave, t.nome);
    }
    for (const QStringList& riga : modulo.unioni) {
        // Each table the text names, by the room's name for it; one the room lacks as it was read.
        UnioneSala u;
        // A key that no table has is kept as it is, and ControllaSala then reports it as unknown.
        for (const QString& chiave : TavoliIndicati(riga.value(0)))
            u.tavoli << nomi.value(chiave, chiave);
        u.posti = numero(riga.value(1));
        sala.unioni.append(u);
    }
    sala.durate = {numero(modulo.durataColazione), numero(modulo.durataPranzo), numero(modulo.durataCena),
                   numero(modulo.durataAltro)};
    sala.copertiPasto = facoltativo(modulo.copertiPasto);
    sala.copertiQuarto = facoltativo(modulo.copertiQuarto);
    sala.conservaIntolleranze = facoltativo(modulo.conservaIntolleranze);
    return sala;
}

// Tables come first, each with its own key as its only key, then joins with all of theirs;
// PostiDeiTavoli depends on this order.
QList<PostoSala> PostiSala(const ImpostazioniSala& sala) {
    QList<PostoSala> posti;
    QHash<QString, QString> aree; // key -> area
    for (const TavoloSala& t : sala.tavoli) {
        const QString chiave = ChiaveTavolo(t.nome);
        aree.insert(chiave, t.area);
        posti.append({Trimmed(t.nome), t.area, t.posti, false, {chiave}});
    }
    for (const UnioneSala& u : sala.unioni) {
        const QStringList chiavi = chiaviUnione(u);
        QStringList areeUnione;
        for (const QString& k : chiavi)
            if (const QString a = aree.value(k); !a.isEmpty() && !areeUnione.contains(a))
                areeUnione << a;
        posti.append({TestoUnione(u.tavoli), areeUnione.join(QStringLiteral(" / ")), u.posti, true, chiavi});
    }
    return posti;
}

// Returns the keys the text names that no table of the room has, in the order TavoliIndicati
// gives.
QStringList TavoliSconosciuti(const ImpostazioniSala& sala, const QString& tavoli) {
    QSet<QString> noti;
    for (const TavoloSala& t : sala.tavoli)
        noti.insert(ChiaveTavolo(t.nome));
    QStringList sconosciuti;
    for (const QString& chiave : TavoliIndicati(tavoli))
        if (!noti.contains(chiave))
            sconosciuti << chiave;
    return sconosciuti;
}

// None when the text names no table or any unknown one. A join with exactly the named tables gives
// its own seats; otherwise the named tables' seats are added. With tables 1 and 2 of 4 seats each
// and a join 1+2 of 10, "1+2" gives 10; without the join it gives 8.
std::optional<int> PostiDeiTavoli(const ImpostazioniSala& sala, const QString& tavoli) {
    const QStringList chiavi = TavoliIndicati(tavoli);
    if (chiavi.isEmpty() || !TavoliSconosciuti(sala, tavoli).isEmpty())
        return std::nullopt;
    const QSet<QString> indicati = insieme(chiavi);
    int somma = 0;
    for (const PostoSala& p : PostiSala(sala)) {
        // A join matching the tables returns at once; since joins come after tables, any sum
        // gathered so far is dropped.
        if (p.unione && insieme(p.chiavi) == indicati)
            return p.posti;
        if (!p.unione && indicati.contains(p.chiavi.first()))
            somma += p.posti;
    }
    return somma;
}

QString DomandaTavoliSconosciuti(const QStringList& sconosciuti) {
    // An empty text means there is nothing to ask.
    if (sconosciuti.isEmpty())
        return {};
    const QString testo = sconosciuti.size() == 1
                              ? QStringLiteral("Attenzione: tavolo %1 sconosciuto: la sala non ha un tavolo con questo "
                                               "nome.")
                              : QStringLiteral("Attenzione: tavoli %1 sconosciuti: la sala non ha tavoli con questi "
                                               "nomi.");
    // The blank line made by \r\n\r\n separates the warning from the question.
    return testo.arg(elenco(sconosciuti)) + QStringLiteral("\r\n\r\nSi vuole salvare comunque la scheda?");
}

QString DomandaPostiInsufficienti(const ImpostazioniSala& sala, const TScheda& scheda) {
    // Only a booking that holds its tables is checked; there is no question when the seats cannot
    // be known or the persons fit.
    if (!OccupaTavolo(scheda))
        return {};
    const QString tavoli = scheda.field(TScheda::Tavoli);
    const std::optional<int> posti = PostiDeiTavoli(sala, tavoli);
    const qint64 persone = PersoneDi(scheda);
    if (!posti || persone <= *posti)
        return {};
    // For table 5 with 4 seats and 6 persons this gives "il tavolo indicato (5) ha 4 posti, meno
    // delle 6 persone…"; "posto" is used for exactly 1.
    const QString chi = TavoliIndicati(tavoli).size() == 1
                            ? QStringLiteral("il tavolo indicato (%1) ha %2 %3")
                            : QStringLiteral("i tavoli indicati (%1) hanno in tutto %2 %3");
    return QStringLiteral("Attenzione: ") +
           chi.arg(tavoli).arg(*posti).arg(*posti == 1 ? QStringLiteral("posto") : QStringLiteral("posti")) +
           QStringLiteral(", meno delle %1 persone della prenotazione.\r\n\r\nSi vuole salvare comunque la scheda?")
               .arg(persone);
}

bool CambiataPerLaSala(const TScheda& prima, const TScheda& dopo) {
    // Compares only these fields' stored text; a change in any other field returns false.
    for (const TScheda::Campo c : {TScheda::DataRit, TScheda::OraRit, TScheda::OraRic, TScheda::Menu, TScheda::Persone,
                                   TScheda::Tavoli, TScheda::Stato})
        if (prima.field(c) != dopo.field(c))
            return true;
    return false;
}
