/*
 * Keeps the append-only record of data operations. Registro opens the file in the data folder,
 * takes an exclusive lock over all of it, notes where it ends, and appends each line there with a
 * sync. AnnotaTrattamento opens the record and appends once. UnaVoltaAlGiorno, while holding the
 * same lock, looks through the record's tail for today's line of the same operation, then runs the
 * work and records its count. The lock lasts until the Registro is destroyed, so the check, the
 * work and the line share one locked span.
 */
#include "guests/RegistroTrattamenti.h"

#include "common/Helpers.h"
#include "files/Cartella.h"
#include "files/FileSistema.h"
#include "files/MotivoErrore.h"
#include "files/PresidioCartella.h"

#include <QFile>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The last lines are enough to find today's: the record grows by a few lines a day.
constexpr qint64 kCoda = 64 * 1024;

// These texts are written after the third separator of each line. UnaVoltaAlGiorno matches them
// exactly, so changing one stops that day's earlier lines from being recognised.
QString operazione(Trattamento t) {
    switch (t) {
    case Trattamento::Esportazione:
        return QStringLiteral("esportazione dei dati di un cliente");
    case Trattamento::Anonimizzazione:
        return QStringLiteral("anonimizzazione di un cliente");
    case Trattamento::Conservazione:
        return QStringLiteral("cancellazione delle intolleranze oltre il periodo di conservazione");
    }
    // Reached only for a value outside the enum, which gives an empty operation text.
    return {};
}

// The record open and locked whole for the span of one operation.
class Registro final {
public:
    // Releases the lock taken in apri before closing. m_fd is -1 when apri failed before opening,
    // or after a lock failure, so then nothing is done.
    ~Registro() {
        if (m_fd >= 0) {
            (void)BloccaByte(m_fd, F_UNLCK, 0, 0);
            ::close(m_fd);
        }
    }

    bool apri(const QString& cartella, QString* errore) {
        const QByteArray nome = QStringView(NomeRegistroTrattamenti).toUtf8();
        const auto fallito = [&](const char* cosa, int codice) {
            if (errore)
                *errore = RigaErrore(QString::fromUtf8(cosa), m_dati.percorsoDi(nome), codice);
            return false;
        };
        if (!m_dati.apri(cartella)) {
            if (errore)
                *errore = RigaErrore(QStringLiteral("Impossibile aprire la cartella"), cartella, errno);
            return false;
        }
        // Made new with the folder's modes, or opened as it is; never through a link.
        m_fd = ::openat(m_dati.fd(), nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd >= 0) {
            (void)ImpostaModo(m_fd, ModiPerCartella(m_dati.stato()).file);
            (void)m_dati.sincronizza();
        } else if (errno == EEXIST) {
            // If the file vanishes between the two opens, m_fd stays negative and the check below
            // reports it.
            m_fd = ::openat(m_dati.fd(), nome.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        }
        if (m_fd < 0)
            return fallito("Impossibile aprire il file", errno);
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            return fallito("Impossibile aprire il file", errno);
        // A directory or other non-regular entry with this name is refused, reported as EISDIR.
        if (!S_ISREG(st.st_mode))
            return fallito("Impossibile aprire il file", EISDIR);
        // On a lock failure the descriptor is closed and reset here, so the destructor does not
        // unlock or close it again.
        if (!BloccaByte(m_fd, F_WRLCK, 0, 0)) {
            const int codice = errno;
            ::close(m_fd);
            m_fd = -1;
            return fallito("Impossibile bloccare il file", codice);
        }
        m_locale = SuDiscoLocale(m_fd);
        const std::optional<off_t> lunghezza = LunghezzaAggiornata(m_fd, m_locale);
        if (!lunghezza)
            return fallito("Impossibile leggere il file", errno);
        // The end is measured only after the lock is held, so lines another workstation appended
        // before are not overwritten. Writes go at m_fine, not through O_APPEND.
        m_fine = m_locale ? *lunghezza : FineDelFile(m_fd, *lunghezza);
        m_percorso = m_dati.percorsoDi(nome);
        return true;
    }

    // The record's last lines.
    QString coda() const {
        // A record shorter than kCoda is read whole, from offset 0.
        const off_t inizio = std::max<off_t>(0, m_fine - kCoda);
        QByteArray dati(qsizetype(m_fine - inizio), Qt::Uninitialized);
        const qint64 letti = LeggiAggiornato(m_fd, dati.data(), size_t(dati.size()), inizio, m_locale, dati.size());
        // Only the bytes actually read are decoded. A failed or empty read gives an empty tail, so
        // the daily check finds no line.
        return letti > 0 ? QString::fromUtf8(dati.left(letti)) : QString();
    }

    bool aggiungi(const QString& riga, QString* errore) {
        const QByteArray dati = riga.toUtf8() + '\n';
        qsizetype fatti = 0;
        while (fatti < dati.size()) {
            // Writing at an explicit offset lets a short write continue where it stopped. EINTR
            // retries, and a zero-byte write becomes EIO so the message has a cause.
            const ssize_t n = ::pwrite(m_fd, dati.constData() + fatti, size_t(dati.size() - fatti), m_fine + fatti);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    errno = EIO;
                break;
            }
            fatti += n;
        }
        // m_fine moves only when the whole line is written and synced.
        if (fatti == dati.size() && ::fdatasync(m_fd) == 0) {
            m_fine += dati.size();
            return true;
        }
        if (errore)
            *errore = RigaErrore(QStringLiteral("Impossibile scrivere il file"), m_percorso, errno);
        return false;
    }

private:
    Cartella m_dati;
    int m_fd = -1;
    bool m_locale = true;
    off_t m_fine = 0;
    QString m_percorso;
};

QString riga(Trattamento trattamento, qsizetype prenotazioni, const QDateTime& quando) {
    return RigaTrattamento(trattamento, prenotazioni, quando, QSysInfo::machineHostName(), UtenteCorrente());
}

} // namespace

QString RigaTrattamento(Trattamento trattamento, qsizetype prenotazioni, const QDateTime& quando,
                        const QString& postazione, const QString& utente) {
    const QString sep = QStringLiteral(" | ");
    return FormatDate(quando.date()) + u' ' + quando.time().toString(QStringLiteral("hh:mm:ss")) + sep +
           QStringLiteral("postazione ") + postazione + sep + QStringLiteral("utente ") + utente + sep +
           operazione(trattamento) + sep + QString::number(prenotazioni) +
           (prenotazioni == 1 ? QStringLiteral(" prenotazione") : QStringLiteral(" prenotazioni"));
}

bool AnnotaTrattamento(const QString& cartella, Trattamento trattamento, qsizetype prenotazioni,
                       const QDateTime& quando, QString* errore) {
    Registro registro;
    // The lock is held from apri until registro is destroyed on return.
    return registro.apri(cartella, errore) && registro.aggiungi(riga(trattamento, prenotazioni, quando), errore);
}

std::optional<qsizetype> UnaVoltaAlGiorno(const QString& cartella, Trattamento trattamento, const QDateTime& adesso,
                                          const std::function<qsizetype()>& esegui, QString* errore) {
    Registro registro;
    if (!registro.apri(cartella, errore))
        return std::nullopt;
    // Today's lines start with the date and a space, as in "14/12/2026 ". The operation, framed by
    // its separators, may appear anywhere in the line.
    const QString giorno = FormatDate(adesso.date()) + u' ';
    const QString cosa = QStringLiteral(" | ") + operazione(trattamento) + QStringLiteral(" | ");
    const QString coda = registro.coda();
    for (const QStringView r : QStringView(coda).split(u'\n'))
        if (r.startsWith(giorno) && r.contains(cosa))
            return std::nullopt;
    // esegui runs with the lock held, and its count is recorded even when it is zero. If that line
    // cannot be added, the answer is nullopt although esegui has already run.
    const qsizetype fatte = esegui();
    if (!registro.aggiungi(riga(trattamento, fatte, adesso), errore))
        return std::nullopt;
    return fatte;
}
