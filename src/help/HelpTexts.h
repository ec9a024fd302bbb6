#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The help topics of the work windows.
enum class ArgomentoGuida {
    Avvio,             // main menu: "Uno sguardo a Ornelta."
    Prenotazioni,      // register
    Esportazione,      // spreadsheet export
    Calendario,        // service calendar and the day and interval summaries
    CalendarioMensile, // month summary (names only lunch and dinner in its first paragraph)
};

QString TitoloGuida(ArgomentoGuida argomento);
QStringList ParagrafiGuida(ArgomentoGuida argomento);
// The paragraphs joined by CR LF CR LF.
QString TestoGuida(ArgomentoGuida argomento);

// Every topic, in the order of the enumeration.
const QList<ArgomentoGuida>& ArgomentiGuida();

// The maker's settings: the contact mail address of the about box and the website of the main menu and credits.
inline const QString ContactAddress = QStringLiteral("info@ornelta.it");
inline const QString WebsiteAddress = QStringLiteral("https://www.ornelta.it");
