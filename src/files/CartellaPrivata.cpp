#include "files/CartellaPrivata.h"

#include "files/FileNellaCartella.h"
#include "files/FileSistema.h"
#include "files/MotivoErrore.h"
#include "files/PuntiDiProva.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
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

// One line of the journal: the temporary, its destination, the replaced file's second name (or kNessuno,
// kNonConservato), and the prints of the file the step replaces and of the temporary that takes its place.
struct Voce {
    QByteArray nuovo;
    QByteArray destinazione;
    QByteArray precedente;
    QByteArray sostituito;
    QByteArray impronta;
};

bool esiste(const Cartella& cartella, const QByteArray& nome) {
    struct stat st;
    return ::fstatat(cartella.fd(), nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// What stands at a name, as far as a step can tell one file from another: device, inode, size and time of change
// (kNessuno when nothing does, kIgnota when it cannot be told). Another export that replaced the file since has
// another inode; one that wrote into it, another size or time.
const QByteArray kIgnota = QByteArrayLiteral("?");
QByteArray impronta(const Cartella& cartella, const QByteArray& nome) {
    struct stat st;
    if (::fstatat(cartella.fd(), nome.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? kNessuno : kIgnota;
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino)) + ':' +
           QByteArray::number(qint64(st.st_size)) + ':' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec));
}

// Whether the file at the destination is still `attesa`: a print that cannot be told matches nothing.
bool ancora(const Cartella& dati, const QByteArray& destinazione, const QByteArray& attesa) {
    const QByteArray ora = impronta(dati, destinazione);
    return ora != kIgnota && ora == attesa;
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

enum class Passo { Fatto, Fallito, Superato };

// Carries out a step, or finishes one a crash cut short: the moves in order, skipping those already made. Each move
// goes only where the destination is still the file the step replaces, and a move already made counts only while its
// file is still in place: otherwise another program (another account's export, on a shared folder) has replaced the
// files since, and the step is over as it stands, so that the files in place stay all of that other one. When a move
// fails or is overtaken, those before it are undone where their file is still in place. Then what the step left
// behind goes, and last its journal.
Passo esegui(const Cartella& privata, const Cartella& dati, const QList<Voce>& voci, QByteArray* fallito) {
    qsizetype rotta = -1;
    int codice = 0;
    bool superato = false;
    for (qsizetype i = 0; i < voci.size(); ++i) {
        const Voce& v = voci.at(i);
        if (!esiste(privata, v.nuovo)) {
            if (ancora(dati, v.destinazione, v.impronta))
                continue;
            superato = true;
        } else if (!ancora(dati, v.destinazione, v.sostituito)) {
            superato = true;
        } else {
            PuntoDiProva("sposta", v.destinazione);
            if (::renameat(privata.fd(), v.nuovo.constData(), dati.fd(), v.destinazione.constData()) == 0)
                continue;
            codice = errno;
        }
        rotta = i;
        break;
    }
    for (qsizetype j = rotta - 1; j >= 0; --j) {
        const Voce& v = voci.at(j);
        if (!ancora(dati, v.destinazione, v.impronta))
            continue;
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
        return Passo::Fatto;
    if (fallito)
        *fallito = voci.at(rotta).destinazione;
    errno = superato ? ErroreFileSostituito : codice;
    return superato ? Passo::Superato : Passo::Fallito;
}

bool nomeSemplice(const QByteArray& nome) {
    return !nome.isEmpty() && nome != "." && nome != ".." && !nome.contains('/') && !nome.contains('\0');
}

bool improntaValida(const QByteArray& impronta, bool nessuna) {
    static const QRegularExpression modello(QStringLiteral("^\\d{1,20}:\\d{1,20}:\\d{1,20}:-?\\d{1,20}\\.\\d{1,9}$"));
    return (nessuna && impronta == kNessuno) || modello.match(QLatin1StringView(impronta)).hasMatch();
}

// The journal as written; empty when there is none or it is not one (then it is removed: nothing can be done with
// it, and the temporaries it named go with the next tidying).
QList<Voce> leggiGiornale(const Cartella& privata) {
    const std::optional<QByteArray> letto = LeggiFilePiccolo(privata, kGiornale, kMassimoGiornale);
    if (!letto && errno == ENOENT)
        return {};
    const QByteArray testo = letto.value_or(QByteArray());
    QList<Voce> voci;
    bool valido = testo.endsWith('\n');
    for (const QByteArray& riga : testo.split('\n')) {
        if (riga.isEmpty() || !valido)
            continue;
        const QList<QByteArray> parti = riga.split('/');
        valido = parti.size() == 5 && NomeTemporaneo(parti[0]) && nomeSemplice(parti[1]) &&
                 (parti[2] == kNessuno || parti[2] == kNonConservato || NomeTemporaneo(parti[2])) &&
                 improntaValida(parti[3], true) && improntaValida(parti[4], false);
        if (valido)
            voci.append({parti[0], parti[1], parti[2], parti[3], parti[4]});
    }
    if (!valido || voci.isEmpty()) {
        ::unlinkat(privata.fd(), kGiornale, 0);
        return {};
    }
    return voci;
}

bool scriviGiornale(const Cartella& privata, const QList<Voce>& voci) {
    QByteArray testo;
    for (const Voce& v : voci)
        testo += v.nuovo + '/' + v.destinazione + '/' + v.precedente + '/' + v.sostituito + '/' + v.impronta + '\n';
    FileTemporaneo giornale;
    return giornale.crea(privata, kGiornale, 0600) && ScriviTutto(giornale.fd(), testo) && giornale.sincronizza() &&
           giornale.sostituisci(privata, kGiornale) && privata.sincronizza();
}

// Under the lock. A step overtaken since by another program is named in the answer.
std::optional<QString> riprendi(const Cartella& privata, const Cartella& dati) {
    const QList<Voce> voci = leggiGiornale(privata);
    if (voci.isEmpty() || esegui(privata, dati, voci, nullptr) != Passo::Superato)
        return std::nullopt;
    QStringList nomi;
    for (const Voce& v : voci)
        nomi << QDir::toNativeSeparators(dati.percorsoDi(v.destinazione));
    return QStringLiteral("Attenzione: un'esportazione interrotta da un arresto del programma non è stata completata, "
                          "perché nel frattempo un altro programma o un'altra postazione ha sostituito i file\n\n") +
           nomi.join(u'\n') +
           QStringLiteral("\n\nI file restano quelli che ha scritto l'altro programma. Per avere i dati di questa "
                          "postazione, esportarli di nuovo.");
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

QString RigaCartellaPrivata(const Cartella& dati, int codice) {
    const QString cartella = QDir::toNativeSeparators(dati.percorsoDi(NomeCartellaPrivata()));
    const QString inizio = QStringLiteral("Impossibile preparare la cartella ") + cartella + QStringLiteral(": ");
    struct stat st;
    if (codice != EPERM || ::fstatat(dati.fd(), NomeCartellaPrivata().constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISLNK(st.st_mode))
        return RigaErrore(QStringLiteral("Impossibile preparare la cartella"), dati.percorsoDi(NomeCartellaPrivata()),
                          codice);
    if (st.st_uid == ::geteuid())
        return inizio + QStringLiteral("si trova su un disco che non permette di riservarla a questo utente.");
    const struct passwd* pw = ::getpwuid(st.st_uid);
    const QString proprietario = pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid);
    return inizio + QStringLiteral("appartiene all'utente «%1», non a questo: il programma tiene lì i file che sta "
                                   "scrivendo e non può usare una cartella di un altro utente. Cancellarla (se non si "
                                   "riesce, chiedere all'utente «%1» o all'amministratore del computer di farlo), "
                                   "poi riprovare.")
                        .arg(proprietario);
}

bool SpostaInsieme(const Cartella& privata, const Cartella& dati, const QList<Spostamento>& spostamenti,
                   QByteArray* fallito) {
    BloccoSpostamenti blocco;
    if (!blocco.prendi(privata, true))
        return false;
    // A step overtaken since needs no word here: this one replaces the files anyway.
    (void)riprendi(privata, dati);

    QList<Voce> voci;
    for (const Spostamento& s : spostamenti) {
        const QByteArray sostituito = impronta(dati, s.destinazione);
        voci.append({s.nuovo->nome(), s.destinazione, conserva(privata, dati, s.destinazione), sostituito,
                     impronta(privata, s.nuovo->nome())});
    }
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
    return esegui(privata, dati, voci, fallito) == Passo::Fatto;
}

std::optional<QString> RiordinaCartellaPrivata(const Cartella& dati) {
    Cartella privata;
    if (!ApriCartellaPrivata(dati, privata, false))
        return std::nullopt;
    BloccoSpostamenti blocco;
    if (!blocco.prendi(privata, false))
        return std::nullopt;
    const std::optional<QString> superato = riprendi(privata, dati);
    RimuoviTemporaneiAbbandonati(privata);
    return superato;
}

std::optional<QString> RiordinaCartellaPrivata(const QString& cartellaDati) {
    Cartella dati;
    if (!dati.apri(cartellaDati))
        return std::nullopt;
    return RiordinaCartellaPrivata(dati);
}
