#pragma once

#include "files/AttesaCartella.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>

class QLabel;

// How the windows show a wait for the data folder (AttendiCartella): a lock another workstation holds, a network
// folder slow to answer, a long check. A wait of more than a moment (about half a second) shows the busy pointer and
// a line saying what the program waits for; a shorter one shows nothing, so that the many short waits of busy
// workstations never make the pointer flicker. On the windows' thread the work runs on a thread of its own: a short
// wait blocks as any short action does, a long one shows and the windows keep painting until it ends (the user's
// input waits, and no window closes meanwhile); a worker's wait is told to the windows' thread by a queued call, and
// only that thread ever touches the pointer and the line. Made once, on the windows' thread, and set
// as the program's way of waiting for as long as it lives.
class IndicatoreAttesa final : public QObject, public AttesaCartella {
    Q_OBJECT
public:
    IndicatoreAttesa();
    ~IndicatoreAttesa() override;

    void attendi(const QString& cosa, const std::function<void()>& lavoro) override;

    // The line, a small window of its own ("lblAttesa"), made when first shown; nullptr before.
    QLabel* riga() const { return m_riga; }
    // How many times the pointer and the line have been shown.
    int volteMostrata() const { return m_volte; }
    // How long a wait lasts before it shows, in milliseconds (the tests shorten it).
    static void impostaSoglia(int millisecondi);

private:
    struct Voce {
        quint64 id;
        QString cosa;
        qint64 inizio; // ms on the steady clock
    };

    void attendiSulThreadGui(const QString& cosa, const std::function<void()>& lavoro);
    void aggiungi(quint64 id, const QString& cosa, qint64 inizio);
    void togli(quint64 id);
    // Shows or hides the pointer and the line after the waits as they stand now; plans the next look.
    void aggiorna();
    void mostra(const QString& cosa);
    void nascondi();

    QList<Voce> m_attese;
    QTimer m_controllo; // the next moment a wait lasts long enough to show
    std::atomic<quint64> m_prossimo{1};
    QLabel* m_riga = nullptr;
    bool m_mostrata = false;
    int m_volte = 0;
};
