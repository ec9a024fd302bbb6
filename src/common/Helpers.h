#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// Text, date and amount helpers shared by every window.
// "Trimmed" removes every character up to and including the space at both ends;
// case changes touch the ASCII letters only.

QString Trimmed(QStringView text);
QString UpperCased(QStringView text);
QString LowerCased(QStringView text);

QString Left(const QString& text, quint16 n);
QString Right(const QString& text, quint16 n);
QString Mid(const QString& text, quint16 start, quint16 n);

// Half-up rounding of the double as held, computed in extended precision.
double RoundDec(double value, int decimals);

// "dd/mm/yyyy" (one- or two-digit day and month, four-digit year 0001-9999).
std::optional<QDate> ToDate(QStringView text);
bool IsDate(QStringView text);
QString FormatDate(const QDate& date); // dd/mm/yyyy

// Number with the decimal comma: optional blanks around, optional sign, digits with at most one comma.
std::optional<double> ToAmount(QStringView text);
// General number format: shortest text with at most 15 significant digits, decimal comma.
QString FormatGeneral(double value);
// Canonical amount text: digits, a comma and at least two decimals.
QString NormalizeAmount(const QString& text, int decimals);
// Steps 3 to 6 of NormalizeAmount on a value already converted.
QString FormatAmount(double value, int decimals);

// A calendar year as the windows accept it: four characters, digits once trimmed. The year names an archive
// file, so nothing else (a pasted "../x") may reach the path.
bool IsYearText(QStringView text);

// The Italian month names, January first.
const QStringList& MonthNames();
// "01".."12" -> capitalised name; any other text (a one-digit "1" too) names no month.
std::optional<QString> MonthName(QStringView number);
// Trimmed, lower-cased name -> "01".."12".
std::optional<QString> MonthNumber(QStringView name);
