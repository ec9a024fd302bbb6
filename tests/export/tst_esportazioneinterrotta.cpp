// An export killed at any point: what it leaves is removed or finished by the next run, the pair in place is always
// one export's, and a temporary that another process is still writing is never taken for one left behind.
#include "export/ArchivioProva.h"
#include "export/EsportaExcel.h"
#include "export/EsportaFogli.h"
#include "export/TabellaEsportazione.h"
#include "files/CartellaPrivata.h"
#include "files/PuntiDiProva.h"
#include "support/Faults.h"
#include "support/Guasti.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr LarghezzeColonne kLarghezze = {150, 150, 180, 250, 200, 120, 200, 250,
                                         300, 300, 300, 250, 250, 300, 150, 150};

QByteArray foglioDi(const QString& xlsx) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    return unzip.waitForFinished(60000) && unzip.exitCode() == 0 ? unzip.readAllStandardOutput() : QByteArray();
}

} // namespace

class TestEsportazioneInterrotta final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cartella;
    TabellaEsportazione m_tabella; // the new export: one booking of "Nuovo"

    QString xls() const { return PercorsoEsportazione(m_cartella); }
    QString xlsx() const { return PercorsoEsportazioneXlsx(m_cartella); }
    bool esporta() const { return EsportaFogli(m_tabella, m_cartella, kLarghezze); }

    // The pair in place: "vecchio" (the previous export, as written before the test), "nuovo" (the new export
    // whole) or what else was found.
    QString coppia() const {
        const QByteArray a = leggi(xls());
        const QByteArray b = leggi(xlsx());
        if (a == "previous .xls" && b == "previous .xlsx")
            return QStringLiteral("vecchio");
        if (a.contains(">Nuovo<") && foglioDi(xlsx()).contains("<t>Nuovo</t>"))
            return QStringLiteral("nuovo");
        return QStringLiteral("misto: ") + QString::fromLatin1(a.left(20)) + QStringLiteral(" / ") +
               QString::fromLatin1(b.left(20));
    }

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip not found: install unzip to read the workbook's sheet");
    }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_cartella = m_dir->path() + u'/';
        const QString archivio = m_dir->filePath(QStringLiteral("2024.tav"));
        QVERIFY(scriviArchivio(archivio, {{{TScheda::Cliente, QStringLiteral("Nuovo")}}}));
        QVERIFY(m_tabella.carica(archivio));
        QVERIFY(scrivi(xls(), "previous .xls"));
        QVERIFY(scrivi(xlsx(), "previous .xlsx"));
    }

    // Killed at each point of the export: right after the kill the folder may hold a mixed pair (between the two
    // moves: the new .xls beside the old .xlsx); the next run, at start-up or at the next export, finds the pair
    // of one export and no temporary.
    void pairAfterAKill_data() {
        QTest::addColumn<QByteArray>("punto");
        QTest::addColumn<QByteArray>("dettaglio");
        QTest::addColumn<QString>("subito"); // the pair right after the kill
        QTest::addColumn<QString>("dopo");   // after start-up's tidying
        QTest::newRow("writing the workbook")
            << QByteArray("libro creato") << QByteArray() << QStringLiteral("vecchio") << QStringLiteral("vecchio");
        QTest::newRow("both written, nothing moved yet")
            << QByteArray("fogli scritti") << QByteArray() << QStringLiteral("vecchio") << QStringLiteral("vecchio");
        QTest::newRow("journal written") << QByteArray("giornale scritto") << QByteArray() << QStringLiteral("vecchio")
                                         << QStringLiteral("nuovo");
        QTest::newRow("at the first move") << QByteArray("sposta") << QByteArray("Prenotazioni_Tavoli.xls")
                                           << QStringLiteral("vecchio") << QStringLiteral("nuovo");
        QTest::newRow("at the second move") << QByteArray("sposta") << QByteArray("Prenotazioni_Tavoli.xlsx")
                                            << QStringLiteral("misto: ") << QStringLiteral("nuovo");
    }
    void pairAfterAKill() {
        QFETCH(QByteArray, punto);
        QFETCH(QByteArray, dettaglio);
        QFETCH(QString, subito);
        QFETCH(QString, dopo);
        QVERIFY(uccisoIn(punto.constData(), dettaglio, [this] { (void)esporta(); }));
        QVERIFY2(coppia().startsWith(subito), qPrintable(coppia()));
        QVERIFY(!temporaneiIn(m_cartella).isEmpty());

        // The next start-up, with nothing to tell.
        QCOMPARE(RiordinaCartellaPrivata(m_cartella), std::nullopt);
        QCOMPARE(coppia(), dopo);
        QCOMPARE(temporaneiIn(m_cartella), QStringList());
        QCOMPARE(nomiIn(m_cartella),
                 QStringList({QString::fromLatin1(NomeCartellaPrivata()), QStringLiteral("2024.tav"),
                              QStringLiteral("Prenotazioni_Tavoli.xls"), QStringLiteral("Prenotazioni_Tavoli.xlsx")}));
    }

    // Without a start-up in between, the next export finishes the step first and then writes its own pair.
    void nextExportFinishesTheStep() {
        QVERIFY(uccisoIn("sposta", "Prenotazioni_Tavoli.xlsx", [this] { (void)esporta(); }));
        QVERIFY(coppia().startsWith(QStringLiteral("misto")));
        QVERIFY(esporta());
        QCOMPARE(coppia(), QStringLiteral("nuovo"));
        QCOMPARE(temporaneiIn(m_cartella), QStringList());
    }

    // A's export is killed between its two moves; another account (B) then exports a whole pair into the shared
    // folder. A's next start-up does not finish A's old step over B's files: it drops it, says so, and the pair in
    // place stays B's.
    void staleStepOfAnotherAccountIsDropped() {
        if (geteuid() != 0)
            QSKIP("needs root to run the other account as the unprivileged user");
        QVERIFY(apriAgliAltri(m_dir->path(), 0777));
        QVERIFY(uccisoIn("sposta", "Prenotazioni_Tavoli.xlsx", [this] { (void)esporta(); }));
        QVERIFY(coppia().startsWith(QStringLiteral("misto")));

        const QString archivioB = m_dir->filePath(QStringLiteral("b.tav"));
        QVERIFY(scriviArchivio(archivioB, {{{TScheda::Cliente, QStringLiteral("DiB")}}}));
        QCOMPARE(::chmod(QFile::encodeName(archivioB).constData(), 0666), 0);
        QCOMPARE(runInChild([&] {
                     TabellaEsportazione tabellaB;
                     return dropPrivileges() && tabellaB.carica(archivioB) &&
                                    EsportaFogli(tabellaB, m_cartella, kLarghezze)
                                ? 0
                                : 1;
                 }),
                 0);

        const std::optional<QString> avviso = RiordinaCartellaPrivata(m_cartella);
        QVERIFY(avviso);
        QVERIFY2(avviso->startsWith(QStringLiteral("Attenzione: un'esportazione interrotta")) &&
                     avviso->contains(xls()) && avviso->contains(xlsx()),
                 qPrintable(*avviso));
        QVERIFY(leggi(xls()).contains(">DiB<"));
        QVERIFY(foglioDi(xlsx()).contains("<t>DiB</t>"));
        QCOMPARE(temporaneiIn(m_cartella), QStringList());
        // Said once: the journal went with the step.
        QCOMPARE(RiordinaCartellaPrivata(m_cartella), std::nullopt);
    }

    // Only what nobody holds is removed: an export still running in another process (held here at the point where
    // both its temporaries exist) keeps its files through the tidying of another export and of a start-up, while a
    // killed export's go; then it finishes.
    void heldTemporariesStay() {
        const QString fermo = m_dir->filePath(QStringLiteral("fermo"));
        const QString via = m_dir->filePath(QStringLiteral("via"));
        const pid_t altro = fork();
        if (altro == 0) {
            ImpostaGancioProva([&](const char* p, const QByteArray&) {
                if (QByteArray(p) == "fogli scritti") {
                    scrivi(fermo, {});
                    attendiFile(via);
                }
            });
            _exit(esporta() ? 0 : 1);
        }
        const bool fermato = attendiFile(fermo);
        const QStringList suoi = temporaneiIn(m_cartella);
        const bool ucciso = fermato && uccisoIn("fogli scritti", {}, [this] { (void)esporta(); });
        const QStringList conUcciso = temporaneiIn(m_cartella);
        (void)RiordinaCartellaPrivata(m_cartella);
        const QStringList dopo = temporaneiIn(m_cartella);
        QVERIFY(scrivi(via, {}));
        int stato = 0;
        QCOMPARE(waitpid(altro, &stato, 0), altro);

        QVERIFY(fermato && ucciso);
        QCOMPARE(suoi.size(), 2);
        QCOMPARE(conUcciso.size(), 4);
        QCOMPARE(dopo, suoi);
        QVERIFY(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        QCOMPARE(coppia(), QStringLiteral("nuovo"));
        QCOMPARE(temporaneiIn(m_cartella), QStringList());
    }

    // The temporaries of earlier versions ("<file>.<number>." and 48 zeros beside the files) go at the next export
    // once they are an hour old; a user's file of a similar name stays.
    void earlierVersionsTemporariesGo() {
        const QString zeri(48, u'0');
        const QString vecchio = m_cartella + QStringLiteral("Prenotazioni_Tavoli.xlsx.4660.") + zeri;
        const QString recente = m_cartella + QStringLiteral("Prenotazioni_Tavoli.xls.77.") + zeri;
        const QString utente = m_cartella + QStringLiteral("Prenotazioni_Tavoli.xls.bak");
        for (const QString& f : {vecchio, recente, utente})
            QVERIFY(scrivi(f, "x"));
        const qint64 allora = QDateTime::currentSecsSinceEpoch() - 7200;
        for (const QString& f : {vecchio, utente}) {
            struct timeval tv[2] = {{allora, 0}, {allora, 0}};
            QCOMPARE(::utimes(QFile::encodeName(f).constData(), tv), 0);
        }
        QVERIFY(esporta());
        QVERIFY(!QFileInfo::exists(vecchio));
        QVERIFY(QFileInfo::exists(recente));
        QVERIFY(QFileInfo::exists(utente));
    }
};

QTEST_GUILESS_MAIN(TestEsportazioneInterrotta)
#include "tst_esportazioneinterrotta.moc"
