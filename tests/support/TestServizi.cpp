#include "support/TestServizi.h"

TestServizi::TestServizi()
    : servizi{dialogs,
              opener,
              clock,
              printer,
              folder.path() + QLatin1Char('/'),
              [this] { ++quitCalls; },
              folder.path() + QLatin1Char('/')} {}
