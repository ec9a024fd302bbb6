#include "report/Report.h"

Report::Report(QString name) : m_name(std::move(name)) {}
Report::~Report() = default;
int Report::pageCount() const { return 0; }
QStringList Report::pageTexts(int) const { return {}; }
void Report::paintPage(int, QPainter&) const {}
