/*
 * Builds mailto links. Each part is turned into UTF-8, and every byte outside the unreserved set
 * becomes %XX; only the address keeps its at signs.
 */
#include "common/MailTo.h"

namespace {

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

QString encodeBytes(const QByteArray& bytes, char keep) {
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (isUnreserved(c) || (keep != '\0' && c == keep)) {
            out.append(c);
        } else {
            // The high and low nibbles each index the digit table, so "é", which is the UTF-8
            // bytes C3 A9, comes out as %C3%A9.
            const auto byte = static_cast<unsigned char>(c);
            out.append('%');
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 0x0F]);
        }
    }
    return QString::fromLatin1(out);
}

} // namespace

QString PercentEncode(const QString& text) {
    return encodeBytes(text.toUtf8(), '\0');
}

QString MailTo(const QString& address, const QString& subject, const QString& body) {
    return QStringLiteral("mailto:") + encodeBytes(address.toUtf8(), '@') + QStringLiteral("?subject=") +
           PercentEncode(subject) + QStringLiteral("&body=") + PercentEncode(body);
}
