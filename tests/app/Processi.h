#pragma once

#include <QProcess>
#include <functional>
#include <memory>
#include <sys/resource.h>

// The real program, started as a separate process for the tests that cannot run it in-process.
struct AvvioProcesso {
    QString programma;
    QStringList argomenti;
    QProcessEnvironment ambiente;
    bool comeUtente = false; // as the unprivileged user "nobody", whom permission bits stop
    rlim_t limiteFile = 0;   // a file size limit (RLIMIT_FSIZE) when not 0, with SIGXFSZ at its default
};

// Starts the process with its standard output and error merged; null when it cannot start.
std::unique_ptr<QProcess> avviaProcesso(const AvvioProcesso& avvio);

// Reads the process's output until `fatto` says so, the process ends or `millisecondi` pass; true when `fatto` said
// so. `uscita` collects what was read.
bool attendiProcesso(QProcess& p, QByteArray& uscita, const std::function<bool(const QByteArray&)>& fatto,
                     int millisecondi);

// Ends a process that is still running (SIGTERM, then SIGKILL) and waits for it.
void terminaProcesso(QProcess& p);

// What became of a process that ended, for a failure message.
QByteArray comeEFinito(const QProcess& p, const QByteArray& uscita);
