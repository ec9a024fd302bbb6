/*
 * Works out how a folder's file system behaves when several workstations share it.
 * TipoDellaCartella takes the folder's statfs type and the text of /proc/self/mountinfo.
 * MontaggioDi parses each line with LeggiMontaggio, which unescapes paths with SenzaEscape, and
 * keeps the mount that holds the folder's real path. ClassificaMontaggio then uses perTipo's
 * verdict on that mount's type and options, but only when the type's family agrees with the statfs
 * type; otherwise perStatfs decides from the statfs number alone. Unrecognised types end as
 * UnaAllaVolta, with a reason that names them.
 */
#include "files/TipoFileSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

// Statfs f_type values that famigliaStatfs sorts into the Fuse and Smb families, compared as
// unsigned long like the value TipoDellaCartella casts f_type to.
constexpr unsigned long kFuse = 0x65735546UL;
constexpr unsigned long kCifs = 0xff534d42UL;
constexpr unsigned long kSmb2 = 0xfe534d42UL;

// A whole-option match on the list's elements, so "nocto" does not match an option that only
// contains those letters.
bool contiene(const Montaggio& m, QLatin1StringView opzione) {
    return m.opzioni.contains(QString(opzione));
}

// Builders for the three outcomes; only UnaAllaVolta carries a motivo, and the other two leave it
// empty.
TipoFileSistema locale(const QString& nome) {
    return {TipoFileSistema::Condivisione::Locale, nome, {}};
}
TipoFileSistema condivisa(const QString& nome) {
    return {TipoFileSistema::Condivisione::Condivisa, nome, {}};
}
TipoFileSistema unaAllaVolta(const QString& nome, const QString& motivo) {
    return {TipoFileSistema::Condivisione::UnaAllaVolta, nome, motivo};
}

// The reason given whenever a type is not recognised, so that an unknown file system ends as
// UnaAllaVolta rather than being counted as shared.
QString motivoSconosciuto(const QString& nome) {
    return QStringLiteral("si trova su un file system (%1) di cui non si sa se impedisca a più postazioni di "
                          "scrivere l'una sulle prenotazioni dell'altra.")
        .arg(nome);
}

QString motivoVirtuale(const QString& nome) {
    return QStringLiteral("è una cartella condivisa con una macchina virtuale (%1): i blocchi non arrivano alle altre "
                          "postazioni che la usano.")
        .arg(nome);
}

// FUSE file systems that answer every lock on the workstation itself, without telling the server.
bool fuseConBlocchiLocali(const QString& sottotipo) {
    static const QStringList noti{QStringLiteral("sshfs"),     QStringLiteral("gvfsd-fuse"),
                                  QStringLiteral("rclone"),    QStringLiteral("davfs"),
                                  QStringLiteral("s3fs"),      QStringLiteral("curlftpfs"),
                                  QStringLiteral("gcsfuse"),   QStringLiteral("goofys"),
                                  QStringLiteral("onedriver"), QStringLiteral("kio-fuse"),
                                  QStringLiteral("smbnetfs"),  QStringLiteral("fusesmb"),
                                  QStringLiteral("dropbox"),   QStringLiteral("google-drive-ocamlfuse")};
    // The subtype is what follows "fuse." in the mount type, so "fuse.sshfs" is looked up as
    // "sshfs".
    return noti.contains(sottotipo);
}

// Only gvfsd-fuse is renamed for the user; every other subtype is shown as it stands.
QString nomeFuse(const QString& sottotipo) {
    if (sottotipo == QLatin1String("gvfsd-fuse"))
        return QStringLiteral("gvfs");
    return sottotipo;
}

// Judges a mount by its type and options alone. The checks run in order and the first match
// decides, so an NFS mount with both nolock and soft reports nolock. nullopt means the type is in
// no list here.
std::optional<TipoFileSistema> perTipo(const Montaggio& m) {
    const QString& t = m.tipo;
    static const QStringList locali{
        QStringLiteral("ext2"),     QStringLiteral("ext3"),     QStringLiteral("ext4"),    QStringLiteral("xfs"),
        QStringLiteral("btrfs"),    QStringLiteral("f2fs"),     QStringLiteral("jfs"),     QStringLiteral("reiserfs"),
        QStringLiteral("zfs"),      QStringLiteral("bcachefs"), QStringLiteral("nilfs2"),  QStringLiteral("tmpfs"),
        QStringLiteral("ramfs"),    QStringLiteral("vfat"),     QStringLiteral("msdos"),   QStringLiteral("exfat"),
        QStringLiteral("ntfs"),     QStringLiteral("ntfs3"),    QStringLiteral("hfsplus"), QStringLiteral("overlay"),
        QStringLiteral("ecryptfs"), QStringLiteral("fuseblk")};
    // An exact name match: "ext4" is local, but "fuse.ext4" is not in the list and goes to the
    // FUSE branch.
    if (locali.contains(t))
        return locale(t);
    // The options searched are the mount's own followed by the file system's, joined by
    // LeggiMontaggio.
    if (t == QLatin1String("nfs") || t == QLatin1String("nfs4")) {
        for (const QString& opzione :
             {QStringLiteral("nolock"), QStringLiteral("local_lock=posix"), QStringLiteral("local_lock=all")}) {
            if (m.opzioni.contains(opzione))
                return unaAllaVolta(QStringLiteral("NFS"),
                                    QStringLiteral("è montata in NFS con l'opzione «%1»: i blocchi restano su questa "
                                                   "postazione e le altre postazioni non li vedono.")
                                        .arg(opzione));
        }
        // A soft mount gives up on a request the server is slow to answer: nfs(5) warns that this can corrupt data
        // silently.
        for (const QString& opzione : {QStringLiteral("soft"), QStringLiteral("softerr")}) {
            if (m.opzioni.contains(opzione))
                return unaAllaVolta(QStringLiteral("NFS"),
                                    QStringLiteral("è montata in NFS con l'opzione «%1»: se il server tarda a "
                                                   "rispondere, una scrittura può restare a metà senza che le altre "
                                                   "postazioni lo sappiano.")
                                        .arg(opzione));
        }
        if (contiene(m, QLatin1StringView("nocto")))
            return unaAllaVolta(QStringLiteral("NFS"),
                                QStringLiteral("è montata in NFS con l'opzione «nocto»: ogni postazione può "
                                               "continuare a leggere la propria copia dei dati senza vedere le "
                                               "scritture delle altre."));
        // An NFS mount with none of the options above counts as shared.
        return condivisa(QStringLiteral("NFS"));
    }
    if (t == QLatin1String("cifs") || t == QLatin1String("smb3")) {
        if (contiene(m, QLatin1StringView("nobrl")))
            return unaAllaVolta(QStringLiteral("SMB/CIFS"),
                                QStringLiteral("è montata in SMB/CIFS con l'opzione «nobrl»: i blocchi non vengono "
                                               "inviati al server e le altre postazioni non li vedono."));
        if (contiene(m, QLatin1StringView("cache=loose")))
            return unaAllaVolta(QStringLiteral("SMB/CIFS"),
                                QStringLiteral("è montata in SMB/CIFS con l'opzione «cache=loose»: ogni postazione "
                                               "tiene una propria copia dei dati e non vede in tempo le scritture "
                                               "delle altre."));
        if (contiene(m, QLatin1StringView("nostrictsync")))
            return unaAllaVolta(QStringLiteral("SMB/CIFS"),
                                QStringLiteral("è montata in SMB/CIFS con l'opzione «nostrictsync»: il salvataggio "
                                               "sul disco non viene chiesto al server, e una prenotazione confermata "
                                               "può andare persa."));
        // Both spellings of version 1 are checked; any other vers= value, such as vers=3.0,
        // passes.
        for (const QString& opzione : {QStringLiteral("vers=1.0"), QStringLiteral("vers=1")}) {
            if (m.opzioni.contains(opzione))
                return unaAllaVolta(QStringLiteral("SMB/CIFS"),
                                    QStringLiteral("è montata con la versione 1 di SMB («%1»), superata e insicura, "
                                                   "con la quale le postazioni non sono tenute al corrente delle "
                                                   "scritture l'una dell'altra.")
                                        .arg(opzione));
        }
        return condivisa(QStringLiteral("SMB/CIFS"));
    }
    // Checked before the general "fuse." prefix, which makes GlusterFS the only FUSE type that
    // perTipo counts as shared.
    if (t == QLatin1String("fuse.glusterfs"))
        return condivisa(QStringLiteral("GlusterFS"));
    if (t == QLatin1String("fuse") || t.startsWith(QLatin1String("fuse."))) {
        // mid(5) drops "fuse.". For plain "fuse" the subtype is empty and the name is just "FUSE".
        // For example, "fuse.rclone" gives "rclone", which is in the list, while "fuse.altro"
        // gives "FUSE altro" with the unknown reason.
        const QString sottotipo = t.mid(5);
        if (fuseConBlocchiLocali(sottotipo))
            return unaAllaVolta(nomeFuse(sottotipo),
                                QStringLiteral("si trova su %1, che tiene i blocchi su questa postazione senza "
                                               "comunicarli al server: le altre postazioni non li vedono.")
                                    .arg(nomeFuse(sottotipo)));
        const QString nome = sottotipo.isEmpty() ? QStringLiteral("FUSE") : QStringLiteral("FUSE %1").arg(sottotipo);
        return unaAllaVolta(nome, motivoSconosciuto(nome));
    }
    // davfs mounted under its own type, not as fuse.davfs, gets the same verdict as the FUSE one.
    if (t == QLatin1String("davfs"))
        return unaAllaVolta(QStringLiteral("davfs"),
                            QStringLiteral("si trova su davfs (WebDAV), che tiene i blocchi su questa postazione "
                                           "senza comunicarli al server: le altre postazioni non li vedono."));
    // The type name itself is shown to the user for these three.
    if (t == QLatin1String("9p") || t == QLatin1String("vboxsf") || t == QLatin1String("virtiofs"))
        return unaAllaVolta(t, motivoVirtuale(t));
    // ClassificaMontaggio then names the mount's own type with the unknown reason, provided the
    // families agree.
    return std::nullopt;
}

// The family a statfs type belongs to, to tell whether the mount found is really the folder's.
enum class Famiglia { Fuse, Nfs, Smb, Altro };
Famiglia famigliaStatfs(unsigned long tipo) {
    switch (tipo) {
    case kFuse:
        return Famiglia::Fuse;
    case NFS_SUPER_MAGIC:
        return Famiglia::Nfs;
    case kCifs:
    case kSmb2:
        return Famiglia::Smb;
    default:
        return Famiglia::Altro;
    }
}
// fuseblk counts as Fuse here even though perTipo calls it local. A fuseblk mount whose statfs
// type is in the Fuse family therefore passes the agreement check and keeps the local verdict.
Famiglia famigliaTipo(const QString& t) {
    if (t == QLatin1String("fuse") || t == QLatin1String("fuseblk") || t.startsWith(QLatin1String("fuse.")))
        return Famiglia::Fuse;
    if (t == QLatin1String("nfs") || t == QLatin1String("nfs4"))
        return Famiglia::Nfs;
    if (t == QLatin1String("cifs") || t == QLatin1String("smb3"))
        return Famiglia::Smb;
    return Famiglia::Altro;
}

// The fallback when no mount line agrees. The statfs number gives only a family, so the names are
// generic and every FUSE file system, GlusterFS included, is UnaAllaVolta. A failed statfs gives
// 0, which is neither local nor in any family, and ends as "tipo 0x0" with the unknown reason.
TipoFileSistema perStatfs(unsigned long tipo) {
    if (TipoStatfsLocale(tipo))
        return locale(QStringLiteral("disco locale"));
    switch (famigliaStatfs(tipo)) {
    case Famiglia::Nfs:
        return condivisa(QStringLiteral("NFS"));
    case Famiglia::Smb:
        return condivisa(QStringLiteral("SMB/CIFS"));
    case Famiglia::Fuse:
        return unaAllaVolta(QStringLiteral("FUSE"), motivoSconosciuto(QStringLiteral("FUSE")));
    case Famiglia::Altro:
        break;
    }
    if (tipo == V9FS_MAGIC)
        return unaAllaVolta(QStringLiteral("9p"), motivoVirtuale(QStringLiteral("9p")));
    // Hexadecimal with no padding, for example "tipo 0x1a2b" for 0x1a2b.
    const QString nome = QStringLiteral("tipo 0x%1").arg(tipo, 0, 16);
    return unaAllaVolta(nome, motivoSconosciuto(nome));
}

} // namespace

// Turns a backslash followed by three digits into the character of that octal code, so "a\040b"
// becomes "a b". When a digit is 8 or 9, toInt fails and the backslash is copied as it stands,
// followed by the digits. A backslash with fewer than three characters after it is also kept.
QString SenzaEscape(const QString& campo) {
    QString out;
    out.reserve(campo.size());
    for (qsizetype i = 0; i < campo.size(); ++i) {
        if (campo[i] == u'\\' && i + 3 < campo.size() && campo[i + 1].isDigit() && campo[i + 2].isDigit() &&
            campo[i + 3].isDigit()) {
            bool ok = false;
            const int codice = campo.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(codice);
                i += 3;
                continue;
            }
        }
        out += campo[i];
    }
    return out;
}

std::optional<Montaggio> LeggiMontaggio(const QString& riga) {
    // Fields are split on blanks, which is why paths carry escapes. The lone "-" is searched for
    // from field 6 on, past the six fixed fields, because the optional fields before it vary in
    // number. Example: "29 1 8:1 / /srv rw,relatime shared:1 - nfs4 nas:/dati rw,vers=4.2" gives
    // point /srv, type nfs4, source nas:/dati and options rw, relatime, rw, vers=4.2.
    const QStringList campi = riga.split(u' ', Qt::SkipEmptyParts);
    // id, parent, major:minor, root, mount point, options, optional fields..., "-", type, source, options
    const qsizetype trattino = campi.indexOf(QStringLiteral("-"), 6);
    // The type and source must follow the dash; the file system's options may be missing. A dash
    // found at field 6 or later also guarantees that fields 3 to 5 exist.
    if (trattino < 0 || trattino + 2 >= campi.size())
        return std::nullopt;
    Montaggio m;
    m.radice = SenzaEscape(campi[3]);
    m.puntoMontaggio = SenzaEscape(campi[4]);
    m.tipo = SenzaEscape(campi[trattino + 1]);
    m.sorgente = SenzaEscape(campi[trattino + 2]);
    m.opzioni = campi[5].split(u',', Qt::SkipEmptyParts);
    if (trattino + 3 < campi.size())
        m.opzioni += campi[trattino + 3].split(u',', Qt::SkipEmptyParts);
    // A mount point that is not absolute after unescaping rejects the line, so MontaggioDi
    // compares only absolute paths.
    if (!m.puntoMontaggio.startsWith(u'/'))
        return std::nullopt;
    return m;
}

// Keeps the mount with the longest point that is either the path itself or a whole-component
// prefix of it. "/srv/dati" holds "/srv/dati/anno" but not "/srv/datix", and "/" holds every path.
// The >= lets a later line on the same point replace an earlier one. An empty or unreadable list
// gives nullopt.
std::optional<Montaggio> MontaggioDi(const QString& percorso, const QString& mountinfo) {
    std::optional<Montaggio> trovato;
    for (const QString& riga : mountinfo.split(u'\n', Qt::SkipEmptyParts)) {
        const std::optional<Montaggio> m = LeggiMontaggio(riga);
        if (!m)
            continue;
        const QString& punto = m->puntoMontaggio;
        const bool porta = punto == QLatin1String("/") || percorso == punto ||
                           percorso.startsWith(punto.endsWith(u'/') ? punto : punto + u'/');
        // A later mount on the same point hides the earlier one.
        if (porta && (!trovato || punto.size() >= trovato->puntoMontaggio.size()))
            trovato = m;
    }
    return trovato;
}

// Any code not listed here counts as not local, including the 0 that TipoDellaCartella uses when
// statfs fails.
bool TipoStatfsLocale(unsigned long tipo) {
    switch (tipo) {
    case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4 share it
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case NILFS_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case ECRYPTFS_SUPER_MAGIC:
    case 0x3153464aUL: // jfs
    case 0x2fc12fc1UL: // zfs
    case 0x7366746eUL: // ntfs3
    case 0xca451a4eUL: // bcachefs
        return true;
    default:
        return false;
    }
}

TipoFileSistema ClassificaMontaggio(const std::optional<Montaggio>& montaggio, unsigned long tipoStatfs) {
    // The list may not be the folder's (a container shows its own): it is believed only where it agrees with
    // what statfs says of the folder itself.
    if (montaggio) {
        const std::optional<TipoFileSistema> tipo = perTipo(*montaggio);
        const bool localeSecondoMontaggio = tipo && tipo->condivisione == TipoFileSistema::Condivisione::Locale;
        const Famiglia famiglia = famigliaStatfs(tipoStatfs);
        // Example: the list says ext4 and statfs gives an NFS code; the families Altro and Nfs
        // differ, so perStatfs answers shared NFS. When both families are Altro, the two must also
        // agree on being local: a mount listed as tmpfs with an unknown statfs code falls to
        // perStatfs.
        if (famigliaTipo(montaggio->tipo) == famiglia &&
            (famiglia != Famiglia::Altro || localeSecondoMontaggio == TipoStatfsLocale(tipoStatfs)))
            return tipo ? *tipo : unaAllaVolta(montaggio->tipo, motivoSconosciuto(montaggio->tipo));
    }
    return perStatfs(tipoStatfs);
}

TipoFileSistema TipoDellaCartella(const QString& cartella) {
    struct statfs sf;
    // A statfs failure leaves type 0, so the decision rests on the mount list.
    const unsigned long tipo =
        ::statfs(QFile::encodeName(cartella).constData(), &sf) == 0 ? static_cast<unsigned long>(sf.f_type) : 0;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    // An unreadable list gives empty text and no mount, and only the statfs type decides.
    const QString mountinfo = file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    // canonicalFilePath resolves links so that the path can match the mount points. It is empty
    // when the folder cannot be resolved, and then the cleaned path as given is used.
    const QString reale = QFileInfo(cartella).canonicalFilePath();
    return ClassificaMontaggio(MontaggioDi(reale.isEmpty() ? QDir::cleanPath(cartella) : reale, mountinfo), tipo);
}
