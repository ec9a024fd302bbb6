#pragma once

#include "files/Cartella.h"

#include <QByteArray>
#include <QList>

// A temporary file of the program, "<base>.<six hex digits>.tmp": made new inside a folder held by descriptor
// (never through a link, never over a name that exists), with its mode set explicitly, and held under an exclusive
// open-file-description lock from its creation until it is moved into place or removed. The lock tells it from a
// temporary that a crash left behind: RimuoviTemporaneiAbbandonati removes only those that nobody holds, so a
// temporary that another workstation is still writing stays. The folder must outlive the object.
class FileTemporaneo final {
public:
    FileTemporaneo() = default;
    // Removes the file unless it was moved into place.
    ~FileTemporaneo();
    FileTemporaneo(const FileTemporaneo&) = delete;
    FileTemporaneo& operator=(const FileTemporaneo&) = delete;

    // False with errno set.
    bool crea(const Cartella& cartella, const QByteArray& base, mode_t modo);

    int fd() const { return m_fd; }
    const QByteArray& nome() const { return m_nome; }
    // Flushes its data to the disk; false with errno set.
    bool sincronizza() const;
    // Moves it to `destinazione` inside `dove`, replacing whatever has that name: a link there is replaced, never
    // followed. False with errno set.
    bool sostituisci(const Cartella& dove, const QByteArray& destinazione);
    // Gives it the name `destinazione` inside `dove` only while no file has that name; otherwise false with errno
    // EEXIST, and the temporary stays. Hard links do it on every file system that has them (network ones too);
    // elsewhere a rename that refuses to replace.
    bool pubblica(const Cartella& dove, const QByteArray& destinazione);
    // The file was moved or removed by other means: nothing is left to remove.
    void dimentica() { m_nome.clear(); }

private:
    const Cartella* m_cartella = nullptr;
    QByteArray m_nome;
    int m_fd = -1;
};

// True for a name that FileTemporaneo makes from one of `basi` (from any base when the list is empty).
bool NomeTemporaneo(QByteArrayView nome, const QList<QByteArray>& basi = {});

// Removes from `cartella` the temporaries made from one of `basi` (any, when empty) that no process holds: those
// that a process which died or was killed left behind.
void RimuoviTemporaneiAbbandonati(const Cartella& cartella, const QList<QByteArray>& basi = {});
