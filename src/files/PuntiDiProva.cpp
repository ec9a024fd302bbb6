/*
 * Holds one process-wide hook in a function-local static; each point calls it only when a hook is
 * set.
 */
#include "files/PuntiDiProva.h"

namespace {

GancioProva& gancio() {
    static GancioProva g;
    return g;
}

} // namespace

void ImpostaGancioProva(GancioProva g) {
    gancio() = std::move(g);
}

void PuntoDiProva(const char* punto, const QByteArray& dettaglio) {
    if (const GancioProva& g = gancio())
        g(punto, dettaglio);
}
