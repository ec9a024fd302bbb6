#include "export/TabellaEsportazione.h"

#include "common/Cp1252.h"
#include "register/Archivio.h"

TabellaEsportazione::TabellaEsportazione() {
    svuota(RigheIniziali);
}

void TabellaEsportazione::svuota(qint64 righe) {
    m_righe = righe;
    m_lette = 0;
    m_testi.clear();
    m_inizi.assign(static_cast<size_t>(righe * NumeroColonne + 1), 0);
    m_modifiche.clear();
}

bool TabellaEsportazione::carica(const QString& percorso, QString* errore) {
    svuota(RigheIniziali);
    TArchivio archivio;
    auto fallito = [&] {
        if (errore)
            *errore = archivio.errore();
        (void)archivio.Chiudi();
        return false;
    };
    if (!archivio.Apri(percorso))
        return fallito();
    const auto numero = archivio.NumeroSchede();
    if (!numero)
        return fallito();
    if (*numero == 0)
        return archivio.Chiudi() || fallito();

    // Room for more than the texts usually take, so that the packing never copies itself; pages never written
    // cost nothing.
    std::vector<char> testi;
    testi.reserve(static_cast<size_t>(*numero) * 512);
    std::vector<qint64> inizi;
    inizi.reserve(static_cast<size_t>(*numero * NumeroColonne + 1));
    inizi.push_back(0);
    qint64 lette = 0;
    bool ok = true;
    while (!archivio.Fine()) {
        const TScheda* scheda = archivio.LeggiSeguenteVista();
        if (!scheda) {
            ok = false;
            break;
        }
        for (TScheda::Campo campo : Campi) {
            const QByteArrayView campoGrezzo = scheda->rawField(campo);
            testi.insert(testi.end(), campoGrezzo.begin(), campoGrezzo.end());
            inizi.push_back(static_cast<qint64>(testi.size()));
        }
        ++lette;
    }
    if (ok && !archivio.Chiudi())
        ok = false;
    if (!ok && errore)
        *errore = archivio.errore();
    (void)archivio.Chiudi();
    if (lette == 0)
        return ok;
    m_righe = lette;
    m_lette = lette;
    m_testi = std::move(testi);
    m_inizi = std::move(inizi);
    return ok;
}

const QString* TabellaEsportazione::modificato(qint64 riga, int colonna) const {
    if (m_modifiche.isEmpty())
        return nullptr;
    const auto it = m_modifiche.constFind(chiave(riga, colonna));
    return it == m_modifiche.constEnd() ? nullptr : &it.value();
}

QString TabellaEsportazione::testo(qint64 riga, int colonna) const {
    if (const QString* typed = modificato(riga, colonna))
        return *typed;
    return Cp1252::decode(grezzo(riga, colonna));
}

void TabellaEsportazione::modifica(qint64 riga, int colonna, const QString& testo) {
    if (riga < 0 || riga >= m_righe || colonna < 0 || colonna >= NumeroColonne)
        return;
    m_modifiche.insert(chiave(riga, colonna), testo);
}
