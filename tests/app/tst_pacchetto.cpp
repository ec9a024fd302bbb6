#include "app/Processi.h"
#include "support/Faults.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

const QString kDesktop = QStringLiteral("usr/share/applications/it.ornelta.Ornelta.desktop");
const QString kMetainfo = QStringLiteral("usr/share/metainfo/it.ornelta.Ornelta.metainfo.xml");

struct Esito {
    int codice = -1;
    QByteArray uscita;
};

Esito esegui(const QString& programma, const QStringList& argomenti) {
    QProcess p;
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
                                    QStringLiteral("usr/share/doc/ornelta/copyright"),
                                    QStringLiteral("usr/share/icons/hicolor/scalable/apps/it.ornelta.Ornelta.svg"),
                                    kMetainfo, QStringLiteral("usr/share/ornelta/Guida.pdf")}));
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
        const auto p = avviaProcesso({radice(QStringLiteral("usr/bin/ornelta")), argomenti, ambiente, true});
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
