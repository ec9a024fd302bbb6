#include "files/CartellaPrivata.h"
#include "files/PuntiDiProva.h"
#include "register/archive/Archivio.h"
#include "register/archive/CopiaSicurezza.h"
#include "support/Faults.h"
#include "support/Guasti.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Piantato)

namespace {

QByteArray leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void aggiungi(const QString& path, const QByteArray& dati) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    QCOMPARE(f.write(dati), dati.size());
}

void toccaFile(const QString& percorso) {
    QFile f(percorso);
    f.open(QIODevice::WriteOnly);
}

// One booking's worth of bytes, all `c`.
QByteArray scheda(char c) {
    return QByteArray(1935, c);
}

void accoda(const QString& archivio, char c) {
    TArchivio a;
    TScheda s;
    s.assign(scheda(c).constData());
    QVERIFY(a.Apri(archivio));
    QVERIFY(a.Accoda(s));
    QVERIFY(a.Chiudi());
}

// Sets a file's time of change `secondi` into the past.
void invecchia(const QString& percorso, int secondi) {
    const qint64 allora = QDateTime::currentSecsSinceEpoch() - secondi;
    struct timeval tv[2] = {{allora, 0}, {allora, 0}};
    QCOMPARE(::utimes(QFile::encodeName(percorso).constData(), tv), 0);
}

} // namespace

// The daily safety copy made before the first write of a day into a year's archive.
class TestCopiaSicurezza final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString archivio() const { return m_dir->filePath(QStringLiteral("2024.tav")); }
    QString copie() const { return m_dir->filePath(QStringLiteral("backup")); }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        aggiungi(archivio(), QByteArray(3 * 1935, 'a'));
    }

    // The first write of a day finds a copy of the archive as it was before it; later writes of the same day make
    // none, and the next day's first write makes the next copy.
    void unaCopiaAlGiorno() {
        const QDate oggi(2024, 3, 7);
        const QByteArray prima = leggi(archivio());

        const EsitoCopia primo = CopiaDelGiorno(archivio(), oggi);
        QVERIFY(primo.copiata);
        QVERIFY(!primo.errore);
        const QString copia = copie() + QStringLiteral("/2024_2024-03-07.tav");
        QCOMPARE(PercorsoCopia(archivio(), oggi), copia);
        QCOMPARE(leggi(copia), prima);
        QCOMPARE(nomiIn(copie()), QStringList{QStringLiteral("2024_2024-03-07.tav")});

        aggiungi(archivio(), QByteArray(1935, 'b')); // the day's first save
        const EsitoCopia secondo = CopiaDelGiorno(archivio(), oggi);
        QVERIFY(!secondo.copiata);
        QVERIFY(!secondo.errore);
        QCOMPARE(leggi(copia), prima);

        QVERIFY(CopiaDelGiorno(archivio(), oggi.addDays(1)).copiata);
        QCOMPARE(leggi(copie() + QStringLiteral("/2024_2024-03-08.tav")), leggi(archivio()));
    }

    // A year with no archive yet has nothing to protect: no copy and no failure.
    void annoSenzaArchivio() {
        const EsitoCopia e = CopiaDelGiorno(m_dir->filePath(QStringLiteral("2025.tav")), QDate(2025, 1, 2));
        QVERIFY(!e.copiata);
        QVERIFY(!e.errore);
        QVERIFY(!QFileInfo::exists(copie()));
    }

    // Over 31 days with a write each, the copies of the last 30 days stay, of this year and of another; an older
    // copy of another year goes; other files in the folder are never touched.
    void trentaCopie() {
        QVERIFY(QDir().mkpath(copie()));
        const QStringList altri{QStringLiteral("2023_2024-03-10.tav"), QStringLiteral("2024_note.txt"),
                                QStringLiteral("20245_2024-01-01.tav")};
        for (const QString& f : altri + QStringList{QStringLiteral("2023_2024-02-15.tav")})
            aggiungi(copie() + u'/' + f, "x");

        const QDate primo(2024, 2, 15); // the days run across the end of a leap February
        for (int giorno = 0; giorno < 31; ++giorno) {
            QVERIFY(CopiaDelGiorno(archivio(), primo.addDays(giorno)).copiata);
            aggiungi(archivio(), QByteArray(1935, char('A' + giorno % 26)));
        }
        QStringList attese = altri;
        for (int giorno = 1; giorno < 31; ++giorno)
            attese << QFileInfo(PercorsoCopia(archivio(), primo.addDays(giorno))).fileName();
        attese.sort();
        QCOMPARE(nomiIn(copie()), attese);
        // The last copy holds every write but the last day's.
        QCOMPARE(leggi(PercorsoCopia(archivio(), primo.addDays(30))).size(), qint64(33) * 1935);
    }

    // A copy that cannot be made says why, leaves nothing under the copy's final name and no half copy behind.
    void copiaNonRiuscita_data() {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("a file named backup in the way") << QStringLiteral("file") << QStringLiteral("c'è un file");
        QTest::newRow("a backup folder the user cannot write")
            << QStringLiteral("utente") << QStringLiteral("mancano i privilegi");
        QTest::newRow("a file size limit smaller than the archive")
            << QStringLiteral("limite") << QStringLiteral("dimensione massima");
    }
    void copiaNonRiuscita() {
        QFETCH(QString, guasto);
        QFETCH(QString, motivo);
        if (guasto == QLatin1String("file"))
            aggiungi(copie(), "non una cartella");
        if (guasto == QLatin1String("utente")) // the archive stays readable, the folder of the copies does not
            QVERIFY(makeReadOnlyFolderForNobody(copie()));

        const int esito = runInChild([&] {
            if (guasto == QLatin1String("utente") && !dropPrivileges())
                return 10;
            std::unique_ptr<FileSizeLimit> limite;
            if (guasto == QLatin1String("limite"))
                limite = std::make_unique<FileSizeLimit>(1935);
            const EsitoCopia e = CopiaDelGiorno(archivio(), QDate(2024, 3, 7));
            if (e.copiata || !e.errore)
                return 11;
            if (!e.errore->contains(motivo))
                return 12;
            const QString avviso = AvvisoCopiaNonRiuscita(e);
            return avviso.startsWith(QStringLiteral("Attenzione: non è stato possibile creare la copia di sicurezza "
                                                    "giornaliera dell'archivio.\r\n\r\n")) &&
                           avviso.endsWith(*e.errore)
                       ? 0
                       : 13;
        });
        QCOMPARE(esito, 0);
        if (QFileInfo(copie()).isDir())
            QVERIFY(QDir(copie()).isEmpty());
        QCOMPARE(leggi(archivio()).size(), qint64(3) * 1935);
    }

    // Nothing in backup/ is followed through a link: neither the folder itself nor a link at today's name. The copy
    // is not made, and the register is told why instead of skipping it silently.
    void nessunCollegamentoSeguito_data() {
        QTest::addColumn<bool>("cartella"); // the link is backup/ itself, else today's copy
        QTest::newRow("backup/ a link to another account's folder") << true;
        QTest::newRow("a link at today's copy") << false;
    }
    void nessunCollegamentoSeguito() {
        QFETCH(bool, cartella);
        const QString altrove = m_dir->filePath(QStringLiteral("altrove"));
        QVERIFY(QDir().mkpath(altrove));
        const QString bersaglio = altrove + QStringLiteral("/mio.txt");
        aggiungi(bersaglio, "mio");
        const QDate oggi(2024, 3, 7);
        if (cartella) {
            QVERIFY(QFile::link(altrove, copie()));
        } else {
            QVERIFY(QDir().mkpath(copie()));
            QVERIFY(QFile::link(bersaglio, PercorsoCopia(archivio(), oggi)));
        }
        for (int volta = 0; volta < 2; ++volta) {
            const EsitoCopia e = CopiaDelGiorno(archivio(), oggi);
            QVERIFY(!e.copiata);
            QVERIFY(e.errore);
            QVERIFY2(e.errore->endsWith(QStringLiteral(": al suo posto c'è un collegamento simbolico, che il programma "
                                                       "non segue.")),
                     qPrintable(*e.errore));
        }
        QCOMPARE(nomiIn(altrove), QStringList{QStringLiteral("mio.txt")});
        QCOMPARE(leggi(bersaglio), QByteArray("mio"));
        QVERIFY(temporaneiIn(m_dir->path()).isEmpty());
    }

    // What another account puts at the archive's name is never copied: the copy is refused within a moment, names
    // what it found, and nothing of the file it leads to reaches backup/.
    void archivioPiantatoNonCopiato_data() {
        QTest::addColumn<Piantato>("cosa");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("a link to the user's secret")
            << Piantato::Collegamento << QStringLiteral("al suo posto c'è un collegamento simbolico");
        QTest::newRow("a FIFO") << Piantato::Fifo << QStringLiteral("non è un file normale ma una FIFO");
        QTest::newRow("a hard link to a file outside the folder")
            << Piantato::CollegamentoFisico << QStringLiteral("è un collegamento a un file che ha anche un altro nome");
    }
    void archivioPiantatoNonCopiato() {
        QFETCH(Piantato, cosa);
        QFETCH(QString, motivo);
        const QString altrove = m_dir->filePath(QStringLiteral("altrove"));
        QVERIFY(QDir().mkpath(altrove));
        const QString segreto = altrove + QStringLiteral("/segreto.txt");
        aggiungi(segreto, "the user's secret");
        // A hard link needs a file the other account may write (fs.protected_hardlinks).
        QCOMPARE(::chmod(QFile::encodeName(segreto).constData(), cosa == Piantato::CollegamentoFisico ? 0666 : 0600),
                 0);
        QVERIFY(apriAgliAltri(m_dir->path(), 0777) && apriAgliAltri(altrove, 0755));
        QVERIFY(QFile::remove(archivio()));
        QVERIFY(piantaDaUnAltroAccount(archivio(), cosa, segreto));

        QElapsedTimer tempo;
        tempo.start();
        const EsitoCopia e = CopiaDelGiorno(archivio(), QDate(2024, 3, 7));
        QVERIFY(tempo.elapsed() < 1000);
        QVERIFY(!e.copiata);
        QVERIFY(e.errore);
        QVERIFY2(e.errore->startsWith(QStringLiteral("Impossibile leggere l'archivio ") + archivio() +
                                      QStringLiteral(": ") + motivo),
                 qPrintable(*e.errore));
        QVERIFY(nomiIn(copie()).isEmpty());
        QCOMPARE(leggi(segreto), QByteArray("the user's secret"));
        QVERIFY(temporaneiIn(m_dir->path()).isEmpty());
    }

    // A copy killed at its worst point (written whole, not yet given its name) leaves its temporary in the private
    // folder and nothing under a copy's name; the next copy removes it, and the hidden temporaries that earlier
    // versions left in backup/ once they are an hour old.
    void copiaInterrottaRimossaDallaSuccessiva() {
        const QDate oggi(2024, 3, 7);
        QVERIFY(uccisoIn("copia scritta", {}, [&] { (void)CopiaDelGiorno(archivio(), oggi); }));
        QCOMPARE(temporaneiIn(m_dir->path()).size(), 1);
        // The copy's name, six hex digits and the program's ending.
        QVERIFY2(QRegularExpression(QStringLiteral("^2024_2024-03-07\\.tav\\.[0-9a-f]{6}\\.tmp$"))
                     .match(temporaneiIn(m_dir->path()).at(0))
                     .hasMatch(),
                 qPrintable(temporaneiIn(m_dir->path()).join(u' ')));
        QVERIFY(nomiIn(copie()).isEmpty());

        const QString vecchio = copie() + QStringLiteral("/.2024_2024-03-01.tav.Ab3dE9");
        const QString recente = copie() + QStringLiteral("/.2024_2024-03-06.tav.xY12zQ");
        aggiungi(vecchio, "a crash's half copy");
        aggiungi(recente, "a copy being written by an earlier version");
        invecchia(vecchio, 7200);
        QVERIFY(CopiaDelGiorno(archivio(), oggi.addDays(1)).copiata);
        QVERIFY(temporaneiIn(m_dir->path()).isEmpty());
        QCOMPARE(nomiIn(copie()),
                 QStringList({QStringLiteral(".2024_2024-03-06.tav.xY12zQ"), QStringLiteral("2024_2024-03-08.tav")}));
    }

    // Before copying, the copy must leave the archive's size again plus the margin free, so that it can never be
    // what fills the disk under the saves that follow it: otherwise it is skipped, with the reason, and the save
    // goes on. Shown on a small tmpfs.
    void copiaCheLasciaSpazio_data() {
        QTest::addColumn<qint64>("archivio");
        QTest::addColumn<qint64>("liberoDopo"); // free bytes left with the archive in place; -1: as the disk leaves
        QTest::addColumn<bool>("copiata");
        constexpr qint64 MiB = 1 << 20;
        QTest::newRow("room for the copy and the saves after it") << 2 * MiB << qint64(-1) << true;
        QTest::newRow("room for the copy, none for a save after it") << 2 * MiB << 2 * MiB + 1000 << false;
        QTest::newRow("the archive nearly filling the disk") << 40 * MiB << qint64(-1) << false;
    }
    void copiaCheLasciaSpazio() {
        QFETCH(qint64, archivio);
        QFETCH(qint64, liberoDopo);
        QFETCH(bool, copiata);
        const QString cartella = m_dir->filePath(QStringLiteral("disco"));
        const DiscoPiccolo disco(cartella, 64 << 20);
        if (!disco.attivo())
            QSKIP("needs root to mount a small tmpfs");
        const QString anno = cartella + QStringLiteral("/2024.tav");
        aggiungi(anno, QByteArray(archivio / 1935 * 1935, 'a'));
        if (liberoDopo >= 0)
            QVERIFY(disco.riempi(QStringLiteral("altro"), liberoDopo));

        const EsitoCopia e = CopiaDelGiorno(anno, QDate(2024, 3, 7));
        QCOMPARE(e.copiata, copiata);
        if (!copiata) {
            QVERIFY(e.errore);
            QVERIFY2(e.errore->contains(QStringLiteral(" non eseguita per non riempire il disco: ci sono ")),
                     qPrintable(*e.errore));
            QVERIFY(!QFileInfo::exists(PercorsoCopia(anno, QDate(2024, 3, 7))));
        }
        // The save itself.
        accoda(anno, 'b');
        QCOMPARE(QFileInfo(anno).size(), archivio / 1935 * 1935 + 1935);
    }

    // Within the 30 days, every copy together stays within the total allowed: the oldest go first, whatever their
    // year, and the copy just made always stays.
    void copieEntroLaDimensioneTotale() {
        const qint64 s = 3 * 1935;
        QVERIFY(QDir().mkpath(copie()));
        aggiungi(copie() + QStringLiteral("/2023_2023-12-31.tav"), QByteArray(s, 'v'));
        LimitiCopie limiti;
        limiti.totale = 3 * s;
        for (int giorno = 1; giorno <= 4; ++giorno)
            QVERIFY(CopiaDelGiorno(archivio(), QDate(2024, 3, giorno), limiti).copiata);
        QCOMPARE(nomiIn(copie()),
                 QStringList({QStringLiteral("2024_2024-03-02.tav"), QStringLiteral("2024_2024-03-03.tav"),
                              QStringLiteral("2024_2024-03-04.tav")}));
        limiti.totale = s - 1;
        QVERIFY(CopiaDelGiorno(archivio(), QDate(2024, 3, 5), limiti).copiata);
        QCOMPARE(nomiIn(copie()), QStringList{QStringLiteral("2024_2024-03-05.tav")});
    }

    // Two workstations make the day's first copy at once. B looks, finds no copy, and is held (as a slow machine
    // would be) until A has made the copy and saved the day's first booking. The copy stays the archive as it was
    // before that booking: B asks again under the archive's lock and finds the copy made.
    void primaCopiaDelGiornoDaDue() {
        const QDate oggi(2024, 3, 7);
        const QByteArray prima = leggi(archivio());
        const QString bFerma = m_dir->filePath(QStringLiteral("b-fermo"));
        const QString aFatto = m_dir->filePath(QStringLiteral("a-fatto"));
        const pid_t b = fork();
        if (b == 0) {
            ImpostaGancioProva([&](const char* punto, const QByteArray&) {
                if (QByteArray(punto) == "copia: prima del blocco") {
                    toccaFile(bFerma);
                    attendiFile(aFatto);
                }
            });
            const EsitoCopia e = CopiaDelGiorno(archivio(), oggi);
            if (e.errore)
                _exit(2);
            accoda(archivio(), 'B');
            _exit(e.copiata ? 1 : 0);
        }
        QVERIFY(attendiFile(bFerma));
        QVERIFY(CopiaDelGiorno(archivio(), oggi).copiata);
        accoda(archivio(), 'A');
        toccaFile(aFatto);
        int stato = 0;
        QCOMPARE(waitpid(b, &stato, 0), b);
        QVERIFY(WIFEXITED(stato));
        QCOMPARE(WEXITSTATUS(stato), 0); // B made no copy of its own
        QCOMPARE(leggi(PercorsoCopia(archivio(), oggi)), prima);
        QCOMPARE(leggi(archivio()), prima + scheda('A') + scheda('B'));
    }

    // Two workstations copy at once, both before the day's first booking (as a file system whose cached names lag
    // behind would let them): B finishes its copy when A's is already in place. A's copy, the first complete one,
    // stays; B's is dropped, not renamed over it.
    void laPrimaCopiaCompletaResta() {
        const QDate oggi(2024, 3, 7);
        const QString copia = PercorsoCopia(archivio(), oggi);
        const QString bFerma = m_dir->filePath(QStringLiteral("b-fermo"));
        const pid_t b = fork();
        if (b == 0) {
            ImpostaGancioProva([&](const char* punto, const QByteArray&) {
                if (QByteArray(punto) == "copia scritta") {
                    toccaFile(bFerma);
                    attendiFile(copia);
                }
            });
            const EsitoCopia e = CopiaDelGiorno(archivio(), oggi);
            _exit(e.errore ? 2 : e.copiata ? 1 : 0);
        }
        QVERIFY(attendiFile(bFerma));
        QVERIFY(CopiaDelGiorno(archivio(), oggi).copiata);
        struct stat prima;
        QCOMPARE(::stat(QFile::encodeName(copia).constData(), &prima), 0);
        int stato = 0;
        QCOMPARE(waitpid(b, &stato, 0), b);
        QVERIFY(WIFEXITED(stato));
        QCOMPARE(WEXITSTATUS(stato), 0);
        struct stat dopo;
        QCOMPARE(::stat(QFile::encodeName(copia).constData(), &dopo), 0);
        QCOMPARE(dopo.st_ino, prima.st_ino);
        QVERIFY(temporaneiIn(m_dir->path()).isEmpty());
    }

    // Two processes save on the same days at the same moment, each making the day's copy first: every day's copy
    // is the archive before that day's first booking, and no temporary is left.
    void dueProcessiInsieme() {
        constexpr int kGiorni = 40;
        const QDate primo(2024, 1, 1);
        auto processo = [&](char chi, char altro) {
            for (int g = 0; g < kGiorni; ++g) {
                toccaFile(m_dir->filePath(QStringLiteral("%1-%2").arg(QLatin1Char(chi)).arg(g)));
                if (!attendiFile(m_dir->filePath(QStringLiteral("%1-%2").arg(QLatin1Char(altro)).arg(g))))
                    return 3;
                const EsitoCopia e = CopiaDelGiorno(archivio(), primo.addDays(g));
                if (e.errore)
                    return 2;
                accoda(archivio(), chi);
            }
            return 0;
        };
        QList<pid_t> figli;
        for (const auto& [chi, altro] : {std::pair{'A', 'B'}, std::pair{'B', 'A'}}) {
            const pid_t p = fork();
            if (p == 0)
                _exit(processo(chi, altro));
            figli.append(p);
        }
        for (pid_t p : figli) {
            int stato = 0;
            QCOMPARE(waitpid(p, &stato, 0), p);
            QVERIFY(WIFEXITED(stato));
            QCOMPARE(WEXITSTATUS(stato), 0);
        }
        const QByteArray archivioFinale = leggi(archivio());
        QCOMPARE(archivioFinale.size(), (3 + 2 * kGiorni) * 1935);
        for (int g = kGiorni - CopieConservate; g < kGiorni; ++g) {
            const QByteArray copia = leggi(PercorsoCopia(archivio(), primo.addDays(g)));
            QCOMPARE(copia.size(), (3 + 2 * g) * 1935);
            QVERIFY(archivioFinale.startsWith(copia));
        }
        QVERIFY(temporaneiIn(m_dir->path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCopiaSicurezza)
#include "tst_copiasicurezza.moc"
