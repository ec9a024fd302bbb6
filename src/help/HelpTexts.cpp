#include "help/HelpTexts.h"

QString TitoloGuida(ArgomentoGuida) { return {}; }
QStringList ParagrafiGuida(ArgomentoGuida) { return {}; }
QString TestoGuida(ArgomentoGuida a) { return ParagrafiGuida(a).join(QStringLiteral("\r\n\r\n")); }
