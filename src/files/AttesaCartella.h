#pragma once

#include <QString>
#include <functional>

// Work on the data folder that may have to wait: for a lock that another workstation holds, for a network folder
// slow to answer. How a wait shows is the windows' business, never a worker's: they set the program's way once
// (ImpostaAttesaCartella), and a thread that tells its own progress (the export's) sets its own for as long as it
// runs (AttesaDelThread). With neither, the work simply runs.
class AttesaCartella {
public:
    virtual ~AttesaCartella() = default;
    // Runs `lavoro` and returns once it has ended. `cosa` says in Italian what is waited for, as a line to show
    // ("In attesa del file 2024.tav, in uso su un'altra postazione...").
    virtual void attendi(const QString& cosa, const std::function<void()>& lavoro) = 0;
};

// The program's way; nullptr for none. The object must outlive its use.
void ImpostaAttesaCartella(AttesaCartella* attesa);

// While alive, the calling thread's waits go to `attesa` instead of the program's way.
class AttesaDelThread final {
public:
    explicit AttesaDelThread(AttesaCartella* attesa);
    ~AttesaDelThread();
    AttesaDelThread(const AttesaDelThread&) = delete;
    AttesaDelThread& operator=(const AttesaDelThread&) = delete;

private:
    AttesaCartella* m_prima;
};

// Runs `lavoro` through the calling thread's way of waiting, or the program's, or as it is. errno is kept as
// `lavoro` left it.
void AttendiCartella(const QString& cosa, const std::function<void()>& lavoro);
