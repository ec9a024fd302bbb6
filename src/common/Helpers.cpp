#include "common/Helpers.h"

#include <charconv>
#include <cmath>

QString Trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin).toString();
}

static QString mapAscii(QStringView text, char16_t from, char16_t to) {
    QString out = text.toString();
    for (QChar& c : out) {
        if (c.unicode() >= from && c.unicode() <= to)
            c = QChar(c.unicode() ^ 0x20);
    }
    return out;
}

QString UpperCased(QStringView text) {
    return mapAscii(text, u'a', u'z');
}
QString LowerCased(QStringView text) {
    return mapAscii(text, u'A', u'Z');
}

QString Left(const QString& text, quint16 n) {
    return text.left(n);
}

QString Right(const QString& text, quint16 n) {
    return text.right(qMin<qsizetype>(n, text.size()));
}

QString Mid(const QString& text, quint16 start, quint16 n) {
    if (start < 1)
        start = 1;
    if (start > text.size())
        return {};
    return text.mid(start - 1, n);
}

double RoundDec(double value, int decimals) {
    long double factor = 1.0L;
    for (int i = 0; i < decimals; ++i)
        factor *= 10.0L;
    const long double shifted = static_cast<long double>(value) * factor + 0.5L;
    return static_cast<double>(truncl(shifted) / factor);
}

namespace {

// Reads one to `maxDigits` ASCII digits at `pos`; -1 when there are none.
int readNumber(QStringView text, qsizetype& pos, int maxDigits) {
    int value = 0;
    int digits = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

bool skipSeparator(QStringView text, qsizetype& pos) {
    if (pos >= text.size() || text[pos] != u'/')
        return false;
    ++pos;
    return true;
}

} // namespace

std::optional<QDate> ToDate(QStringView text) {
    qsizetype pos = 0;
    const int day = readNumber(text, pos, 2);
    if (day < 0 || !skipSeparator(text, pos))
        return std::nullopt;
    const int month = readNumber(text, pos, 2);
    if (month < 0 || !skipSeparator(text, pos))
        return std::nullopt;
    const qsizetype yearStart = pos;
    const int year = readNumber(text, pos, 4);
    if (year < 1 || pos - yearStart != 4 || pos != text.size())
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool IsDate(QStringView text) {
    return ToDate(text).has_value();
}

QString FormatDate(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<double> ToAmount(QStringView text) {
    const QString t = Trimmed(text);
    qsizetype pos = 0;
    if (pos < t.size() && (t[pos] == u'+' || t[pos] == u'-'))
        ++pos;
    QByteArray ascii = t.left(pos).toLatin1();
    int digits = 0;
    bool comma = false;
    for (; pos < t.size(); ++pos) {
        const QChar c = t[pos];
        if (c >= u'0' && c <= u'9') {
            ascii += static_cast<char>(c.unicode());
            ++digits;
        } else if (c == u',' && !comma) {
            ascii += '.';
            comma = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(ascii.constData() + (ascii.startsWith('+') ? 1 : 0), ascii.constData() + ascii.size(), value);
    if (ec != std::errc() || end != ascii.constData() + ascii.size())
        return std::nullopt;
    return value;
}

QString FormatGeneral(double value) {
    // Locale-independent: the program's own locale must never turn the separator into something else.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString out = QString::fromLatin1(buffer, result.ptr - buffer).toUpper();
    out.replace(u'.', u',');
    if (out == QLatin1String("-0"))
        out = QStringLiteral("0");
    return out;
}

QString FormatAmount(double value, int decimals) {
    QString out = FormatGeneral(RoundDec(value, decimals));
    const qsizetype comma = out.indexOf(u',');
    if (comma < 0)
        out += QLatin1String(",00");
    else if (out.size() - comma - 1 == 1)
        out += u'0';
    return out;
}

QString NormalizeAmount(const QString& text, int decimals) {
    if (Trimmed(text).isEmpty())
        return QStringLiteral("0,00");
    const auto value = ToAmount(text);
    if (!value)
        return QStringLiteral("0,00");
    return FormatAmount(*value, decimals);
}

const QStringList& MonthNames() {
    static const QStringList names = {
        QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
        QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
        QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
        QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};
    return names;
}

std::optional<QString> MonthName(QStringView number) {
    // Only the two-digit form selects a month, as the "MM" of a date writes it.
    if (number.size() != 2)
        return std::nullopt;
    int n = 0;
    for (QChar c : number) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n < 1 || n > 12)
        return std::nullopt;
    return MonthNames().at(n - 1);
}

std::optional<QString> MonthNumber(QStringView name) {
    const QString wanted = Trimmed(LowerCased(name));
    const QStringList& names = MonthNames();
    for (int i = 0; i < names.size(); ++i) {
        if (LowerCased(names.at(i)) == wanted)
            return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    }
    return std::nullopt;
}

bool IsYearText(QStringView text) {
    if (text.size() != 4)
        return false;
    const QString year = Trimmed(text);
    if (year.isEmpty())
        return false;
    for (QChar c : year) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}
