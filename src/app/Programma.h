#pragma once

#include "app/Finestre.h"

#include <QWidget>
#include <memory>
#include <vector>

struct Servizi;

// Owns the long-lived windows: creates them once, in their order, and hands each the others through Finestre.
// They live until the program ends and are destroyed in the reverse order.
class Programma final {
public:
    explicit Programma(Servizi& servizi);
    ~Programma();
    Programma(const Programma&) = delete;
    Programma& operator=(const Programma&) = delete;

    Finestre& finestre() { return m_finestre; }
    // The windows in the order of their creation.
    const std::vector<QWidget*>& ordine() const { return m_ordine; }

private:
    template <class W> W* crea(Servizi& servizi);

    Finestre m_finestre;
    std::vector<QWidget*> m_ordine;
};
