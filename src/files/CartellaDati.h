#pragma once

#include <QString>

class Cartella;

// The data folder the program started on, known by its device and inode. A share unmounted under the running
// program leaves its bare mount point at the same path, and one that a network drops cannot be reached: a year
// or a password store created there would be new and empty, and the share would hide it again once back.

// Records the folder, which exists (at start-up). False when it cannot be examined.
bool RegistraCartellaDati(const QString& cartella);
// Forgets it (the tests, between cases).
void DimenticaCartellaDati();

// How the recorded data folder answers now.
enum class StatoCartella {
    Stessa,      // the folder the program started on, or the same network share mounted again at its place
    NonRisponde, // a network folder whose server (or the network) does not answer: it may come back as it was
    Cambiata,    // another folder, or none, at its path: an unmounted share's bare mount point, another share
};
// The state of `cartella` when it is the recorded data folder; any other folder, or none recorded, is the same.
// errno is kept as it was.
StatoCartella StatoCartellaDati(const QString& cartella);
// True when `cartella` is the recorded data folder and answers as another folder, or none.
bool CartellaDatiCambiata(const QString& cartella);
// The same for a folder held open: true when it was opened by the recorded data folder's path and is not that folder
// (what a write through its descriptor would reach is the bare mount point, or another share).
bool CartellaDatiCambiata(const Cartella& cartella);

// What the user is told when an action on the data folder failed with `codice` (errno): the folder changed, the
// network folder does not answer (with `esito`, what became of the action, as MessaggioCartellaNonRisponde), or
// `altrimenti` (the window's own message: the privileges, a damaged file).
QString MessaggioGuasto(const QString& cartella, int codice, const QString& altrimenti, const QString& esito = {});

// The message shown at start-up when the data folder cannot be created or written; the program then ends.
QString MessaggioCartellaDati(const QString& cartella);
// The message shown when an action would create a year's archive or the password store in a data folder that is
// no longer the one the program started on: nothing has been written.
QString MessaggioCartellaCambiata(const QString& cartella);
// The message shown when the network folder does not answer; `esito` says what became of the action (for example
// "La scheda non è stata salvata.").
QString MessaggioCartellaNonRisponde(const QString& cartella, const QString& esito);
// The message shown once another workstation took over this program's claim on the folder (PresidioPerso).
QString MessaggioCartellaPersa(const QString& cartella);
