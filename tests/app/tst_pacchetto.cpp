#include "app/Dipendenze.h"
#include "app/Processi.h"
#include "support/Faults.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDesktop = QStringLiteral("usr/share/applications/it.ornelta.Ornelta.desktop");
const QString kMetainfo = QStringLiteral("usr/share/metainfo/it.ornelta.Ornelta.metainfo.xml");
const QString kManuale = QStringLiteral("usr/share/man/man1/ornelta.1.gz");
const QString kIcona = QStringLiteral("usr/share/icons/hicolor/scalable/apps/it.ornelta.Ornelta.svg");

struct Esito {
    int codice = -1;
    QByteArray uscita;
};

Esito esegui(const QString& programma, const QStringList& argomenti) {
    QProcess p;
    // Tools whose output is read here answer in their own language, whatever the test runs under.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll()};
}

QStringList istantanea(const QString& radice) {
    QStringList voci;
    QDirIterator it(radice, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        voci << f.filePath() + u' ' + QString::number(f.size()) + u' ' +
                    QString::number(f.lastModified().toMSecsSinceEpoch()) + u' ' +
                    QString::number(int(f.permissions()), 16);
    }
    voci.sort();
    return voci;
}

QString leggiTutto(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// An X server of the test's own, on the first free display, listening on its local socket only.
std::unique_ptr<QProcess> avviaServerX(QString& schermo) {
    auto server = std::make_unique<QProcess>();
    server->setStandardErrorFile(QProcess::nullDevice());
    // It writes the display it took on its standard output.
    server->start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1280x800x24")});
    if (!server->waitForStarted(30000) || !server->waitForReadyRead(30000))
        return nullptr;
    const QByteArray numero = server->readAllStandardOutput().trimmed();
    if (numero.isEmpty())
        return nullptr;
    schermo = u':' + QString::fromLatin1(numero);
    return server;
}

// The class part of the login window's WM_CLASS on that display; empty while the window is not there.
QString classeFinestra(const QString& schermo) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-display"), schermo, QStringLiteral("-name"),
                                          QStringLiteral(" Ornelta - Autenticazione"), QStringLiteral("WM_CLASS")});
    if (!xprop.waitForFinished(20000) || xprop.exitCode() != 0)
        return {};
    // WM_CLASS(STRING) = "ornelta", "Ornelta"
    const auto m = QRegularExpression(QStringLiteral("WM_CLASS\\(STRING\\) = \"[^\"]*\", \"([^\"]*)\""))
                       .match(QString::fromUtf8(xprop.readAllStandardOutput()));
    return m.captured(1);
}

QStringList elenco(const QString& cartella) {
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

} // namespace

// The Debian package: what it holds, its menu entry and metadata, and the installed program run by an ordinary user
// from a read-only install tree.
class TestPacchetto final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_radice;

    QString radice(const QString& relativo = QString()) const { return m_radice + u'/' + relativo; }

    // A key of the installed menu entry.
    QString voceDesktop(const QString& chiave) const {
        QFile voce(radice(kDesktop));
        if (!voce.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray& riga : voce.readAll().split('\n'))
            if (riga.startsWith(QByteArray(chiave.toUtf8() + '=')))
                return QString::fromUtf8(riga.mid(chiave.size() + 1));
        return {};
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(QStringLiteral(ORNELTA_DEB)), ORNELTA_DEB);
        m_radice = m_dir.filePath(QStringLiteral("radice"));
        const Esito x =
            esegui(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), QStringLiteral(ORNELTA_DEB), m_radice});
        QVERIFY2(x.codice == 0, x.uscita.constData());
        // Read-only for everybody, and reachable by the unprivileged user that runs the program.
        QVERIFY(makeReadOnlyFolderForNobody(m_radice));
        QCOMPARE(esegui(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), m_radice}).codice, 0);
    }

    // The program, its guide, the menu entry, the icon, the metadata and the licence; no password store, no
    // build tool, test or benchmark. Its dependencies are the shared libraries the program links.
    void contenuto() {
        QStringList file;
        QDirIterator it(m_radice, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            file << QDir(m_radice).relativeFilePath(it.next());
        file.sort();
        QCOMPARE(file, (QStringList{QStringLiteral("usr/bin/ornelta"), kDesktop,
                                    QStringLiteral("usr/share/doc/ornelta/README"),
                                    QStringLiteral("usr/share/doc/ornelta/changelog.gz"),
                                    QStringLiteral("usr/share/doc/ornelta/copyright"), kIcona, kManuale, kMetainfo,
                                    QStringLiteral("usr/share/ornelta/Guida.pdf")}));
        QVERIFY(QFileInfo(radice(QStringLiteral("usr/bin/ornelta"))).isExecutable());

        const Esito campi = esegui(QStringLiteral("dpkg-deb"),
                                   {QStringLiteral("-f"), QStringLiteral(ORNELTA_DEB), QStringLiteral("Package"),
                                    QStringLiteral("Version"), QStringLiteral("Depends")});
        QCOMPARE(campi.codice, 0);
        QVERIFY2(campi.uscita.startsWith("Package: ornelta\nVersion: " ORNELTA_VERSIONE_ATTESA "\nDepends: "),
                 campi.uscita.constData());
        for (const char* libreria :
             {"libqt6widgets6", "libqt6printsupport6", "libqt6svg6", "libsodium", "libxlsxwriter", "libc6"})
            QVERIFY2(campi.uscita.contains(libreria), campi.uscita.constData());
        // What the program reads besides the libraries it links: Qt's Italian texts, the system's Italian error
        // messages, the fonts its windows are laid out for, the time zone.
        for (const char* pacchetto : {"qt6-translations-l10n", "libc-l10n", "fonts-liberation", "fonts-dejavu-core",
                                      "fonts-dejavu-extra", "libxcursor1", "tzdata"})
            QVERIFY2(campi.uscita.contains(pacchetto), campi.uscita.constData());
    }

    // The menu entry and the metadata pass their validators, and the tree holds what they name.
    void validazione() {
        const Esito desktop = esegui(QStringLiteral("desktop-file-validate"), {radice(kDesktop)});
        QVERIFY2(desktop.codice == 0 && !desktop.uscita.contains("error") && !desktop.uscita.contains("warning"),
                 desktop.uscita.constData());
        const Esito metainfo = esegui(QStringLiteral("appstreamcli"),
                                      {QStringLiteral("validate"), QStringLiteral("--no-net"), radice(kMetainfo)});
        QVERIFY2(metainfo.codice == 0, metainfo.uscita.constData());
        // The whole tree: the launchable desktop entry is there, with its icon.
        const Esito albero = esegui(QStringLiteral("appstreamcli"),
                                    {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), m_radice});
        QVERIFY2(albero.codice == 0, albero.uscita.constData());

        QFile voce(radice(kDesktop));
        QVERIFY(voce.open(QIODevice::ReadOnly));
        const QByteArray testo = voce.readAll();
        for (const char* riga : {"\nExec=ornelta\n", "\nIcon=it.ornelta.Ornelta\n", "\nCategories=Office;\n"})
            QVERIFY2(testo.contains(riga), riga);
    }

    // lintian finds nothing to report, at its error and warning levels: the changelog, the manual page, the
    // hardening of the program (fortified functions, stack protector, PIE, relocations read-only and bound now).
    void lintian() {
        const Esito l = esegui(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                                                           QStringLiteral("--display-level"),
                                                           QStringLiteral(">=warning"), QStringLiteral(ORNELTA_DEB)});
        QVERIFY2(l.codice == 0 && !l.uscita.contains("\nE: ") && !l.uscita.startsWith("E: ") &&
                     !l.uscita.contains("\nW: ") && !l.uscita.startsWith("W: "),
                 l.uscita.constData());
    }

    // The program is built as Debian hardens its programs; lintian only warns of some of these, so they are read
    // from the program itself: a position-independent executable, relocations read-only and bound at start-up,
    // checked buffer functions and a stack protector.
    void indurimento() {
        const QString programma = radice(QStringLiteral("usr/bin/ornelta"));
        const Esito intestazione =
            esegui(QStringLiteral("readelf"),
                   {QStringLiteral("-h"), QStringLiteral("-l"), QStringLiteral("-d"), QStringLiteral("-W"), programma});
        QCOMPARE(intestazione.codice, 0);
        for (const char* segno : {"Type:\\s+DYN", "GNU_RELRO", "BIND_NOW", "Flags: NOW PIE"})
            QVERIFY2(
                QRegularExpression(QString::fromLatin1(segno)).match(QString::fromUtf8(intestazione.uscita)).hasMatch(),
                segno);
        const Esito simboli =
            esegui(QStringLiteral("readelf"), {QStringLiteral("--dyn-syms"), QStringLiteral("-W"), programma});
        QVERIFY(simboli.uscita.contains("__stack_chk_fail"));
        QVERIFY2(
            QRegularExpression(QStringLiteral("__[a-z]+_chk@")).match(QString::fromUtf8(simboli.uscita)).hasMatch(),
            "no fortified function");
    }

    // The Italian manual page, whole for man, and the package's README tell a new user how to start the program,
    // its options and variable, where the data and their daily copies are, and the first password.
    void documentazione() {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
        ambiente.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
        ambiente.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
        QProcess man;
        man.setProcessEnvironment(ambiente);
        // man's own checks of the page's markup: any warning is printed on the standard error.
        man.start(QStringLiteral("man"),
                  {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"), QStringLiteral("-P"),
                   QStringLiteral("cat"), QStringLiteral("-l"), radice(kManuale)});
        QVERIFY(man.waitForFinished(60000));
        const QByteArray errori = man.readAllStandardError();
        QVERIFY2(man.exitCode() == 0 && errori.isEmpty(), errori.constData());
        // Without the bold and underline of a terminal.
        const QString pagina = QString::fromUtf8(man.readAllStandardOutput())
                                   .remove(QRegularExpression(QStringLiteral(".\b")))
                                   .simplified();
        QFile readme(radice(QStringLiteral("usr/share/doc/ornelta/README")));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString leggimi = QString::fromUtf8(readme.readAll());
        const QString password = QStringLiteral(ORNELTA_PASSWORD);
        for (const QString& parte :
             {QStringLiteral("--help"), QStringLiteral("--version"), QStringLiteral("--cartella CARTELLA"),
              QStringLiteral("ORNELTA_CARTELLA"), QStringLiteral("~/.local/share/ornelta"), QStringLiteral("backup/"),
              password, QStringLiteral("Cambia password")})
            QVERIFY2(pagina.contains(parte), qPrintable(parte + QStringLiteral(" not in the manual page:\n") + pagina));
        for (const QString& parte :
             {QStringLiteral("ornelta --cartella CARTELLA"), QStringLiteral("ORNELTA_CARTELLA"),
              QStringLiteral("~/.local/share/ornelta"), QStringLiteral("backup/2024_2024-03-07.tav"),
              QString(QStringLiteral("    ") + password + u'\n'), QStringLiteral("man ornelta")})
            QVERIFY2(leggimi.contains(parte), qPrintable(parte));
    }

    // The menu icon draws everything itself: no text, which would take whatever font the desktop has.
    void iconaSenzaTesto() {
        QFile icona(radice(kIcona));
        QVERIFY(icona.open(QIODevice::ReadOnly));
        const QByteArray svg = icona.readAll();
        QVERIFY(svg.contains("<path"));
        QVERIFY2(!svg.contains("<text") && !svg.contains("font-family"), svg.constData());
    }

    // What the installed program reads from the system (the libraries it loads, Qt's plugins and Italian texts,
    // the fonts, the X11 data) comes from packages that its Depends bring for certain. The program is run by an
    // ordinary user under the Italian locale, traced by strace until it waits at its login, offscreen and on an X
    // server. A file of no package is one the system generates, listed below. On the X server the window's class is
    // the one the menu entry names (StartupWMClass), by which a dock matches the window to its launcher.
    void dipendenze_data() {
        QTest::addColumn<bool>("x11");
        QTest::newRow("offscreen") << false;
        QTest::newRow("X11") << true;
    }
    void dipendenze() {
        QFETCH(bool, x11);
        for (const char* strumento : {"strace", "dpkg-query"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(strumento)).isEmpty())
                QSKIP("strace or dpkg-query missing: scripts/deps --tests installs them");
        QTemporaryDir dir;
        const QString tmp = dir.path();
        const uid_t utente = geteuid() == 0 ? 65534 : geteuid();
        for (const QString& f : {QStringLiteral("casa"), QStringLiteral("run")}) {
            QVERIFY(QDir().mkpath(tmp + u'/' + f));
            QVERIFY(chown(QFile::encodeName(tmp + u'/' + f).constData(), utente, utente) == 0);
        }
        QVERIFY(QFile::setPermissions(tmp + QStringLiteral("/run"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::setPermissions(tmp, QFile::permissions(tmp) | QFile::ExeOther));

        std::unique_ptr<QProcess> server;
        QString schermo;
        if (x11) {
            if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
                QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
                QSKIP("Xvfb or xprop missing: scripts/deps --tests installs them");
            server = avviaServerX(schermo);
            QVERIFY2(server, "Xvfb did not start");
        }
        QStringList ambiente{QStringLiteral("HOME=") + tmp + QStringLiteral("/casa"),
                             QStringLiteral("LANG=it_IT.UTF-8"), QStringLiteral("PATH=/usr/bin:/bin"),
                             QStringLiteral("XDG_RUNTIME_DIR=") + tmp + QStringLiteral("/run")};
        // A desktop session always names its message bus. Without one, libdbus would start a bus of its own
        // through dbus-launch wherever that happens to be installed, and the trace would hold the bus's files.
        ambiente << QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=") + tmp + QStringLiteral("/run/bus");
        ambiente << (x11 ? QStringLiteral("DISPLAY=") + schermo : QStringLiteral("QT_QPA_PLATFORM=offscreen"));
        const QString traccia = tmp + QStringLiteral("/traccia");
        QStringList argomenti{QStringLiteral("-f"), QStringLiteral("-qq"),
                              QStringLiteral("-s"), QStringLiteral("4096"),
                              QStringLiteral("-e"), QStringLiteral("trace=openat,open,execve,mmap"),
                              QStringLiteral("-o"), traccia};
        if (geteuid() == 0)
            argomenti << QStringLiteral("-u") << QStringLiteral("nobody");
        argomenti << QStringLiteral("/usr/bin/env") << QStringLiteral("-i") << ambiente
                  << radice(QStringLiteral("usr/bin/ornelta"));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("strace"), argomenti);
        QVERIFY(p.waitForStarted(30000));

        // At its login: the store made (and on X11 the window there), then nothing more read for two seconds.
        const QString store = tmp + QStringLiteral("/casa/.local/share/ornelta/unins000.dll");
        QElapsedTimer t;
        t.start();
        qint64 dimensione = -1;
        int ferma = 0;
        QString classe;
        while (t.elapsed() < 90000 && p.state() == QProcess::Running) {
            QThread::msleep(250);
            const qint64 ora = QFileInfo(traccia).size();
            ferma = ora == dimensione ? ferma + 1 : 0;
            dimensione = ora;
            if (x11 && classe.isEmpty())
                classe = classeFinestra(schermo);
            if (QFileInfo::exists(store) && ferma >= 8 && (!x11 || !classe.isEmpty()))
                break;
        }
        const QString testo = leggiTutto(traccia);
        const bool pronto = p.state() == QProcess::Running && QFileInfo::exists(store);
        // The program itself is ended; strace ends with it.
        const auto primo = QRegularExpression(QStringLiteral("^(\\d+) ")).match(testo);
        if (primo.hasMatch())
            ::kill(primo.captured(1).toInt(), SIGTERM);
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished(10000);
        }
        if (server) {
            server->terminate();
            server->waitForFinished(10000);
        }
        QVERIFY2(pronto, p.readAll().constData());
        if (x11)
            QCOMPARE(classe, voceDesktop(QStringLiteral("StartupWMClass")));

        QStringList daControllare;
        for (const QString& f : FileUsati(testo)) {
            if (f.startsWith(m_radice + u'/') || f.startsWith(tmp + u'/') || f.startsWith(QLatin1String("/proc/")) ||
                f.startsWith(QLatin1String("/sys/")) || f.startsWith(QLatin1String("/dev/")) ||
                f == QLatin1String("/usr/bin/env") || !QFileInfo(f).isFile())
                continue;
            daControllare << f;
        }
        QVERIFY(daControllare.contains(QStringLiteral("/usr/share/qt6/translations/qtbase_it.qm")));
        const QHash<QString, QStringList> proprietari = Proprietari(daControllare);
        const Esito depends = esegui(QStringLiteral("dpkg-deb"),
                                     {QStringLiteral("-f"), QStringLiteral(ORNELTA_DEB), QStringLiteral("Depends")});
        const QSet<QString> chiusura = ChiusuraDipendenze(QString::fromUtf8(depends.uscita));
        // What the system and the desktop give every program, whatever it depends on: fontconfig's configuration,
        // which it reads whole (each installed font package adds its own), and the X cursor theme of the desktop,
        // read through libXcursor, and glibc's locale aliases, which come with the locales the system was given.
        static const QRegularExpression delSistema(
            QStringLiteral("^(/usr/share/locale/locale\\.alias|/etc/fonts/conf\\.d/.*|/usr/share/fontconfig/conf\\.avail/.*|/usr/share/icons/[^/]+/"
                           "(index\\.theme|cursors/.*))$"));
        // Files the system makes for itself, which no package holds (the installer writes the table of mounts, which
        // the program reads to tell a share that is not mounted).
        static const QRegularExpression generati(QStringLiteral(
            "^(/etc/ld\\.so\\.cache|/usr/lib/locale/locale-archive|/var/cache/fontconfig/.*|/etc/machine-id|"
            "/var/lib/dbus/machine-id|/etc/localtime|/etc/passwd|/etc/group|/etc/nsswitch\\.conf|/etc/fstab)$"));
        QStringList mancanti;
        for (const QString& f : daControllare) {
            if (delSistema.match(f).hasMatch())
                continue;
            const QStringList di = proprietari.value(f);
            if (di.isEmpty()) {
                if (!generati.match(f).hasMatch())
                    mancanti << f + QStringLiteral(" (of no package)");
            } else if (std::none_of(di.cbegin(), di.cend(), [&](const QString& d) { return chiusura.contains(d); })) {
                mancanti << f + QStringLiteral(" (") + di.join(QStringLiteral(", ")) + u')';
            }
        }
        for (const QString& m : mancanti)
            qWarning("not brought by Depends: %s", qPrintable(m));
        QVERIFY2(mancanti.isEmpty(),
                 qPrintable(QStringLiteral("not brought by Depends: ") + mancanti.join(QStringLiteral("; "))));
    }

    // The installed program started by an ordinary user: the initial store appears in the data folder, nothing else
    // is written there or under the install tree, and no other data folder is made. A folder the user cannot
    // create is reported by name, and nothing is made.
    void primoAvvio_data() {
        QTest::addColumn<QStringList>("argomenti"); // {tmp}: a folder of the test
        QTest::addColumn<QStringList>("variabili");
        QTest::addColumn<QString>("dati"); // the data folder, under {tmp}
        QTest::addColumn<bool>("creata");  // false: the folder cannot be made

        QTest::newRow("~/.local/share/ornelta")
            << QStringList() << QStringList() << QStringLiteral("casa/.local/share/ornelta") << true;
        QTest::newRow("XDG_DATA_HOME") << QStringList() << QStringList{QStringLiteral("XDG_DATA_HOME={tmp}/casa/xdg")}
                                       << QStringLiteral("casa/xdg/ornelta") << true;
        QTest::newRow("--cartella") << QStringList{QStringLiteral("--cartella"), QStringLiteral("{tmp}/nas/ornelta")}
                                    << QStringList() << QStringLiteral("nas/ornelta") << true;
        QTest::newRow("ORNELTA_CARTELLA")
            << QStringList() << QStringList{QStringLiteral("ORNELTA_CARTELLA={tmp}/nas/ornelta")}
            << QStringLiteral("nas/ornelta") << true;
        QTest::newRow("--cartella where the user may not write")
            << QStringList{QStringLiteral("--cartella"), QStringLiteral("{tmp}/chiusa/ornelta")} << QStringList()
            << QStringLiteral("chiusa/ornelta") << false;
    }
    void primoAvvio() {
        QFETCH(QStringList, argomenti);
        QFETCH(QStringList, variabili);
        QFETCH(QString, dati);
        QFETCH(bool, creata);
        QTemporaryDir dir;
        const QString tmp = dir.path();
        const uid_t utente = geteuid() == 0 ? 65534 : geteuid();
        for (const QString& f : {QStringLiteral("casa"), QStringLiteral("nas"), QStringLiteral("run")}) {
            QVERIFY(QDir().mkpath(tmp + u'/' + f));
            QVERIFY(chown(QFile::encodeName(tmp + u'/' + f).constData(), utente, utente) == 0);
        }
        QVERIFY(QFile::setPermissions(tmp + QStringLiteral("/run"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(makeReadOnlyFolderForNobody(tmp + QStringLiteral("/chiusa")));
        for (QString& a : argomenti)
            a.replace(QLatin1String("{tmp}"), tmp);
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("HOME"), tmp + QStringLiteral("/casa"));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        ambiente.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp + QStringLiteral("/run"));
        for (const QString& v : variabili)
            ambiente.insert(v.section(u'=', 0, 0), v.section(u'=', 1).replace(QLatin1String("{tmp}"), tmp));
        const QStringList primaRadice = istantanea(m_radice);
        const QString cartella = tmp + u'/' + dati;
        const QString store = cartella + QStringLiteral("/unins000.dll");

        const QByteArray messaggio =
            QByteArray("non è possibile usare la cartella dei dati\n\n") + QFile::encodeName(cartella);
        const mode_t umaskPrima = ::umask(022);
        const auto p = avviaProcesso({radice(QStringLiteral("usr/bin/ornelta")), argomenti, ambiente, true});
        ::umask(umaskPrima);
        QVERIFY(p);
        QByteArray uscita;
        // The program waits at its login, or on the box about the folder: it is ended once what it wrote is seen.
        const bool visto = attendiProcesso(
            *p, uscita, [&](const QByteArray& u) { return creata ? QFileInfo::exists(store) : u.contains(messaggio); },
            60000);
        const bool inEsecuzione = p->state() == QProcess::Running;
        terminaProcesso(*p);
        QVERIFY2(visto && inEsecuzione, comeEFinito(*p, uscita).constData());

        if (creata) {
            QCOMPARE(elenco(cartella), QStringList{QStringLiteral("unins000.dll")});
            QVERIFY(QFileInfo(store).size() > 0);
            // For the user alone, under the umask of most desktops (022) that would leave it open to everyone.
            struct stat st;
            QVERIFY(::stat(QFile::encodeName(cartella).constData(), &st) == 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
        } else {
            QVERIFY(!QFileInfo::exists(cartella));
        }
        QCOMPARE(istantanea(m_radice), primaRadice);
        for (const QString& altra : {QStringLiteral("casa/.local/share/ornelta"), QStringLiteral("casa/xdg/ornelta"),
                                     QStringLiteral("nas/ornelta")})
            QCOMPARE(QFileInfo::exists(tmp + u'/' + altra), creata && altra == dati);
    }
};

QTEST_GUILESS_MAIN(TestPacchetto)
#include "tst_pacchetto.moc"
