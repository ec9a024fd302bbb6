#pragma once

#include <QString>

// The booking confirmation handed to the user's mail program: the register's texts as shown.
struct DatiConferma {
    QString email, cliente, persone, giorno, mese, anno, ore, minuti;
};

// The fixed subject of every confirmation.
QString OggettoConferma();
// One paragraph built from the trimmed texts; empty pieces keep the blanks around them.
QString CorpoConferma(const DatiConferma& dati);
// "mailto:" with the trimmed address, the subject and the body, percent-encoded so that nothing typed in a field
// can end the body or add a header.
QString IndirizzoConferma(const DatiConferma& dati);
