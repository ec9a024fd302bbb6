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
    Servizio,          // the service board
};

QString TitoloGuida(ArgomentoGuida argomento);
// With `cartellaDati`, the data folder of the running program, the overview also says which folder that is; the
// guide, written at build time, only says where it is for each way of starting the program.
QStringList ParagrafiGuida(ArgomentoGuida argomento, const QString& cartellaDati = QString());
// The paragraphs joined by CR LF CR LF.
QString TestoGuida(ArgomentoGuida argomento, const QString& cartellaDati = QString());

// Every topic, in the order of the enumeration.
const QList<ArgomentoGuida>& ArgomentiGuida();

// The maker's settings: the contact mail address of the about box and the website of the main menu and credits.
inline const QString ContactAddress = QStringLiteral("info@ornelta.it");
inline const QString WebsiteAddress = QStringLiteral("https://www.ornelta.it");
