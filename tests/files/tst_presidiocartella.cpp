// The claim of a data folder as another account may leave it: what it plants at the claim's name is refused at once
// and named, never waited on, followed or shown; a claim with a line missing is read as it is, at once. An abandoned
// claim that several programs find at once is taken by exactly one of them.
#include "files/PresidioCartella.h"
#include "files/PuntiDiProva.h"
#include "support/Faults.h"
#include "support/Guasti.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Piantato)

namespace {

const QByteArray kFalso = "postazione=cassa-falsa\nutente=intruso\npid=1\navvio_sistema=x\ndal=2024-01-01T10:00:00\n";

bool scriviFile(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

} // namespace

class TestPresidioCartella final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void plantedClaimIsRefused_data() {
        QTest::addColumn<Piantato>("cosa");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("a FIFO") << Piantato::Fifo << QStringLiteral("non è un file normale ma una FIFO");
        QTest::newRow("a link to a forged claim")
            << Piantato::Collegamento << QStringLiteral("al suo posto c'è un collegamento simbolico");
    }
    void plantedClaimIsRefused() {
        QFETCH(Piantato, cosa);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        const QString dati = dir.filePath(QStringLiteral("dati"));
        const QString falso = dir.filePath(QStringLiteral("falso.txt"));
        QVERIFY(QDir().mkpath(dati) && scriviFile(falso, kFalso));
        QVERIFY(apriAgliAltri(dati, 0777));
        QVERIFY(piantaDaUnAltroAccount(PresidioCartella::percorso(dati), cosa, falso));

        QElapsedTimer tempo;
        tempo.start();
        PresidioCartella presidio;
        QCOMPARE(presidio.prendi(dati), PresidioCartella::Esito::Errore);
        QVERIFY2(tempo.elapsed() < 1000, qPrintable(QString::number(tempo.elapsed())));
        QVERIFY2(presidio.errore().startsWith(QStringLiteral("Impossibile leggere il file ") +
                                              PresidioCartella::percorso(dati) + QStringLiteral(": ") + motivo),
                 qPrintable(presidio.errore()));
        QVERIFY(presidio.occupante().postazione.isEmpty());
        QVERIFY(!presidio.preso());
    }

    // A claim of another workstation that lacks a line (here the time since when) is another's all the same, and it
    // costs no waiting for the line.
    void claimWithALineMissing() {
        QTemporaryDir dir;
        QVERIFY(apriAgliAltri(dir.path(), 0777));
        const QByteArray senzaDal = kFalso.left(kFalso.indexOf("dal="));
        QCOMPARE(runInChild([&] {
                     return dropPrivileges() && scriviFile(PresidioCartella::percorso(dir.path()), senzaDal) ? 0 : 1;
                 }),
                 0);
        QElapsedTimer tempo;
        tempo.start();
        PresidioCartella presidio;
        QCOMPARE(presidio.prendi(dir.path()), PresidioCartella::Esito::Occupata);
        QVERIFY2(tempo.elapsed() < 200, qPrintable(QString::number(tempo.elapsed())));
        QCOMPARE(presidio.occupante().postazione, QStringLiteral("cassa-falsa"));
        QVERIFY(!presidio.occupante().dal.isValid());
    }

    // A program of this machine ended without releasing its claim, and three start on the folder. B finds the claim
    // abandoned and is held there while A takes it over; then B goes on, and C starts while B is under way. Exactly
    // one of them holds the folder: B never moves aside the claim A has just made, for C to take the name.
    void abbandonatoPresoDaUnoSolo() {
        QFile avvio(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        QVERIFY(avvio.open(QIODevice::ReadOnly));
        const QByteArray idAvvio = avvio.readAll().trimmed();
        const pid_t morto = ::fork();
        if (morto == 0)
            ::_exit(0);
        QVERIFY(morto > 0 && ::waitpid(morto, nullptr, 0) == morto);
        QTemporaryDir dir;
        QTemporaryDir segnali;
        QVERIFY(scriviFile(PresidioCartella::percorso(dir.path()),
                           "postazione=cassa\nutente=u\npid=" + QByteArray::number(morto) +
                               "\navvio_sistema=" + idAvvio + "\navvio_processo=1\nbattito=0000000000\ndal=x\n"));
        const auto segnale = [&](const char* nome) { return segnali.filePath(QLatin1String(nome)); };
        const auto attendi = [](const QString& file, int ms) {
            for (int t = 0; t < ms && !QFile::exists(file); t += 10)
                ::usleep(10000);
        };
        int canale[2];
        QVERIFY(::pipe(canale) == 0);
        // One program: reports its letter and whether it holds the folder, then keeps it until the test ends.
        const auto avvia = [&](char chi, GancioProva gancio) {
            const pid_t figlio = ::fork();
            if (figlio == 0) {
                ::close(canale[0]);
                if (gancio)
                    ImpostaGancioProva(std::move(gancio));
                PresidioCartella presidio;
                const bool preso = presidio.prendi(dir.path()) == PresidioCartella::Esito::Preso;
                const char esito[2] = {chi, preso ? 'P' : 'O'};
                (void)!::write(canale[1], esito, 2);
                QFile(segnali.filePath(QStringLiteral("%1_fatto").arg(QLatin1Char(chi)))).open(QIODevice::WriteOnly);
                attendi(segnali.filePath(QStringLiteral("fine")), 20000);
                ::_exit(0);
            }
            return figlio;
        };
        const pid_t b = avvia('B', [&](const char* punto, const QByteArray&) {
            if (qstrcmp(punto, "presidio: abbandonato") == 0) {
                QFile(segnale("b_abbandonato")).open(QIODevice::WriteOnly);
                attendi(segnale("A_fatto"), 10000);
            } else if (qstrcmp(punto, "presidio: accantonato") == 0) {
                QFile(segnale("b_accantonato")).open(QIODevice::WriteOnly);
                attendi(segnale("C_fatto"), 10000);
            }
        });
        attendi(segnale("b_abbandonato"), 10000);
        QVERIFY(QFile::exists(segnale("b_abbandonato")));
        const pid_t a = avvia('A', {});
        attendi(segnale("A_fatto"), 10000);
        // C starts while B has the claim moved aside, or once B has decided not to.
        attendi(segnale("b_accantonato"), 2000);
        const pid_t c = avvia('C', {});
        attendi(segnale("B_fatto"), 10000);
        attendi(segnale("C_fatto"), 10000);
        QFile(segnale("fine")).open(QIODevice::WriteOnly);
        ::close(canale[1]);
        QByteArray esiti;
        char ch;
        while (::read(canale[0], &ch, 1) == 1)
            esiti += ch;
        ::close(canale[0]);
        for (const pid_t f : {a, b, c})
            QCOMPARE(::waitpid(f, nullptr, 0), f);
        QCOMPARE(esiti.size(), 6);
        QVERIFY2(esiti.contains("AP") && esiti.count('P') == 1, esiti.constData());
    }

    // A take-over mark left by a program that stopped half-way does not keep the folder taken for ever: once it has
    // stood unchanged for as long as a claim is watched, it goes and the abandoned claim is taken over.
    void segnoLasciatoAMeta() {
        QTemporaryDir dir;
        const pid_t morto = ::fork();
        if (morto == 0)
            ::_exit(0);
        QVERIFY(morto > 0 && ::waitpid(morto, nullptr, 0) == morto);
        QFile avvio(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        QVERIFY(avvio.open(QIODevice::ReadOnly));
        const QString presidio = PresidioCartella::percorso(dir.path());
        QVERIFY(scriviFile(presidio, "postazione=cassa\npid=" + QByteArray::number(morto) +
                                         "\navvio_sistema=" + avvio.readAll().trimmed() + "\ndal=x\n"));
        QVERIFY(scriviFile(presidio + QStringLiteral(".subentro"), "postazione=cassa\n"));
        PresidioCartella::impostaPeriodo(50);
        PresidioCartella p;
        QCOMPARE(p.prendi(dir.path()), PresidioCartella::Esito::Preso);
        PresidioCartella::impostaPeriodo(2000);
        QVERIFY(!QFile::exists(presidio + QStringLiteral(".subentro")));
        QFile claim(presidio);
        QVERIFY(claim.open(QIODevice::ReadOnly));
        QVERIFY(claim.readAll().contains(QByteArray("\npid=" + QByteArray::number(::getpid()) + '\n')));
    }
};

QTEST_GUILESS_MAIN(TestPresidioCartella)
#include "tst_presidiocartella.moc"
