#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The archives and the spreadsheet hold 8-bit text in Windows-1252; every conversion goes through here.
namespace Cp1252 {

QString decode(QByteArrayView bytes);
// A character the code page cannot hold becomes the substitute.
QByteArray encode(QStringView text, char substitute = '?');
// The byte of one character, or -1 when the code page cannot hold it.
int byteOf(char16_t c);
bool canEncode(QStringView text);
inline char16_t charOf(unsigned char byte);

namespace detail {
extern const char16_t kHigh[32]; // 0x80..0x9F
}

inline char16_t charOf(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    return detail::kHigh[byte - 0x80];
}

} // namespace Cp1252
