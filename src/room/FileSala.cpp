#include "room/FileSala.h"

#include "files/Cartella.h"
#include "files/CartellaPrivata.h"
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
constexpr qint64 kMassimo = 1 << 20;
// A file replaced again and again while this save waits for it: told as changed after this many tries.
constexpr int kTentativi = 20;

// Every access to the file's name goes through here: opened inside the data folder's descriptor, never through a
// link, never waiting on something that is not a file (a FIFO), and checked to be a plain file of a sensible size on
// the descriptor itself, so that what is read is what was checked. -1 with errno set; EINVAL for what is not a plain
// file or too large to be one of ours.
int apriFile(const Cartella& dati, int modo) {
    const int fd = ::openat(dati.fd(), kNome, modo | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    const bool esaminato = ::fstat(fd, &st) == 0;
    if (!esaminato || !S_ISREG(st.st_mode) || st.st_size > kMassimo) {
        const int codice = esaminato ? EINVAL : errno;
        ::close(fd);
        errno = codice;
        return -1;
    }
    return fd;
}

// The whole file, as the server has it; none with errno set.
std::optional<QByteArray> leggiTutto(int fd) {
    const bool locale = SuDiscoLocale(fd);
    const std::optional<off_t> lunghezza = LunghezzaAggiornata(fd, locale);
    if (!lunghezza)
        return std::nullopt;
    if (*lunghezza > kMassimo) {
        errno = EINVAL;
        return std::nullopt;
    }
    QByteArray byte(static_cast<qsizetype>(*lunghezza), Qt::Uninitialized);
    const qint64 letti = LeggiAggiornato(fd, byte.data(), size_t(byte.size()), 0, locale, byte.size());
    if (letti < 0)
        return std::nullopt;
    byte.truncate(letti);
    return byte;
}

bool stessoFile(int fd, const Cartella& dati) {
    struct stat aperto;
    struct stat nome;
    return ::fstat(fd, &aperto) == 0 && ::fstatat(dati.fd(), kNome, &nome, AT_SYMLINK_NOFOLLOW) == 0 &&
           aperto.st_dev == nome.st_dev && aperto.st_ino == nome.st_ino;
}

bool scriviTutto(int fd, const QByteArray& byte) {
    const char* p = byte.constData();
    size_t resto = static_cast<size_t>(byte.size());
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, resto);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        resto -= static_cast<size_t>(n);
    }
    return true;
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
    const int fd = apriFile(dati, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT)
            return letta;
        return danneggiata(errno == EINVAL ? QStringLiteral("non è un file di impostazioni") : MotivoErrore(errno));
    }
    const std::optional<QByteArray> byte = leggiTutto(fd);
    const int codice = errno;
    ::close(fd);
    if (!byte)
        return danneggiata(codice == EINVAL ? QStringLiteral("non è un file di impostazioni") : MotivoErrore(codice));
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
    if (!temporaneo.crea(privata, kNome, ModiPerCartella(dati.stato()).file) || !scriviTutto(temporaneo.fd(), nuovo) ||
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
        const int fd = apriFile(dati, O_RDWR);
        if (fd < 0)
            return errno == ENOENT ? cambiata() : errore();
        if (!BloccaByte(fd, F_WRLCK, 0, 0)) {
            const int codice = errno;
            ::close(fd);
            return errore(codice);
        }
        PuntoDiProva("sala bloccata");
        if (!stessoFile(fd, dati)) {
            ::close(fd);
            continue;
        }
        const std::optional<QByteArray> attuale = leggiTutto(fd);
        EsitoScritturaSala esito;
        if (!attuale) {
            esito = errore();
        } else if (*attuale != *attesa) {
            esito = cambiata();
        } else if (!temporaneo.sostituisci(dati, kNome)) {
            esito = errore();
        } else {
            (void)dati.sincronizza();
            esito = {EsitoScritturaSala::Esito::Scritta, 0, nuovo};
        }
        // Closing lets the lock go, once the new file has its name.
        ::close(fd);
        return esito;
    }
    return cambiata();
}
