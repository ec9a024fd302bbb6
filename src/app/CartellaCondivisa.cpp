#include "app/CartellaCondivisa.h"

#include "files/CartellaDati.h"
#include "widgets/Dialogs.h"

#include <QDir>

namespace {

QString nomeCartella(const QString& cartella) {
    return QDir::toNativeSeparators(QDir::cleanPath(cartella));
}

QString comeCondividere() {
    return QStringLiteral("Per lavorare da più postazioni insieme, tenere la cartella su una condivisione NFS, SMB o "
                          "GlusterFS montata come indicato nel file README del programma.");
}

} // namespace

bool CartellaCondivisa::prepara(const QString& cartella, Dialogs& dialogs) {
    if (!RegistraCartellaDati(cartella)) {
        dialogs.plain(nullptr, MessaggioCartellaDati(cartella));
        return false;
    }
    m_tipo = TipoDellaCartella(cartella);
    if (m_tipo.condivisione != TipoFileSistema::Condivisione::UnaAllaVolta)
        return true;
    switch (m_presidio.prendi(cartella)) {
    case PresidioCartella::Esito::Preso:
        dialogs.warning(nullptr, avvisoRiservata(cartella, m_tipo));
        return true;
    case PresidioCartella::Esito::Occupata:
        dialogs.error(nullptr, messaggioOccupata(cartella, m_tipo, m_presidio.occupante()));
        return false;
    case PresidioCartella::Esito::Errore:
        break;
    }
    // Which file failed and why: a FIFO or a link planted at the claim's name is named as such.
    dialogs.plain(nullptr, MessaggioCartellaDati(cartella) + QStringLiteral("\n\n") + m_presidio.errore());
    return false;
}

QString CartellaCondivisa::avvisoRiservata(const QString& cartella, const TipoFileSistema& tipo) {
    return QStringLiteral("Attenzione: la cartella dei dati\n\n") + nomeCartella(cartella) + QStringLiteral("\n\n") +
           tipo.motivo +
           QStringLiteral(" Se più postazioni la usassero insieme, una potrebbe scrivere sopra le prenotazioni "
                          "salvate da un'altra.\n\n") +
           QStringLiteral("Per questo il programma la riserva a questa postazione finché non viene chiuso: "
                          "un'altra postazione che la apre nel frattempo viene fermata.\n\n") +
           comeCondividere();
}

QString CartellaCondivisa::messaggioOccupata(const QString& cartella, const TipoFileSistema& tipo,
                                             const PresidioCartella::Occupante& occupante) {
    QString chi = occupante.questaPostazione ? QStringLiteral("da un'altra copia del programma su questa postazione")
                                             : QStringLiteral("dalla postazione «%1»").arg(occupante.postazione);
    if (occupante.omonima)
        chi += QStringLiteral(", un'altra macchina con lo stesso nome di questa,");
    if (!occupante.utente.isEmpty())
        chi += QStringLiteral(" (utente %1)").arg(occupante.utente);
    if (occupante.dal.isValid())
        chi += QStringLiteral(" dal %1 alle %2")
                   .arg(occupante.dal.toString(QStringLiteral("dd/MM/yyyy")),
                        occupante.dal.toString(QStringLiteral("HH:mm")));
    // A copy on this workstation is surely running (one that ended is taken over), and so is a program that keeps
    // refreshing its claim (one that stopped frees the folder by itself); a claim that is not refreshed (an older
    // version of the program) may be left by a program that stopped without saying so, and only the user can tell.
    QString cosaFare;
    if (occupante.questaPostazione)
        cosaFare = QStringLiteral("Chiudere l'altra copia del programma e riprovare.");
    else if (occupante.rinnovato)
        cosaFare = QStringLiteral("Chiudere il programma sull'altra postazione e riprovare. Se quella postazione si "
                                  "è spenta o il programma vi si è interrotto, la cartella torna libera da sola "
                                  "entro pochi secondi.");
    else
        cosaFare = QStringLiteral("Chiudere il programma sull'altra postazione e riprovare. Se quella postazione è "
                                  "spenta o il programma vi si è interrotto, cancellare il file\n\n") +
                   QDir::toNativeSeparators(PresidioCartella::percorso(QDir::cleanPath(cartella))) +
                   QStringLiteral("\n\ne riprovare.");
    return QStringLiteral("Attenzione: la cartella dei dati\n\n") + nomeCartella(cartella) + QStringLiteral("\n\n") +
           tipo.motivo + QStringLiteral(" Per questo può usarla una sola postazione alla volta, ed è già in uso ") +
           chi + QStringLiteral(". Il programma verrà chiuso.\n\n") + cosaFare + QStringLiteral("\n\n") +
           comeCondividere();
}
