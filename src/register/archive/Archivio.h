#pragma once

#include "register/archive/Scheda.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

// Access to one yearly archive for the span of one user action: open, read or write, close.
// Every failure is reported by the operation's result; errore() says why.
// Several workstations may share the archive: reads take a shared lock on the bytes they read, a rewrite an exclusive
// one on its record and an append on the whole file, so that a booking is never seen half rewritten.
class TArchivio final {
public:
    TArchivio();
    ~TArchivio();
    TArchivio(const TArchivio&) = delete;
    TArchivio& operator=(const TArchivio&) = delete;

    // Opens the archive for reading and writing; a missing file is created empty. An existing file is never
    // emptied or replaced, and only a plain file of one name is used (FileNellaCartella).
    [[nodiscard]] bool Apri(const QString& path);
    // Whole records in the file (its length div 1935).
    [[nodiscard]] std::optional<qint64> NumeroSchede();
    // Reads record p (1-based); the position becomes p.
    [[nodiscard]] bool Leggi(qint64 p, TScheda& out);
    // Reads the record after the current position, through a large buffer.
    [[nodiscard]] bool LeggiSeguente(TScheda& out);
    // Points at the next record in the read buffer without copying it; valid until the next read.
    [[nodiscard]] const TScheda* LeggiSeguenteVista();
    qint64 Posizione() const { return m_posizione; }
    // True when the current position has reached the last whole record; false when the file cannot be measured,
    // so that the next read reports the failure.
    bool Fine();
    // Overwrites record p under a lock on that record and flushes it to the disk.
    [[nodiscard]] bool Scrivi(qint64 p, const TScheda& scheda);
    // Rewrites record p from what it holds now, so that nothing another workstation saved into it is undone: under
    // the exclusive lock on the record, the record is read afresh (as the server has it) and handed to `cambia`,
    // which changes it in place and returns true to have it written and flushed, or false to leave it as it is.
    // Whatever `cambia` decides, it sees the booking as it stands. The daily copy is the caller's, before.
    enum class Riscrittura { Scritta, Lasciata, Errore };
    [[nodiscard]] Riscrittura Riscrivi(qint64 p, const std::function<bool(TScheda&)>& cambia);
    // Appends under an exclusive lock taken before the end is found; returns the new position.
    [[nodiscard]] std::optional<qint64> Accoda(const TScheda& scheda);
    [[nodiscard]] bool Chiudi();

    bool aperto() const { return m_fd >= 0; }
    const QString& errore() const { return m_errore; }
    // The error number of the last failure (MotivoErrore words it; NomeRifiutato tells a file planted at the name).
    int codice() const { return m_codice; }
    // Whether the last failed Scrivi, Riscrivi or Accoda may have reached the file all the same: its bytes were handed
    // to the file system and the failure came after (a network folder that stopped answering before the flush was
    // confirmed). Only reading the file once it answers tells whether the booking is there.
    bool scritturaIncerta() const { return m_incerta; }
    // The position the last Scrivi, Riscrivi or Accoda wrote at, or tried to.
    qint64 posizioneScritta() const { return m_posizioneScritta; }

private:
    bool fail(const QString& what, int err);
    // The file's length as the server has it (see LunghezzaAggiornata and FineDelFile).
    std::optional<off_t> lunghezzaSulServer();
    bool fillBuffer();
    // Takes the exclusive lock on record p and checks, as the server has the file, that the record is there.
    bool bloccaScheda(qint64 p);
    // Writes record p, whose lock is held, flushes it and releases the lock.
    bool scriviBloccata(qint64 p, const TScheda& scheda);

    // Writes and flushes record p, whose lock is held; m_incerta tells whether a failure came after the first byte.
    bool scriviEFlush(qint64 p, const TScheda& scheda);

    int m_fd = -1;
    bool m_incerta = false;
    qint64 m_posizioneScritta = 0;
    QString m_path;
    qint64 m_posizione = 0;
    qint64 m_numero = 0;  // last measured record count
    bool m_locale = true; // on a disk of this machine, where the kernel's view of the file is always current
    QString m_errore;
    int m_codice = 0;
    std::unique_ptr<char[]> m_buffer;
    qint64 m_bufferFirst = 0; // record index (0-based) of the first buffered record
    qint64 m_bufferCount = 0; // whole records in the buffer
};

// The archive path of a year: program folder (ending with its separator) + trimmed year + ".tav".
QString PercorsoArchivio(const QString& programFolder, const QString& year);
