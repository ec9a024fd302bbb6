#pragma once

// Start-up: the conversion settings, the long-lived windows in their order, the event loop.
class Applicazione final {
public:
    static int run(int argc, char* argv[]);
};
