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
// True when `cartella` is the recorded data folder and is no longer the same folder, or cannot be examined.
// Any other folder, or none recorded, is never "changed". errno is kept as it was.
bool CartellaDatiCambiata(const QString& cartella);
// The same for a folder held open: true when it was opened by the recorded data folder's path and is not that folder
// (what a write through its descriptor would reach is the bare mount point, or another share).
bool CartellaDatiCambiata(const Cartella& cartella);

// The message shown at start-up when the data folder cannot be created or written; the program then ends.
QString MessaggioCartellaDati(const QString& cartella);
// The message shown when an action would create a year's archive or the password store in a data folder that is
// no longer the one the program started on: nothing has been written.
QString MessaggioCartellaCambiata(const QString& cartella);
