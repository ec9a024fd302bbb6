#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The mounts this machine's configuration declares, to tell a share that is not mounted from a plain folder: with
// the share missing, its mount point is an empty folder of the local disk, and a data folder made there would be new
// and empty, hidden again once the share is mounted over it.

// One declared mount: where, what, and which file declares it.
struct MontaggioDichiarato {
    QString punto;    // the mount point
    QString sorgente; // "nas:/ornelta", "//nas/ornelta", "10.0.0.5:ornelta", "/dev/sdb1", ...
    QString tipo;     // "nfs4", "cifs", "glusterfs", ... (may be empty in a unit)
    QString origine;  // "/etc/fstab" or the unit's file
};

// The lines of an fstab file (fs_spec, fs_file, fs_vfstype...), with their octal escapes read; swap, the root and
// entries without a mount point are left out.
QList<MontaggioDichiarato> LeggiFstab(const QString& testo, const QString& origine);
// A systemd .mount or .automount unit: its Where=, What= and Type=; nullopt when it has no Where=.
std::optional<MontaggioDichiarato> LeggiUnitaMontaggio(const QString& testo, const QString& origine);

// The declared mount that `percorso` (absolute, cleaned, with no links) lies in and that is not mounted now: the
// deepest declared mount point at or above it, when `mountinfo` (/proc/self/mountinfo) shows no mount there. An
// automount point counts as mounted only once its file system is there. nullopt when nothing is missing.
std::optional<MontaggioDichiarato>
MontaggioMancante(const QString& percorso, const QList<MontaggioDichiarato>& dichiarati, const QString& mountinfo);

// The same on this machine: `cartella` (which may not exist yet; links in its existing part are followed), the mounts
// of /etc/fstab and of the administrator's units in /etc/systemd/system, and the kernel's list; an automount point
// is asked to mount first.
std::optional<MontaggioDichiarato> MontaggioMancanteDi(const QString& cartella);

// The message shown at start-up: the data folder lies on a share that is not mounted; nothing has been written.
QString MessaggioMontaggioMancante(const QString& cartella, const MontaggioDichiarato& montaggio);
