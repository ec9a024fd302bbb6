#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the data folder's file system does when several workstations share it, known at start-up from the kernel's
// list of mounts (/proc/self/mountinfo) and the folder's own statfs type.

// One line of /proc/self/mountinfo, its paths unescaped.
struct Montaggio {
    QString radice;         // the folder of the file system that is mounted there ("/" for its whole)
    QString puntoMontaggio; // where it is mounted
    QString tipo;           // "ext4", "nfs4", "fuse.sshfs", ...
    QString sorgente;       // "/dev/sda1", "nas:/ornelta", "10.0.0.5:vol", ...
    QStringList opzioni;    // the mount's own options followed by the file system's
};

// A path field as the kernel and fstab write it: a blank, a tab, a line end and a backslash are \040, \011, \012, \134.
QString SenzaEscape(const QString& campo);

// Reads one line; nullopt for a line that is not in the kernel's format.
std::optional<Montaggio> LeggiMontaggio(const QString& riga);

// The mount that holds `percorso` (an absolute path with no links in it): the one mounted last on the longest
// mount point that leads to it. nullopt when none does.
std::optional<Montaggio> MontaggioDi(const QString& percorso, const QString& mountinfo);

struct TipoFileSistema {
    enum class Condivisione {
        Locale,       // a disk of this machine: one kernel keeps every lock and every cache
        Condivisa,    // a network file system that gives the locks to its server and can be brought up to date
        UnaAllaVolta, // several workstations cannot be kept from overwriting each other: one at a time
    };
    Condivisione condivisione = Condivisione::Locale;
    QString nome;   // for the user: "ext4", "GlusterFS", "NFS", "SMB/CIFS", "sshfs", ...
    QString motivo; // for UnaAllaVolta: why, in Italian, as the end of "La cartella ... "
};

// Plain logic over the mount, and over the statfs type when no mount was found (or the mount's type does not
// match it, as in a container that shows another list).
TipoFileSistema ClassificaMontaggio(const std::optional<Montaggio>& montaggio, unsigned long tipoStatfs);

// Whether a statfs type is that of a disk or of memory of this machine.
bool TipoStatfsLocale(unsigned long tipoStatfs);

// The file system of an existing folder on this machine: its real path looked up in /proc/self/mountinfo, and its
// statfs type.
TipoFileSistema TipoDellaCartella(const QString& cartella);
