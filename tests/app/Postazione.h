#pragma once

#include "register/archive/Scheda.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Workstations of the program on a shared folder, for the tests: child processes of the test executable.

// The child's side. `argomenti` are the test executable's own arguments; returns the exit code when they ask for
// a workstation or a reader, nothing otherwise.
//
// "--postazione CARTELLA": settles the folder as the program's start-up does (with a recorder for the boxes), then
// drives the real register window by commands read from its standard input, one per line, each answered on its
// standard output:
//   salva CHI DA A [riscrivi]  saves the bookings CHI-DA .. CHI-A one after the other, each answered
//                              "confermata NOME POSIZIONE MILLISECONDI"; with "riscrivi" every tenth is then saved
//                              again as "NOME bis" ("riscritta ..."); at the end "fatto". A save that does not end
//                              with its one confirmation answers "errore" with the boxes shown.
//   anno AAAA                  opens that year: "anno"
//   ultimo                     the command Last: "ultimo POSIZIONE CLIENTE"
//   cambia CONTROLLO TESTO     types the text into the control: "cambiato"
//   campo CONTROLLO            "campo TESTO", the control's text
//   salvascheda si|no|annulla  Save, answering a question with Sì, No or Annulla: "salvataggio N POSIZIONE" and the
//                              N boxes shown, one "box" line each
//   gancio                     the next write of a booking stops after its bytes left, before their flush, says
//                              "scritta" and goes on at the next line read: "gancio"
//   esci
// At its start it prints every box shown ("box TIPO TESTO-IN-BASE64"), then "pronta", or "rifiutata" and ends.
//
// "--presidio CARTELLA PERIODO": the claim of a folder kept for one workstation at a time, refreshed every PERIODO
// milliseconds; see presidio() in Postazione.cpp.
//
// "--lettore CARTELLA BASTA": until the file BASTA exists, reads the year 2024 by position, sequentially, through
// the search and through the month summary, checking that every booking is whole; then prints
// "letture N strappate T" and, for the first torn booking, what was seen.
std::optional<int> EseguiFiglio(const QStringList& argomenti);

// What a workstation saves: "A-0042", with the customer, the telephone and the notes all holding the name and an
// amount that goes with it, so that a booking made of pieces of two is seen at once.
QString NomePrenotazione(const QString& chi, int k);
QString TotalePrenotazione(const QString& nome);
// The name when the booking is whole, else an empty text.
QString NomeSeIntera(const TScheda& scheda);

// The parent's side: a child started and talked to.
class Figlio final {
public:
    // Starts the test executable with these arguments; false when it does not start.
    bool avvia(const QStringList& argomenti);
    // The same through another program (a wrapper that sets the child up, then runs it).
    bool avviaCon(const QString& programma, const QStringList& argomenti);
    void comando(const QByteArray& riga);
    // Waits for the next line that begins with one of `inizi`, collecting every line read; the line, or an empty
    // one when the child ended or the time ran out.
    QByteArray attendi(const QList<QByteArray>& inizi, int millisecondi = 120000);
    // Every line read so far.
    const QList<QByteArray>& righe() const { return m_righe; }
    QString descrivi() const;
    QProcess& processo() { return *m_p; }
    ~Figlio();

private:
    std::unique_ptr<QProcess> m_p;
    QByteArray m_resto;
    QList<QByteArray> m_righe;
    qsizetype m_letta = 0; // lines already handed out by attendi()
};
