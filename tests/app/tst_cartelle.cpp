#include "access/PasswordIniziale.h"
#include "access/PasswordStore.h"
#include "app/Cartelle.h"
#include "support/Faults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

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

// Every name under the folder, with its size.
QStringList albero(const QString& radice) {
    QStringList voci;
    QDirIterator it(radice, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        voci << f.filePath() + u' ' + QString::number(f.size());
    }
    voci.sort();
    return voci;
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
        // A name that reached the program without a shell (a menu entry, a quoted "~/x") starts from the home folder.
        QTest::newRow("--cartella ~/x") << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella"),
                                                       QStringLiteral("~/nas/../dati")}
                                        << home << bin << false << TipoAvvio::Indicato
                                        << QStringLiteral("/home/anna/dati/") << share;
        QTest::newRow("--cartella ~") << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella=~")} << home
                                      << bin << false << TipoAvvio::Indicato << QStringLiteral("/home/anna/") << share;
        QTest::newRow("ORNELTA_CARTELLA=~/x")
            << solo << con(QStringLiteral("ORNELTA_CARTELLA=~/ornelta")) << bin << false << TipoAvvio::Indicato
            << QStringLiteral("/home/anna/ornelta/") << share;
        QTest::newRow("~root/x is root's home")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella"), QStringLiteral("~root/x")} << home
            << bin << false << TipoAvvio::Indicato << QStringLiteral("/root/x/") << share;
        QTest::newRow("a ~ inside the name is a plain character")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella"), QStringLiteral("a/~/b")} << home
            << bin << false << TipoAvvio::Indicato << QStringLiteral("{cwd}/a/~/b/") << share;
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
        QTest::newRow("an unknown option, with its value")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartela=x")} << home << Cartelle::Azione::Errore
            << QStringLiteral("opzione non riconosciuta: --cartela.");
        QTest::newRow("--cartella without its folder")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella")} << home << Cartelle::Azione::Errore
            << QStringLiteral("manca il nome della cartella");
        QTest::newRow("an empty --cartella")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella=")} << home << Cartelle::Azione::Errore
            << QStringLiteral("il nome della cartella dopo --cartella è vuoto");
        QTest::newRow("an argument of no option")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("2024.tav")} << home << Cartelle::Azione::Errore
            << QStringLiteral("argomento non previsto: 2024.tav");
        QTest::newRow("~/x with no HOME")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella"), QStringLiteral("~/x")}
            << QStringList() << Cartelle::Azione::Errore
            << QStringLiteral("la cartella personale dell'utente non è nota");
        QTest::newRow("~nessuno/x, a user that does not exist")
            << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella"),
                           QStringLiteral("~utente-che-non-esiste/x")}
            << home << Cartelle::Azione::Errore << QStringLiteral("~utente-che-non-esiste/x non si può stabilire");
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

    // Before the window system starts, the command line alone: the help, the version and every mistake are
    // answered then, with the toolkit's own options still among the arguments and known as such.
    void primaDelToolkit_data() {
        QTest::addColumn<QStringList>("argomenti"); // after "ornelta"
        QTest::addColumn<Cartelle::Azione>("azione");
        QTest::addColumn<QString>("inizio");
        const auto a = [](std::initializer_list<const char*> parti) {
            QStringList l;
            for (const char* p : parti)
                l << QString::fromUtf8(p);
            return l;
        };
        QTest::newRow("toolkit options") << a({"-platform", "offscreen", "-stylesheet", "s.qss", "--style=fusion",
                                               "-reverse", "-qwindowgeometry", "800x600", "--cartella", "/srv/x"})
                                         << Cartelle::Azione::Avvia << QString();
        QTest::newRow("-help among them")
            << a({"-platform", "offscreen", "-help"}) << Cartelle::Azione::Aiuto << QStringLiteral("Uso: ornelta");
        QTest::newRow("--version") << a({"--version"}) << Cartelle::Azione::Versione << QStringLiteral("Ornelta ");
        // Named as typed, dashes included.
        QTest::newRow("an unknown option")
            << a({"-platform", "offscreen", "--cartela", "x"}) << Cartelle::Azione::Errore
            << QStringLiteral("ornelta: opzione non riconosciuta: --cartela.\n");
        QTest::newRow("two unknown options, one with one dash")
            << a({"--pippo", "-pluto"}) << Cartelle::Azione::Errore
            << QStringLiteral("ornelta: opzione non riconosciuta: --pippo -pluto.\n");
        QTest::newRow("--cartella without its folder")
            << a({"--cartella"}) << Cartelle::Azione::Errore << QStringLiteral("ornelta: manca il nome della cartella");
        QTest::newRow("a toolkit option without its value")
            << a({"--cartella", "/srv/x", "-platform"}) << Cartelle::Azione::Errore
            << QStringLiteral("ornelta: manca il valore dopo -platform.");
        QTest::newRow("an argument of no option") << a({"2024.tav"}) << Cartelle::Azione::Errore
                                                  << QStringLiteral("ornelta: argomento non previsto: 2024.tav.");
    }
    void primaDelToolkit() {
        QFETCH(QStringList, argomenti);
        QFETCH(Cartelle::Azione, azione);
        QFETCH(QString, inizio);
        const Cartelle c = LeggiRigaDiComando(QStringList{QStringLiteral("ornelta")} + argomenti);
        QCOMPARE(c.azione, azione);
        QVERIFY2(c.testo.startsWith(inizio), qPrintable(c.testo));
        QCOMPARE(c.testo.isEmpty(), azione == Cartelle::Azione::Avvia);
    }

    // The help tells a new user the first password (the build's setting) and where the data and their copies are.
    void aiutoNominaLaPrimaPassword() {
        const QString aiuto = LeggiRigaDiComando({QStringLiteral("ornelta"), QStringLiteral("--help")}).testo;
        for (const QString& parte :
             QStringList{QString(u'"' + PasswordIniziale() + u'"'), QStringLiteral("~/.local/share/ornelta"),
                         QStringLiteral("ORNELTA_CARTELLA"), QStringLiteral("sottocartella backup"),
                         QStringLiteral("man ornelta")})
            QVERIFY2(aiuto.contains(parte), qPrintable(parte));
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

    // The folders the program makes give nothing to other accounts, whatever the umask: 0700, or 02770 with the
    // folder's group inside a folder that a group shares (setgid). A folder that already exists keeps its mode.
    void modiDelleCartelleNuove_data() {
        QTest::addColumn<QString>("genitore"); // made by the test, under {tmp}
        QTest::addColumn<int>("modoGenitore");
        QTest::addColumn<QStringList>("argomenti"); // {gen}: the parent folder
        QTest::addColumn<QStringList>("nuove");     // the folders the program makes, under {gen}
        QTest::addColumn<int>("modoNuove");
        QTest::addColumn<bool>("delGruppo"); // the new folders have the parent's group
        const QStringList installato{QStringLiteral("ornelta")};
        const QStringList indicata{QStringLiteral("ornelta"), QStringLiteral("--cartella"),
                                   QStringLiteral("{gen}/nas/ornelta")};
        const QStringList nas{QStringLiteral("nas"), QStringLiteral("nas/ornelta")};
        const QStringList xdg{QStringLiteral(".local"), QStringLiteral(".local/share"),
                              QStringLiteral(".local/share/ornelta")};
        QTest::newRow("--cartella in a private folder")
            << QStringLiteral("privata") << 0755 << indicata << nas << 0700 << false;
        QTest::newRow("--cartella in a group's folder")
            << QStringLiteral("gruppo") << 02770 << indicata << nas << 02770 << true;
        QTest::newRow("installed, in the home folder")
            << QStringLiteral("utente") << 0755 << installato << xdg << 0700 << false;
        QTest::newRow("installed, in a home folder shared by a group")
            << QStringLiteral("utentecomune") << 02770 << installato << xdg << 02770 << true;
    }
    void modiDelleCartelleNuove() {
        QFETCH(QString, genitore);
        QFETCH(int, modoGenitore);
        QFETCH(QStringList, argomenti);
        QFETCH(QStringList, nuove);
        QFETCH(int, modoNuove);
        QFETCH(bool, delGruppo);
        const QString gen = tmp() + u'/' + genitore;
        QVERIFY(QDir().mkpath(gen));
        // As root, a group the test itself is not in shows that the group comes from the parent.
        const gid_t gruppo = geteuid() == 0 ? 100 : getegid();
        QVERIFY(chown(QFile::encodeName(gen).constData(), geteuid(), gruppo) == 0);
        QVERIFY(chmod(QFile::encodeName(gen).constData(), mode_t(modoGenitore)) == 0);
        for (QString& a : argomenti)
            a.replace(QLatin1String("{gen}"), gen);
        const Cartelle c = DecidiCartelle(argomenti, ambiente({QStringLiteral("HOME=") + gen}),
                                          tmp() + QStringLiteral("/radice/usr/bin"), false);

        // The umask of most desktops, which would leave 0755.
        const mode_t prima = umask(022);
        const bool ok = pronta(c);
        umask(prima);
        QVERIFY(ok);
        for (const QString& n : nuove) {
            const QString cartella = gen + u'/' + n;
            QCOMPARE(modo(cartella), modoNuove);
            struct stat st;
            QVERIFY(stat(QFile::encodeName(cartella).constData(), &st) == 0);
            QCOMPARE(st.st_gid, delGruppo ? gruppo : getegid());
        }
        QCOMPARE(modo(gen), modoGenitore);
        QCOMPARE(PasswordStore::verify(c.dati, PasswordIniziale()), PasswordStore::Esito::Corrisponde);
    }

    // A folder on the way that the user may pass through but not list (a home folder of mode 0711, a share's mount
    // point) does not stop the data folder being made beyond it.
    void oltreUnaCartellaNonElencabile() {
        const QString passaggio = tmp() + QStringLiteral("/passaggio");
        const QString propria = passaggio + QStringLiteral("/propria");
        QVERIFY(QDir().mkpath(propria));
        QVERIFY(chown(QFile::encodeName(propria).constData(), 65534, 65534) == 0);
        QVERIFY(chmod(QFile::encodeName(passaggio).constData(), 0711) == 0);
        QVERIFY(chmod(QFile::encodeName(tmp()).constData(), 0711) == 0);
        const Cartelle c = DecidiCartelle(
            {QStringLiteral("ornelta"), QStringLiteral("--cartella"), propria + QStringLiteral("/ornelta")},
            QProcessEnvironment(), tmp() + QStringLiteral("/radice/usr/bin"), false);
        const int esito = runInChild([&] {
            if (geteuid() == 0 && !dropPrivileges())
                return 10;
            return PreparaCartellaDati(c) ? 11 : 0;
        });
        QCOMPARE(esito, 0);
        QVERIFY(QFileInfo::exists(propria + QStringLiteral("/ornelta/unins000.dll")));
    }

    // A folder that cannot be used is reported by name, and nothing is left behind: nothing written into it or in
    // its place, and none of the folders made on the way to it.
    void cartellaInutilizzabile_data() {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<bool>("comeUtente"); // as an unprivileged user, whom permission bits stop
        QTest::newRow("a file in its place") << QStringLiteral("{tmp}/file") << false;
        QTest::newRow("a file in place of a parent") << QStringLiteral("{tmp}/file/ornelta") << false;
        QTest::newRow("a parent the user cannot write") << QStringLiteral("{tmp}/chiusa/ornelta") << true;
        QTest::newRow("an existing folder the user cannot write") << QStringLiteral("{tmp}/chiusa") << true;
        QTest::newRow("a name too long, below folders to make")
            << QStringLiteral("{tmp}/nuova/sotto/") + QString(300, u'x') << false;
        QTest::newRow("a path too long, every name in it fine")
            << QStringLiteral("{tmp}/lunga") + QString(QStringLiteral("/") + QString(250, u'y')).repeated(18) << false;
        // What a byte that is not UTF-8 ("caf\xE9") becomes: another folder, which would get a fresh store.
        QTest::newRow("a name with a byte that is not UTF-8")
            << QStringLiteral("{tmp}/nuova/caf") + QChar(QChar::ReplacementCharacter) << false;
    }
    void cartellaInutilizzabile() {
        QFETCH(QString, cartella);
        QFETCH(bool, comeUtente);
        cartella.replace(QLatin1String("{tmp}"), tmp());
        QFile file(tmp() + QStringLiteral("/file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(makeReadOnlyFolderForNobody(tmp() + QStringLiteral("/chiusa")));
        const QStringList prima = albero(tmp());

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
        QCOMPARE(albero(tmp()), prima);
    }
};

QTEST_GUILESS_MAIN(TestCartelle)
#include "tst_cartelle.moc"
