// The export into a data folder that another account may write (a folder shared by several workstations): that
// account, swapping names for links to a file of the user's at the worst moment, reaches none of the user's files.
#include "export/ArchivioProva.h"
#include "export/EsportaExcel.h"
#include "export/EsportaFogli.h"
#include "export/TabellaEsportazione.h"
#include "files/CartellaDati.h"
#include "files/CartellaPrivata.h"
#include "files/PuntiDiProva.h"
#include "support/Faults.h"
#include "support/Guasti.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr LarghezzeColonne kLarghezze = {150, 150, 180, 250, 200, 120, 200, 250,
                                         300, 300, 300, 250, 250, 300, 150, 150};
constexpr char kSegreto[] = "the user's own file";

bool esiste(const QString& percorso) {
    struct stat st;
    return ::lstat(QFile::encodeName(percorso).constData(), &st) == 0;
}

bool attendiFile(const QString& percorso, int millisecondi) {
    QElapsedTimer t;
    t.start();
    while (!esiste(percorso)) {
        if (t.elapsed() > millisecondi)
            return false;
        QThread::usleep(100);
    }
    return true;
}

// Puts a link to `vittima` at `percorso`, in place of whatever is there.
void collega(const QByteArray& vittima, const QByteArray& percorso) {
    ::unlink(percorso.constData());
    // The race may lose (the program's file already moved on): the next round tries again.
    (void)!::symlink(vittima.constData(), percorso.constData());
}

// The other account, until told to stop: every temporary of the export it can see beside the two files is turned
// into a link to the victim at once; and when the export signals its worst moment (the workbook's temporary made,
// about to be opened by name), every folder it can move in the data folder is moved away and replaced by one of
// its own holding a link at that temporary's name, and the two files' names become links too.
int attacca(const QString& dati, const QString& segnali, const QByteArray& vittima) {
    const QByteArray d = QFile::encodeName(dati);
    bool colpito = false;
    QElapsedTimer t;
    t.start();
    while (!esiste(segnali + QStringLiteral("/fine")) && t.elapsed() < 120000) {
        QThread::usleep(300);
        DIR* dir = ::opendir(d.constData());
        if (!dir)
            return 20;
        QList<QByteArray> cartelle;
        while (const dirent* voce = ::readdir(dir)) {
            const QByteArray nome(voce->d_name);
            if (nome == "." || nome == "..")
                continue;
            const QByteArray percorso = d + '/' + nome;
            struct stat st;
            if (::lstat(percorso.constData(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode) && !nome.endsWith(".preso"))
                cartelle.append(nome);
            else if (S_ISREG(st.st_mode) && nome.startsWith("Prenotazioni_Tavoli.xls") &&
                     nome != "Prenotazioni_Tavoli.xls" && nome != "Prenotazioni_Tavoli.xlsx")
                collega(vittima, percorso);
        }
        ::closedir(dir);
        QFile ora(segnali + QStringLiteral("/ora"));
        if (!colpito && ora.open(QIODevice::ReadOnly)) {
            const QByteArray temporaneo = ora.readAll();
            for (const QByteArray& c : cartelle) {
                const QByteArray percorso = d + '/' + c;
                if (::rename(percorso.constData(), QByteArray(percorso + ".preso").constData()) == 0 &&
                    ::mkdir(percorso.constData(), 0777) == 0)
                    collega(vittima, percorso + '/' + temporaneo);
            }
            collega(vittima, d + "/Prenotazioni_Tavoli.xls");
            collega(vittima, d + "/Prenotazioni_Tavoli.xlsx");
            colpito = true;
            QFile fatto(segnali + QStringLiteral("/fatto"));
            if (!fatto.open(QIODevice::WriteOnly))
                return 21;
        }
    }
    return colpito ? 0 : 22;
}

} // namespace

class TestEsportazioneCondivisa final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (geteuid() != 0)
            QSKIP("needs root to run the other account as the unprivileged user");
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip not found: install unzip to read the workbook's sheet");
    }

    void anotherAccountReachesNoFileOfTheUsers() {
        QTemporaryDir dir;
        const QString dati = dir.filePath(QStringLiteral("dati"));
        const QString segnali = dir.filePath(QStringLiteral("segnali"));
        const QString vittima = dir.filePath(QStringLiteral("vittima.txt"));
        QVERIFY(QDir().mkpath(dati) && QDir().mkpath(segnali));
        QVERIFY(scrivi(vittima, kSegreto));
        QVERIFY(apriAgliAltri(dati, 0777) && apriAgliAltri(segnali, 0777));
        const QString archivio = dati + QStringLiteral("/2024.tav");
        {
            // Written in one go: a flush per booking would take seconds.
            QByteArray schede;
            for (int i = 0; i < 2000; ++i) {
                TScheda s;
                s.setField(TScheda::Cliente, QStringLiteral("Cliente %1").arg(i));
                schede.append(s.data(), TScheda::Dimensione);
            }
            QVERIFY(scrivi(archivio, schede));
        }
        TabellaEsportazione tabella;
        QVERIFY(tabella.carica(archivio));
        QVERIFY(EsportaFogli(tabella, dati + u'/', kLarghezze)); // an earlier export: the private folder exists

        const pid_t altro = fork();
        if (altro == 0)
            _exit(dropPrivileges() ? attacca(dati, segnali, QFile::encodeName(vittima)) : 10);
        bool rispose = true;
        ImpostaGancioProva([&](const char* punto, const QByteArray& dettaglio) {
            if (QByteArray(punto) != "libro creato")
                return;
            scrivi(segnali + QStringLiteral("/ora"), dettaglio);
            rispose = attendiFile(segnali + QStringLiteral("/fatto"), 30000);
        });
        QString errore;
        const bool esportato = EsportaFogli(tabella, dati + u'/', kLarghezze, &errore);
        ImpostaGancioProva({});
        scrivi(segnali + QStringLiteral("/fine"), {});
        int stato = 0;
        QCOMPARE(waitpid(altro, &stato, 0), altro);
        QVERIFY(WIFEXITED(stato));
        QCOMPARE(WEXITSTATUS(stato), 0);
        QVERIFY(rispose);

        QCOMPARE(leggi(vittima), QByteArray(kSegreto));
        // Real files in place, the export's own.
        QVERIFY2(esportato, qPrintable(errore));
        for (const QString& f : {PercorsoEsportazione(dati + u'/'), PercorsoEsportazioneXlsx(dati + u'/')}) {
            struct stat st;
            QCOMPARE(::lstat(QFile::encodeName(f).constData(), &st), 0);
            QVERIFY2(S_ISREG(st.st_mode) && st.st_uid == 0, qPrintable(f));
        }
        QVERIFY(leggi(PercorsoEsportazione(dati + u'/')).contains(">Cliente 1999<"));
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), PercorsoEsportazioneXlsx(dati + u'/'),
                                              QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(unzip.waitForFinished(60000));
        QVERIFY(unzip.readAllStandardOutput().contains("<t>Cliente 1999</t>"));

        // The other account's folder now stands at the private folder's name: the next export refuses it, says so,
        // and still reaches nothing of the user's.
        QVERIFY(!EsportaFogli(tabella, dati + u'/', kLarghezze, &errore));
        QCOMPARE(errore, QStringLiteral("Impossibile preparare la cartella ") + dati + u'/' +
                             QString::fromLatin1(NomeCartellaPrivata()) +
                             QStringLiteral(": appartiene all'utente «nobody», non a questo: il programma tiene lì i "
                                            "file che sta scrivendo e non può usare una cartella di un altro utente. "
                                            "Cancellarla (se non si riesce, chiedere all'utente «nobody» o "
                                            "all'amministratore del computer di farlo), poi riprovare."));
        QCOMPARE(leggi(vittima), QByteArray(kSegreto));
    }

    // The share is unmounted under the running program: the export, like a save, writes nothing into the bare mount
    // point left at its path (neither the pair nor a private folder) and says why.
    void vanishedShareGetsNothing() {
        QTemporaryDir dir;
        const QString condivisa = dir.filePath(QStringLiteral("condivisa"));
        {
            const DiscoPiccolo montata(condivisa, 8 << 20);
            if (!montata.attivo())
                QSKIP("needs root to mount a small tmpfs");
            QVERIFY(RegistraCartellaDati(condivisa));
        }
        QString errore;
        const bool esportato = EsportaFogli(TabellaEsportazione(), condivisa + u'/', kLarghezze, &errore);
        DimenticaCartellaDati();
        QVERIFY(!esportato);
        QCOMPARE(errore, MessaggioCartellaCambiata(condivisa + u'/'));
        QCOMPARE(nomiIn(condivisa), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestEsportazioneCondivisa)
#include "tst_esportazionecondivisa.moc"
