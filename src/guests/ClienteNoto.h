#pragma once

#include "register/archive/Scheda.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// A returning guest: what the earlier bookings of the telephone or the e-mail address in the register's form say of
// the guest, across this year's archive and last year's.

// One intolerance or preference the guest's bookings hold, with the date of the latest booking that holds it.
struct VoceCliente {
    QString testo; // as that booking spells it
    std::optional<QDate> data;
};

struct ClienteNoto {
    qsizetype prenotazioni = 0; // every booking found, cancelled ones included
    // The names and e-mail addresses the bookings hold, each once (letter case ignored), the latest booking's first.
    QStringList nomi;
    QStringList email;
    // Every intolerance and preference ever recorded, each once (trimmed, letter case ignored), the most recently
    // booked first.
    QList<VoceCliente> intolleranze;
    QList<VoceCliente> preferenze;
    qsizetype visite = 0; // bookings before today, or marked arrived, that were neither cancelled nor missed
    qsizetype annullate = 0;
    qsizetype nonPresentate = 0;
    std::optional<QDate> ultimaVisita;
    std::optional<QDate> prossima; // the first booking from today on still to come
};

// Gathers what a guest's bookings say, one booking at a time. A booking without a valid date counts among the
// bookings and gives its texts, but is neither a visit nor a booking to come.
class RiassuntoCliente final {
public:
    explicit RiassuntoCliente(const QDate& oggi) : m_oggi(oggi) {}
    void aggiungi(const TScheda& scheda);
    ClienteNoto risultato() const;

private:
    struct Raccolta {
        // By the folded text: the position in `voci`.
        QHash<QString, qsizetype> indice;
        QList<VoceCliente> voci;
        void aggiungi(const QString& testo, const std::optional<QDate>& data);
        QList<VoceCliente> ordinate() const;
    };

    QDate m_oggi;
    ClienteNoto m_cliente;
    Raccolta m_nomi, m_email, m_intolleranze, m_preferenze;
};

// One archive to look in, and the position of the form's own booking in it (0: none), which does not count.
struct ArchivioCliente {
    QString percorso;
    qint64 esclusa = 0;
};

// Looks the guest up by the telephone (compared as ChiaveTelefono says) or the e-mail address (trimmed, letter case
// ignored) of the form. An archive that does not exist is not created (looking up a guest must not leave last
// year's empty archive behind); one that cannot be read counts as holding nobody. nullopt when nothing matches.
std::optional<ClienteNoto> CercaClienteNoto(const QList<ArchivioCliente>& archivi, const QString& recapito,
                                            const QString& email, const QDate& oggi);

// What the register's line says of the guest: who (each name the bookings hold), every intolerance and preference
// with its date, the visits, cancellations and missed bookings, the last visit and the next booking.
QString TestoClienteNoto(const ClienteNoto& cliente);

// What "Usa dati cliente" writes into the booking in the form: every recorded intolerance and preference the form
// does not hold yet, added after what it holds; the name and e-mail address only where the form has none and the
// bookings agree on one, the address only for a form without a name or with a name the bookings hold. A field that
// would not change is left out.
QList<QPair<TScheda::Campo, QString>> DatiClienteDaCopiare(const ClienteNoto& cliente, const TScheda& modulo);
