#include "app/Processi.h"

#include "support/Faults.h"

#include <QElapsedTimer>
#include <csignal>
#include <unistd.h>

std::unique_ptr<QProcess> avviaProcesso(const AvvioProcesso& avvio) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->setProcessEnvironment(avvio.ambiente);
    const bool comeUtente = avvio.comeUtente;
    const rlim_t limite = avvio.limiteFile;
    p->setChildProcessModifier([comeUtente, limite] {
        if (comeUtente && !dropPrivileges())
            ::_exit(120);
        // The program must cope with the signal at its default, whatever the test itself does with it.
        std::signal(SIGXFSZ, SIG_DFL);
        if (limite != 0) {
            const struct rlimit r { limite, limite };
            if (::setrlimit(RLIMIT_FSIZE, &r) != 0)
                ::_exit(121);
        }
    });
    p->start(avvio.programma, avvio.argomenti);
    if (!p->waitForStarted(30000))
        return nullptr;
    return p;
}

bool attendiProcesso(QProcess& p, QByteArray& uscita, const std::function<bool(const QByteArray&)>& fatto,
                     int millisecondi) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        uscita += p.readAll();
        if (fatto(uscita))
            return true;
        if (p.state() == QProcess::NotRunning || t.elapsed() > millisecondi)
            return false;
        p.waitForReadyRead(50);
    }
}

void terminaProcesso(QProcess& p) {
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(10000);
    }
}

QByteArray comeEFinito(const QProcess& p, const QByteArray& uscita) {
    QByteArray d;
    if (p.state() != QProcess::NotRunning)
        d = "still running";
    else if (p.exitStatus() == QProcess::CrashExit)
        d = "ended by a signal";
    else
        d = "exited with status " + QByteArray::number(p.exitCode());
    return d + "; output:\n" + uscita;
}
