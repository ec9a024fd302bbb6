#pragma once

#include "files/PresidioCartella.h"
#include "files/TipoFileSistema.h"

#include <QString>

class Dialogs;

// The data folder as several workstations may share it, settled at start-up before any window opens: the folder is
// recorded by its device and inode (an action that would create a file in a folder that is no longer that one
// refuses), and its file system is looked up. Where the file system cannot keep several workstations from
// overwriting each other's bookings, the folder is reserved to this workstation for as long as the program runs and
// the user is told why; a folder already reserved by another workstation is refused. Lives as long as the program.
class CartellaCondivisa final {
public:
    // False when the program must end: the user has been told why in a box.
    bool prepara(const QString& cartella, Dialogs& dialogs);
    const TipoFileSistema& tipo() const { return m_tipo; }

    // The texts of the boxes.
    static QString avvisoRiservata(const QString& cartella, const TipoFileSistema& tipo);
    static QString messaggioOccupata(const QString& cartella, const TipoFileSistema& tipo,
                                     const PresidioCartella::Occupante& occupante);

private:
    TipoFileSistema m_tipo;
    PresidioCartella m_presidio;
};
