#include "help/HelpTexts.h"

#include "access/PasswordIniziale.h"

namespace {

// The main menu's overview; the register and the calendar topics are slices of it.
QStringList panoramica(bool soloPranzoCena) {
    return {
        // 1
        QStringLiteral("Ornelta è un sistema semplice e accurato per la prenotazione dei tavoli nei ristoranti, "
                       "per colazioni, pranzi e cene: gestisce un numero qualsiasi di tavoli di qualunque "
                       "dimensione, registra le prenotazioni in ogni dettaglio e permette di visualizzare e stampare "
                       "in pochi clic le prenotazioni del giorno, di una data o di qualsiasi periodo."),
        // 2
        QStringLiteral("L'applicazione Ornelta registra le prenotazioni di colazioni, pranzi e cene. Quando un "
                       "cliente telefona, il primo passo è scegliere l'anno solare della prenotazione."),
        // 3
        QStringLiteral("Per registrare una prenotazione è sufficiente fare clic su Nuovo, compilare i campi "
                       "desiderati e premere Salva. Per modificarne una, la si richiama sullo schermo con le frecce "
                       "di scorrimento delle schede o con la ricerca, si apportano le modifiche e si preme Salva."),
        // 4
        QStringLiteral("Ogni prenotazione riporta il giorno e l'ora prevista di arrivo, lo stato (confermata, da "
                       "confermare o annullata), il nome del cliente, un recapito telefonico preferito, l'indirizzo "
                       "e-mail, il numero di persone, il pasto (colazione, pranzo o cena), i tavoli assegnati, le "
                       "richieste del cliente (ad esempio sulla posizione dei tavoli), il cameriere incaricato ed "
                       "eventuali altre note. Per una prenotazione in giornata, l'icona con la freccia rossa nel "
                       "riquadro della data inserisce in un colpo solo la data e l'ora."),
        // 5
        QStringLiteral("Una volta memorizzata la prenotazione, con il pulsante Invia posto a destra del campo "
                       "e-mail si può inviare al cliente un messaggio di posta elettronica che la conferma."),
        // 6
        QStringLiteral("Per registrare una prenotazione molto simile a una già memorizzata, come quella di un "
                       "cliente abituale, basta visualizzare la prenotazione memorizzata, fare clic su Duplica, "
                       "inserire la nuova data, modificare gli altri dati necessari e premere Salva."),
        // 7
        QStringLiteral("La ricerca permette di applicare uno o più filtri contemporaneamente: ad esempio tutte le "
                       "prenotazioni di un cliente, di un certo pasto o servite dallo stesso cameriere. I risultati "
                       "della ricerca possono essere stampati."),
        // 8
        QStringLiteral("L'ora di fine pasto e il totale pagato vanno compilati al termine del servizio: in questo "
                       "modo l'archivio diventa uno storico dei servizi svolti, con i totali incassati in un giorno, "
                       "in un mese o in qualsiasi periodo."),
        // 9
        QStringLiteral("Ogni scheda di prenotazione può essere visualizzata in anteprima o stampata; l'intero "
                       "archivio annuale può essere esportato in un file di Microsoft Excel."),
        // 10
        soloPranzoCena
            ? QStringLiteral("La sezione Calendario Servizi offre i riepiloghi giornalieri, mensili e per intervallo "
                             "di tempo delle prenotazioni, così da sapere in ogni momento quanti clienti hanno "
                             "prenotato il pranzo o la cena per oggi, per domani o per qualsiasi altro giorno.")
            : QStringLiteral("La sezione Calendario Servizi offre i riepiloghi giornalieri, mensili e per intervallo "
                             "di tempo delle prenotazioni, così da sapere in ogni momento quanti clienti hanno "
                             "prenotato la colazione, il pranzo o la cena per oggi, per domani o per qualsiasi altro "
                             "giorno."),
        // 11
        QStringLiteral("Per visualizzare un riepilogo basta compilare i campi di oggi, del giorno scelto, del mese "
                       "o degli estremi dell'intervallo e premere Visualizza: compare l'elenco di tutte le "
                       "prenotazioni del periodo, con il totale complessivo incassato in fondo."),
        // 12
        QStringLiteral("Ogni riga del riepilogo mostra la data e l'ora del pasto, il nome del cliente, il recapito "
                       "telefonico preferito, il numero di persone, lo stato della prenotazione e il totale "
                       "incassato. Conviene registrare il totale incassato al termine del servizio, per tenere "
                       "traccia degli incassi."),
        // 13
        QStringLiteral("Per trovare una prenotazione nell'elenco del riepilogo basta scrivere, ad esempio, il nome "
                       "del cliente nel campo di ricerca in alto e premere Trova: viene selezionata la prima riga "
                       "corrispondente nella parte visibile dell'elenco. Premendo di nuovo Trova si passa alla riga "
                       "successiva dello stesso cliente."),
        // 14
        QStringLiteral("Il pulsante Stampa riepilogo stampa il riepilogo visualizzato sullo schermo."),
        // 15
        QStringLiteral("Ogni archivio può essere esportato in pochi clic in un file di Microsoft Excel, che si apre "
                       "con qualsiasi applicazione in grado di gestire il formato XLS (ad esempio Open Office, "
                       "Libre Office o Microsoft Office)."),
        // 16
        QStringLiteral("Il programma può essere utilizzato in una rete locale per condividere gli archivi tra più "
                       "postazioni di lavoro."),
        // 17
        QStringLiteral("L'accesso è protetto da una password che si può cambiare tutte le volte che si desidera. "
                       "Al primo accesso occorre digitare la password \"") +
            PasswordIniziale() + QStringLiteral("\" (senza le virgolette)."),
        // 18
        QStringLiteral("Il programma funziona anche da una chiavetta USB: basta copiare sulla chiavetta la cartella "
                       "del programma e fare doppio clic sull'icona dell'applicazione. Copiare la cartella su un "
                       "dispositivo esterno è anche il modo più rapido per fare una copia di sicurezza di tutti gli "
                       "archivi."),
        // 19
        QStringLiteral("Ornelta è lo strumento ideale per i gestori di ristoranti che vogliono organizzare "
                       "rapidamente le prenotazioni dei tavoli sul proprio computer e sapere sempre quanti clienti "
                       "serviranno in una data o in un periodo; imparare a usarlo non richiede praticamente tempo."),
    };
}

QStringList esportazione() {
    return {
        QStringLiteral("Il pulsante Esporta archivio esporta tutte le prenotazioni di un anno solare in un foglio di "
                       "lavoro di Microsoft Excel, che si apre con qualsiasi software in grado di gestire il formato "
                       "XLS (ad esempio Open Office o Microsoft Office)."),
        QStringLiteral("Dopo aver aperto la finestra con la griglia dei dati, basta fare clic sull'icona di Excel: "
                       "viene scritto subito un file XLS con le prenotazioni dell'archivio, che si può aprire "
                       "immediatamente rispondendo sì alla domanda che compare."),
        QStringLiteral("A questo punto è sufficiente salvare il file sul proprio disco con il nome desiderato."),
    };
}

} // namespace

QString TitoloGuida(ArgomentoGuida argomento) {
    switch (argomento) {
    case ArgomentoGuida::Avvio:
        return QStringLiteral("Uno sguardo a Ornelta.");
    case ArgomentoGuida::Prenotazioni:
        return QStringLiteral("Applicazione Ornelta.");
    case ArgomentoGuida::Esportazione:
        return QStringLiteral("Esportazione archivio prenotazioni tavoli in Microsoft Excel.");
    case ArgomentoGuida::Calendario:
    case ArgomentoGuida::CalendarioMensile:
        return QStringLiteral("Applicazione Calendario Servizi.");
    }
    return {};
}

QStringList ParagrafiGuida(ArgomentoGuida argomento) {
    switch (argomento) {
    case ArgomentoGuida::Avvio:
        return panoramica(false);
    case ArgomentoGuida::Prenotazioni:
        return panoramica(false).mid(1, 8);
    case ArgomentoGuida::Esportazione:
        return esportazione();
    case ArgomentoGuida::Calendario:
        return panoramica(false).mid(9, 5);
    case ArgomentoGuida::CalendarioMensile:
        return panoramica(true).mid(9, 5);
    }
    return {};
}

QString TestoGuida(ArgomentoGuida argomento) {
    return ParagrafiGuida(argomento).join(QStringLiteral("\r\n\r\n"));
}

const QList<ArgomentoGuida>& ArgomentiGuida() {
    static const QList<ArgomentoGuida> tutti{ArgomentoGuida::Avvio, ArgomentoGuida::Prenotazioni,
                                             ArgomentoGuida::Esportazione, ArgomentoGuida::Calendario,
                                             ArgomentoGuida::CalendarioMensile};
    return tutti;
}
