#pragma once

#include <QString>

// The user guide "Guida.pdf", made from the same texts as the help window: a title page, then one section per
// topic (the month summary's variant of the calendar topic is not repeated). Needs a QGuiApplication.
QString GuidaHtml();
bool ScriviGuidaPdf(const QString& path);
