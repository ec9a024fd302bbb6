/*
 * Runs folder work through a way of waiting. It uses the calling thread's own way when an
 * AttesaDelThread set one, otherwise the program's way, and otherwise runs the work directly.
 */
#include "files/AttesaCartella.h"

#include <atomic>
#include <cerrno>

namespace {

std::atomic<AttesaCartella*> g_attesa{nullptr};
// Kept per thread, so one thread's choice never reaches another; each AttesaDelThread puts back
// the value before it, so they nest.
thread_local AttesaCartella* t_attesa = nullptr;

} // namespace

void ImpostaAttesaCartella(AttesaCartella* attesa) {
    g_attesa.store(attesa);
}

AttesaDelThread::AttesaDelThread(AttesaCartella* attesa) : m_prima(t_attesa) {
    t_attesa = attesa;
}

AttesaDelThread::~AttesaDelThread() {
    t_attesa = m_prima;
}

void AttendiCartella(const QString& cosa, const std::function<void()>& lavoro) {
    AttesaCartella* attesa = t_attesa ? t_attesa : g_attesa.load();
    if (!attesa) {
        lavoro();
        return;
    }
    // The work may run on another thread: its errno is carried back.
    int codice = 0;
    attesa->attendi(cosa, [&] {
        lavoro();
        codice = errno;
    });
    errno = codice;
}
