#include "support/TestServizi.h"

#include "widgets/LetturaInSottofondo.h"

TestServizi::TestServizi()
    : servizi{dialogs,
              opener,
              clock,
              printer,
              folder.path() + QLatin1Char('/'),
              [this] { ++quitCalls; },
              folder.path() + QLatin1Char('/')} {
    // A window's reads end while the test waits, however loaded the machine: the tests of the reads that outlive
    // the moment set a shorter wait after this.
    LetturaInSottofondo::impostaAttesa(30000);
}
