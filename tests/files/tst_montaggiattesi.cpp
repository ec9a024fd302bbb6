/*
 * These tests check that fstab lines and systemd mount units are turned into MontaggioDichiarato
 * entries with a mount point, source, type and declaring file. They then check that
 * MontaggioMancante, given a data folder path, those entries and the text of mountinfo, returns
 * the declared share that should hold the path but is not mounted. Every input is a literal
 * string, so nothing on the machine is read. Among the declared mounts, an autofs placeholder at
 * the point and another file system mounted below it do not count as the share being mounted. The
 * last test checks the words of the message built from a missing mount.
 */
#include "files/MontaggiAttesi.h"

#include <QTest>

namespace {

// Of these lines, only the three network mounts are expected back: the root and swap lines, the
// comment, the blank line and the malformed line give nothing. fstab's \040 escape is expected to
// read as a space, giving "/mnt/con spazio".
const QString kFstab =
    QStringLiteral("# /etc/fstab: static file system information.\n"
                   "UUID=1234 / ext4 errors=remount-ro 0 1\n"
                   "UUID=5678 none swap sw 0 0\n"
                   "nas:/ornelta   /mnt/nas   nfs4   rw,hard,_netdev   0 0\n"
                   "//nas/sala /mnt/con\\040spazio cifs vers=3.1.1,_netdev 0 0\n"
                   "10.0.0.5:ornelta /srv/gluster glusterfs defaults,_netdev,x-systemd.automount 0 0\n"
                   "   \n"
                   "riga rovinata\n");

// Where= has a trailing slash, which the unita test expects to be dropped ("/media/cassa").
const QString kUnita = QStringLiteral("[Unit]\nDescription=La condivisione della sala\n\n[Mount]\nWhat=//nas/cassa\n"
                                      "Where=/media/cassa/\nType=cifs\nOptions=vers=3.0\n\n[Install]\n"
                                      "WantedBy=multi-user.target\n");

// This is the mountinfo line for the root alone; each row of mancante appends its own lines after
// it.
const QString kRadice = QStringLiteral("27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n");

} // namespace

// The mounts this machine declares, read from fstab and from mount units, and the share that is missing under a data
// folder given at start-up.
class TestMontaggiAttesi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fstab() {
        const QList<MontaggioDichiarato> m = LeggiFstab(kFstab, QStringLiteral("/etc/fstab"));
        QCOMPARE(m.size(), 3);
        QCOMPARE(m[0].punto, QStringLiteral("/mnt/nas"));
        QCOMPARE(m[0].sorgente, QStringLiteral("nas:/ornelta"));
        QCOMPARE(m[0].tipo, QStringLiteral("nfs4"));
        QCOMPARE(m[1].punto, QStringLiteral("/mnt/con spazio"));
        QCOMPARE(m[2].origine, QStringLiteral("/etc/fstab"));
    }

    void unita() {
        const auto m = LeggiUnitaMontaggio(kUnita, QStringLiteral("/etc/systemd/system/media-cassa.mount"));
        QVERIFY(m);
        QCOMPARE(m->punto, QStringLiteral("/media/cassa"));
        QCOMPARE(m->sorgente, QStringLiteral("//nas/cassa"));
        // A [Mount] section with only What= gives no entry.
        QVERIFY(!LeggiUnitaMontaggio(QStringLiteral("[Mount]\nWhat=x\n"), QString()));
    }

    void mancante_data() {
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QString>("montati"); // mountinfo lines beside the root
        QTest::addColumn<QString>("punto");   // of the share missing; empty: none
        const QString nas = QStringLiteral("60 27 0:50 / /mnt/nas rw - nfs4 nas:/ornelta rw,vers=4.2,hard\n");
        QTest::newRow("the share not mounted, its folder missing")
            << QStringLiteral("/mnt/nas/ornelta") << QString() << QStringLiteral("/mnt/nas");
        QTest::newRow("the share not mounted, the folder is its mount point")
            << QStringLiteral("/mnt/nas") << QString() << QStringLiteral("/mnt/nas");
        QTest::newRow("the share not mounted, a folder deep under it")
            << QStringLiteral("/mnt/nas/a/b/c") << QString() << QStringLiteral("/mnt/nas");
        QTest::newRow("the share mounted: a new folder on it is fine")
            << QStringLiteral("/mnt/nas/ornelta") << nas << QString();
        // "/mnt/nas2" begins with the text "/mnt/nas" but is not under that folder, so no share is
        // missing.
        QTest::newRow("a folder beside the share, on the root disk")
            << QStringLiteral("/mnt/nas2/ornelta") << QString() << QString();
        QTest::newRow("a folder of the user, nothing declared")
            << QStringLiteral("/home/cassa/ornelta") << QString() << QString();
        QTest::newRow("a mount point with a blank in its name")
            << QStringLiteral("/mnt/con spazio/dati") << QString() << QStringLiteral("/mnt/con spazio");
        // An autofs mount at the point alone counts as not mounted. Once fuse.glusterfs is mounted
        // on top of it, as in the next row, the share is there.
        QTest::newRow("an automount not yet mounted")
            << QStringLiteral("/srv/gluster/ornelta")
            << QStringLiteral("70 27 0:60 / /srv/gluster rw - autofs systemd-1 rw,fd=47\n")
            << QStringLiteral("/srv/gluster");
        QTest::newRow("an automount whose share is there")
            << QStringLiteral("/srv/gluster/ornelta")
            << QStringLiteral("70 27 0:60 / /srv/gluster rw - autofs systemd-1 rw,fd=47\n"
                              "71 70 0:61 / /srv/gluster rw - fuse.glusterfs 10.0.0.5:ornelta rw\n")
            << QString();
        QTest::newRow("a mount unit of the administrator")
            << QStringLiteral("/media/cassa/ornelta") << QString() << QStringLiteral("/media/cassa");
        // A tmpfs at /mnt/nas/altro does not mount /mnt/nas itself, so the nfs4 share is still
        // reported missing.
        QTest::newRow("another file system mounted under the share's point does not make the share")
            << QStringLiteral("/mnt/nas/ornelta") << QStringLiteral("61 27 0:51 / /mnt/nas/altro rw - tmpfs t rw\n")
            << QStringLiteral("/mnt/nas");
    }
    void mancante() {
        QFETCH(QString, percorso);
        QFETCH(QString, montati);
        QFETCH(QString, punto);
        QList<MontaggioDichiarato> dichiarati = LeggiFstab(kFstab, QStringLiteral("/etc/fstab"));
        // The unit is appended to the fstab entries so that one list holds both kinds of
        // declaration.
        dichiarati << *LeggiUnitaMontaggio(kUnita, QStringLiteral("/etc/systemd/system/media-cassa.mount"));
        const auto m = MontaggioMancante(percorso, dichiarati, kRadice + montati);
        // An empty QString stands for no missing mount.
        QCOMPARE(m ? m->punto : QString(), punto);
    }

    // The message names the folder, the share, the file that declares it and where it goes, and says that nothing
    // was written.
    void messaggio() {
        // The fields are in the order mount point, source, type and declaring file.
        const MontaggioDichiarato m{QStringLiteral("/mnt/nas"), QStringLiteral("nas:/ornelta"), QStringLiteral("nfs4"),
                                    QStringLiteral("/etc/fstab")};
        // The folder is given with a trailing slash, and the message is expected to show it
        // without one, followed by a newline.
        const QString testo = MessaggioMontaggioMancante(QStringLiteral("/mnt/nas/ornelta/"), m);
        for (const QString& parte :
             {QStringLiteral("/mnt/nas/ornelta\n"), QStringLiteral("la condivisione «nas:/ornelta»"),
              QStringLiteral("secondo /etc/fstab va montata su /mnt/nas"), QStringLiteral("Non è stato scritto nulla."),
              QStringLiteral("«mount /mnt/nas»")})
            QVERIFY2(testo.contains(parte), qPrintable(testo));
    }
};

// No application object is created, since the functions under test only take and return strings.
QTEST_APPLESS_MAIN(TestMontaggiAttesi)
#include "tst_montaggiattesi.moc"
