// A temporary file and the tidying up of another workstation that finds it in the moment between its creation and
// its lock.
#include "files/AttesaCartella.h"
#include "files/Cartella.h"
#include "files/FileTemporaneo.h"
#include "files/PuntiDiProva.h"
#include "support/Guasti.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Counts the waits for the data folder.
struct ContaAttese final : AttesaCartella {
    int volte = 0;
    void attendi(const QString&, const std::function<void()>& lavoro) override {
        ++volte;
        lavoro();
    }
};

} // namespace

class TestFileTemporaneo final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ImpostaGancioProva({}); }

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
            // Another workstation's tidying up holds the file it found and has not removed its name yet (on a network
            // folder this workstation may go on seeing a removed name for a while).
            pulizia = bloccoDiUnAltroProcesso(dir.filePath(QString::fromUtf8(nome)), F_RDLCK, 300);
        });
        ContaAttese attese;
        const AttesaDelThread contate(&attese);

        FileTemporaneo t;
        QVERIFY(t.crea(cartella, QByteArrayLiteral("2024.tav"), 0600));
        QVERIFY(pulizia > 0);
        QCOMPARE(attese.volte, 0);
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
