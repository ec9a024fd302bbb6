#include "export/EsportaFogli.h"

#include "files/Cartella.h"
#include "files/CartellaDati.h"
#include "files/CartellaPrivata.h"
#include "files/FileSistema.h"
#include "files/FileTemporaneo.h"
#include "files/MotivoErrore.h"
#include "files/PuntiDiProva.h"

#include "export/EsportaExcel.h"
#include "export/EsportaXlsx.h"
#include "export/TabellaEsportazione.h"

#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kXls = QStringView(NomeFileEsportazione).toUtf8();
const QByteArray kXlsx = QStringView(NomeFileEsportazioneXlsx).toUtf8();

// Writes straight into a descriptor and keeps the error number of a failed write.
class UscitaDescrittore final : public QIODevice {
public:
    explicit UscitaDescrittore(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int codice() const { return m_codice != 0 ? m_codice : EIO; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dati, qint64 quanti) override {
        qint64 fatti = 0;
        while (fatti < quanti) {
            const ssize_t n = ::write(m_fd, dati + fatti, static_cast<size_t>(quanti - fatti));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_codice = n < 0 ? errno : EIO;
                return -1;
            }
            fatti += n;
        }
        return fatti;
    }

private:
    int m_fd;
    int m_codice = 0;
};

// A file the export replaces keeps the mode its owner gave it; anything else (a new file, another account's, a
// link) gets the mode of a new file.
mode_t modoPer(const Cartella& dati, const QByteArray& nome, mode_t nuovo) {
    struct stat st;
    if (::fstatat(dati.fd(), nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid())
        return st.st_mode & 07777;
    return nuovo;
}

// Temporaries of earlier versions of the program, written beside the two files under
// "<file>.<number>.000…" and left there by a crash; one an hour old belongs to no export still running.
void rimuoviTemporaneiVecchi(const Cartella& dati) {
    static const QRegularExpression modello(QStringLiteral("^Prenotazioni_Tavoli\\.xlsx?\\.\\d{1,8}\\.0{48}$"));
    const qint64 ora = QDateTime::currentSecsSinceEpoch();
    for (const QByteArray& nome : dati.nomi()) {
        struct stat st;
        if (modello.match(QFile::decodeName(nome)).hasMatch() &&
            ::fstatat(dati.fd(), nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            ora - st.st_mtime > 3600)
            ::unlinkat(dati.fd(), nome.constData(), 0);
    }
}

} // namespace

bool EsportaFogli(const TabellaEsportazione& tabella, const QString& programFolder, const LarghezzeColonne& larghezze,
                  QString* errore, const AvanzamentoEsportazione& avanzamento) {
    Cartella dati;
    // Says which file (or folder) of the data folder failed and why.
    auto fallito = [&](const char* cosa, const QByteArray& nome, int codice) {
        if (errore)
            *errore =
                RigaErrore(QString::fromUtf8(cosa), nome.isEmpty() ? programFolder : dati.percorsoDi(nome), codice);
        return false;
    };
    constexpr char scrivere[] = "Impossibile scrivere il file";

    if (!dati.apri(programFolder))
        return fallito("Impossibile aprire la cartella", {}, errno);
    // As for a save: nothing goes into a data folder that is no longer the one the program started on (the bare
    // mount point of a share unmounted meanwhile).
    if (CartellaDatiCambiata(dati)) {
        if (errore)
            *errore = MessaggioCartellaCambiata(programFolder);
        return false;
    }
    (void)RiordinaCartellaPrivata(dati);
    rimuoviTemporaneiVecchi(dati);
    Cartella privata;
    if (!ApriCartellaPrivata(dati, privata, true)) {
        if (errore)
            *errore = RigaCartellaPrivata(dati, errno);
        return false;
    }
    const mode_t nuovo = ModiPerCartella(dati.stato()).file;

    FileTemporaneo xls;
    if (!xls.crea(privata, kXls, modoPer(dati, kXls, nuovo)))
        return fallito(scrivere, kXls, errno);
    {
        UscitaDescrittore uscita(xls.fd());
        if (!ScriviExcel(tabella, uscita, avanzamento))
            return fallito(scrivere, kXls, uscita.codice());
    }
    if (!xls.sincronizza())
        return fallito(scrivere, kXls, errno);

    FileTemporaneo xlsx;
    if (!xlsx.crea(privata, kXlsx, modoPer(dati, kXlsx, nuovo)))
        return fallito(scrivere, kXlsx, errno);
    PuntoDiProva("libro creato", xlsx.nome());
    // The library opens the workbook by its name, reached through the private folder's own descriptor; the sheet
    // is read back and flushed through the descriptor kept of the file made here.
    int codice = 0;
    if (!EsportaXlsx(tabella, QFile::decodeName(privata.percorsoStabile(xlsx.nome())), larghezze, &codice, xlsx.fd(),
                     avanzamento))
        return fallito(scrivere, kXlsx, codice);
    if (!xlsx.sincronizza())
        return fallito(scrivere, kXlsx, errno);
    PuntoDiProva("fogli scritti");

    QByteArray rifiutato;
    if (!SpostaInsieme(privata, dati, {{&xls, kXls}, {&xlsx, kXlsx}}, &rifiutato))
        return fallito("Impossibile sostituire il file", rifiutato.isEmpty() ? kXls : rifiutato, errno);
    return true;
}
