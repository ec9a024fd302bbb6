#pragma once

#include <QString>
#include <functional>

class Dialogs;
class Opener;
class Clock;
class PrintService;

// Everything a window needs of the outside world, replaced as a whole in tests.
struct Servizi {
    Dialogs& dialogs;
    Opener& opener;
    Clock& clock;
    PrintService& printer;
    QString programFolder;       // where the data live (archives, password store, export); ends with '/'
    std::function<void()> quit;  // ends the program
    QString readOnlyFolder = {}; // where the read-only files are (the guide); ends with '/'
};
