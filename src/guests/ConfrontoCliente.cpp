/*
 * Turns a searched telephone, e-mail address or name into byte forms in the records' Windows-1252
 * encoding, then compares a booking's raw fields against those forms without decoding the booking,
 * unless a non-ASCII letter differs. ChiaveDaTesto and RicercaDaScheda decide which kind of key a
 * text is. ConfrontoCliente builds its compared forms once, in a constructor, and corrisponde then
 * tests any number of records against them, returning true at the first field that matches.
 * VociIntolleranze and VociPreferenze split free text into items with their blanks made single.
 */
#include "guests/ConfrontoCliente.h"

#include "common/Cp1252.h"
#include "common/Helpers.h"

#include <QRegularExpression>
#include <cstring>

namespace {

// Only digits count toward this minimum, so "12-34" keeps four and gives no key.
constexpr int kCifreMinime = 6;
// Room for the longest telephone the record holds.
constexpr qsizetype kStanzaTelefono = TScheda::Disposizione[TScheda::Recapito].maxChars;

bool cifra(char c) {
    return c >= '0' && c <= '9';
}

// Every byte up to 0x20 counts as a separator, so tabs and line breaks inside a telephone are
// dropped along with spaces.
bool separatore(char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == '.' || c == '-' || c == '/' || c == '(' || c == ')';
}

// Only A to Z are lowered; bytes of other letters pass unchanged, and stessoPiegato deals with
// those apart.
char minuscola(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Writes the compared form of a telephone into `out` (room for kStanzaTelefono bytes) and returns its length; the
// text is cut at that room, as the record cuts it.
qsizetype normalizza(QByteArrayView recapito, char* out) {
    qsizetype n = 0;
    for (const char c : recapito) {
        if (separatore(c))
            continue;
        // The limit is checked after separators are skipped, so only kept characters use up the
        // room.
        if (n == kStanzaTelefono)
            break;
        out[n++] = minuscola(c);
    }
    // Example: "+39 081-555.1234" is first reduced to "+390815551234", and the prefix then leaves
    // "0815551234" with n = 10. The search key and each stored telephone both pass through this
    // same function, so the cut and the prefix are applied alike on both sides.
    qsizetype prefisso = 0;
    if (n >= 3 && std::memcmp(out, "+39", 3) == 0)
        prefisso = 3;
    else if (n >= 4 && std::memcmp(out, "0039", 4) == 0)
        prefisso = 4;
    if (prefisso > 0) {
        // memmove rather than memcpy, because source and destination overlap in the same buffer.
        std::memmove(out, out + prefisso, size_t(n - prefisso));
        n -= prefisso;
    }
    return n;
}

// The stored text equals the wanted one, letter case ignored: A to Z on the bytes, any other letter through its
// decoded text.
bool stessoPiegato(QByteArrayView stored, QByteArrayView voluto, const QString& volutoPiegato) {
    // Each Windows-1252 character is one byte, so texts of different lengths can never be equal,
    // even with case folded.
    if (stored.size() != voluto.size())
        return false;
    bool altre = false;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (minuscola(stored[i]) == minuscola(voluto[i]))
            continue;
        // An ASCII byte that still differs after lowering can never match. A byte of 0x80 or above
        // may be the other case of an accented letter, so its verdict is left to the full fold
        // below.
        if (static_cast<unsigned char>(stored[i]) < 0x80)
            return false;
        altre = true;
    }
    // The decoding happens only when such a byte was met, so most records are decided on their
    // bytes alone.
    return !altre || Cp1252::decode(stored).toCaseFolded() == volutoPiegato;
}

// simplified() trims each part and collapses its inner blanks; a part made only of blanks becomes
// empty and is dropped, which SkipEmptyParts alone does not catch. Example: " latte ,  uova
// frutta ;" gives "latte" and "uova frutta".
QStringList voci(const QString& testo, const QRegularExpression& separatori) {
    QStringList out;
    for (const QString& parte : testo.split(separatori, Qt::SkipEmptyParts)) {
        const QString voce = parte.simplified();
        if (!voce.isEmpty())
            out << voce;
    }
    return out;
}

} // namespace

QByteArray ChiaveTelefono(QByteArrayView recapito) {
    // The buffer is never cleared: only the first n bytes, written by normalizza, are ever read.
    char out[kStanzaTelefono];
    const qsizetype n = normalizza(recapito, out);
    int cifre = 0;
    for (qsizetype i = 0; i < n; ++i)
        cifre += cifra(out[i]);
    // Letters kept in the key do not count as digits, so "abcdef12" yields an empty key.
    return cifre >= kCifreMinime ? QByteArray(out, n) : QByteArray();
}

QString ChiaveTelefono(QStringView recapito) {
    // Encoding, keying and decoding back lets a typed text be tested by the very rule applied to
    // stored bytes.
    return Cp1252::decode(ChiaveTelefono(QByteArrayView(Cp1252::encode(recapito))));
}

std::optional<ChiaveCliente> ChiaveDaTesto(const QString& testo) {
    const QString t = Trimmed(testo);
    if (t.isEmpty())
        return std::nullopt;
    // "@" is tested first, so an address that contains six digits is still treated as an e-mail.
    // Each branch keeps the trimmed text as typed; the constructor normalises it later.
    if (t.contains(u'@'))
        return ChiaveCliente{ChiaveCliente::Tipo::Email, t};
    if (!ChiaveTelefono(t).isEmpty())
        return ChiaveCliente{ChiaveCliente::Tipo::Telefono, t};
    return ChiaveCliente{ChiaveCliente::Tipo::Nome, t};
}

QString RicercaDaScheda(const QString& recapito, const QString& email, const QString& cliente) {
    // Each candidate is judged by the rule ChiaveDaTesto applies to its kind. A telephone with
    // fewer than six digits therefore falls through to the e-mail, and an e-mail without "@" falls
    // through to the name.
    if (!ChiaveTelefono(recapito).isEmpty())
        return Trimmed(recapito);
    if (Trimmed(email).contains(u'@'))
        return Trimmed(email);
    return Trimmed(cliente);
}

QString TestoChiave(const ChiaveCliente& chiave) {
    switch (chiave.tipo) {
    case ChiaveCliente::Tipo::Telefono:
        return QStringLiteral("telefono ") + chiave.testo;
    case ChiaveCliente::Tipo::Email:
        return QStringLiteral("e-mail ") + chiave.testo;
    case ChiaveCliente::Tipo::Nome:
        // Nome breaks out of the switch, so the return after it also covers any value outside the
        // enum.
        break;
    }
    return QStringLiteral("nome ") + chiave.testo;
}

ConfrontoCliente::Testo ConfrontoCliente::testo(const QString& t) {
    const QString pulito = Trimmed(t);
    // A text holding characters the encoding lacks gives an empty Testo, which corrisponde skips,
    // exactly as it skips a blank one.
    if (pulito.isEmpty() || !Cp1252::canEncode(pulito))
        return {};
    return {Cp1252::encode(pulito), pulito.toCaseFolded()};
}

ConfrontoCliente::ConfrontoCliente(const ChiaveCliente& chiave) {
    // Only the member of the key's kind is filled; the others stay empty, so corrisponde compares
    // that one field.
    switch (chiave.tipo) {
    case ChiaveCliente::Tipo::Telefono:
        m_telefono = ChiaveTelefono(QByteArrayView(Cp1252::encode(chiave.testo)));
        break;
    case ChiaveCliente::Tipo::Email:
        m_email = testo(chiave.testo);
        break;
    case ChiaveCliente::Tipo::Nome:
        m_nome = testo(chiave.testo);
        break;
    }
}

// The form's address counts only when it is one: a placeholder such as "-" or "nessuna", typed for many guests,
// must find none of them.
ConfrontoCliente::ConfrontoCliente(const QString& recapito, const QString& email)
    : m_telefono(ChiaveTelefono(QByteArrayView(Cp1252::encode(recapito)))),
      m_email(email.contains(u'@') ? testo(email) : Testo{}) {}

// Telephone, e-mail and name are tried in turn, and any single match is enough. The stored
// telephone is normalised into a buffer sized like the record's field and compared by length and
// bytes. It is not checked for six digits itself: the key it must equal was already required to
// have them.
bool ConfrontoCliente::corrisponde(const TScheda& scheda) const {
    if (!m_telefono.isEmpty()) {
        char stored[kStanzaTelefono];
        const qsizetype n = normalizza(scheda.rawField(TScheda::Recapito), stored);
        if (n == m_telefono.size() && std::memcmp(stored, m_telefono.constData(), size_t(n)) == 0)
            return true;
    }
    if (!m_email.isEmpty() && stessoPiegato(scheda.rawField(TScheda::Email), m_email.byte, m_email.piegato))
        return true;
    return !m_nome.isEmpty() && stessoPiegato(scheda.rawField(TScheda::Cliente), m_nome.byte, m_nome.piegato);
}

QStringList VociIntolleranze(const QString& testo) {
    // The static regex is built once per process. Unlike VociPreferenze, "/" and "+" also split
    // here.
    static const QRegularExpression separatori(QStringLiteral("[,;/+\\n\\r]"));
    return voci(testo, separatori);
}

QStringList VociPreferenze(const QString& testo) {
    static const QRegularExpression separatori(QStringLiteral("[,;\\n\\r]"));
    return voci(testo, separatori);
}
