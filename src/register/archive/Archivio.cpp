#include "register/archive/Archivio.h"

#include "common/Helpers.h"
#include "files/Cartella.h"
#include "files/CartellaDati.h"
#include "files/FileNellaCartella.h"
#include "files/FileSistema.h"
#include "files/MotivoErrore.h"
#include "files/PresidioCartella.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kRecordsPerBuffer = 542; // about 1 MiB of records

void unlockRange(int fd, off_t start, off_t length) {
    const int saved = errno;
    BloccaByte(fd, F_UNLCK, start, length);
    errno = saved;
}

// Reads under a shared lock on the bytes read, so that a record being rewritten by another workstation (which holds
// its record's exclusive lock) is seen whole, before or after, never half of each. The lock lasts one read of at
// most one buffer: a writer waits at most that long, and a reader at most one record's write.
qint64 readLocked(int fd, char* data, size_t size, off_t offset, bool locale, qint64 atteso) {
    if (!BloccaByte(fd, F_RDLCK, offset, static_cast<off_t>(size)))
        return -1;
    const qint64 got = LeggiAggiornato(fd, data, size, offset, locale, atteso);
    unlockRange(fd, offset, static_cast<off_t>(size));
    return got;
}

} // namespace

TArchivio::TArchivio() = default;

TArchivio::~TArchivio() {
    if (m_fd >= 0)
        close(m_fd);
}

bool TArchivio::fail(const QString& what, int err) {
    m_codice = err;
    m_errore = what + QLatin1String(": ") + MotivoErrore(err) + QLatin1String(" (") + m_path + u')';
    return false;
}

bool TArchivio::Apri(const QString& path) {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_path = path;
    m_posizione = 0;
    m_numero = 0;
    m_bufferCount = 0;
    m_codice = 0;
    m_errore.clear();
    m_incerta = false;
    // A folder held by one workstation at a time that another one took over is no longer this program's.
    if (PresidioPerso())
        return fail(QStringLiteral("la cartella dei dati è passata a un'altra postazione"), EBUSY);
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    if (path.isEmpty() || name.isEmpty()) {
        m_errore = QStringLiteral("percorso dell'archivio vuoto");
        return false;
    }
    Cartella cartella;
    if (!cartella.apri(info.absolutePath()))
        return fail(QStringLiteral("apertura della cartella"), errno);
    // Another workstation may create the file between the two opens: then the second open finds it and the
    // first is tried again. What another account may have put at the name (a link, a FIFO, a second name of a file
    // elsewhere) is refused, never followed or written through.
    FileNellaCartella file;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 3)
            return fail(QStringLiteral("apertura"), EEXIST);
        if (file.apri(cartella, name, true))
            break;
        // A new year goes only into the data folder the program started on, never into the bare mount point that
        // an unmounted share leaves behind.
        if (errno == ENOENT && CartellaDatiCambiata(info.absolutePath()))
            return fail(QStringLiteral("la cartella dei dati non è più quella dell'avvio"), ENODEV);
        if (errno != ENOENT)
            return fail(QStringLiteral("apertura"), errno);
        // Nothing for other accounts (the group may read and write in a folder shared by a group).
        if (file.crea(cartella, name, ModiPerCartella(cartella.stato()).file)) {
            // A new archive must still exist after a power cut, like the records written into it.
            if (!cartella.sincronizza())
                return fail(QStringLiteral("creazione"), errno);
            break;
        }
        if (errno != EEXIST)
            return fail(QStringLiteral("creazione"), errno);
    }
    m_numero = file.stato().st_size / TScheda::Dimensione;
    m_fd = file.rilascia();
    m_locale = SuDiscoLocale(m_fd);
    return true;
}

std::optional<qint64> TArchivio::NumeroSchede() {
    if (m_fd < 0) {
        fail(QStringLiteral("archivio non aperto"), EBADF);
        return std::nullopt;
    }
    const std::optional<off_t> lunghezza = lunghezzaSulServer();
    if (!lunghezza) {
        fail(QStringLiteral("lettura della dimensione"), errno);
        return std::nullopt;
    }
    m_numero = *lunghezza / TScheda::Dimensione;
    return m_numero;
}

std::optional<off_t> TArchivio::lunghezzaSulServer() {
    const std::optional<off_t> lunghezza = LunghezzaAggiornata(m_fd, m_locale);
    if (!lunghezza || m_locale)
        return lunghezza;
    return FineDelFile(m_fd, *lunghezza);
}

bool TArchivio::Fine() {
    if (m_posizione < m_numero)
        return false;
    // Records appended meanwhile by another workstation are read too. A file that cannot be measured is not
    // "at its end": the next read then fails and the caller reports it instead of showing a partial list as whole.
    const auto n = NumeroSchede();
    return n && m_posizione >= *n;
}

bool TArchivio::Leggi(qint64 p, TScheda& out) {
    if (m_fd < 0)
        return fail(QStringLiteral("archivio non aperto"), EBADF);
    const auto n = NumeroSchede();
    if (!n)
        return false;
    if (p < 1 || p > *n)
        return fail(QStringLiteral("posizione non valida"), ERANGE);
    // The caller's record changes only once the whole record has been read.
    TScheda read;
    const qint64 got = readLocked(m_fd, read.data(), TScheda::Dimensione, (p - 1) * TScheda::Dimensione, m_locale,
                                  TScheda::Dimensione);
    if (got < 0)
        return fail(QStringLiteral("lettura"), errno);
    if (got != TScheda::Dimensione)
        return fail(QStringLiteral("lettura oltre l'ultima scheda"), ERANGE);
    out = read;
    m_posizione = p;
    m_bufferCount = 0;
    return true;
}

bool TArchivio::fillBuffer() {
    if (!m_buffer)
        m_buffer = std::make_unique<char[]>(kRecordsPerBuffer * TScheda::Dimensione);
    const qint64 noti = std::clamp<qint64>(m_numero - m_posizione, 0, kRecordsPerBuffer);
    const qint64 got = readLocked(m_fd, m_buffer.get(), kRecordsPerBuffer * TScheda::Dimensione,
                                  m_posizione * TScheda::Dimensione, m_locale, noti * TScheda::Dimensione);
    if (got < 0)
        return fail(QStringLiteral("lettura"), errno);
    m_bufferFirst = m_posizione;
    m_bufferCount = got / TScheda::Dimensione;
    if (m_bufferCount == 0)
        return fail(QStringLiteral("lettura oltre l'ultima scheda"), ERANGE);
    return true;
}

const TScheda* TArchivio::LeggiSeguenteVista() {
    if (m_fd < 0) {
        fail(QStringLiteral("archivio non aperto"), EBADF);
        return nullptr;
    }
    qint64 index = m_posizione - m_bufferFirst;
    if (m_bufferCount == 0 || index < 0 || index >= m_bufferCount) {
        if (!fillBuffer())
            return nullptr;
        index = 0;
    }
    ++m_posizione;
    static_assert(alignof(TScheda) == 1);
    return reinterpret_cast<const TScheda*>(m_buffer.get() + index * TScheda::Dimensione);
}

bool TArchivio::LeggiSeguente(TScheda& out) {
    const TScheda* view = LeggiSeguenteVista();
    if (!view)
        return false;
    out.assign(view->data());
    return true;
}

bool TArchivio::bloccaScheda(qint64 p) {
    m_incerta = false;
    if (m_fd < 0)
        return fail(QStringLiteral("archivio non aperto"), EBADF);
    if (p < 1)
        return fail(QStringLiteral("posizione non valida"), ERANGE);
    const off_t offset = (p - 1) * TScheda::Dimensione;
    if (!BloccaByte(m_fd, F_WRLCK, offset, TScheda::Dimensione))
        return fail(QStringLiteral("blocco della scheda"), errno);
    // Measured under the lock, as the server has the file: the booking at p is whole and a write lands on it.
    const std::optional<off_t> lunghezza = lunghezzaSulServer();
    if (!lunghezza || p > *lunghezza / TScheda::Dimensione) {
        const int err = lunghezza ? ERANGE : errno;
        unlockRange(m_fd, offset, TScheda::Dimensione);
        return fail(lunghezza ? QStringLiteral("posizione non valida") : QStringLiteral("lettura della dimensione"),
                    err);
    }
    m_numero = *lunghezza / TScheda::Dimensione;
    return true;
}

bool TArchivio::Scrivi(qint64 p, const TScheda& scheda) {
    if (!bloccaScheda(p))
        return false;
    return scriviBloccata(p, scheda);
}

bool TArchivio::scriviEFlush(qint64 p, const TScheda& scheda) {
    m_posizioneScritta = p;
    size_t scritti = 0;
    const bool ok =
        ScriviSulDisco(m_fd, scheda.data(), TScheda::Dimensione, (p - 1) * TScheda::Dimensione, m_locale, &scritti);
    m_incerta = !ok && scritti > 0;
    return ok;
}

bool TArchivio::scriviBloccata(qint64 p, const TScheda& scheda) {
    const off_t offset = (p - 1) * TScheda::Dimensione;
    const bool ok = scriviEFlush(p, scheda);
    const int err = errno;
    unlockRange(m_fd, offset, TScheda::Dimensione);
    if (!ok)
        return fail(QStringLiteral("scrittura"), err);
    m_posizione = p;
    m_bufferCount = 0;
    return true;
}

TArchivio::Riscrittura TArchivio::Riscrivi(qint64 p, const std::function<bool(TScheda&)>& cambia) {
    if (!bloccaScheda(p))
        return Riscrittura::Errore;
    const off_t offset = (p - 1) * TScheda::Dimensione;
    TScheda scheda;
    const qint64 got = LeggiAggiornato(m_fd, scheda.data(), TScheda::Dimensione, offset, m_locale, TScheda::Dimensione);
    if (got != TScheda::Dimensione) {
        const int err = got < 0 ? errno : ERANGE;
        unlockRange(m_fd, offset, TScheda::Dimensione);
        fail(QStringLiteral("lettura"), err);
        return Riscrittura::Errore;
    }
    if (!cambia(scheda)) {
        unlockRange(m_fd, offset, TScheda::Dimensione);
        m_posizione = p;
        m_bufferCount = 0;
        return Riscrittura::Lasciata;
    }
    return scriviBloccata(p, scheda) ? Riscrittura::Scritta : Riscrittura::Errore;
}

std::optional<qint64> TArchivio::Accoda(const TScheda& scheda) {
    m_incerta = false;
    if (m_fd < 0) {
        fail(QStringLiteral("archivio non aperto"), EBADF);
        return std::nullopt;
    }
    // The whole file is locked before its end is measured, so that two workstations never append at one place.
    // The end is the one the server sees: a network client may still hold the length it saw before another
    // workstation's append, and writing there would overwrite that booking.
    if (!BloccaByte(m_fd, F_WRLCK, 0, 0)) {
        fail(QStringLiteral("blocco dell'archivio"), errno);
        return std::nullopt;
    }
    const std::optional<off_t> lunghezza = lunghezzaSulServer();
    bool ok = lunghezza.has_value();
    qint64 position = 0;
    if (ok) {
        // A trailing fragment shorter than a record is not a record: the new one is written over it.
        position = *lunghezza / TScheda::Dimensione + 1;
        ok = scriviEFlush(position, scheda);
    }
    const int err = errno;
    unlockRange(m_fd, 0, 0);
    if (!ok) {
        fail(QStringLiteral("scrittura"), err);
        return std::nullopt;
    }
    m_numero = position;
    m_posizione = position;
    m_bufferCount = 0;
    return position;
}

bool TArchivio::Chiudi() {
    if (m_fd < 0)
        return true;
    const int fd = m_fd;
    m_fd = -1;
    m_bufferCount = 0;
    if (close(fd) != 0)
        return fail(QStringLiteral("chiusura"), errno);
    return true;
}

QString PercorsoArchivio(const QString& programFolder, const QString& year) {
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + Trimmed(year) + QLatin1String(".tav");
}
