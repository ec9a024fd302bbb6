#pragma once

#include "files/CartellaDati.h" // MessaggioCartellaDati

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

// Where the program keeps its data (yearly archives, password store, exported spreadsheet) and where it finds its
// read-only files (the guide), decided once at start-up from the command line, the environment and the place of
// the executable.

enum class TipoAvvio {
    Portatile,  // run from a folder of its own that it can write, like the build folder: everything beside it
    Installato, // installed: the data live in $XDG_DATA_HOME/ornelta
    Indicato,   // the data folder is named by --cartella or ORNELTA_CARTELLA
};

struct Cartelle {
    enum class Azione {
        Avvia,    // start the program with the folders below
        Aiuto,    // print `testo` (the help) and end
        Versione, // print `testo` (the version) and end
        Errore,   // print `testo` (what is wrong) and end with a failure
    };
    Azione azione = Azione::Avvia;
    QString testo;
    TipoAvvio tipo = TipoAvvio::Portatile;
    QString dati; // ends with '/'
    QString file; // the read-only files; ends with '/'
};

// `argomenti` as QCoreApplication::arguments() gives them (the program first). `eseguibileScrivibile` says whether the
// running user may write into `cartellaEseguibile`.
//
// The executable's folder is the data folder when it is writable and does not belong to an install tree (an
// install tree has the read-only files in ../share/ornelta): so an installed program never writes beside itself,
// even when run by a user who could. Otherwise --cartella, else ORNELTA_CARTELLA, else $XDG_DATA_HOME/ornelta
// (~/.local/share/ornelta when XDG_DATA_HOME is unset, empty or relative). A folder named on the command line or
// in the environment wins over every other choice, a portable run included; a leading "~" or "~user" in it is
// the home folder, as a shell would have made it (a menu entry or a quoted name reaches the program unexpanded).
Cartelle DecidiCartelle(const QStringList& argomenti, const QProcessEnvironment& ambiente,
                        const QString& cartellaEseguibile, bool eseguibileScrivibile);

// The command line read on its own, before the window system is started, so that the help, the version and a
// mistake are answered on a terminal without a display: `azione` and `testo` as in Cartelle (Avvia with no text
// when the program may start). The toolkit's own options (-platform, -style, -display, ...) are known and left to it.
Cartelle LeggiRigaDiComando(const QStringList& argomenti);

// Where the read-only files are: ../share/ornelta beside the executable when that folder exists, else the
// executable's folder itself. Ends with '/'.
QString CartellaFile(const QString& cartellaEseguibile);

// Whether the running user may create files in the folder.
bool CartellaScrivibile(const QString& cartella);

// Makes the data folder ready before any window is created: creates it and its missing parents when missing, each
// for its owner alone (0700), or for the group too (02770) inside a folder that a group shares (setgid), whatever
// the umask; checks that it can be written and, unless the run is portable, puts the initial password store there
// when there is none. Gives the message for the user when the folder cannot be used, a name that cannot be written
// as the file system's bytes included, or when it lies on a share that this machine mounts (/etc/fstab, a systemd
// unit) and that is not mounted now; nothing is left behind then, not even the folders it made.
std::optional<QString> PreparaCartellaDati(const Cartelle& cartelle);
