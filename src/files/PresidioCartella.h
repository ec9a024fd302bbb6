#pragma once

#include <QDateTime>
#include <QString>

// The account the program runs under, by its name (its number when it has none).
QString UtenteCorrente();

// An exclusive claim on a data folder whose file system cannot keep several workstations from overwriting each
// other's bookings (its locks stay on each workstation). The claim is the file "ornelta_in_uso.txt" in the folder,
// created in one step on the server (it exists already, or this workstation makes it), naming the workstation, the
// user and the process; it is removed when the program ends. A second workstation finds it and stays out.
//
// A claim left behind by a program that ended without removing it (a crash, a power cut) is taken over when it
// names this very workstation and its process is gone (or the machine was restarted since). A claim of another
// workstation cannot be checked from here: the user removes it, once sure that workstation no longer uses it.
class PresidioCartella final {
public:
    static constexpr const char* NomeFile = "ornelta_in_uso.txt";

    struct Occupante {
        QString postazione; // host name
        QString utente;
        qint64 pid = 0;
        QDateTime dal;
        bool questaPostazione = false; // another copy of the program on this workstation
    };
    enum class Esito {
        Preso,    // this program now holds the folder
        Occupata, // another program holds it: occupante() says who
        Errore,   // the claim could not be made: errore() says why
    };

    PresidioCartella() = default;
    ~PresidioCartella();
    PresidioCartella(const PresidioCartella&) = delete;
    PresidioCartella& operator=(const PresidioCartella&) = delete;

    Esito prendi(const QString& cartella);
    // Removes the claim if this program holds it and it is still its own.
    void rilascia();

    bool preso() const { return !m_file.isEmpty(); }
    const Occupante& occupante() const { return m_occupante; }
    const QString& errore() const { return m_errore; }
    // The claim's file in `cartella`.
    static QString percorso(const QString& cartella);

private:
    QByteArray m_contenuto; // what this program wrote into the claim
    QString m_file;         // the claim held, empty when none
    Occupante m_occupante;
    QString m_errore;
};
