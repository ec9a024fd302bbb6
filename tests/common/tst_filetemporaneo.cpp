// A temporary file and the tidying up of another workstation that finds it in the moment between its creation and
// its lock.
#include "common/Cartella.h"
#include "common/FileSistema.h"
#include "common/FileTemporaneo.h"
#include "common/PuntiDiProva.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Another workstation's tidying up, as a child process: it takes the shared lock of a temporary it found, reports
// it, and keeps it for `ms` milliseconds without removing the name yet (on a network folder this workstation may
// go on seeing a removed name for a while).
pid_t trattieneComeAbbandonato(const QByteArray& percorso, int ms) {
    int pronto[2];
    if (::pipe(pronto) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(percorso.constData(), O_RDONLY | O_NOFOLLOW);
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &fl) != 0)
            ::_exit(1);
        (void)!::write(pronto[1], "x", 1);
        ::usleep(static_cast<useconds_t>(ms) * 1000);
        ::_exit(0);
    }
    ::close(pronto[1]);
    char c;
    const bool ok = pid > 0 && ::read(pronto[0], &c, 1) == 1;
    ::close(pronto[0]);
    return ok ? pid : -1;
}

} // namespace

class TestFileTemporaneo final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        ImpostaGancioProva({});
        ImpostaAttesaBlocco({});
    }

    // The file a tidying up holds is given up at once, without waiting for it, and another one is made: the
    // tidying up will remove the first one's name.
    void unaPuliziaLoTrattiene() {
        QTemporaryDir dir;
        Cartella cartella;
        QVERIFY(cartella.apri(dir.path()));
        QByteArray trattenuto;
        pid_t pulizia = -1;
        ImpostaGancioProva([&](const char* punto, const QByteArray& nome) {
            if (std::strcmp(punto, "temporaneo creato") != 0 || !trattenuto.isEmpty())
                return;
            trattenuto = nome;
            pulizia = trattieneComeAbbandonato(QFile::encodeName(dir.filePath(QString::fromUtf8(nome))), 300);
        });
        int attese = 0;
        ImpostaAttesaBlocco([&](bool inizio) { attese += inizio; });

        FileTemporaneo t;
        QVERIFY(t.crea(cartella, QByteArrayLiteral("2024.tav"), 0600));
        QVERIFY(pulizia > 0);
        QCOMPARE(attese, 0);
        QVERIFY(!trattenuto.isEmpty());
        QVERIFY(t.nome() != trattenuto);
        QVERIFY(t.nome().startsWith("2024.tav.") && t.nome().endsWith(".tmp"));
        // The one made holds its own lock: a tidying up now leaves it alone.
        RimuoviTemporaneiAbbandonati(cartella, {QByteArrayLiteral("2024.tav")});
        QVERIFY(QFile::exists(dir.filePath(QString::fromUtf8(t.nome()))));
        int stato = -1;
        QCOMPARE(::waitpid(pulizia, &stato, 0), pulizia);
        QVERIFY(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    }
};

QTEST_GUILESS_MAIN(TestFileTemporaneo)
#include "tst_filetemporaneo.moc"
