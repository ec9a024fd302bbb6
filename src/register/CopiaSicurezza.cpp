#include "register/CopiaSicurezza.h"

#include "common/FileSistema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBlocco = 1 << 20;

QString motivo(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("il disco è pieno");
    case EACCES:
    case EPERM:
        return QStringLiteral("mancano i privilegi di accesso");
    case EROFS:
        return QStringLiteral("il disco è di sola lettura");
    case EFBIG:
        return QStringLiteral("il file supera la dimensione massima consentita");
    case EEXIST:
    case ENOTDIR:
        return QStringLiteral("al suo posto c'è un file");
    case EIO:
        return QStringLiteral("errore di lettura o scrittura sul disco");
    default:
        return QStringLiteral("errore di sistema ") + QString::number(err) + QStringLiteral(": ") +
               QString::fromLocal8Bit(std::strerror(err));
    }
}

EsitoCopia fallita(const QString& cosa, const QString& percorso, int err) {
    EsitoCopia e;
    e.errore = cosa + u' ' + QDir::toNativeSeparators(percorso) + QStringLiteral(": ") + motivo(err) + u'.';
    return e;
}

class Descrittore final {
public:
    explicit Descrittore(int fd = -1) : m_fd(fd) {}
    ~Descrittore() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;
    int get() const { return m_fd; }
    // Closes now, so that a failure to close (a network disk reports late write errors there) is seen.
    bool chiudi() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool scriviTutto(int fd, const char* dati, size_t quanti) {
    while (quanti > 0) {
        const ssize_t n = ::write(fd, dati, quanti);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        dati += n;
        quanti -= static_cast<size_t>(n);
    }
    return true;
}

// Copies the whole of `da` into `a`; errno tells why when it fails.
bool copia(int da, int a) {
    const std::unique_ptr<char[]> blocco(new char[kBlocco]);
    for (;;) {
        const ssize_t n = ::read(da, blocco.get(), kBlocco);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        if (!scriviTutto(a, blocco.get(), static_cast<size_t>(n)))
            return false;
    }
}

// Removes the copies of the archive's year beyond the most recent ones. A copy that cannot be removed stays; the
// next day's call tries again.
void sfoltisci(const QString& cartella, const QString& anno) {
    const QRegularExpression nome(u'^' + QRegularExpression::escape(anno) +
                                  QStringLiteral("_\\d{4}-\\d{2}-\\d{2}\\.tav$"));
    QStringList copie;
    for (const QString& f : QDir(cartella).entryList(QDir::Files | QDir::Hidden))
        if (nome.match(f).hasMatch())
            copie << f;
    // The ISO date in the name sorts as the days do.
    std::sort(copie.begin(), copie.end(), std::greater<>());
    for (qsizetype i = CopieConservate; i < copie.size(); ++i)
        QFile::remove(cartella + copie.at(i));
}

} // namespace

QString CartellaCopie(const QString& percorsoArchivio) {
    return QFileInfo(percorsoArchivio).absolutePath() + QStringLiteral("/backup/");
}

QString PercorsoCopia(const QString& percorsoArchivio, const QDate& giorno) {
    return CartellaCopie(percorsoArchivio) + QFileInfo(percorsoArchivio).completeBaseName() + u'_' +
           giorno.toString(Qt::ISODate) + QStringLiteral(".tav");
}

EsitoCopia CopiaDelGiorno(const QString& percorsoArchivio, const QDate& oggi) {
    const QString cartella = CartellaCopie(percorsoArchivio);
    const QString finale = PercorsoCopia(percorsoArchivio, oggi);
    if (QFileInfo::exists(finale))
        return {};

    Descrittore archivio(::open(QFile::encodeName(percorsoArchivio).constData(), O_RDONLY | O_CLOEXEC));
    if (archivio.get() < 0)
        return errno == ENOENT ? EsitoCopia{}
                               : fallita(QStringLiteral("Impossibile leggere l'archivio"), percorsoArchivio, errno);
    struct stat st;
    if (!BloccaByte(archivio.get(), F_RDLCK, 0, 0) || ::fstat(archivio.get(), &st) != 0)
        return fallita(QStringLiteral("Impossibile leggere l'archivio"), percorsoArchivio, errno);

    const QByteArray nomeCartella = QFile::encodeName(cartella);
    if (::mkdir(nomeCartella.constData(), 0777) != 0 && errno != EEXIST)
        return fallita(QStringLiteral("Impossibile creare la cartella"), cartella, errno);
    if (!QFileInfo(cartella).isDir())
        return fallita(QStringLiteral("Impossibile creare la cartella"), cartella, ENOTDIR);

    QByteArray modello = QFile::encodeName(cartella + u'.' + QFileInfo(finale).fileName()) + ".XXXXXX";
    Descrittore temporanea(::mkostemp(modello.data(), O_CLOEXEC));
    if (temporanea.get() < 0)
        return fallita(QStringLiteral("Impossibile scrivere la copia"), finale, errno);
    // The copy may be read by whoever may read the archive.
    const bool scritta = ::fchmod(temporanea.get(), st.st_mode & 0666) == 0 &&
                         copia(archivio.get(), temporanea.get()) && ::fsync(temporanea.get()) == 0;
    const int errScrittura = errno;
    if (!scritta || !temporanea.chiudi() || ::rename(modello.constData(), QFile::encodeName(finale).constData()) != 0) {
        const int err = scritta ? errno : errScrittura;
        ::unlink(modello.constData());
        return fallita(QStringLiteral("Impossibile scrivere la copia"), finale, err);
    }
    (void)SincronizzaCartella(cartella);
    sfoltisci(cartella, QFileInfo(percorsoArchivio).completeBaseName());
    EsitoCopia fatta;
    fatta.copiata = true;
    return fatta;
}

QString AvvisoCopiaNonRiuscita(const EsitoCopia& esito) {
    return QStringLiteral("Attenzione: non è stato possibile creare la copia di sicurezza giornaliera "
                          "dell'archivio.") +
           QStringLiteral("\r\n\r\n") + esito.errore.value_or(QString());
}
