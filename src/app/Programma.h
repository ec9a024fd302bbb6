#pragma once

#include "app/Finestre.h"

#include <memory>

struct Servizi;

// Owns the long-lived windows: creates them once, in their order, and hands each the others through Finestre.
class Programma final {
public:
    explicit Programma(Servizi& servizi);
    ~Programma();
    Finestre& finestre() { return m_finestre; }

private:
    Finestre m_finestre;
};
