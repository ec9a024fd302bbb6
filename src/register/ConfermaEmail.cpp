#include "register/ConfermaEmail.h"

#include "common/Helpers.h"
#include "common/MailTo.h"

QString OggettoConferma() {
    return QStringLiteral("Conferma prenotazione tavoli");
}

QString CorpoConferma(const DatiConferma& dati) {
    return QStringLiteral("Gentile Cliente, la presente è per confermare la prenotazione effettuata presso il nostro "
                          "locale a nome di ") +
           Trimmed(dati.cliente) + QStringLiteral(" per n. ") + Trimmed(dati.persone) +
           QStringLiteral(" persone. Le confermiamo") + QStringLiteral(" la data del ") + Trimmed(dati.giorno) +
           QStringLiteral(" ") + Trimmed(dati.mese) + QStringLiteral(" ") + Trimmed(dati.anno) +
           QStringLiteral(" alle ore ") + Trimmed(dati.ore) + QStringLiteral(":") + Trimmed(dati.minuti) +
           QStringLiteral(". Ringraziandola per la") +
           QStringLiteral(" preferenza accordataci, le porgiamo cordiali saluti.");
}

QString IndirizzoConferma(const DatiConferma& dati) {
    return MailTo(Trimmed(dati.email), OggettoConferma(), CorpoConferma(dati));
}
