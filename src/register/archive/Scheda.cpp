/*
 * Reads and writes the fields of a fixed-size booking record in place. Each field is a length byte
 * followed by its room of bytes, found through the Disposizione table, and text passes in and out
 * through Windows-1252 conversion.
 */
#include "register/archive/Scheda.h"

#include "common/Cp1252.h"
#include "common/Helpers.h"

// The last field, Totale, has its length byte at 1919 and 15 bytes of room, so it ends exactly at
// byte 1935; the layout table and the record size cannot drift apart unnoticed.
static_assert(TScheda::Disposizione[TScheda::Totale].offset + TScheda::Disposizione[TScheda::Totale].maxChars + 1 ==
              TScheda::Dimensione);

QByteArrayView TScheda::rawField(Campo c) const {
    const Layout& l = Disposizione[c];
    const auto* base = reinterpret_cast<const unsigned char*>(m_bytes.data()) + l.offset;
    // The length byte is read unsigned (0–255); a value above the room, e.g. 200 in the 2-byte
    // GiornoRit, is read as 2.
    int length = base[0];
    if (length > l.maxChars)
        length = l.maxChars;
    const unsigned char* begin = base + 1;
    const unsigned char* end = begin + length;
    // Every byte from 0x00 to 0x20 counts as blank at both ends, so control bytes go along with
    // spaces.
    while (begin < end && *begin <= 0x20)
        ++begin;
    while (end > begin && end[-1] <= 0x20)
        --end;
    return QByteArrayView(reinterpret_cast<const char*>(begin), end - begin);
}

QString TScheda::field(Campo c) const {
    return Cp1252::decode(rawField(c));
}

void TScheda::setField(Campo c, const QString& text) {
    const Layout& l = Disposizione[c];
    // The text is trimmed before encoding and cut in bytes, e.g. a 60-character Cliente keeps its
    // first 50.
    const QByteArray bytes = Cp1252::encode(Trimmed(text)).left(l.maxChars);
    char* base = m_bytes.data() + l.offset;
    base[0] = static_cast<char>(bytes.size());
    std::memcpy(base + 1, bytes.constData(), bytes.size());
    // The unused room is zeroed so that records with equal fields are equal byte for byte under
    // operator==.
    std::memset(base + 1 + bytes.size(), 0, l.maxChars - bytes.size());
}

QString TScheda::nomeCampo(Campo c) {
    // Indexed by the Campo value, in the enum's order; c must lie within 0–26.
    static const char* const names[NumeroCampi] = {
        "GiornoRit",    "MeseRit",    "AnnoRit",  "DataRit",   "OreRit", "MinutiRit", "OraRit",
        "GiornoRic",    "MeseRic",    "AnnoRic",  "DataRic",   "OreRic", "MinutiRic", "OraRic",
        "Stato",        "Cliente",    "Recapito", "Persone",   "Menu",   "Email",     "Segnalazioni",
        "Intolleranze", "Preferenze", "Tavoli",   "Cameriere", "Note",   "Totale"};
    return QString::fromLatin1(names[c]);
}
