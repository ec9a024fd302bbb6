#include "app/Applicazione.h"

#include <QApplication>

int Applicazione::run(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return 0;
}
