#include "room/FileSala.h"

#include "files/Cartella.h"
#include "files/CartellaPrivata.h"
#include "files/FileNellaCartella.h"
#include "files/FileSistema.h"
#include "files/FileTemporaneo.h"
#include "files/MotivoErrore.h"
#include "files/PuntiDiProva.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kNome[] = "sala.json";
// Settings of a few hundred tables take some tens of KiB; anything far larger is not a settings file.
constexpr qint64 kMassimo = 256 * 1024;
// A file replaced again and again while this save waits for it: told as changed after this many tries.
constexpr int kTentativi = 20;

// The file's bytes, through the program's one way of opening a name in the data folder (never a link, a FIFO, a
// folder or a second name of another file). A new file has a second name for the instant in which it takes its own
// (a hard link from the private folder): that is looked at again.
std::optional<QByteArray> leggi(const Cartella& dati) {
    for (int tentativo = 0;; ++tentativo) {
        std::optional<QByteArray> byte = LeggiFilePiccolo(dati, kNome, kMassimo);
        if (byte || errno != ErroreFileConAltriNomi || tentativo == 3)
            return byte;
        ::usleep(20000);
    }
}

bool stessoFile(const FileNellaCartella& file, const Cartella& dati) {
    struct stat nome;
    return ::fstatat(dati.fd(), kNome, &nome, AT_SYMLINK_NOFOLLOW) == 0 && file.stato().st_dev == nome.st_dev &&
           file.stato().st_ino == nome.st_ino;
}

EsitoScritturaSala errore(int codice = errno) {
    return {EsitoScritturaSala::Esito::Errore, codice, {}};
}

EsitoScritturaSala cambiata() {
    return {EsitoScritturaSala::Esito::Cambiata, 0, {}};
}

} // namespace

QString PercorsoSala(const QString& cartellaDati) {
    return cartellaDati + QLatin1String(kNome);
}

SalaLetta LeggiSala(const QString& cartellaDati) {
    SalaLetta letta;
    const auto danneggiata = [&letta](const QString& motivo) {
        letta.stato = SalaLetta::Stato::Danneggiata;
        letta.motivo = motivo;
        return letta;
    };
    Cartella dati;
    if (!dati.apri(cartellaDati))
        return letta; // no data folder, no room: the register says what is wrong with the folder
    const std::optional<QByteArray> byte = leggi(dati);
    if (!byte) {
        if (errno == ENOENT)
            return letta;
        return danneggiata(errno == EFBIG ? QStringLiteral("è troppo grande per un file di impostazioni")
                                          : MotivoErrore(errno));
    }
    letta.contenuto = *byte;
    LetturaJsonSala json = SalaDaJson(*byte);
    if (json.sala) {
        letta.sala = *json.sala;
        letta.leggibile = true;
    }
    if (!json.motivo.isEmpty())
        return danneggiata(json.motivo);
    letta.stato = SalaLetta::Stato::Letta;
    return letta;
}

QString MessaggioSalaDanneggiata(const QString& cartellaDati, const SalaLetta& letta) {
    return QStringLiteral("Attenzione: il file delle impostazioni della sala ") +
           QDir::toNativeSeparators(PercorsoSala(cartellaDati)) + QStringLiteral(" non si può usare: ") + letta.motivo +
           u'.';
}

EsitoScritturaSala ScriviSala(const QString& cartellaDati, const ImpostazioniSala& sala,
                              const std::optional<QByteArray>& attesa) {
    const QByteArray nuovo = JsonSala(sala);
    Cartella dati;
    Cartella privata;
    if (!dati.apri(cartellaDati) || !ApriCartellaPrivata(dati, privata, true))
        return errore();
    FileTemporaneo temporaneo;
    if (!temporaneo.crea(privata, kNome, ModiPerCartella(dati.stato()).file) || !ScriviTutto(temporaneo.fd(), nuovo) ||
        !temporaneo.sincronizza())
        return errore();

    if (!attesa) {
        // A new file takes its name only while no other has it: two workstations making it at once, one wins.
        if (!temporaneo.pubblica(dati, kNome))
            return errno == EEXIST ? cambiata() : errore();
        (void)dati.sincronizza();
        return {EsitoScritturaSala::Esito::Scritta, 0, nuovo};
    }

    for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
        // Every workstation's save locks the file it is about to replace. A save that waited while another replaced
        // it finds another file at the name once it gets the lock, and looks again.
        FileNellaCartella file;
        if (!file.apri(dati, kNome, true))
            return errno == ENOENT ? cambiata() : errore();
        if (!BloccaByte(file.fd(), F_WRLCK, 0, 0))
            return errore();
        PuntoDiProva("sala bloccata");
        if (!stessoFile(file, dati))
            continue;
        const std::optional<QByteArray> attuale = LeggiTutto(file, kMassimo);
        if (!attuale)
            return errore();
        if (*attuale != *attesa)
            return cambiata();
        if (!temporaneo.sostituisci(dati, kNome))
            return errore();
        (void)dati.sincronizza();
        // The lock goes with the file's descriptor, once the new file has its name.
        return {EsitoScritturaSala::Esito::Scritta, 0, nuovo};
    }
    return cambiata();
}
