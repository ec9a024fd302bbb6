// Build-time tool: writes the user guide "Guida.pdf" beside the program, from the help texts.
#include "help/GuidaPdf.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <percorso di Guida.pdf>\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    // The build's own locale must not reach the file: numbers in the C library's "C" form, as in the program.
    std::setlocale(LC_NUMERIC, "C");
    const QString path = QFile::decodeName(argv[1]);
    if (!ScriviGuidaPdf(path) || QFileInfo(path).size() == 0) {
        std::fprintf(stderr, "impossibile scrivere %s\n", argv[1]);
        return 1;
    }
    return 0;
}
