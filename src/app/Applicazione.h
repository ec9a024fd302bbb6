#pragma once

// Start-up: the conversion settings, the long-lived windows in their order, the event loop.
class Applicazione final {
public:
    static int run(int argc, char* argv[]);
    // The process-wide conversion settings: Italian conventions, with the decimal comma. Dates are written
    // dd/mm/yyyy by the helpers whatever the locale says; every window that converts sets the same values.
    static void impostaConversioni();
};
