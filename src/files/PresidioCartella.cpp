#include "files/PresidioCartella.h"

#include "files/Cartella.h"
#include "files/FileNellaCartella.h"
#include "files/FileSistema.h"
#include "files/MotivoErrore.h"
#include "files/PuntiDiProva.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <thread>
#include <unistd.h>

namespace {

// A claim holds a few short lines: anything larger is not one.
constexpr qint64 kMassimo = 64 * 1024;

QByteArray identificativoAvvio() {
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

std::atomic<int> g_periodo{2000};
std::atomic<bool> g_perso{false};

// When a process started, in clock ticks since the machine did (the 22nd field of /proc/PID/stat): a process id given
// again to another process comes with another start. Empty when the process is gone.
QByteArray avvioProcesso(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    // The command's name, in brackets, may hold blanks: the fields are counted after its closing bracket.
    const QList<QByteArray> campi = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return campi.value(19);
}

// The counter its holder rewrites in place: always of this width, so that the claim keeps its length.
constexpr int kCifreBattito = 10;
const QByteArray kBattito = "\nbattito=";

QByteArray contenutoNuovo() {
    QByteArray c;
    c += "postazione=" + QSysInfo::machineHostName().toUtf8() + '\n';
    c += "utente=" + UtenteCorrente().toUtf8() + '\n';
    c += "pid=" + QByteArray::number(::getpid()) + '\n';
    c += "avvio_sistema=" + identificativoAvvio() + '\n';
    c += "avvio_processo=" + avvioProcesso(::getpid()) + '\n';
    c += "battito=" + QByteArray(kCifreBattito, '0') + '\n';
    c += "dal=" + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
    return c;
}

// Where the counter's digits begin; -1 for a claim without one.
qsizetype posizioneBattito(const QByteArray& contenuto) {
    const qsizetype i = contenuto.indexOf(kBattito);
    return i < 0 || i + kBattito.size() + kCifreBattito > contenuto.size() ? -1 : i + kBattito.size();
}

// The claim without its counter: what stays the same for as long as one program holds it.
QByteArray senzaBattito(const QByteArray& contenuto) {
    const qsizetype i = posizioneBattito(contenuto);
    return i < 0 ? contenuto : contenuto.left(i) + contenuto.mid(i + kCifreBattito);
}

QByteArray valore(const QByteArray& contenuto, const QByteArray& chiave) {
    const QByteArray inizio = chiave + '=';
    for (const QByteArray& riga : contenuto.split('\n')) {
        if (riga.startsWith(inizio))
            return riga.mid(inizio.size());
    }
    return {};
}

// The claim as the server has it: a network client may still hold the length of an earlier claim of the same name.
// It is opened as every file of the data folder is (FileNellaCartella): a link, a FIFO or a second name of another
// file at its name is refused at once, never followed, waited on or shown. A claim is written in one write right
// after it is made: while it is empty or its last line unfinished its maker is writing it, and it is read again, for
// a second at most. A finished claim is read as it is, whatever lines it has.
std::optional<QByteArray> leggi(const QString& file) {
    const QFileInfo info(file);
    Cartella cartella;
    if (!cartella.apri(info.absolutePath()))
        return std::nullopt;
    const QByteArray nome = QFile::encodeName(info.fileName());
    std::optional<QByteArray> contenuto;
    for (int tentativo = 0; tentativo < 40; ++tentativo) {
        if (tentativo > 0)
            ::usleep(25000);
        FileNellaCartella claim;
        if (!claim.apri(cartella, nome) || !LunghezzaAggiornata(claim.fd(), SuDiscoLocale(claim.fd())))
            return std::nullopt;
        contenuto = LeggiTutto(claim, kMassimo);
        if (!contenuto || contenuto->endsWith('\n'))
            break;
    }
    return contenuto;
}

// A claim made on this very machine since it last started: the kernel's boot id is the same (a host name is not
// enough, two machines may share one).
bool questaMacchina(const QByteArray& contenuto) {
    const QByteArray avvio = valore(contenuto, "avvio_sistema");
    return !avvio.isEmpty() && avvio == identificativoAvvio();
}

// A claim of this very machine whose process is gone, or is another process by now.
bool abbandonato(const QByteArray& contenuto) {
    if (!questaMacchina(contenuto))
        return false;
    bool ok = false;
    const qint64 pid = valore(contenuto, "pid").toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    const QByteArray avvio = valore(contenuto, "avvio_processo");
    return !avvio.isEmpty() && avvio != avvioProcesso(pid);
}

// Waits until `millisecondi` pass or `ferma` asks to stop; false when it asked.
bool attendi(std::stop_token ferma, int millisecondi) {
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock lock(m);
    (void)cv.wait_for(lock, ferma, std::chrono::milliseconds(millisecondi), [] { return false; });
    return !ferma.stop_requested();
}

// A claim of another machine watched for a while: its holder changed it (alive), it went (released), or it stayed
// the same for the whole time (abandoned).
enum class Osservato { Vivo, Liberato, Fermo, Errore };
Osservato osserva(const QString& file, QByteArray& visto) {
    const auto fine = std::chrono::steady_clock::now() +
                      std::chrono::milliseconds(PresidioCartella::periodo() * PresidioCartella::periodiScaduto());
    while (std::chrono::steady_clock::now() < fine) {
        ::usleep(static_cast<useconds_t>(PresidioCartella::periodo()) * 250);
        const std::optional<QByteArray> ora = leggi(file);
        if (!ora)
            return errno == ENOENT ? Osservato::Liberato : Osservato::Errore;
        if (*ora != visto) {
            visto = *ora;
            return Osservato::Vivo;
        }
    }
    return Osservato::Fermo;
}

// Only one workstation at a time takes an abandoned claim over: it marks the take-over with a file of its own,
// made in one step where the server decides. The others wait for the mark to go and then look at the claim afresh,
// so that none of them moves aside the claim the first has just made. A mark left by a workstation that stopped
// half-way is removed once it has stood unchanged for as long as a claim is watched.
class Subentro {
public:
    Subentro(const Cartella& cartella, const QString& file)
        : m_cartella(cartella), m_nome(QFile::encodeName(QFileInfo(file).fileName()) + ".subentro") {}
    ~Subentro() {
        if (m_mio)
            ::unlinkat(m_cartella.fd(), m_nome.constData(), 0);
    }
    Subentro(const Subentro&) = delete;
    Subentro& operator=(const Subentro&) = delete;

    // True when this program now holds the mark; false after waiting for another's to go.
    bool prendi() {
        if (crea())
            return true;
        const auto limite = std::chrono::steady_clock::now() +
                            std::chrono::milliseconds(PresidioCartella::periodo() * PresidioCartella::periodiScaduto());
        struct stat prima {};
        const bool cera = stato(prima);
        while (std::chrono::steady_clock::now() < limite) {
            ::usleep(static_cast<useconds_t>(PresidioCartella::periodo()) * 250);
            struct stat ora {};
            if (!stato(ora) && errno == ENOENT)
                return false;
        }
        // Left by a workstation that stopped half-way: removed, and the take-over tried once more.
        struct stat dopo {};
        return cera && stato(dopo) && dopo.st_ino == prima.st_ino &&
               ::unlinkat(m_cartella.fd(), m_nome.constData(), 0) == 0 && crea();
    }

private:
    // The mark as the folder holds it now, never followed if something else stands at its name.
    bool stato(struct stat& st) const {
        return ::fstatat(m_cartella.fd(), m_nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    bool crea() {
        FileNellaCartella mark;
        if (!mark.crea(m_cartella, m_nome, ModiPerCartella(m_cartella.stato()).file))
            return false;
        (void)(ScriviTutto(mark.fd(), contenutoNuovo()) && ::fsync(mark.fd()) == 0);
        m_mio = true;
        return true;
    }

    const Cartella& m_cartella;
    QByteArray m_nome;
    bool m_mio = false;
};

// Removes a claim judged abandoned as `visto`. It is moved aside first, so that of several copies taking it over at
// once only one removes it; a claim that changed meanwhile is a new, live one and goes back.
void accantona(const QByteArray& nome, const QByteArray& visto) {
    const QByteArray accantonato = nome + ".abbandonato." + QByteArray::number(::getpid());
    if (::rename(nome.constData(), accantonato.constData()) != 0)
        return;
    PuntoDiProva("presidio: accantonato");
    if (leggi(QFile::decodeName(accantonato)) == visto)
        ::unlink(accantonato.constData());
    else if (::link(accantonato.constData(), nome.constData()) == 0 || errno == EEXIST)
        ::unlink(accantonato.constData());
}

// Reads the claim whole through `fd`, as the server has it.
std::optional<QByteArray> leggiDa(int fd) {
    const std::optional<off_t> lunghezza = LunghezzaAggiornata(fd, SuDiscoLocale(fd));
    if (!lunghezza || *lunghezza > kMassimo)
        return std::nullopt;
    ScartaCopiaDelClient(fd, *lunghezza, 0, static_cast<size_t>(*lunghezza));
    QByteArray contenuto(static_cast<qsizetype>(*lunghezza), '\0');
    const ssize_t n = ::pread(fd, contenuto.data(), static_cast<size_t>(contenuto.size()), 0);
    if (n < 0)
        return std::nullopt;
    contenuto.truncate(n);
    return contenuto;
}

} // namespace

QString UtenteCorrente() {
    if (const struct passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::geteuid());
}

// The holder's refresh: a thread of its own, so that a window busy with a long action never lets the claim look
// abandoned.
struct PresidioCartella::Battito {
    Battito(QString file, QByteArray contenuto)
        : thread([file = std::move(file), contenuto = std::move(contenuto)](std::stop_token ferma) mutable {
              quint64 battito = 0;
              while (attendi(ferma, periodo()) && batti(file, contenuto, ++battito)) {
              }
          }) {}

    // One refresh: false once the claim is no longer this program's.
    static bool batti(const QString& file, QByteArray& contenuto, quint64 battito) {
        const QFileInfo info(file);
        const QByteArray nome = QFile::encodeName(info.fileName());
        const QByteArray cifre = QByteArray::number(battito).rightJustified(kCifreBattito, '0').right(kCifreBattito);
        contenuto.replace(posizioneBattito(contenuto), kCifreBattito, cifre);
        Cartella cartella;
        if (!cartella.apri(info.absolutePath()))
            return true; // not reached this time: tried again at the next period
        FileNellaCartella claim;
        if (!claim.apri(cartella, nome, true)) {
            // Something else planted at its name is not this program's claim.
            if (NomeRifiutato(errno)) {
                g_perso = true;
                return false;
            }
            if (errno != ENOENT)
                return true;
            // Removed by hand: made again, unless another workstation made its own meanwhile.
            FileNellaCartella nuovo;
            if (!nuovo.crea(cartella, nome, ModiPerCartella(cartella.stato()).file))
                return errno != EEXIST;
            // A write that fails here is tried again, in place, at the next period.
            (void)(ScriviTutto(nuovo.fd(), contenuto) && ::fsync(nuovo.fd()) == 0);
            return true;
        }
        bool mio = true;
        if (const std::optional<QByteArray> letto = leggiDa(claim.fd())) {
            mio = senzaBattito(*letto) == senzaBattito(contenuto);
            const qsizetype dove = posizioneBattito(*letto);
            if (mio && dove >= 0)
                (void)(::pwrite(claim.fd(), cifre.constData(), kCifreBattito, dove) == kCifreBattito &&
                       ::fdatasync(claim.fd()) == 0);
        }
        if (!mio)
            g_perso = true;
        return mio;
    }

    std::jthread thread;
};

PresidioCartella::PresidioCartella() = default;

PresidioCartella::~PresidioCartella() {
    rilascia();
}

void PresidioCartella::impostaPeriodo(int millisecondi) {
    g_periodo = qMax(10, millisecondi);
}

int PresidioCartella::periodo() {
    return g_periodo.load();
}

bool PresidioPerso() {
    return g_perso.load();
}

QString PresidioCartella::percorso(const QString& cartella) {
    return QDir(cartella).filePath(QLatin1String(NomeFile));
}

PresidioCartella::Esito PresidioCartella::prendi(const QString& cartella) {
    rilascia();
    m_occupante = {};
    m_errore.clear();
    const QString file = percorso(cartella);
    const QByteArray nome = QFile::encodeName(file);
    Cartella dati;
    if (!dati.apri(cartella)) {
        m_errore = RigaErrore(QStringLiteral("Impossibile aprire la cartella"), cartella, errno);
        return Esito::Errore;
    }
    m_contenuto = contenutoNuovo();
    // The take-over mark, held from the moment an abandoned claim is moved aside until this program's own is made.
    std::optional<Subentro> subentro;
    // Takes over the claim judged abandoned as `visto`, holding the mark; false when another workstation was taking
    // it over, and the claim must be looked at afresh.
    const auto subentra = [&](const QByteArray& visto) {
        subentro.emplace(dati, file);
        if (!subentro->prendi()) {
            subentro.reset();
            return false;
        }
        if (leggi(file) == visto)
            accantona(nome, visto);
        return true;
    };
    // At most one take-over of an abandoned claim: a claim that comes back after that is a live one.
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        // Created in one step where the server decides: of two workstations, only one succeeds. Like every file the
        // program makes, it gives nothing to other accounts (the group may read it in a group's folder).
        FileNellaCartella claim;
        if (claim.crea(dati, QByteArray(NomeFile), ModiPerCartella(dati.stato()).file)) {
            const bool scritto = ScriviTutto(claim.fd(), m_contenuto) && ::fsync(claim.fd()) == 0;
            const int err = errno;
            claim = FileNellaCartella();
            if (!scritto) {
                ::unlink(nome.constData());
                m_errore = RigaErrore(QStringLiteral("Impossibile scrivere il file"), file, err);
                return Esito::Errore;
            }
            m_file = file;
            m_battito = std::make_unique<Battito>(m_file, m_contenuto);
            return Esito::Preso;
        }
        // Of two workstations creating it at once, sshfs reports the loser's failure as a plain "not permitted":
        // whatever the error, a claim that is there is another's.
        const int errCreazione = errno;
        std::optional<QByteArray> altrui = leggi(file);
        if (!altrui) {
            if (errCreazione == EEXIST && errno == ENOENT) // released meanwhile
                continue;
            const int codice = errCreazione == EEXIST ? errno : errCreazione;
            m_errore = RigaErrore(QStringLiteral("Impossibile leggere il file"), file, codice);
            return Esito::Errore;
        }
        if (tentativo == 0 && abbandonato(*altrui)) {
            PuntoDiProva("presidio: abbandonato");
            (void)subentra(*altrui);
            continue;
        }
        // Another machine's claim that its holder refreshes: abandoned only when it stays the same while watched.
        if (tentativo == 0 && !questaMacchina(*altrui) && posizioneBattito(*altrui) >= 0) {
            switch (osserva(file, *altrui)) {
            case Osservato::Fermo:
                (void)subentra(*altrui);
                continue;
            case Osservato::Liberato:
                continue;
            case Osservato::Vivo:
            case Osservato::Errore:
                break;
            }
        }
        m_occupante.postazione = QString::fromUtf8(valore(*altrui, "postazione"));
        m_occupante.utente = QString::fromUtf8(valore(*altrui, "utente"));
        m_occupante.pid = valore(*altrui, "pid").toLongLong();
        m_occupante.dal = QDateTime::fromString(QString::fromUtf8(valore(*altrui, "dal")), Qt::ISODate);
        m_occupante.rinnovato = posizioneBattito(*altrui) >= 0;
        // Without a boot id (an older version), the host name is all there is to tell.
        m_occupante.questaPostazione = valore(*altrui, "avvio_sistema").isEmpty()
                                           ? m_occupante.postazione == QSysInfo::machineHostName()
                                           : questaMacchina(*altrui);
        m_occupante.omonima = !m_occupante.questaPostazione && m_occupante.postazione == QSysInfo::machineHostName();
        return Esito::Occupata;
    }
    m_occupante.postazione = QSysInfo::machineHostName();
    m_occupante.questaPostazione = true;
    return Esito::Occupata;
}

void PresidioCartella::rilascia() {
    if (m_file.isEmpty())
        return;
    m_battito.reset();
    // Only a claim that is still this program's own is removed: one taken over meanwhile belongs to another.
    const std::optional<QByteArray> letto = leggi(m_file);
    if (letto && senzaBattito(*letto) == senzaBattito(m_contenuto))
        ::unlink(QFile::encodeName(m_file).constData());
    m_file.clear();
}
