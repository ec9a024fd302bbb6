#include "app/Applicazione.h"

int main(int argc, char* argv[]) { return Applicazione::run(argc, argv); }
