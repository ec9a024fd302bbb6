#include "files/PresidioCartella.h"

#include "files/FileSistema.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

QByteArray identificativoAvvio() {
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

QByteArray contenutoNuovo() {
    QByteArray c;
    c += "postazione=" + QSysInfo::machineHostName().toUtf8() + '\n';
    c += "utente=" + UtenteCorrente().toUtf8() + '\n';
    c += "pid=" + QByteArray::number(::getpid()) + '\n';
    c += "avvio_sistema=" + identificativoAvvio() + '\n';
    c += "dal=" + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
    return c;
}

QByteArray valore(const QByteArray& contenuto, const QByteArray& chiave) {
    const QByteArray inizio = chiave + '=';
    for (const QByteArray& riga : contenuto.split('\n')) {
        if (riga.startsWith(inizio))
            return riga.mid(inizio.size());
    }
    return {};
}

// The claim as the server has it: a network client may still hold the length of an earlier claim of the same name,
// and a claim is read whole only once its maker has written its last line (it is created empty, then written).
std::optional<QByteArray> leggi(const QString& file) {
    const QByteArray nome = QFile::encodeName(file);
    QByteArray contenuto;
    for (int tentativo = 0; tentativo < 40; ++tentativo) {
        if (tentativo > 0)
            ::usleep(25000);
        const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::nullopt;
        contenuto.clear();
        char buffer[4096];
        ssize_t n = 0;
        if (LunghezzaAggiornata(fd, SuDiscoLocale(fd))) {
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && contenuto.size() < 65536)
                contenuto.append(buffer, n);
        }
        const int err = errno;
        ::close(fd);
        if (n < 0) {
            errno = err;
            return std::nullopt;
        }
        if (contenuto.contains("\ndal="))
            break;
    }
    return contenuto;
}

// A claim of this workstation whose process is gone, or made before the machine last started.
bool abbandonato(const QByteArray& contenuto) {
    if (QString::fromUtf8(valore(contenuto, "postazione")) != QSysInfo::machineHostName())
        return false;
    if (valore(contenuto, "avvio_sistema") != identificativoAvvio())
        return true;
    bool ok = false;
    const qint64 pid = valore(contenuto, "pid").toLongLong(&ok);
    return ok && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool scriviTutto(int fd, const QByteArray& dati) {
    qsizetype fatto = 0;
    while (fatto < dati.size()) {
        const ssize_t n = ::write(fd, dati.constData() + fatto, static_cast<size_t>(dati.size() - fatto));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        fatto += n;
    }
    return true;
}

} // namespace

QString UtenteCorrente() {
    if (const struct passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::geteuid());
}

PresidioCartella::~PresidioCartella() {
    rilascia();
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
    m_contenuto = contenutoNuovo();
    // At most one take-over of an abandoned claim: a claim that comes back after that is a live one.
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        // Created in one step where the server decides: of two workstations, only one succeeds.
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool scritto = scriviTutto(fd, m_contenuto) && ::fsync(fd) == 0;
            const int err = errno;
            ::close(fd);
            if (!scritto) {
                ::unlink(nome.constData());
                m_errore = QString::fromLocal8Bit(std::strerror(err));
                return Esito::Errore;
            }
            m_file = file;
            return Esito::Preso;
        }
        // Of two workstations creating it at once, sshfs reports the loser's failure as a plain "not permitted":
        // whatever the error, a claim that is there is another's.
        const int errCreazione = errno;
        const std::optional<QByteArray> altrui = leggi(file);
        if (!altrui) {
            if (errCreazione == EEXIST && errno == ENOENT) // released meanwhile
                continue;
            m_errore = QString::fromLocal8Bit(std::strerror(errCreazione == EEXIST ? errno : errCreazione));
            return Esito::Errore;
        }
        if (tentativo == 0 && abbandonato(*altrui)) {
            // Moved aside before it is removed, so that of two copies taking it over at once only one removes
            // it; a claim that changed meanwhile is a new, live one and goes back.
            const QByteArray accantonato = nome + ".abbandonato." + QByteArray::number(::getpid());
            if (::rename(nome.constData(), accantonato.constData()) == 0) {
                if (leggi(QFile::decodeName(accantonato)) == altrui)
                    ::unlink(accantonato.constData());
                else if (::link(accantonato.constData(), nome.constData()) == 0 || errno == EEXIST)
                    ::unlink(accantonato.constData());
            }
            continue;
        }
        m_occupante.postazione = QString::fromUtf8(valore(*altrui, "postazione"));
        m_occupante.utente = QString::fromUtf8(valore(*altrui, "utente"));
        m_occupante.pid = valore(*altrui, "pid").toLongLong();
        m_occupante.dal = QDateTime::fromString(QString::fromUtf8(valore(*altrui, "dal")), Qt::ISODate);
        m_occupante.questaPostazione = m_occupante.postazione == QSysInfo::machineHostName();
        return Esito::Occupata;
    }
    m_occupante.postazione = QSysInfo::machineHostName();
    m_occupante.questaPostazione = true;
    return Esito::Occupata;
}

void PresidioCartella::rilascia() {
    if (m_file.isEmpty())
        return;
    // Only a claim that is still this program's own is removed: one taken over meanwhile belongs to another.
    if (leggi(m_file) == m_contenuto)
        ::unlink(QFile::encodeName(m_file).constData());
    m_file.clear();
}
