#pragma once

#include <QFont>
#include <QString>

// A font of the reports by its family name, with the metric-compatible faces that stand in where it is missing.
QFont reportFont(const QString& family, double pointSize, bool bold = false);
