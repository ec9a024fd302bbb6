#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

// The keyboard shortcuts of the windows, written down once: the overview help and the guide list them from here,
// and a test compares them with the shortcuts the windows really have, so that a key given to a window and not
// listed here (or listed and not given) is noticed. A new shortcut is added to its group below.

struct TastoRapido {
    QKeyCombination tasti;
    QString comando; // what the key does, as the help says it: "salva la scheda"
};

struct GruppoTasti {
    QString dove;         // the windows as the help names them: "nel registro delle prenotazioni"
    QStringList finestre; // their object names: "frmPrenotazioni"
    QList<TastoRapido> tasti;
};

const QList<GruppoTasti>& TastiRapidi();

// The keys that work in the fields of every window, which are not shortcuts of a command.
QString TastiDeiCampi();

// Keys as an Italian keyboard labels them, the same names the hints give: "Ctrl+Maiusc+P", "Alt+Inizio", "Pag↓".
QString NomeTasti(QKeyCombination tasti);
