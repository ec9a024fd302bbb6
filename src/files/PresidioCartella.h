#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

// The account the program runs under, by its name (its number when it has none).
QString UtenteCorrente();

// An exclusive claim on a data folder whose file system cannot keep several workstations from overwriting each
// other's bookings (its locks stay on each workstation). The claim is the file "ornelta_in_uso.txt" in the folder,
// created in one step on the server (it exists already, or this workstation makes it), naming the workstation, the
// user and the process; it is removed when the program ends. A second workstation finds it and stays out.
//
// Host names repeat (cloned installs, a default name), so a claim is taken over only when it is surely abandoned. Its
// holder refreshes it through the server every period (a counter, rewritten in place), and a claim that has not
// changed for several periods while another workstation watched it belongs to a program that no longer runs. A claim
// of this very machine (the same boot, by the kernel's boot id) is abandoned at once when its process is gone or is
// another process by now. A claim that carries no counter (an older version of the program) cannot be checked from
// another machine: the user removes it, once sure that workstation no longer uses it.
//
// The holder also checks, at each refresh, that the claim is still its own: if another workstation took it over
// (this one could not reach the server for too long), PresidioPerso() turns true and the archives are no longer
// opened here.
class PresidioCartella final {
public:
    static constexpr const char* NomeFile = "ornelta_in_uso.txt";

    struct Occupante {
        QString postazione; // host name
        QString utente;
        qint64 pid = 0;
        QDateTime dal;
        bool questaPostazione = false; // another copy of the program on this very machine
        bool omonima = false;          // another machine with this machine's host name
        bool rinnovato = false;        // its holder refreshes it: a program that ended frees it by itself
    };
    enum class Esito {
        Preso,    // this program now holds the folder
        Occupata, // another program holds it: occupante() says who
        Errore,   // the claim could not be made: errore() says why
    };

    PresidioCartella();
    ~PresidioCartella();
    PresidioCartella(const PresidioCartella&) = delete;
    PresidioCartella& operator=(const PresidioCartella&) = delete;

    // Takes the folder. A claim of another machine that the holder refreshes is watched for up to
    // periodiScaduto() periods before it counts as abandoned.
    Esito prendi(const QString& cartella);
    // Removes the claim if this program holds it and it is still its own.
    void rilascia();

    bool preso() const { return !m_file.isEmpty(); }
    const Occupante& occupante() const { return m_occupante; }
    const QString& errore() const { return m_errore; }
    // The claim's file in `cartella`.
    static QString percorso(const QString& cartella);

    // How often a holder refreshes its claim, in milliseconds (2000; shorter in tests), and after how many periods
    // without a change a watched claim is abandoned.
    static void impostaPeriodo(int millisecondi);
    static int periodo();
    static constexpr int periodiScaduto() { return 6; }

    struct Battito;

private:
    QByteArray m_contenuto; // what this program wrote into the claim
    QString m_file;         // the claim held, empty when none
    Occupante m_occupante;
    QString m_errore;
    std::unique_ptr<Battito> m_battito; // the refresh, while the claim is held
};

// True once this program's claim was taken over by another workstation: the folder is no longer this program's.
bool PresidioPerso();
