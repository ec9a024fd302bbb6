#include "access/Crypt.h"

namespace {

// The three values are part of the stored format: a value enciphered with others cannot be read back.
constexpr quint16 kInitialState = 0x3B71;
constexpr quint16 kMultiplier = 0x8C35;
constexpr quint16 kAddend = 0x2F4B;

quint16 advance(quint16 state, quint8 enciphered) {
    return static_cast<quint16>((quint32{enciphered} + state) * kMultiplier + kAddend);
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString Encrypt(const QString& text) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    QString out;
    out.reserve(text.size() * 2);
    quint16 state = kInitialState;
    for (QChar ch : text) {
        const auto plain = static_cast<quint8>(ch.unicode() & 0xFF);
        const auto c = static_cast<quint8>(plain ^ (state >> 8));
        out += QChar(kDigits[c >> 4]);
        out += QChar(kDigits[c & 0x0F]);
        state = advance(state, c);
    }
    return out;
}

std::optional<QString> Decrypt(const QString& hex) {
    const qsizetype n = hex.size() / 2;
    QString out(n, Qt::Uninitialized);
    quint16 state = kInitialState;
    for (qsizetype i = 0; i < n; ++i) {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const auto c = static_cast<quint8>(high * 16 + low);
        out[i] = QChar(static_cast<char16_t>(c ^ (state >> 8)));
        state = advance(state, c);
    }
    return out;
}
