#include "access/PasswordIniziale.h"
#include "access/PasswordStore.h"
#include "app/Cartelle.h"
#include "support/Faults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

Q_DECLARE_METATYPE(Cartelle::Azione)
Q_DECLARE_METATYPE(TipoAvvio)

namespace {

QProcessEnvironment ambiente(const QStringList& variabili) {
    QProcessEnvironment a;
    for (const QString& v : variabili)
        a.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
    return a;
}

bool pronta(const Cartelle& c) {
    const std::optional<QString> messaggio = PreparaCartellaDati(c);
    if (messaggio)
        qWarning("%s", qPrintable(*messaggio));
    return !messaggio;
}

int modo(const QString& percorso) {
    struct stat st;
    return stat(QFile::encodeName(percorso).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

// Where the data live and where the guide is found, from the arguments, the environment and the executable's place.
class TestCartelle final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString tmp() const { return m_dir.path(); }

private Q_SLOTS:
    void initTestCase() {
        // A folder of its own (the build folder) and an install tree with its read-only files.
        QVERIFY(QDir().mkpath(tmp() + QStringLiteral("/propria")));
        QVERIFY(QDir().mkpath(tmp() + QStringLiteral("/radice/usr/bin")));
        QVERIFY(QDir().mkpath(tmp() + QStringLiteral("/radice/usr/share/ornelta")));
    }

    // {tmp} stands for the test's folder, {cwd} for the current folder.
    void decisione_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QStringList>("variabili");
        QTest::addColumn<QString>("eseguibile");
        QTest::addColumn<bool>("scrivibile");
        QTest::addColumn<TipoAvvio>("tipo");
        QTest::addColumn<QString>("dati");
        QTest::addColumn<QString>("file");

        const QStringList solo{QStringLiteral("ornelta")};
        const QStringList home{QStringLiteral("HOME=/home/anna")};
        const auto con = [&home](const QString& v) { return QStringList(home) << v; };
        const QString propria = QStringLiteral("{tmp}/propria");
        const QString bin = QStringLiteral("{tmp}/radice/usr/bin");
        const QString share = QStringLiteral("{tmp}/radice/usr/share/ornelta/");
        const QString utente = QStringLiteral("/home/anna/.local/share/ornelta/");

        QTest::newRow("portable: a writable folder of its own")
            << solo << home << propria << true << TipoAvvio::Portatile << propria + u'/' << propria + u'/';
        QTest::newRow("a folder the user cannot write")
            << solo << home << propria << false << TipoAvvio::Installato << utente << propria + u'/';
        QTest::newRow("install tree, read-only")
            << solo << home << bin << false << TipoAvvio::Installato << utente << share;
        QTest::newRow("install tree run by a user who may write it")
            << solo << home << bin << true << TipoAvvio::Installato << utente << share;
        QTest::newRow("XDG_DATA_HOME") << solo << con(QStringLiteral("XDG_DATA_HOME=/dati/anna/")) << bin << false
                                       << TipoAvvio::Installato << QStringLiteral("/dati/anna/ornelta/") << share;
        QTest::newRow("a relative XDG_DATA_HOME is ignored") << solo << con(QStringLiteral("XDG_DATA_HOME=dati")) << bin
                                                             << false << TipoAvvio::Installato << utente << share;
        QTest::newRow("--cartella DIR") << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella"),
                                                       QStringLiteral("/mnt/nas/ornelta")}
                                        << home << bin << false << TipoAvvio::Indicato
                                        << QStringLiteral("/mnt/nas/ornelta/") << share;
        QTest::newRow("--cartella=DIR over a portable run")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella=/mnt/nas/ornelta/")} << home << propria
            << true << TipoAvvio::Indicato << QStringLiteral("/mnt/nas/ornelta/") << propria + u'/';
        QTest::newRow("a relative --cartella is taken from the current folder")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella"), QStringLiteral("dati/../nas")}
            << home << bin << false << TipoAvvio::Indicato << QStringLiteral("{cwd}/nas/") << share;
        QTest::newRow("ORNELTA_CARTELLA") << solo << con(QStringLiteral("ORNELTA_CARTELLA=/srv/ornelta")) << bin
                                          << false << TipoAvvio::Indicato << QStringLiteral("/srv/ornelta/") << share;
        QTest::newRow("the option wins over the variable")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella"), QStringLiteral("/mnt/nas")}
            << con(QStringLiteral("ORNELTA_CARTELLA=/srv/ornelta")) << bin << false << TipoAvvio::Indicato
            << QStringLiteral("/mnt/nas/") << share;
        QTest::newRow("an empty ORNELTA_CARTELLA is no choice")
            << solo << con(QStringLiteral("ORNELTA_CARTELLA=")) << bin << false << TipoAvvio::Installato << utente
            << share;
    }
    void decisione() {
        QFETCH(QStringList, argomenti);
        QFETCH(QStringList, variabili);
        QFETCH(QString, eseguibile);
        QFETCH(bool, scrivibile);
        QFETCH(TipoAvvio, tipo);
        QFETCH(QString, dati);
        QFETCH(QString, file);
        const auto espandi = [this](QString s) {
            return s.replace(QLatin1String("{tmp}"), tmp()).replace(QLatin1String("{cwd}"), QDir::currentPath());
        };
        const Cartelle c = DecidiCartelle(argomenti, ambiente(variabili), espandi(eseguibile), scrivibile);
        QCOMPARE(c.azione, Cartelle::Azione::Avvia);
        QCOMPARE(c.tipo, tipo);
        QCOMPARE(c.dati, espandi(dati));
        QCOMPARE(c.file, espandi(file));
    }

    void argomenti_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QStringList>("variabili");
        QTest::addColumn<Cartelle::Azione>("azione");
        QTest::addColumn<QString>("testo"); // a part of the text printed

        const QStringList home{QStringLiteral("HOME=/home/anna")};
        QTest::newRow("--help") << QStringList{QStringLiteral("ornelta"), QStringLiteral("--help")} << home
                                << Cartelle::Azione::Aiuto << QStringLiteral("--cartella CARTELLA");
        QTest::newRow("-v") << QStringList{QStringLiteral("ornelta"), QStringLiteral("-v")} << home
                            << Cartelle::Azione::Versione << QStringLiteral("Ornelta ");
        QTest::newRow("an unknown option")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartela=x")} << home << Cartelle::Azione::Errore
            << QStringLiteral("opzione non riconosciuta: cartela");
        QTest::newRow("--cartella without its folder")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella")} << home << Cartelle::Azione::Errore
            << QStringLiteral("manca il nome della cartella");
        QTest::newRow("an empty --cartella")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella=")} << home << Cartelle::Azione::Errore
            << QStringLiteral("il nome della cartella dopo --cartella è vuoto");
        QTest::newRow("an argument of no option")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("2024.tav")} << home << Cartelle::Azione::Errore
            << QStringLiteral("argomento non previsto: 2024.tav");
        QTest::newRow("installed with neither HOME nor XDG_DATA_HOME")
            << QStringList{QStringLiteral("ornelta")} << QStringList() << Cartelle::Azione::Errore
            << QStringLiteral("HOME e XDG_DATA_HOME non sono impostate");
    }
    void argomenti() {
        QFETCH(QStringList, argomenti);
        QFETCH(QStringList, variabili);
        QFETCH(Cartelle::Azione, azione);
        QFETCH(QString, testo);
        const Cartelle c =
            DecidiCartelle(argomenti, ambiente(variabili), tmp() + QStringLiteral("/radice/usr/bin"), false);
        QCOMPARE(c.azione, azione);
        QVERIFY2(c.testo.contains(testo), qPrintable(c.testo));
        QVERIFY(c.dati.isEmpty());
    }

    // Before the window system starts, only a request for the help or the version counts; the toolkit's own options
    // are still among the arguments and are neither an error nor taken for a cluster of letters.
    void primaDelToolkit_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QString>("inizio"); // empty: start normally
        QTest::newRow("toolkit options") << QStringList{QStringLiteral("ornelta"), QStringLiteral("-platform"),
                                                        QStringLiteral("offscreen"), QStringLiteral("-stylesheet"),
                                                        QStringLiteral("s.qss")}
                                         << QString();
        QTest::newRow("-help among them") << QStringList{QStringLiteral("ornelta"), QStringLiteral("-platform"),
                                                         QStringLiteral("offscreen"), QStringLiteral("-help")}
                                          << QStringLiteral("Uso: ornelta");
        QTest::newRow("--version") << QStringList{QStringLiteral("ornelta"), QStringLiteral("--version")}
                                   << QStringLiteral("Ornelta ");
    }
    void primaDelToolkit() {
        QFETCH(QStringList, argomenti);
        QFETCH(QString, inizio);
        const std::optional<QString> testo = AiutoOVersione(argomenti);
        QCOMPARE(testo.has_value(), !inizio.isEmpty());
        if (testo)
            QVERIFY(testo->startsWith(inizio));
    }

    // The first start of an installed program: the per-user folder and its missing parents are made for the user
    // alone, with the initial store; a later start keeps a changed password.
    void primoAvvioInstallato() {
        const QString home = tmp() + QStringLiteral("/casa");
        const Cartelle c =
            DecidiCartelle({QStringLiteral("ornelta")}, ambiente(QStringList{QStringLiteral("HOME=") + home}),
                           tmp() + QStringLiteral("/radice/usr/bin"), false);
        QVERIFY(pronta(c));
        QCOMPARE(c.dati, home + QStringLiteral("/.local/share/ornelta/"));
        QCOMPARE(PasswordStore::verify(c.dati, PasswordIniziale()), PasswordStore::Esito::Corrisponde);
        for (const QString& f :
             QStringList{home + QStringLiteral("/.local"), home + QStringLiteral("/.local/share"), c.dati})
            QCOMPARE(modo(f) & 0077, 0);
        QCOMPARE(QDir(c.dati).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("unins000.dll")});

        QVERIFY(PasswordStore::change(c.dati, QStringLiteral("cambiata")));
        QVERIFY(pronta(c));
        QCOMPARE(PasswordStore::verify(c.dati, QStringLiteral("cambiata")), PasswordStore::Esito::Corrisponde);
    }

    // A portable run is left exactly as it was: the build puts the store beside the program, the start writes nothing.
    void portatileNonScriveNulla() {
        const QString propria = tmp() + QStringLiteral("/vuota");
        QVERIFY(QDir().mkpath(propria));
        const Cartelle c =
            DecidiCartelle({QStringLiteral("ornelta")}, ambiente({QStringLiteral("HOME=/nessuna")}), propria, true);
        QCOMPARE(c.tipo, TipoAvvio::Portatile);
        QVERIFY(pronta(c));
        QVERIFY(QDir(propria).isEmpty());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/nessuna")));
    }

    // A folder that cannot be used is reported by name, and nothing is written into it or in its place.
    void cartellaInutilizzabile_data() {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<bool>("comeUtente"); // as an unprivileged user, whom permission bits stop
        QTest::newRow("a file in its place") << QStringLiteral("{tmp}/file") << false;
        QTest::newRow("a file in place of a parent") << QStringLiteral("{tmp}/file/ornelta") << false;
        QTest::newRow("a parent the user cannot write") << QStringLiteral("{tmp}/chiusa/ornelta") << true;
        QTest::newRow("an existing folder the user cannot write") << QStringLiteral("{tmp}/chiusa") << true;
    }
    void cartellaInutilizzabile() {
        QFETCH(QString, cartella);
        QFETCH(bool, comeUtente);
        cartella.replace(QLatin1String("{tmp}"), tmp());
        QFile file(tmp() + QStringLiteral("/file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(makeReadOnlyFolderForNobody(tmp() + QStringLiteral("/chiusa")));

        const Cartelle c = DecidiCartelle({QStringLiteral("ornelta"), QStringLiteral("--cartella"), cartella},
                                          QProcessEnvironment(), tmp() + QStringLiteral("/radice/usr/bin"), false);
        const QString atteso = MessaggioCartellaDati(c.dati);
        QVERIFY(atteso.contains(cartella));
        const int esito = runInChild([&] {
            if (comeUtente && !dropPrivileges())
                return 10;
            const std::optional<QString> messaggio = PreparaCartellaDati(c);
            return !messaggio ? 11 : *messaggio != atteso ? 12 : 0;
        });
        QCOMPARE(esito, 0);
        QCOMPARE(QFileInfo(tmp() + QStringLiteral("/file")).size(), 0);
        QVERIFY(QDir(tmp() + QStringLiteral("/chiusa")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCartelle)
#include "tst_cartelle.moc"
