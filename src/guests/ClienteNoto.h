#pragma once

#include "register/archive/Scheda.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// A returning guest, found by the telephone or the e-mail address of the booking in the form among the bookings of
// this year's archive and last year's.

// The digits of a telephone number: blanks, signs and letters do not count ("+39 06-123 4567" gives 39061234567).
QString CifreTelefono(QStringView recapito);

// One archive to look in, and the position of the form's own booking in it (0: none), which does not count.
struct ArchivioCliente {
    QString percorso;
    qint64 esclusa = 0;
};

struct ClienteNoto {
    qsizetype prenotazioni = 0; // the guest's bookings, cancelled ones included
    // The guest's last booking: the latest booking date (the later one stored when two share a date).
    QString data;
    QString cliente;
    QString email;
    QString intolleranze;
    QString preferenze;
};

// A telephone matches when its digits equal the form's (at least six of them, so that a placeholder such as "0"
// finds nobody); an e-mail address when it equals the form's, trimmed and letter case ignored. An archive that
// does not exist is not created (looking up a guest must not leave last year's empty archive behind); one that
// cannot be read counts as holding nobody. nullopt when nothing matches.
std::optional<ClienteNoto> CercaClienteNoto(const QList<ArchivioCliente>& archivi, const QString& recapito,
                                            const QString& email);

// What the register's label says about the guest.
QString TestoClienteNoto(const ClienteNoto& cliente);

// What "Usa dati cliente" writes into the booking in the form: the guest's intolerances and preferences, and the
// name and e-mail address where the form has none. A blank of the guest's never empties what the form holds, and a
// field that would not change is left out.
QList<QPair<TScheda::Campo, QString>> DatiClienteDaCopiare(const ClienteNoto& cliente, const TScheda& modulo);
