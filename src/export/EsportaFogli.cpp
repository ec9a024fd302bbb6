#include "export/EsportaFogli.h"

#include "common/FileSistema.h"

#include "export/EsportaExcel.h"
#include "export/EsportaXlsx.h"
#include "export/TabellaEsportazione.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString erroreDi(const QString& percorso, int codice) {
    return QStringLiteral("%1: %2").arg(QFileInfo(percorso).fileName(), qt_error_string(codice));
}

// A new file, or a second name of an existing one, beside a destination, under the destination's name with a
// random ending; removed when the object ends unless it was moved into place.
class Temporaneo final {
public:
    Temporaneo() = default;
    Temporaneo(const Temporaneo&) = delete;
    Temporaneo& operator=(const Temporaneo&) = delete;
    ~Temporaneo() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_nome.isEmpty())
            ::unlink(m_nome.constData());
    }

    // Creates an empty file, with the permissions of the destination when it exists and otherwise the usual ones
    // of a new file (0666 less the umask).
    bool crea(const QString& destinazione, QString* errore) {
        struct stat st;
        const bool esiste = ::stat(QFile::encodeName(destinazione).constData(), &st) == 0;
        return prova(destinazione, errore, [&](const QByteArray& nome) {
            m_fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0)
                return false;
            if (esiste && ::fchmod(m_fd, st.st_mode & 07777) != 0)
                return false;
            return true;
        });
    }

    // Gives the existing file `origine` a second name.
    bool collega(const QString& origine, QString* errore) {
        const QByteArray o = QFile::encodeName(origine);
        return prova(origine, errore,
                     [&](const QByteArray& nome) { return ::link(o.constData(), nome.constData()) == 0; });
    }

    QString nome() const { return QFile::decodeName(m_nome); }
    int fd() const { return m_fd; }

    // Renames the file to `destinazione`, replacing what is there; false with errno set when that fails.
    bool sposta(const QString& destinazione) {
        if (::rename(m_nome.constData(), QFile::encodeName(destinazione).constData()) != 0)
            return false;
        m_nome.clear();
        return true;
    }

private:
    template <class Fn> bool prova(const QString& vicino, QString* errore, Fn&& crea) {
        for (int tentativo = 0; tentativo < 100; ++tentativo) {
            const QString nome =
                vicino + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, u'0');
            m_nome = QFile::encodeName(nome);
            if (crea(m_nome))
                return true;
            const int codice = errno;
            if (m_fd >= 0) {
                ::close(m_fd);
                m_fd = -1;
                ::unlink(m_nome.constData());
            }
            m_nome.clear();
            if (codice != EEXIST) {
                if (errore)
                    *errore = erroreDi(nome, codice);
                return false;
            }
        }
        if (errore)
            *errore = erroreDi(vicino, EEXIST);
        return false;
    }

    QByteArray m_nome;
    int m_fd = -1;
};

bool sincronizza(const Temporaneo& file, QString* errore) {
    if (::fsync(file.fd()) == 0)
        return true;
    if (errore)
        *errore = erroreDi(file.nome(), errno);
    return false;
}

} // namespace

bool EsportaFogli(const TabellaEsportazione& tabella, const QString& programFolder, const LarghezzeColonne& larghezze,
                  QString* errore, const AvanzamentoEsportazione& avanzamento) {
    const QString xls = PercorsoEsportazione(programFolder);
    const QString xlsx = PercorsoEsportazioneXlsx(programFolder);

    Temporaneo nuovoXls;
    if (!nuovoXls.crea(xls, errore))
        return false;
    {
        QFile file;
        if (!file.open(nuovoXls.fd(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle) ||
            !ScriviExcel(tabella, file, avanzamento)) {
            if (errore)
                *errore = QStringLiteral("%1: %2").arg(QFileInfo(nuovoXls.nome()).fileName(), file.errorString());
            return false;
        }
    }
    if (!sincronizza(nuovoXls, errore))
        return false;

    Temporaneo nuovoXlsx;
    if (!nuovoXlsx.crea(xlsx, errore))
        return false;
    // The workbook is written by name into the same file; the descriptor kept open flushes it afterwards.
    if (!EsportaXlsx(tabella, nuovoXlsx.nome(), larghezze, errore, avanzamento) || !sincronizza(nuovoXlsx, errore))
        return false;

    // The previous .xls under a second name, so that it can be put back should the .xlsx fail to take its place.
    const bool cera = QFileInfo::exists(xls);
    Temporaneo vecchioXls;
    const bool riserva = cera && vecchioXls.collega(xls, nullptr);

    if (!nuovoXls.sposta(xls)) {
        if (errore)
            *errore = erroreDi(xls, errno);
        return false;
    }
    if (!nuovoXlsx.sposta(xlsx)) {
        const int codice = errno;
        if (riserva)
            (void)vecchioXls.sposta(xls);
        else if (!cera)
            (void)QFile::remove(xls);
        if (errore)
            *errore = erroreDi(xlsx, codice);
        (void)SincronizzaCartella(programFolder);
        return false;
    }
    // The renames made durable; a folder that cannot be flushed (some network file systems) is no error, the files
    // themselves having reached the disk.
    (void)SincronizzaCartella(programFolder);
    return true;
}
