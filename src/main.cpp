#include "app/Applicazione.h"

#include <csignal>

int main(int argc, char* argv[]) {
    // A file size limit (ulimit -f) must not end the program in the middle of a write: ignored, the signal turns
    // into a failed write (EFBIG) that the window reports like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    return Applicazione::run(argc, argv);
}
