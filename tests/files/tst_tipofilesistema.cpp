/*
 * Checks how a folder's file system is classed as Locale, Condivisa or UnaAllaVolta from one line
 * of the kernel's mount list and the folder's statfs type. The classificazione rows feed a line
 * through LeggiMontaggio and then ClassificaMontaggio together with a statfs value, and compare
 * the class, the display name and a fragment of the reason. The montaggioDellaCartella rows give
 * MontaggioDi one fixed multi-line list and a path, and check which mount it picks for that path.
 * questaMacchina runs TipoDellaCartella against the running machine's real list.
 */
#include "files/TipoFileSistema.h"

#include <QDir>
#include <QTest>

namespace {

using Condivisione = TipoFileSistema::Condivisione;

// statfs type values handed to the classifier as the folder's own type; the rows pair them with
// mount lines whose type may or may not agree with them.
constexpr unsigned long kExt4 = 0xef53UL;
constexpr unsigned long kTmpfs = 0x01021994UL;
constexpr unsigned long kFuse = 0x65735546UL;
constexpr unsigned long kNfs = 0x6969UL;
constexpr unsigned long kSmb2 = 0xfe534d42UL;
constexpr unsigned long kCifs = 0xff534d42UL;
constexpr unsigned long k9p = 0x01021997UL;
constexpr unsigned long kVboxsf = 0x786f4256UL;
constexpr unsigned long kCeph = 0x00c36400UL;

} // namespace

// The data folder's file system told from the kernel's list of mounts, as plain logic over its lines.
class TestTipoFileSistema final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row is one mountinfo line (mount ID, parent ID, major:minor, root, mount point,
    // options, optional fields, a lone '-', then file system type, source and super options), the
    // statfs type, and the expected class, name and reason fragment. An empty line stands for no
    // list at all.
    void classificazione_data() {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<unsigned long>("statfs");
        QTest::addColumn<int>("condivisione");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("nelMotivo"); // a piece of the reason given to the user; empty: no reason

        // The enum is passed as int because the column is declared int.
        const auto locale = int(Condivisione::Locale);
        const auto condivisa = int(Condivisione::Condivisa);
        const auto una = int(Condivisione::UnaAllaVolta);
        QTest::newRow("ext4, the root") << QStringLiteral("27 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard")
                                        << kExt4 << locale << QStringLiteral("ext4") << QString();
        QTest::newRow("tmpfs") << QStringLiteral("25 23 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw,size=24683572k")
                               << kTmpfs << locale << QStringLiteral("tmpfs") << QString();
        QTest::newRow("NTFS through FUSE on a local disk")
            << QStringLiteral(
                   "90 27 8:17 / /media/disco rw,relatime - fuseblk /dev/sdb1 rw,user_id=0,group_id=0,allow_other")
            << kFuse << locale << QStringLiteral("fuseblk") << QString();
        // For NFS the super options decide. A hard mount with close-to-open and server-side locks
        // is Condivisa, while nolock, local_lock=posix, soft, softerr or nocto each drop it to
        // UnaAllaVolta, with the option quoted in guillemets in the reason. Both nfs and nfs4
        // lines are named NFS.
        QTest::newRow("NFS 4 with the server's locks")
            << QStringLiteral(
                   "60 27 0:50 / /mnt/nas rw,relatime shared:40 - nfs4 nas:/ornelta "
                   "rw,vers=4.2,rsize=1048576,hard,proto=tcp,timeo=600,sec=sys,local_lock=none,addr=192.168.1.5")
            << kNfs << condivisa << QStringLiteral("NFS") << QString();
        QTest::newRow("NFS 3 nolock")
            << QStringLiteral("61 27 0:51 / /mnt/nas rw,relatime - nfs nas:/ornelta "
                              "rw,vers=3,hard,nolock,proto=tcp,mountproto=udp,local_lock=all,addr=192.168.1.5")
            << kNfs << una << QStringLiteral("NFS") << QStringLiteral("«nolock»");
        QTest::newRow("NFS local_lock=posix")
            << QStringLiteral(
                   "62 27 0:52 / /mnt/nas rw - nfs4 nas:/ornelta rw,vers=4.1,hard,local_lock=posix,addr=192.168.1.5")
            << kNfs << una << QStringLiteral("NFS") << QStringLiteral("«local_lock=posix»");
        QTest::newRow("NFS local_lock=flock leaves fcntl locks to the server")
            << QStringLiteral(
                   "63 27 0:53 / /mnt/nas rw - nfs4 nas:/ornelta rw,vers=4.2,hard,local_lock=flock,addr=192.168.1.5")
            << kNfs << condivisa << QStringLiteral("NFS") << QString();
        QTest::newRow("NFS soft")
            << QStringLiteral("64 27 0:54 / /mnt/nas rw - nfs4 nas:/ornelta rw,vers=4.2,soft,proto=tcp,timeo=600")
            << kNfs << una << QStringLiteral("NFS") << QStringLiteral("«soft»");
        QTest::newRow("NFS softerr")
            << QStringLiteral("65 27 0:55 / /mnt/nas rw - nfs4 nas:/ornelta rw,vers=4.2,softerr,proto=tcp") << kNfs
            << una << QStringLiteral("NFS") << QStringLiteral("«softerr»");
        QTest::newRow("NFS nocto") << QStringLiteral(
                                          "66 27 0:56 / /mnt/nas rw - nfs nas:/ornelta rw,vers=3,hard,nocto,proto=tcp")
                                   << kNfs << una << QStringLiteral("NFS") << QStringLiteral("«nocto»");
        QTest::newRow("NFS hard with close-to-open, the README's line")
            << QStringLiteral("67 27 0:57 / /mnt/nas rw - nfs4 nas:/ornelta rw,vers=4.2,hard,proto=tcp,local_lock=none")
            << kNfs << condivisa << QStringLiteral("NFS") << QString();
        // SMB lines are named SMB/CIFS whether the type reads cifs or smb3 and whether statfs
        // gives kCifs or kSmb2. With cache=strict and a dialect from 3.0 up they stay Condivisa.
        QTest::newRow("SMB3 with strict cache")
            << QStringLiteral("70 27 0:60 / /mnt/smb rw,relatime - cifs //nas/ornelta "
                              "rw,vers=3.1.1,cache=strict,username=cassa,uid=1000,actimeo=0")
            << kSmb2 << condivisa << QStringLiteral("SMB/CIFS") << QString();
        // nobrl, cache=loose, nostrictsync and vers=1.0 each make a share UnaAllaVolta, and that
        // option is quoted in the reason.
        QTest::newRow("SMB nobrl")
            << QStringLiteral("71 27 0:61 / /mnt/smb rw - cifs //nas/ornelta rw,vers=3.0,cache=strict,nobrl,uid=1000")
            << kCifs << una << QStringLiteral("SMB/CIFS") << QStringLiteral("«nobrl»");
        QTest::newRow("SMB cache=loose")
            << QStringLiteral("72 27 0:62 / /mnt/smb rw - smb3 //nas/ornelta rw,vers=3.1.1,cache=loose,uid=1000")
            << kSmb2 << una << QStringLiteral("SMB/CIFS") << QStringLiteral("«cache=loose»");
        QTest::newRow("SMB nostrictsync")
            << QStringLiteral("73 27 0:63 / /mnt/smb rw - cifs //nas/ornelta rw,vers=3.1.1,cache=strict,nostrictsync")
            << kSmb2 << una << QStringLiteral("SMB/CIFS") << QStringLiteral("«nostrictsync»");
        QTest::newRow("SMB1") << QStringLiteral(
                                     "74 27 0:64 / /mnt/smb rw - cifs //nas/ornelta rw,vers=1.0,cache=strict,uid=1000")
                              << kCifs << una << QStringLiteral("SMB/CIFS") << QStringLiteral("«vers=1.0»");
        QTest::newRow("SMB 3.0 is not SMB1")
            << QStringLiteral("75 27 0:65 / /mnt/smb rw - cifs //nas/ornelta rw,vers=3.0,cache=strict,uid=1000")
            << kSmb2 << condivisa << QStringLiteral("SMB/CIFS") << QString();
        // FUSE lines are told apart by the subtype after "fuse.". GlusterFS is the only subtype
        // these rows expect to be Condivisa. sshfs, gvfs and rclone are UnaAllaVolta with a
        // reason, and an unknown subtype is named "FUSE " followed by the subtype.
        QTest::newRow("GlusterFS") << QStringLiteral(
                                          "80 27 0:70 / /mnt/gluster rw,relatime - fuse.glusterfs 10.0.0.5:ornelta "
                                          "rw,user_id=0,group_id=0,default_permissions,allow_other,max_read=131072")
                                   << kFuse << condivisa << QStringLiteral("GlusterFS") << QString();
        QTest::newRow("sshfs") << QStringLiteral(
                                      "54 27 0:43 / /mnt/ssh rw,nosuid,nodev,relatime - fuse.sshfs cassa@nas:/ornelta "
                                      "rw,user_id=0,group_id=0")
                               << kFuse << una << QStringLiteral("sshfs")
                               << QStringLiteral("tiene i blocchi su questa postazione");
        QTest::newRow("gvfs, the desktop's connect to server")
            << QStringLiteral("45 30 0:41 / /run/user/1000/gvfs rw,nosuid,nodev,relatime - fuse.gvfsd-fuse gvfsd-fuse "
                              "rw,user_id=1000,group_id=1000")
            << kFuse << una << QStringLiteral("gvfs") << QStringLiteral("gvfs");
        QTest::newRow("rclone") << QStringLiteral(
                                       "46 27 0:42 / /mnt/cloud rw - fuse.rclone remoto: rw,user_id=1000,group_id=1000")
                                << kFuse << una << QStringLiteral("rclone") << QStringLiteral("tiene i blocchi");
        // A statfs type with no named constant here; the row still expects the davfs name taken
        // from the list.
        QTest::newRow("davfs") << QStringLiteral("47 27 0:44 / /mnt/dav rw - davfs https://nas/dav rw") << 0x28cd3d45UL
                               << una << QStringLiteral("davfs") << QStringLiteral("WebDAV");
        QTest::newRow("an unknown FUSE file system")
            << QStringLiteral("48 27 0:45 / /mnt/x rw - fuse.misterofs misterofs rw,user_id=0,group_id=0") << kFuse
            << una << QStringLiteral("FUSE misterofs") << QStringLiteral("non si sa");
        // 9p and vboxsf are UnaAllaVolta with a reason about a virtual machine. For 9p the same
        // result comes from statfs alone, as a later row checks.
        QTest::newRow("9p of a virtual machine")
            << QStringLiteral("49 27 0:46 / /mnt/host rw - 9p condivisa rw,trans=virtio,version=9p2000.L") << k9p << una
            << QStringLiteral("9p") << QStringLiteral("macchina virtuale");
        QTest::newRow("VirtualBox's shared folder")
            << QStringLiteral("50 27 0:47 / /media/sf_dati rw - vboxsf dati rw") << kVboxsf << una
            << QStringLiteral("vboxsf") << QStringLiteral("macchina virtuale");
        // A known type with no rule of its own gets UnaAllaVolta and the same non si sa reason as
        // an unknown FUSE subtype.
        QTest::newRow("a cluster file system nobody tried")
            << QStringLiteral("51 27 0:48 / /mnt/ceph rw - ceph 10.0.0.1:/ rw,name=admin") << kCeph << una
            << QStringLiteral("ceph") << QStringLiteral("non si sa");
        // A list that does not agree with the folder's own statfs type (a container showing another list) is not
        // believed: the type decides.
        QTest::newRow("a list that says ext4 where statfs says FUSE")
            << QStringLiteral("27 1 254:0 / / rw - ext4 /dev/vda rw") << kFuse << una << QStringLiteral("FUSE")
            << QStringLiteral("non si sa");
        // The mismatch rule works the other way too: a local statfs type overrides a network line,
        // giving Locale and the generic name disco locale with no reason.
        QTest::newRow("a list that says sshfs where statfs says a local disk")
            << QStringLiteral("54 27 0:43 / /mnt/ssh rw - fuse.sshfs nas:/ornelta rw") << kExt4 << locale
            << QStringLiteral("disco locale") << QString();
        // Without a list, statfs alone decides, and known types keep the class and name they have
        // with a list.
        QTest::newRow("no list, NFS by statfs") << QString() << kNfs << condivisa << QStringLiteral("NFS") << QString();
        QTest::newRow("no list, 9p by statfs")
            << QString() << k9p << una << QStringLiteral("9p") << QStringLiteral("macchina virtuale");
        // An unknown type is named by its value in hex without leading zeros, so 0x00c36400 shows
        // as tipo 0xc36400.
        QTest::newRow("no list, an unknown type")
            << QString() << kCeph << una << QStringLiteral("tipo 0xc36400") << QStringLiteral("non si sa");
    }
    // Runs the same two steps as the program, parsing one line and then classifying it with
    // statfs, so a parse failure and a wrong class fail at different checks.
    void classificazione() {
        QFETCH(QString, riga);
        QFETCH(unsigned long, statfs);
        QFETCH(int, condivisione);
        QFETCH(QString, nome);
        QFETCH(QString, nelMotivo);
        // An empty row skips parsing and passes std::nullopt, which is the no-list case
        // ClassificaMontaggio must handle.
        const std::optional<Montaggio> m = riga.isEmpty() ? std::nullopt : LeggiMontaggio(riga);
        // Every non-empty row is a well-formed line and must parse.
        QCOMPARE(m.has_value(), !riga.isEmpty());
        const TipoFileSistema tipo = ClassificaMontaggio(m, statfs);
        QCOMPARE(int(tipo.condivisione), condivisione);
        QCOMPARE(tipo.nome, nome);
        // An empty fragment demands no reason at all. Otherwise only a substring is checked, so
        // the wording around it may change.
        if (nelMotivo.isEmpty())
            QVERIFY2(tipo.motivo.isEmpty(), qPrintable(tipo.motivo));
        else
            QVERIFY2(tipo.motivo.contains(nelMotivo), qPrintable(tipo.motivo));
    }

    // Each row is a path to look up in the fixed list below, with the type and source of the mount
    // expected to hold it.
    void montaggioDellaCartella_data() {
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QString>("tipo"); // of the mount found
        QTest::addColumn<QString>("sorgente");
        QTest::newRow("a folder on the root")
            << QStringLiteral("/home/cassa/ornelta") << QStringLiteral("ext4") << QStringLiteral("/dev/vda");
        QTest::newRow("the mount point itself")
            << QStringLiteral("/mnt/nas") << QStringLiteral("nfs4") << QStringLiteral("nas:/ornelta");
        QTest::newRow("below the share") << QStringLiteral("/mnt/nas/ornelta/2024") << QStringLiteral("nfs4")
                                         << QStringLiteral("nas:/ornelta");
        // Matching is by whole path components: /mnt/nas is a text prefix of /mnt/nas2 but not its
        // parent, so the root mount is expected.
        QTest::newRow("a sibling whose name only begins like the share")
            << QStringLiteral("/mnt/nas2/dati") << QStringLiteral("ext4") << QStringLiteral("/dev/vda");
        // There are two mounts on /mnt/doppio, and the line listed later is the one expected.
        QTest::newRow("the later mount on one point hides the earlier")
            << QStringLiteral("/mnt/doppio/dati") << QStringLiteral("fuse.sshfs") << QStringLiteral("secondo:/dati");
        // The kernel writes a blank as the octal escape \040, and both the mount point and the
        // source must come back with a real space.
        QTest::newRow("blanks in the mount point")
            << QStringLiteral("/mnt/con spazio/dati") << QStringLiteral("cifs") << QStringLiteral("//nas/con spazio");
        // The path /mnt/nas/interna/x lies under both /mnt/nas and /mnt/nas/interna; the longer
        // mount point is expected.
        QTest::newRow("the deeper mount wins")
            << QStringLiteral("/mnt/nas/interna/x") << QStringLiteral("tmpfs") << QStringLiteral("tmpfs");
    }
    void montaggioDellaCartella() {
        QFETCH(QString, percorso);
        QFETCH(QString, tipo);
        QFETCH(QString, sorgente);
        // One malformed line sits among the real ones. MontaggioDi must skip it rather than fail
        // the whole list, since every row expects a mount.
        const QString mountinfo =
            QStringLiteral("27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                           "60 27 0:50 / /mnt/nas rw,relatime shared:40 - nfs4 nas:/ornelta rw,vers=4.2\n"
                           "61 60 0:51 / /mnt/nas/interna rw - tmpfs tmpfs rw\n"
                           "riga rovinata\n"
                           "70 27 0:60 / /mnt/doppio rw - fuse.sshfs primo:/dati rw\n"
                           "71 27 0:61 / /mnt/doppio rw - fuse.sshfs secondo:/dati rw\n"
                           "72 27 0:62 / /mnt/con\\040spazio rw - cifs //nas/con\\040spazio rw,vers=3.0\n");
        const std::optional<Montaggio> m = MontaggioDi(percorso, mountinfo);
        // Every path lies under the root mount, so an empty result is a failure.
        QVERIFY(m);
        QCOMPARE(m->tipo, tipo);
        QCOMPARE(m->sorgente, sorgente);
    }

    // The machine's own list, for the folder the tests run in: found, and its options read.
    void questaMacchina() {
        // The temporary folder's type varies from machine to machine, so only a non-empty name is
        // required.
        const TipoFileSistema tipo = TipoDellaCartella(QDir::tempPath());
        QVERIFY(!tipo.nome.isEmpty());
        // /dev/shm is expected to be a tmpfs mount, which ties this check to systems that mount it
        // there.
        const TipoFileSistema shm = TipoDellaCartella(QStringLiteral("/dev/shm"));
        QCOMPARE(int(shm.condivisione), int(Condivisione::Locale));
        QCOMPARE(shm.nome, QStringLiteral("tmpfs"));
    }
};

// The slots run without an application object. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestTipoFileSistema)
#include "tst_tipofilesistema.moc"
