#include "app/CartellaCondivisa.h"
#include "app/Postazione.h"
#include "app/Processi.h"
#include "files/CartellaDati.h"
#include "files/CartellaPrivata.h"
#include "files/TipoFileSistema.h"
#include "register/archive/Archivio.h"
#include "support/Recorders.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kScript = QStringLiteral(ORNELTA_SOURCE_DIR "/tests/app/cartelle_di_rete.sh");
const QString kRadice = QStringLiteral(ORNELTA_CARTELLE_DI_RETE);

QString gluster() {
    return kRadice + QStringLiteral("/glusterfs");
}
QString sshfs() {
    return kRadice + QStringLiteral("/sshfs");
}

// Runs the script that starts and stops the shared folders; its output when it fails.
std::optional<QString> script(const QString& azione, const QString& cartella, const QString& montaggio = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kScript, montaggio.isEmpty() ? QStringList{azione, cartella} : QStringList{azione, cartella, montaggio});
    if (!p.waitForFinished(180000))
        return QStringLiteral("%1 %2 did not end").arg(azione, cartella);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAll());
    return std::nullopt;
}

// What one workstation was told of its saves: each booking's last name and its position, and the save times.
struct Conferme {
    QMap<QString, qint64> posizione; // by the booking's first name
    QMap<QString, QString> nome;     // its last name ("... bis" once rewritten)
    QList<qint64> millisecondi;      // of every new booking
    QList<QString> ordine;           // of confirmation
};

// Reads a workstation's answers up to "fatto"; an empty text, or what went wrong.
QString leggiConferme(Figlio& f, Conferme& c, int fermaDopo = 0) {
    for (;;) {
        const QByteArray riga = f.attendi({"confermata ", "riscritta ", "fatto", "errore"}, 240000);
        if (riga == "fatto")
            return {};
        const QList<QByteArray> parti = riga.split(' ');
        if (riga.startsWith("confermata ") && parti.size() == 4) {
            const QString nome = QString::fromUtf8(parti[1]);
            c.posizione[nome] = parti[2].toLongLong();
            c.nome[nome] = nome;
            c.millisecondi << parti[3].toLongLong();
            c.ordine << nome;
            if (fermaDopo > 0 && c.ordine.size() == fermaDopo)
                return {};
        } else if (riga.startsWith("riscritta ") && parti.size() == 5) {
            const QString nome = QString::fromUtf8(parti[1]);
            if (c.posizione.value(nome) != parti[3].toLongLong())
                return QStringLiteral("the rewrite of %1 landed at %2").arg(nome, QString::fromUtf8(parti[3]));
            c.nome[nome] = nome + QStringLiteral(" bis");
        } else {
            return f.descrivi();
        }
    }
}

qint64 mediana(QList<qint64> valori) {
    if (valori.isEmpty())
        return -1;
    std::sort(valori.begin(), valori.end());
    return valori.at(valori.size() / 2);
}

// Every booking in the archive (as the server's brick holds it), in order: its name when whole, else empty.
QStringList prenotazioniSulServer(const QString& anno) {
    // Read on the brick itself, where GlusterFS keeps a second name of every file (under .glusterfs/): the program
    // would rightly refuse to open it, so it is read here as plain bytes.
    QFile f(gluster() + QStringLiteral("/brick/b/") + anno + QStringLiteral(".tav"));
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no archive)")};
    const QByteArray dati = f.readAll();
    QStringList nomi;
    TScheda s;
    for (qsizetype inizio = 0; inizio + TScheda::Dimensione <= dati.size(); inizio += TScheda::Dimensione) {
        s.assign(dati.constData() + inizio);
        nomi << NomeSeIntera(s);
    }
    return nomi;
}

// Every booking confirmed to `c` stands whole at the position it was given, as it was last saved.
QString confermeAlLoroPosto(const Conferme& c, const QStringList& archivio) {
    for (auto it = c.posizione.cbegin(); it != c.posizione.cend(); ++it) {
        const QString atteso = c.nome.value(it.key());
        const QString visto = archivio.value(it.value() - 1, QStringLiteral("(beyond the end)"));
        if (visto != atteso)
            return QStringLiteral("%1 confirmed at %2, which holds \"%3\"").arg(atteso).arg(it.value()).arg(visto);
    }
    return {};
}

bool avviaPostazione(Figlio& f, const QString& cartella, QByteArray* esito = nullptr) {
    if (!f.avvia({QStringLiteral("--postazione"), cartella}))
        return false;
    const QByteArray riga = f.attendi({"pronta", "rifiutata"});
    if (esito)
        *esito = riga;
    return riga == "pronta";
}

// The booking at `posizione` of a year on the server's brick, read as plain bytes as above.
TScheda schedaSulServer(const QString& anno, qint64 posizione) {
    QFile f(gluster() + QStringLiteral("/brick/b/") + anno + QStringLiteral(".tav"));
    TScheda s;
    if (f.open(QIODevice::ReadOnly) && f.seek((posizione - 1) * TScheda::Dimensione)) {
        const QByteArray dati = f.read(TScheda::Dimensione);
        if (dati.size() == TScheda::Dimensione)
            s.assign(dati.constData());
    }
    return s;
}

// The same, its name when whole.
QString sulServer(const QString& anno, qint64 posizione) {
    return NomeSeIntera(schedaSulServer(anno, posizione));
}

// A booking of the tests, with its tables and notes.
TScheda prenotazione(const QString& nome, const QString& note = {}) {
    TScheda s;
    s.setField(TScheda::GiornoRit, QStringLiteral("01"));
    s.setField(TScheda::MeseRit, QStringLiteral("Maggio"));
    s.setField(TScheda::Cliente, nome);
    s.setField(TScheda::Note, note);
    return s;
}

// Reads "salvataggio N POSIZIONE" and the N boxes that follow it.
QList<RecordingDialogs::Box> salvataggio(Figlio& f, QByteArray* posizione = nullptr) {
    const QList<QByteArray> parti = f.attendi({"salvataggio "}).split(' ');
    if (posizione)
        *posizione = parti.value(2);
    QList<RecordingDialogs::Box> out;
    for (int i = 0; i < parti.value(1).toInt(); ++i) {
        const QList<QByteArray> box = f.attendi({"box "}).split(' ');
        out.append({BoxKind(box.value(1).toInt()), QString::fromUtf8(QByteArray::fromBase64(box.value(2)))});
    }
    return out;
}

// A child of this test on another machine with this machine's name (a clone): in a mount namespace of its own, the
// kernel's boot id is another one.
bool avviaGemello(Figlio& f, const QString& cartella, int periodo, QTemporaryDir& dir) {
    const QString id = dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QFile file(id);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + '\n');
    file.close();
    return f.avviaCon(QStringLiteral("unshare"),
                      {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                       QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                       QStringLiteral("mount --bind \"$1\" /proc/sys/kernel/random/boot_id && exec \"$2\" "
                                      "--presidio \"$3\" \"$4\""),
                       QStringLiteral("sh"), id, QCoreApplication::applicationFilePath(), cartella,
                       QString::number(periodo)});
}

QList<RecordingDialogs::Box> boxesDi(const Figlio& f) {
    QList<RecordingDialogs::Box> out;
    for (const QByteArray& riga : f.righe()) {
        const QList<QByteArray> parti = riga.split(' ');
        if (parti.size() == 3 && parti[0] == "box")
            out.append({BoxKind(parti[1].toInt()), QString::fromUtf8(QByteArray::fromBase64(parti[2]))});
    }
    return out;
}

} // namespace

// Several workstations on one shared folder, on real network file systems: a GlusterFS volume with its default
// settings (its server in a network namespace of its own) and two sshfs mounts of one folder. Run as root.
class TestCartellaCondivisa final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        const auto errore = script(QStringLiteral("glusterfs"), gluster());
        QVERIFY2(!errore, qPrintable(errore.value_or(QString())));
    }
    void cleanupTestCase() {
        const auto g = script(QStringLiteral("ferma"), gluster());
        const auto s = script(QStringLiteral("ferma"), sshfs());
        QVERIFY2(!g && !s, qPrintable(g.value_or(QString()) + s.value_or(QString())));
    }

    // Two workstations save several hundred bookings each at the same moment, rewriting every tenth, while a third
    // reads. Every save is confirmed, every booking confirmed stands whole at its position, no reader sees a booking
    // made of two, and each workstation's next action sees the other's last save.
    void glusterfsDueScrittoriEUnLettore() {
        constexpr int kSchede = 300;
        Figlio a, b, lettore;
        QVERIFY2(avviaPostazione(a, gluster() + QStringLiteral("/a")), qPrintable(a.descrivi()));
        QVERIFY2(avviaPostazione(b, gluster() + QStringLiteral("/b")), qPrintable(b.descrivi()));
        // GlusterFS passes the locks to its server: nothing to tell the user.
        QVERIFY(boxesDi(a).isEmpty());
        QTemporaryDir locale;
        const QString basta = locale.filePath(QStringLiteral("basta"));
        QVERIFY(lettore.avvia({QStringLiteral("--lettore"), gluster() + QStringLiteral("/c/"), basta}));

        QElapsedTimer t;
        t.start();
        a.comando("salva A 1 " + QByteArray::number(kSchede) + " riscrivi");
        b.comando("salva B 1 " + QByteArray::number(kSchede) + " riscrivi");
        Conferme ca, cb;
        const QString ea = leggiConferme(a, ca);
        const QString eb = leggiConferme(b, cb);
        const qint64 durata = t.elapsed();
        QFile(basta).open(QIODevice::WriteOnly);
        QVERIFY2(ea.isEmpty(), qPrintable(ea));
        QVERIFY2(eb.isEmpty(), qPrintable(eb));
        QCOMPARE(ca.posizione.size(), kSchede);
        QCOMPARE(cb.posizione.size(), kSchede);

        const QByteArray letto = lettore.attendi({"letture "});
        const QList<QByteArray> parti = letto.split(' ');
        QVERIFY2(parti.size() >= 4, qPrintable(lettore.descrivi()));
        qInfo("GlusterFS: 2 x %d saves in %lld ms; the reader read %s bookings, %s torn", kSchede, durata,
              parti[1].constData(), parti[3].constData());
        QVERIFY2(parti[1].toLongLong() > kSchede, letto.constData());
        QVERIFY2(parti[3] == "0", letto.constData());

        const QStringList archivio = prenotazioniSulServer(QStringLiteral("2024"));
        QCOMPARE(archivio.size(), 2 * kSchede);
        QVERIFY2(!archivio.contains(QString()), "a booking on the server is not whole");
        QString errore = confermeAlLoroPosto(ca, archivio);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
        errore = confermeAlLoroPosto(cb, archivio);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
        // The two workstations' saves did meet: their bookings alternate in the archive.
        int tratti = 0;
        for (qsizetype i = 0; i < archivio.size(); ++i)
            tratti += i == 0 || archivio[i].at(0) != archivio[i - 1].at(0);
        QVERIFY2(tratti > 2, qPrintable(QString::number(tratti)));

        // Each one's next action shows the last booking, whoever saved it.
        for (Figlio* f : {&a, &b}) {
            f->comando("ultimo");
            QCOMPARE(f->attendi({"ultimo "}),
                     "ultimo " + QByteArray::number(2 * kSchede) + ' ' + archivio.last().toUtf8());
        }
    }

    // Right after one workstation's confirmed save, the other's next action shows it, again and again; and the time
    // a save takes here and on a local disk.
    void glusterfsLaProssimaAzioneVedeIlSalvataggio() {
        Figlio a, b, localeFiglio;
        QVERIFY2(avviaPostazione(a, gluster() + QStringLiteral("/a")), qPrintable(a.descrivi()));
        QVERIFY2(avviaPostazione(b, gluster() + QStringLiteral("/b")), qPrintable(b.descrivi()));
        for (Figlio* f : {&a, &b}) {
            f->comando("anno 2026");
            QCOMPARE(f->attendi({"anno"}), QByteArray("anno"));
        }
        constexpr int kGiri = 15;
        int mancate = 0;
        QList<qint64> ritardiStat;
        for (int giro = 1; giro <= kGiri; ++giro) {
            for (auto [scrive, legge, chi] : {std::tuple{&a, &b, "V"}, std::tuple{&b, &a, "W"}}) {
                scrive->comando(QByteArray("salva ") + chi + ' ' + QByteArray::number(giro) + ' ' +
                                QByteArray::number(giro));
                const QByteArray conferma = scrive->attendi({"confermata ", "errore"});
                QVERIFY2(conferma.startsWith("confermata "), qPrintable(scrive->descrivi()));
                QCOMPARE(scrive->attendi({"fatto"}), QByteArray("fatto"));
                const QList<QByteArray> parti = conferma.split(' ');
                legge->comando("ultimo");
                if (legge->attendi({"ultimo "}) != "ultimo " + parti[2] + ' ' + parti[1])
                    ++mancate;
                // What a program that only asks for the length sees through a third mount, for the README.
                if (giro <= 3) {
                    QElapsedTimer t;
                    t.start();
                    const QByteArray file = QFile::encodeName(gluster() + QStringLiteral("/c/2026.tav"));
                    struct stat st;
                    while (t.elapsed() < 10000 && (::stat(file.constData(), &st) != 0 ||
                                                   st.st_size < parti[2].toLongLong() * TScheda::Dimensione))
                        QTest::qSleep(10);
                    ritardiStat << t.elapsed();
                }
            }
        }
        QCOMPARE(mancate, 0);

        // A fragment shorter than a booking, left at the end by a third workstation, is written over by the next
        // save, which takes the position after the last whole booking.
        QFile coda(gluster() + QStringLiteral("/c/2026.tav"));
        QVERIFY(coda.open(QIODevice::Append));
        QCOMPARE(coda.write(QByteArray(100, 'x')), qint64(100));
        coda.close();
        a.comando("salva F 1 1");
        const QByteArray sopra = a.attendi({"confermata ", "errore"});
        QCOMPARE(a.attendi({"fatto"}), QByteArray("fatto"));
        QCOMPARE(sopra.split(' ').value(2), QByteArray::number(2 * kGiri + 1));
        QCOMPARE(QFileInfo(gluster() + QStringLiteral("/brick/b/2026.tav")).size(),
                 qint64(2 * kGiri + 1) * TScheda::Dimensione);
        QCOMPARE(prenotazioniSulServer(QStringLiteral("2026")).last(), NomePrenotazione(QStringLiteral("F"), 1));

        // One workstation alone, here and on a local disk.
        Conferme qui, suDisco;
        a.comando("salva S 1 40");
        QCOMPARE(leggiConferme(a, qui), QString());
        QTemporaryDir disco;
        QVERIFY2(avviaPostazione(localeFiglio, disco.path()), qPrintable(localeFiglio.descrivi()));
        localeFiglio.comando("salva S 1 40");
        QCOMPARE(leggiConferme(localeFiglio, suDisco), QString());
        qInfo("the next action missed the other's save %d times in %d; a length asked through a third mount was "
              "current after %lld, %lld, %lld ms",
              mancate, 2 * kGiri, ritardiStat.value(0), ritardiStat.value(1), ritardiStat.value(2));
        qInfo("one save (median of 40): %lld ms on GlusterFS, %lld ms on the local disk", mediana(qui.millisecondi),
              mediana(suDisco.millisecondi));
    }

    // A workstation killed in the middle of its saves: the other goes on (the lock is freed), nothing that was
    // confirmed is lost and no booking is torn.
    void glusterfsUnaPostazioneUccisa() {
        Figlio a, b;
        QVERIFY2(avviaPostazione(a, gluster() + QStringLiteral("/a")), qPrintable(a.descrivi()));
        QVERIFY2(avviaPostazione(b, gluster() + QStringLiteral("/b")), qPrintable(b.descrivi()));
        for (Figlio* f : {&a, &b}) {
            f->comando("anno 2025");
            QCOMPARE(f->attendi({"anno"}), QByteArray("anno"));
        }
        a.comando("salva K 1 400");
        b.comando("salva L 1 150");
        Conferme ca, cb;
        QCOMPARE(leggiConferme(a, ca, 60), QString());
        ::kill(static_cast<pid_t>(a.processo().processId()), SIGKILL);
        QVERIFY(a.processo().waitForFinished(30000));
        QCOMPARE(leggiConferme(b, cb), QString());
        // Confirmations already written when it was killed still count.
        a.attendi({"fatto"}, 0);
        for (const QByteArray& riga : a.righe()) {
            const QList<QByteArray> parti = riga.split(' ');
            if (parti.size() == 4 && parti[0] == "confermata") {
                ca.posizione[QString::fromUtf8(parti[1])] = parti[2].toLongLong();
                ca.nome[QString::fromUtf8(parti[1])] = QString::fromUtf8(parti[1]);
            }
        }

        const QStringList archivio = prenotazioniSulServer(QStringLiteral("2025"));
        const qsizetype confermate = ca.posizione.size() + cb.posizione.size();
        // At most the one save in flight when the process died, whole, beside the confirmed ones.
        QVERIFY2(archivio.size() == confermate || archivio.size() == confermate + 1,
                 qPrintable(QStringLiteral("%1 in the archive, %2 confirmed").arg(archivio.size()).arg(confermate)));
        QVERIFY2(!archivio.contains(QString()), "a booking on the server is not whole");
        QString errore = confermeAlLoroPosto(ca, archivio);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
        errore = confermeAlLoroPosto(cb, archivio);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
        qInfo("killed after %lld confirmed saves; %lld bookings in the archive for %lld confirmed",
              qint64(ca.posizione.size()), qint64(archivio.size()), qint64(confermate));
    }

    // Two workstations make the day's first save into a year at the same moment, right after a third one saved:
    // the day's copy is the archive as the server had it before that day's first write, whichever copy is taken
    // last, and no temporary copy is left behind.
    void glusterfsLaPrimaCopiaDelGiornoInsieme() {
        Figlio a, b;
        QVERIFY2(avviaPostazione(a, gluster() + QStringLiteral("/a")), qPrintable(a.descrivi()));
        QVERIFY2(avviaPostazione(b, gluster() + QStringLiteral("/b")), qPrintable(b.descrivi()));
        QStringList diverse;
        for (int giro = 0; giro < 8; ++giro) {
            const QString anno = QString::number(2031 + giro);
            // A third workstation's bookings: some before the two look at the year, some right after.
            const auto aggiungi = [&](int da, int a) {
                TArchivio archivio;
                QVERIFY(archivio.Apri(gluster() + QStringLiteral("/c/") + anno + QStringLiteral(".tav")));
                for (int k = da; k <= a; ++k) {
                    TScheda s;
                    s.setField(TScheda::GiornoRit, QStringLiteral("01"));
                    s.setField(TScheda::MeseRit, QStringLiteral("Maggio"));
                    s.setField(TScheda::AnnoRit, anno);
                    s.setField(TScheda::Cliente, NomePrenotazione(QStringLiteral("P"), k));
                    QVERIFY(archivio.Accoda(s));
                }
                QVERIFY(archivio.Chiudi());
            };
            aggiungi(1, 20);
            for (Figlio* f : {&a, &b}) {
                f->comando("anno " + anno.toUtf8());
                QCOMPARE(f->attendi({"anno"}), QByteArray("anno"));
                f->comando("ultimo");
                QVERIFY(f->attendi({"ultimo "}).startsWith("ultimo 20 "));
            }
            aggiungi(21, 25);
            QFile originale(gluster() + QStringLiteral("/brick/b/") + anno + QStringLiteral(".tav"));
            QVERIFY(originale.open(QIODevice::ReadOnly));
            const QByteArray prima = originale.readAll();
            QCOMPARE(prima.size(), 25 * TScheda::Dimensione);
            a.comando("salva A " + QByteArray::number(giro + 1) + ' ' + QByteArray::number(giro + 1));
            b.comando("salva B " + QByteArray::number(giro + 1) + ' ' + QByteArray::number(giro + 1));
            Conferme ca, cb;
            const QString esitoA = leggiConferme(a, ca);
            QVERIFY2(esitoA.isEmpty(), qPrintable(esitoA));
            const QString esitoB = leggiConferme(b, cb);
            QVERIFY2(esitoB.isEmpty(), qPrintable(esitoB));
            QFile copia(gluster() + QStringLiteral("/brick/b/backup/") + anno + QStringLiteral("_2024-03-07.tav"));
            QVERIFY2(copia.open(QIODevice::ReadOnly), qPrintable(copia.fileName()));
            const QByteArray copiata = copia.readAll();
            if (copiata != prima)
                diverse << QStringLiteral("%1: %2 bookings in the copy")
                               .arg(anno)
                               .arg(copiata.size() / TScheda::Dimensione);
        }
        QVERIFY2(diverse.isEmpty(), qPrintable(diverse.join(QStringLiteral("; "))));
        const QStringList nascoste =
            QDir(gluster() + QStringLiteral("/brick/b/backup")).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QVERIFY2(nascoste.filter(QRegularExpression(QStringLiteral("^\\."))).isEmpty(),
                 qPrintable(nascoste.join(u' ')));
        const QStringList temporanee =
            QDir(gluster() + QStringLiteral("/brick/b/") + QString::fromUtf8(NomeCartellaPrivata()))
                .entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
        QVERIFY2(temporanee.isEmpty(), qPrintable(temporanee.join(u' ')));
    }

    // A booking rewritten on one workstation is read at once on another: on a small archive (which GlusterFS's client
    // keeps whole in its memory, where a rewrite of the same length stayed unseen) and on a large one. How often the
    // old booking was read, and what one read costs.
    void glusterfsUnaRiscritturaSiLeggeSubito_data() {
        QTest::addColumn<int>("schede");
        QTest::newRow("a small archive, 10 bookings (19 KB)") << 10;
        QTest::newRow("a large archive, 600 bookings (1.1 MB)") << 600;
    }
    void glusterfsUnaRiscritturaSiLeggeSubito() {
        QFETCH(int, schede);
        const QString nome = QStringLiteral("%1.tav").arg(2040 + schede % 97);
        const QString suA = gluster() + QStringLiteral("/a/") + nome;
        const QString suB = gluster() + QStringLiteral("/b/") + nome;
        {
            QFile archivio(suA);
            QVERIFY(archivio.open(QIODevice::WriteOnly));
            for (int k = 1; k <= schede; ++k)
                archivio.write(prenotazione(NomePrenotazione(QStringLiteral("P"), k)).data(), TScheda::Dimensione);
            QVERIFY(archivio.flush() && ::fsync(archivio.handle()) == 0);
        }
        constexpr int kGiri = 100;
        int vecchie = 0;
        QList<qint64> microsecondi;
        const auto leggi = [](const QString& archivio) {
            TArchivio a;
            TScheda s;
            if (!a.Apri(archivio) || !a.Leggi(3, s) || !a.Chiudi())
                qWarning("%s", qPrintable(a.errore()));
            return s;
        };
        for (int giro = 1; giro <= kGiri; ++giro) {
            // The other workstation looked at the booking just before.
            TScheda s = leggi(suB);
            s.setField(TScheda::Note, QStringLiteral("giro %1").arg(giro));
            TArchivio a;
            QVERIFY(a.Apri(suA));
            QVERIFY(a.Scrivi(3, s));
            QVERIFY(a.Chiudi());
            QElapsedTimer t;
            t.start();
            const TScheda vista = leggi(suB);
            microsecondi << t.nsecsElapsed() / 1000;
            vecchie += vista.field(TScheda::Note) != s.field(TScheda::Note);
        }
        qInfo("%d bookings: the old booking was read %d times in %d; one read takes %lld us (median)", schede, vecchie,
              kGiri, mediana(microsecondi));
        QCOMPARE(vecchie, 0);
    }

    // Two register processes show one booking; one saves a change, then the other saves its own. The second is asked,
    // with the first one's values, and its answer decides: Sì its booking, No the first one's (shown), Annulla
    // nothing written. No save silently undoes the other's.
    void glusterfsDuePostazioniSullaStessaScheda() {
        Figlio a, b;
        QVERIFY2(avviaPostazione(a, gluster() + QStringLiteral("/a")), qPrintable(a.descrivi()));
        QVERIFY2(avviaPostazione(b, gluster() + QStringLiteral("/b")), qPrintable(b.descrivi()));
        const QString anno = QStringLiteral("2060");
        for (Figlio* f : {&a, &b}) {
            f->comando("anno " + anno.toUtf8());
            QCOMPARE(f->attendi({"anno"}), QByteArray("anno"));
        }
        a.comando("salva Q 1 1");
        QVERIFY(a.attendi({"confermata ", "errore"}).startsWith("confermata Q-0001 1 "));
        QCOMPARE(a.attendi({"fatto"}), QByteArray("fatto"));

        QString tavoli, note = NomePrenotazione(QStringLiteral("Q"), 1); // as the archive holds them
        int silenziose = 0;
        constexpr int kGiri = 9;
        for (int giro = 0; giro < kGiri; ++giro) {
            const QByteArray risposta = QList<QByteArray>{"si", "no", "annulla"}.at(giro % 3);
            for (Figlio* f : {&a, &b}) {
                f->comando("ultimo");
                QVERIFY(f->attendi({"ultimo "}).startsWith("ultimo 1 "));
            }
            const QString tavoliDiB = tavoli;
            tavoli = QStringLiteral("T%1").arg(giro);
            a.comando("cambia txtTavoli " + tavoli.toUtf8());
            QCOMPARE(a.attendi({"cambiato"}), QByteArray("cambiato"));
            a.comando("salvascheda si");
            const auto primo = salvataggio(a);
            QVERIFY2(primo.size() == 1 && primo[0].kind == BoxKind::Information, qPrintable(a.descrivi()));

            const QString noteDiB = QStringLiteral("N%1").arg(giro);
            b.comando("cambia txtNote " + noteDiB.toUtf8());
            QCOMPARE(b.attendi({"cambiato"}), QByteArray("cambiato"));
            b.comando("salvascheda " + risposta);
            const auto secondo = salvataggio(b);
            QVERIFY(!secondo.isEmpty());
            if (secondo[0].kind != BoxKind::QuestionCancel) {
                ++silenziose;
                continue;
            }
            QVERIFY2(
                secondo[0].text.startsWith(QStringLiteral("La scheda è stata modificata da un'altra postazione")) &&
                    secondo[0].text.contains(QStringLiteral("Tavoli assegnati: «%1» (era").arg(tavoli)),
                qPrintable(secondo[0].text));
            if (risposta == "si") {
                tavoli = tavoliDiB;
                note = noteDiB;
            }
            const TScheda s = schedaSulServer(anno, 1);
            QCOMPARE(s.field(TScheda::Tavoli), tavoli);
            QCOMPARE(s.field(TScheda::Note), note);
            if (risposta == "no") {
                b.comando("campo txtTavoli");
                QCOMPARE(b.attendi({"campo"}), "campo " + tavoli.toUtf8());
            }
        }
        qInfo("a save over the other workstation's change went unasked %d times in %d", silenziose, kGiri);
        QCOMPARE(silenziose, 0);
    }

    // The network is cut right after a booking's bytes left for the server, before their flush was confirmed. Once
    // the server answers again, the workstation finds out whether the booking is there and says which; meanwhile
    // another workstation hears that the network folder does not answer (not that the folder changed, nor the
    // privileges), and goes on without a restart when it is back.
    void glusterfsTaglioDopoLaScrittura() {
        Figlio a, b;
        QVERIFY2(avviaPostazione(a, gluster() + QStringLiteral("/a")), qPrintable(a.descrivi()));
        QVERIFY2(avviaPostazione(b, gluster() + QStringLiteral("/b")), qPrintable(b.descrivi()));
        const QString anno = QStringLiteral("2061");
        for (Figlio* f : {&a, &b}) {
            f->comando("anno " + anno.toUtf8());
            QCOMPARE(f->attendi({"anno"}), QByteArray("anno"));
        }
        const QString c = gluster() + QStringLiteral("/c");
        QVERIFY(RegistraCartellaDati(c));
        int salvate = 0, nonSalvate = 0, contraddizioni = 0;
        constexpr int kGiri = 3;
        for (int giro = 1; giro <= kGiri; ++giro) {
            a.comando("gancio");
            QCOMPARE(a.attendi({"gancio"}), QByteArray("gancio"));
            a.comando("salva R " + QByteArray::number(giro) + ' ' + QByteArray::number(giro));
            QCOMPARE(a.attendi({"scritta"}), QByteArray("scritta"));
            QTest::qWait(300); // the bytes reach the server
            const auto taglio = script(QStringLiteral("taglia"), gluster());
            // Whatever fails below, the link comes back for the tests that follow.
            auto ricollega = qScopeGuard([] { (void)script(QStringLiteral("ricollega"), gluster()); });
            QVERIFY2(!taglio, qPrintable(taglio.value_or(QString())));

            // The folder may still answer from the client's cache; it never counts as another folder.
            QVERIFY(StatoCartellaDati(c) != StatoCartella::Cambiata);
            b.comando("ultimo");
            QVERIFY(b.attendi({"ultimo "}).startsWith("ultimo"));
            const QList<RecordingDialogs::Box> detto = boxesDi(b);
            QVERIFY2(!detto.isEmpty() &&
                         detto.last().text.startsWith(QStringLiteral("Attenzione: la cartella di rete non risponde.")),
                     qPrintable(b.descrivi()));

            a.comando("vai");
            QTest::qWait(2000); // the outage lasts
            ricollega.dismiss();
            const auto ritorno = script(QStringLiteral("ricollega"), gluster());
            QVERIFY2(!ritorno, qPrintable(ritorno.value_or(QString())));

            const QString nome = NomePrenotazione(QStringLiteral("R"), giro);
            const QByteArray esito = a.attendi({"confermata ", "errore"});
            if (esito.startsWith("confermata ")) {
                // Told saved, once the server answered: the save lasted through the outage.
                ++salvate;
                const qint64 posizione = esito.split(' ').value(2).toLongLong();
                contraddizioni += sulServer(anno, posizione) != nome;
                QVERIFY2(esito.split(' ').value(3).toLongLong() >= 2000, esito.constData());
            } else {
                const QList<RecordingDialogs::Box> boxes = boxesDi(a);
                const QString testo = boxes.isEmpty() ? QString() : boxes.last().text;
                QVERIFY2(testo.contains(QStringLiteral("non risulta in archivio")), qPrintable(a.descrivi()));
                ++nonSalvate;
                contraddizioni += prenotazioniSulServer(anno).contains(nome);
            }

            // Back: the other workstation goes on, nothing to restart.
            QCOMPARE(StatoCartellaDati(c), StatoCartella::Stessa);
            b.comando("ultimo");
            const QByteArray ultimo = b.attendi({"ultimo "});
            QCOMPARE(ultimo, "ultimo " + QByteArray::number(prenotazioniSulServer(anno).size()) + ' ' +
                                 prenotazioniSulServer(anno).last().toUtf8());
        }
        DimenticaCartellaDati();
        qInfo("cut after the write: %d told saved, %d told not saved, %d told the contrary of the archive", salvate,
              nonSalvate, contraddizioni);
        QCOMPARE(contraddizioni, 0);
    }

    // The same share unmounted and mounted again is the same folder: no restart. The bare mount point in between is
    // not.
    void glusterfsLaStessaCondivisioneRimontata() {
        const QString c = gluster() + QStringLiteral("/c");
        QVERIFY(RegistraCartellaDati(c));
        QCOMPARE(StatoCartellaDati(c), StatoCartella::Stessa);
        QVERIFY(!script(QStringLiteral("smonta"), gluster(), QStringLiteral("c")));
        QCOMPARE(StatoCartellaDati(c), StatoCartella::Cambiata);
        const auto montata = script(QStringLiteral("monta"), gluster(), QStringLiteral("c"));
        QVERIFY2(!montata, qPrintable(montata.value_or(QString())));
        QCOMPARE(StatoCartellaDati(c), StatoCartella::Stessa);
        DimenticaCartellaDati();
    }

    // The data folder given at start-up lies on a share that /etc/fstab mounts and that is not mounted: the real
    // program says so, naming the share, and writes nothing. Once the share is mounted, the folder is made on it with
    // the initial store.
    void glusterfsCondivisioneNonMontataAllAvvio() {
        const QString punto = gluster() + QStringLiteral("/d");
        const QString dati = punto + QStringLiteral("/ornelta");
        QVERIFY(QDir().mkpath(punto));
        QFile mountinfo(QStringLiteral("/proc/self/mountinfo"));
        QVERIFY(mountinfo.open(QIODevice::ReadOnly));
        const auto volume = MontaggioDi(gluster() + QStringLiteral("/a"), QString::fromLocal8Bit(mountinfo.readAll()));
        QVERIFY(volume);
        QFile fstab(gluster() + QStringLiteral("/fstab"));
        QVERIFY(fstab.open(QIODevice::WriteOnly));
        fstab.write(QFile::encodeName(volume->sorgente) + ' ' + QFile::encodeName(punto) +
                    " glusterfs defaults,_netdev 0 0\n");
        fstab.close();
        QTemporaryDir casa;
        const auto avvia = [&] {
            QProcessEnvironment ambiente;
            ambiente.insert(QStringLiteral("HOME"), casa.path());
            ambiente.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
            ambiente.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
            ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            // This machine's fstab, as the test writes it, in a mount namespace of the program's own.
            return avviaProcesso({QStringLiteral("unshare"),
                                  {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                   QStringLiteral("private"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                   QStringLiteral("mount --bind \"$1\" /etc/fstab && exec \"$2\" --cartella \"$3\""),
                                   QStringLiteral("sh"), fstab.fileName(), QStringLiteral(ORNELTA_PROGRAMMA), dati},
                                  ambiente});
        };

        {
            const auto p = avvia();
            QVERIFY(p);
            QByteArray uscita;
            const QByteArray atteso = "la condivisione «" + QFile::encodeName(volume->sorgente) +
                                      "», che secondo /etc/fstab va montata su " + QFile::encodeName(punto);
            const bool detto = attendiProcesso(
                *p, uscita, [&](const QByteArray& u) { return u.contains(atteso); }, 60000);
            terminaProcesso(*p);
            QVERIFY2(detto, comeEFinito(*p, uscita).constData());
        }
        QVERIFY2(QDir(punto).isEmpty(), qPrintable(QDir(punto).entryList().join(u' ')));
        QVERIFY(QDir(casa.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

        QVERIFY(!script(QStringLiteral("monta"), gluster(), QStringLiteral("d")));
        const auto p = avvia();
        QVERIFY(p);
        QByteArray uscita;
        const QString store = gluster() + QStringLiteral("/brick/b/ornelta/unins000.dll");
        const bool fatta = attendiProcesso(
            *p, uscita, [&](const QByteArray&) { return QFileInfo::exists(store); }, 60000);
        const bool inEsecuzione = p->state() == QProcess::Running;
        terminaProcesso(*p);
        QVERIFY(!script(QStringLiteral("smonta"), gluster(), QStringLiteral("d")));
        QVERIFY2(fatta && inEsecuzione && !uscita.contains("Attenzione"), comeEFinito(*p, uscita).constData());
    }

    // Two machines with one host name (a cloned install): the one that holds the folder keeps it, however often its
    // twin tries; once it is gone for good, of three twins that find its claim at once exactly one takes it.
    void presidioGemelli_data() {
        QTest::addColumn<bool>("suSshfs");
        QTest::addColumn<int>("periodo");
        QTest::newRow("sshfs") << true << 300;
        QTest::newRow("GlusterFS") << false << 600;
    }
    void presidioGemelli() {
        QFETCH(bool, suSshfs);
        QFETCH(int, periodo);
        if (suSshfs) {
            const auto errore = script(QStringLiteral("sshfs"), sshfs());
            QVERIFY2(!errore, qPrintable(errore.value_or(QString())));
        }
        const QString uno = suSshfs ? sshfs() + QStringLiteral("/s1") : gluster() + QStringLiteral("/a");
        const QString due = suSshfs ? sshfs() + QStringLiteral("/s2") : gluster() + QStringLiteral("/b");
        // The claim as the server holds it.
        const QString presidio = PresidioCartella::percorso(suSshfs ? sshfs() + QStringLiteral("/dati")
                                                                    : gluster() + QStringLiteral("/brick/b"));
        QFile::remove(presidio);
        QTemporaryDir ids;

        Figlio titolare;
        QVERIFY(avviaGemello(titolare, uno, periodo, ids));
        QCOMPARE(titolare.attendi({"preso", "occupata", "errore"}), QByteArray("preso"));
        int presi = 0;
        constexpr int kTentativi = 5;
        for (int i = 0; i < kTentativi; ++i) {
            Figlio gemello;
            QVERIFY(avviaGemello(gemello, i % 2 ? uno : due, periodo, ids));
            const QByteArray esito = gemello.attendi({"preso", "occupata", "errore"});
            presi += esito == "preso";
            if (i == 0) {
                const QString testo = QString::fromUtf8(QByteArray::fromBase64(esito.mid(9)));
                QVERIFY2(testo.contains(QStringLiteral("un'altra macchina con lo stesso nome di questa")) &&
                             testo.contains(QStringLiteral("torna libera da sola")),
                         qPrintable(testo));
            }
        }
        titolare.comando("stato");
        QCOMPARE(titolare.attendi({"mio", "perso"}), QByteArray("mio"));
        qInfo("a twin took the live claim %d times in %d", presi, kTentativi);
        QCOMPARE(presi, 0);

        // Gone without a word: its claim stays, no longer refreshed.
        ::kill(static_cast<pid_t>(titolare.processo().processId()), SIGKILL);
        QVERIFY(titolare.processo().waitForFinished(30000));
        QVERIFY(QFileInfo::exists(presidio));
        std::array<Figlio, 3> gemelli;
        for (std::size_t i = 0; i < gemelli.size(); ++i)
            QVERIFY(avviaGemello(gemelli[i], i % 2 ? uno : due, periodo, ids));
        QList<Figlio*> titolari;
        for (Figlio& g : gemelli) {
            if (g.attendi({"preso", "occupata", "errore"}) == "preso")
                titolari << &g;
        }
        QCOMPARE(titolari.size(), 1);
        // Still its own a few periods later, and the claim names it.
        QTest::qWait(3 * periodo);
        titolari[0]->comando("stato");
        QCOMPARE(titolari[0]->attendi({"mio", "perso"}), QByteArray("mio"));
        QFile file(presidio);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pid = "\npid=" + QByteArray::number(titolari[0]->processo().processId()) + '\n';
        QVERIFY(file.readAll().contains(pid));
        file.close();
        titolari[0]->comando("esci");
        QVERIFY(titolari[0]->processo().waitForFinished(30000));
        QVERIFY(!QFileInfo::exists(presidio));
    }

    // sshfs answers every lock on its own workstation: the first workstation is told why and keeps the folder for
    // itself, the second is refused with who holds it; nothing confirmed is lost. When the first ends, or dies, the
    // folder is free again.
    void sshfsUnaPostazioneAllaVolta() {
        const auto errore = script(QStringLiteral("sshfs"), sshfs());
        QVERIFY2(!errore, qPrintable(errore.value_or(QString())));
        const QString s1 = sshfs() + QStringLiteral("/s1");
        const QString s2 = sshfs() + QStringLiteral("/s2");

        // Both at the same moment: exactly one of them gets the folder.
        {
            Figlio x, y;
            QVERIFY(x.avvia({QStringLiteral("--postazione"), s1}));
            QVERIFY(y.avvia({QStringLiteral("--postazione"), s2}));
            const QByteArray ex = x.attendi({"pronta", "rifiutata"});
            const QByteArray ey = y.attendi({"pronta", "rifiutata"});
            QVERIFY2((ex == "pronta") != (ey == "pronta"), QByteArray(ex + ' ' + ey).constData());
            // The one refused read the other's claim whole, even while it was being written.
            const QList<RecordingDialogs::Box> rifiutata = boxesDi(ex == "pronta" ? y : x);
            QCOMPARE(rifiutata.size(), 1);
            QVERIFY2(rifiutata[0].text.contains(QStringLiteral("un'altra copia del programma su questa postazione")),
                     qPrintable(rifiutata[0].text));
            for (Figlio* f : {&x, &y}) {
                f->comando("esci");
                QVERIFY(f->processo().waitForFinished(30000));
            }
        }
        QVERIFY(!QFileInfo::exists(sshfs() + QStringLiteral("/dati/") + QLatin1String(PresidioCartella::NomeFile)));

        Figlio a, b;
        QVERIFY2(avviaPostazione(a, s1), qPrintable(a.descrivi()));
        const QList<RecordingDialogs::Box> detto = boxesDi(a);
        QCOMPARE(detto.size(), 1);
        QCOMPARE(detto[0].kind, BoxKind::Warning);
        QVERIFY2(detto[0].text.contains(s1) && detto[0].text.contains(QStringLiteral("sshfs")) &&
                     detto[0].text.contains(QStringLiteral("riserva a questa postazione")) &&
                     detto[0].text.contains(QStringLiteral("NFS, SMB o GlusterFS")),
                 qPrintable(detto[0].text));

        QByteArray esito;
        QVERIFY(!avviaPostazione(b, s2, &esito));
        QCOMPARE(esito, QByteArray("rifiutata"));
        const QList<RecordingDialogs::Box> rifiuto = boxesDi(b);
        QCOMPARE(rifiuto.size(), 1);
        QCOMPARE(rifiuto[0].kind, BoxKind::Error);
        QVERIFY2(rifiuto[0].text.contains(s2) && rifiuto[0].text.contains(QStringLiteral("già in uso")) &&
                     rifiuto[0].text.contains(QStringLiteral("un'altra copia del programma su questa postazione")),
                 qPrintable(rifiuto[0].text));

        Conferme ca;
        a.comando("salva A 1 60 riscrivi");
        QCOMPARE(leggiConferme(a, ca), QString());
        a.comando("esci");
        QVERIFY(a.processo().waitForFinished(30000));
        TArchivio archivio;
        QVERIFY(archivio.Apri(sshfs() + QStringLiteral("/dati/2024.tav")));
        QStringList nomi;
        TScheda s;
        while (!archivio.Fine() && archivio.LeggiSeguente(s))
            nomi << NomeSeIntera(s);
        QVERIFY(archivio.Chiudi());
        QCOMPARE(nomi.size(), 60);
        const QString fuoriPosto = confermeAlLoroPosto(ca, nomi);
        QVERIFY2(fuoriPosto.isEmpty(), qPrintable(fuoriPosto));

        // Closed: the folder is free for the other workstation. Killed: its claim names a process that is gone on
        // this very workstation, and is taken over.
        Figlio c, d;
        QVERIFY2(avviaPostazione(c, s2), qPrintable(c.descrivi()));
        ::kill(static_cast<pid_t>(c.processo().processId()), SIGKILL);
        QVERIFY(c.processo().waitForFinished(30000));
        QVERIFY(QFileInfo::exists(sshfs() + QStringLiteral("/dati/") + QLatin1String(PresidioCartella::NomeFile)));
        QVERIFY2(avviaPostazione(d, s1), qPrintable(d.descrivi()));
        d.comando("esci");
        QVERIFY(d.processo().waitForFinished(30000));
        const QString presidio = sshfs() + QStringLiteral("/dati/") + QLatin1String(PresidioCartella::NomeFile);
        QVERIFY(!QFileInfo::exists(presidio));

        // Another workstation's claim cannot be checked from here: refused, naming it and the file to remove.
        QFile altrui(presidio);
        QVERIFY(altrui.open(QIODevice::WriteOnly));
        altrui.write("postazione=cassa-2\nutente=anna\npid=4242\ndal=2026-12-14T19:30:00\n");
        altrui.close();
        Figlio e, f;
        QVERIFY(!avviaPostazione(e, s2));
        const QList<RecordingDialogs::Box> altra = boxesDi(e);
        QCOMPARE(altra.size(), 1);
        QVERIFY2(altra[0].text.contains(QStringLiteral("dalla postazione «cassa-2» (utente anna) dal 14/12/2026 alle "
                                                       "19:30")) &&
                     altra[0].text.contains(s2 + u'/' + QLatin1String(PresidioCartella::NomeFile)),
                 qPrintable(altra[0].text));
        QVERIFY(QFile::remove(presidio));
        QVERIFY2(avviaPostazione(f, s2), qPrintable(f.descrivi()));
        f.comando("esci");
        QVERIFY(f.processo().waitForFinished(30000));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const auto codice = EseguiFiglio(QCoreApplication::arguments()))
        return *codice;
    TestCartellaCondivisa test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gui_cartellacondivisa.moc"
