#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <stop_token>

class QWidget;

// A long piece of work run on a thread of its own while its window waits. Work done within a moment is waited for
// as any short action is, handling no event meanwhile. Longer work shows a modal progress dialog, and the windows keep
// painting while it runs; the dialog's "Annulla" asks the work to stop, and the dialog then says that the work is
// stopping and stays until it has. While the work waits for the data folder (AttendiCartella: another workstation's
// lock, a slow network folder), the dialog says what it waits for. The work itself never touches a window: the
// dialog follows what it tells.
class LavoroConAvanzamento final {
public:
    // What the work tells as it goes, from its own thread.
    class Avanzamento {
    public:
        // The step (an index into the texts of the steps), the units done of it and its units in all (0 when the step
        // cannot count them). False once the user has asked to stop.
        bool segna(int passo, qint64 fatto, qint64 totale);
        bool fermato() const { return m_arresto.stop_requested(); }
        // Asked to stop once the user pressed "Annulla": for work that waits, so that it can stop waiting.
        std::stop_token arresto() const { return m_arresto.get_token(); }

    private:
        friend class LavoroConAvanzamento;
        void attesa(const QString& cosa);
        QString attesa() const;

        mutable std::mutex m_mutex;
        QString m_attesa; // what the work waits for now, empty when it does not wait
        std::atomic<int> m_passo{0};
        std::atomic<qint64> m_fatto{0};
        std::atomic<qint64> m_totale{0};
        std::stop_source m_arresto;
    };

    // `finestra` owns the dialog and names it; `testiPassi` are the dialog's text for each step.
    LavoroConAvanzamento(QWidget* finestra, QStringList testiPassi);

    // Runs `lavoro`, which begins with the step `primoPasso`, and returns once it has ended.
    void esegui(const std::function<void(Avanzamento&)>& lavoro, int primoPasso = 0);
    // Whether the user asked the last work to stop.
    bool annullato() const { return m_annullato; }

    // How long a work runs before its dialog shows, in milliseconds; at 0 it shows before the work starts (tests).
    static void impostaSoglia(int millisecondi);
    static int soglia();

private:
    QWidget* m_finestra;
    QStringList m_testiPassi;
    bool m_annullato = false;
};
