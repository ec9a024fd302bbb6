#include "register/CopiaSicurezza.h"
#include "support/Faults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

QStringList contenuto(const QString& cartella) {
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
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
        QCOMPARE(contenuto(copie()), QStringList{QStringLiteral("2024_2024-03-07.tav")});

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

    // Over 31 days with a write each, the 30 most recent copies of the year stay; the copies of another year and
    // other files in the folder are never touched.
    void trentaCopie() {
        QVERIFY(QDir().mkpath(copie()));
        const QStringList altri{QStringLiteral("2023_2023-12-31.tav"), QStringLiteral("2024_note.txt"),
                                QStringLiteral("20245_2024-01-01.tav")};
        for (const QString& f : altri)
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
        QCOMPARE(contenuto(copie()), attese);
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
};

QTEST_GUILESS_MAIN(TestCopiaSicurezza)
#include "tst_copiasicurezza.moc"
