#include "app/Programma.h"

Programma::Programma(Servizi&) {}
Programma::~Programma() = default;
