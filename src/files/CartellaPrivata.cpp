#include "files/CartellaPrivata.h"

#include "files/FileSistema.h"
#include "files/PuntiDiProva.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char kBlocco[] = "blocco";
constexpr char kGiornale[] = "spostamenti";
constexpr qint64 kMassimoGiornale = 64 * 1024;
// In the journal: the destination had no file, or had one that could not be kept under a second name.
const QByteArray kNessuno = QByteArrayLiteral("-");
const QByteArray kNonConservato = QByteArrayLiteral("?");

// Held by the one process that moves files in or tidies up.
class BloccoSpostamenti final {
public:
    ~BloccoSpostamenti() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool prendi(const Cartella& privata, bool attendi) {
        m_fd = ::openat(privata.fd(), kBlocco, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return false;
        if (attendi)
            return BloccaByte(m_fd, F_WRLCK, 0, 0);
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        return ::fcntl(m_fd, F_OFD_SETLK, &fl) == 0;
    }

private:
    int m_fd = -1;
};

// One line of the journal: the temporary, its destination, and the replaced file's second name (or kNessuno,
// kNonConservato).
struct Voce {
    QByteArray nuovo;
    QByteArray destinazione;
    QByteArray precedente;
};

bool esiste(const Cartella& cartella, const QByteArray& nome) {
    struct stat st;
    return ::fstatat(cartella.fd(), nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool conservato(const QByteArray& precedente) {
    return precedente != kNessuno && precedente != kNonConservato;
}

// A second name in the private folder for the file at `destinazione` in the data folder.
QByteArray conserva(const Cartella& privata, const Cartella& dati, const QByteArray& destinazione) {
    if (!esiste(dati, destinazione))
        return kNessuno;
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QByteArray nome =
            destinazione + '.' +
            QByteArray::number(QRandomGenerator::global()->bounded(1 << 24), 16).rightJustified(6, '0') + ".tmp";
        if (::linkat(dati.fd(), destinazione.constData(), privata.fd(), nome.constData(), 0) == 0)
            return nome;
        if (errno != EEXIST)
            break;
    }
    return kNonConservato;
}

// Carries out a step, or finishes one a crash cut short: the moves in order, skipping those already made. When
// one fails, those before it are undone. Then what the step left behind goes, and last its journal.
bool esegui(const Cartella& privata, const Cartella& dati, const QList<Voce>& voci, QByteArray* fallito) {
    qsizetype rotta = -1;
    int codice = 0;
    for (qsizetype i = 0; i < voci.size(); ++i) {
        const Voce& v = voci.at(i);
        if (!esiste(privata, v.nuovo))
            continue;
        PuntoDiProva("sposta", v.destinazione);
        if (::renameat(privata.fd(), v.nuovo.constData(), dati.fd(), v.destinazione.constData()) != 0) {
            codice = errno;
            rotta = i;
            break;
        }
    }
    for (qsizetype j = rotta - 1; j >= 0; --j) {
        const Voce& v = voci.at(j);
        if (v.precedente == kNessuno)
            ::unlinkat(dati.fd(), v.destinazione.constData(), 0);
        else if (conservato(v.precedente))
            ::renameat(privata.fd(), v.precedente.constData(), dati.fd(), v.destinazione.constData());
    }
    // The moves durable before the journal that would finish them goes; a folder that cannot be flushed (some
    // network file systems) is no failure, the files themselves being on the disk.
    (void)dati.sincronizza();
    for (const Voce& v : voci) {
        ::unlinkat(privata.fd(), v.nuovo.constData(), 0);
        if (conservato(v.precedente))
            ::unlinkat(privata.fd(), v.precedente.constData(), 0);
    }
    ::unlinkat(privata.fd(), kGiornale, 0);
    (void)privata.sincronizza();
    if (rotta < 0)
        return true;
    if (fallito)
        *fallito = voci.at(rotta).destinazione;
    errno = codice;
    return false;
}

bool nomeSemplice(const QByteArray& nome) {
    return !nome.isEmpty() && nome != "." && nome != ".." && !nome.contains('/') && !nome.contains('\0');
}

// The journal as written; empty when there is none or it is not one (then it is removed: nothing can be done with
// it).
QList<Voce> leggiGiornale(const Cartella& privata) {
    const int fd = ::openat(privata.fd(), kGiornale, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray testo(kMassimoGiornale + 1, Qt::Uninitialized);
    qsizetype letti = 0;
    for (;;) {
        const ssize_t n = ::read(fd, testo.data() + letti, static_cast<size_t>(testo.size() - letti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        letti += n;
        if (letti == testo.size())
            break;
    }
    ::close(fd);
    testo.truncate(letti);
    QList<Voce> voci;
    bool valido = letti <= kMassimoGiornale && testo.endsWith('\n');
    for (const QByteArray& riga : testo.split('\n')) {
        if (riga.isEmpty() || !valido)
            continue;
        const QList<QByteArray> parti = riga.split('/');
        valido = parti.size() == 3 && NomeTemporaneo(parti[0]) && nomeSemplice(parti[1]) &&
                 (parti[2] == kNessuno || parti[2] == kNonConservato || NomeTemporaneo(parti[2]));
        if (valido)
            voci.append({parti[0], parti[1], parti[2]});
    }
    if (!valido || voci.isEmpty()) {
        ::unlinkat(privata.fd(), kGiornale, 0);
        return {};
    }
    return voci;
}

bool scriviTutto(int fd, const QByteArray& testo) {
    const char* p = testo.constData();
    size_t resto = static_cast<size_t>(testo.size());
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

bool scriviGiornale(const Cartella& privata, const QList<Voce>& voci) {
    QByteArray testo;
    for (const Voce& v : voci)
        testo += v.nuovo + '/' + v.destinazione + '/' + v.precedente + '\n';
    FileTemporaneo giornale;
    return giornale.crea(privata, kGiornale, 0600) && scriviTutto(giornale.fd(), testo) && giornale.sincronizza() &&
           giornale.sostituisci(privata, kGiornale) && privata.sincronizza();
}

// Under the lock.
void riprendi(const Cartella& privata, const Cartella& dati) {
    const QList<Voce> voci = leggiGiornale(privata);
    if (!voci.isEmpty())
        esegui(privata, dati, voci, nullptr);
}

} // namespace

QByteArray NomeCartellaPrivata() {
    return ".ornelta-" + QByteArray::number(::geteuid());
}

bool ApriCartellaPrivata(const Cartella& dati, Cartella& privata, bool crea) {
    // In a group's folder the setgid bit stays, so that what is made here belongs to the group when it moves out.
    const mode_t modo = 0700 | (dati.stato().st_mode & S_ISGID);
    if (!privata.apriSotto(dati, NomeCartellaPrivata(), crea ? modo : 0))
        return false;
    struct stat st = privata.stato();
    if (st.st_uid != ::geteuid()) {
        privata = Cartella();
        errno = EPERM;
        return false;
    }
    // Opened up by hand, or made by an earlier version: closed again.
    if ((st.st_mode & 077) != 0 && (!ImpostaModo(privata.fd(), modo) || ::fstat(privata.fd(), &st) != 0)) {
        privata = Cartella();
        return false;
    }
    // A file system that keeps no modes must at least keep other accounts from writing there.
    if ((st.st_mode & 022) != 0) {
        privata = Cartella();
        errno = EPERM;
        return false;
    }
    return true;
}

bool SpostaInsieme(const Cartella& privata, const Cartella& dati, const QList<Spostamento>& spostamenti,
                   QByteArray* fallito) {
    BloccoSpostamenti blocco;
    if (!blocco.prendi(privata, true))
        return false;
    riprendi(privata, dati);

    QList<Voce> voci;
    for (const Spostamento& s : spostamenti)
        voci.append({s.nuovo->nome(), s.destinazione, conserva(privata, dati, s.destinazione)});
    if (!scriviGiornale(privata, voci)) {
        const int codice = errno;
        for (const Voce& v : voci)
            if (conservato(v.precedente))
                ::unlinkat(privata.fd(), v.precedente.constData(), 0);
        errno = codice;
        return false;
    }
    PuntoDiProva("giornale scritto");
    // From here the journal decides what becomes of the temporaries.
    for (const Spostamento& s : spostamenti)
        s.nuovo->dimentica();
    return esegui(privata, dati, voci, fallito);
}

void RiordinaCartellaPrivata(const Cartella& dati) {
    Cartella privata;
    if (!ApriCartellaPrivata(dati, privata, false))
        return;
    BloccoSpostamenti blocco;
    if (!blocco.prendi(privata, false))
        return;
    riprendi(privata, dati);
    RimuoviTemporaneiAbbandonati(privata);
}

void RiordinaCartellaPrivata(const QString& cartellaDati) {
    Cartella dati;
    if (dati.apri(cartellaDati))
        RiordinaCartellaPrivata(dati);
}
