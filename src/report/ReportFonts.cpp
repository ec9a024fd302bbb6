/*
 * Builds a report font whose family list puts metric-compatible free faces after the named one, so
 * text measures the same where the named face is missing.
 */
#include "report/ReportFonts.h"

#include <QStringList>

QFont reportFont(const QString& family, double pointSize, bool bold) {
    QFont font(family);
    QStringList families{family};
    if (family == QLatin1String("Courier New")) {
        families << QStringLiteral("Liberation Mono") << QStringLiteral("monospace");
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    } else if (family == QLatin1String("Verdana")) {
        families << QStringLiteral("DejaVu Sans") << QStringLiteral("Liberation Sans");
        font.setStyleHint(QFont::SansSerif);
    } else {
        families << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans");
        font.setStyleHint(QFont::SansSerif);
    }
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // The same glyph widths on paper, in the preview and in files.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
