#pragma once

#include "register/archive/Scheda.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// How a booking is known to be a guest's: by telephone, e-mail address or name, compared on the stored bytes so that
// only the bookings that match are ever decoded.

// A telephone as it is compared: spaces, dots, dashes, slashes and parentheses dropped, then a leading "+39" or
// "0039" (the Italian prefix, written or not), letters in lower case. Empty when fewer than six digits are left, so
// that a placeholder such as "0" finds nobody.
QByteArray ChiaveTelefono(QByteArrayView recapito);
QString ChiaveTelefono(QStringView recapito);

// What the guest is looked up by.
struct ChiaveCliente {
    enum class Tipo { Telefono, Email, Nome };
    Tipo tipo = Tipo::Nome;
    QString testo; // trimmed, as typed
};
// A text typed into the guest search: an e-mail address when it holds "@", a telephone when it holds at least six
// digits (compared as ChiaveTelefono says), else a name. nullopt when blank.
std::optional<ChiaveCliente> ChiaveDaTesto(const QString& testo);
// What the guest of the register's form is looked up by: its telephone when it has one, else its e-mail address,
// else its name (empty when none is given). ChiaveDaTesto reads it back as that kind of key.
QString RicercaDaScheda(const QString& recapito, const QString& email, const QString& cliente);
// "telefono 081 5551234", "e-mail a@b.it", "nome Rossi Mario": what was looked for, for the window's messages.
QString TestoChiave(const ChiaveCliente& chiave);

// Tells the bookings of one guest: by one key, or (the register's line) by the telephone or the e-mail address.
// An e-mail address or a name matches trimmed and letter case ignored.
class ConfrontoCliente final {
public:
    explicit ConfrontoCliente(const ChiaveCliente& chiave);
    ConfrontoCliente(const QString& recapito, const QString& email);

    // False when there is nothing to compare (too few digits, blanks): nothing would match.
    bool valido() const { return !m_telefono.isEmpty() || !m_email.isEmpty() || !m_nome.isEmpty(); }
    bool corrisponde(const TScheda& scheda) const;

private:
    struct Testo {
        QByteArray byte; // Windows-1252, trimmed; empty when the text cannot be stored and so matches nothing
        QString piegato; // the text with its letter case folded
        bool isEmpty() const { return byte.isEmpty(); }
    };
    static Testo testo(const QString& t);

    QByteArray m_telefono;
    Testo m_email;
    Testo m_nome;
};

// The items of an intolerances text, split at "," ";" "/" "+" and line breaks, each with its blanks made single;
// empty items left out. Spelling and letter case as written.
QStringList VociIntolleranze(const QString& testo);
// The items of a preferences text, split at "," ";" and line breaks ("vino rosso/bianco" is one preference).
QStringList VociPreferenze(const QString& testo);
