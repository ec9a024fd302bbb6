#pragma once

#include "support/FixedClock.h"
#include "support/Recorders.h"
#include "widgets/Servizi.h"

#include <QTemporaryDir>

// The services of a window under test: recorded boxes, opener and printer, a fixed clock (7 March 2024, 09:05),
// and a fresh temporary program folder, which also holds the read-only files as in a portable run. A window's reads
// off its thread are waited for, as the tests expect their results at once.
struct TestServizi {
    TestServizi();
    RecordingDialogs dialogs;
    RecordingOpener opener;
    FixedClock clock;
    RecordingPrinter printer;
    QTemporaryDir folder;
    int quitCalls = 0;
    Servizi servizi;

    QString path(const QString& name) const { return servizi.programFolder + name; }
};
