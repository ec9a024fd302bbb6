#pragma once

#include <QString>

// Percent-encoding of mailto addresses (RFC 6068): the text is taken as UTF-8 and every byte outside
// the unreserved set A-Z a-z 0-9 - . _ ~ becomes %XX with upper-case hexadecimal digits.
QString PercentEncode(const QString& text);

// "mailto:" + address + "?subject=" + subject + "&body=" + body, each part percent-encoded;
// the at sign of the address is kept as it is.
QString MailTo(const QString& address, const QString& subject, const QString& body);
