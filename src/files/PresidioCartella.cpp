#include "files/PresidioCartella.h"

#include "files/Cartella.h"
#include "files/FileNellaCartella.h"
#include "files/FileSistema.h"
#include "files/MotivoErrore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

// A claim holds a few short lines: anything larger is not one.
constexpr qint64 kMassimo = 64 * 1024;

QByteArray identificativoAvvio() {
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

QString utenteCorrente() {
    if (const struct passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::geteuid());
}

QByteArray contenutoNuovo() {
    QByteArray c;
    c += "postazione=" + QSysInfo::machineHostName().toUtf8() + '\n';
    c += "utente=" + utenteCorrente().toUtf8() + '\n';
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
    Cartella dati;
    if (!dati.apri(cartella)) {
        m_errore = RigaErrore(QStringLiteral("Impossibile aprire la cartella"), cartella, errno);
        return Esito::Errore;
    }
    m_contenuto = contenutoNuovo();
    // At most one take-over of an abandoned claim: a claim that comes back after that is a live one.
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        // Created in one step where the server decides: of two workstations, only one succeeds. Like every file the
        // program makes, it gives nothing to other accounts (the group may read it in a group's folder).
        FileNellaCartella claim;
        if (claim.crea(dati, QByteArray(NomeFile), ModiPerCartella(dati.stato()).file)) {
            const bool scritto = scriviTutto(claim.fd(), m_contenuto) && ::fsync(claim.fd()) == 0;
            const int err = errno;
            claim = FileNellaCartella();
            if (!scritto) {
                ::unlink(nome.constData());
                m_errore = RigaErrore(QStringLiteral("Impossibile scrivere il file"), file, err);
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
            const int codice = errCreazione == EEXIST ? errno : errCreazione;
            m_errore = RigaErrore(QStringLiteral("Impossibile leggere il file"), file, codice);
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
