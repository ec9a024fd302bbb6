#include "common/Helpers.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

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

QString UpperCased(QStringView text) { return mapAscii(text, u'a', u'z'); }
QString LowerCased(QStringView text) { return mapAscii(text, u'A', u'Z'); }

QString Left(const QString& text, quint16 n) { return text.left(n); }

QString Right(const QString& text, quint16 n) { return text.right(qMin<qsizetype>(n, text.size())); }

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

std::optional<QDate> ToDate(QStringView text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const int day = match.capturedView(1).toInt();
    const int month = match.capturedView(2).toInt();
    const int year = match.capturedView(3).toInt();
    if (year < 1)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool IsDate(QStringView text) { return ToDate(text).has_value(); }

QString FormatDate(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

std::optional<double> ToAmount(QStringView text) {
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)$"));
    const QString t = Trimmed(text);
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    QString c = t;
    c.replace(u',', u'.');
    bool ok = false;
    const double value = c.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString FormatGeneral(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    QString out = QString::fromLatin1(buffer);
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
        QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),     QStringLiteral("Aprile"),
        QStringLiteral("Maggio"),  QStringLiteral("Giugno"),   QStringLiteral("Luglio"),    QStringLiteral("Agosto"),
        QStringLiteral("Settembre"), QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};
    return names;
}

std::optional<QString> MonthName(QStringView number) {
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,2}$"));
    if (!pattern.match(number.toString()).hasMatch())
        return std::nullopt;
    const int n = number.toInt();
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
