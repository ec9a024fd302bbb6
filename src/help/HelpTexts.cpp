/*
 * Holds every help text and picks, for each help topic, its title and paragraphs. panoramica
 * assembles the main overview from its own paragraphs, the service board's, the shortcut
 * paragraphs and, on request, a sentence naming the current data folder. The register and calendar
 * topics are fixed index slices of that list, while export, room, service and guest data have
 * lists of their own. TestoGuida joins a topic's paragraphs into the help window's text, and
 * ArgomentiGuida sets the order in which the PDF guide walks the topics. Because the slices are
 * taken by position, the order of the overview's first seventeen paragraphs decides what those two
 * topics show.
 */
#include "help/HelpTexts.h"

#include "access/PasswordIniziale.h"
#include "help/TastiRapidi.h"

#include <QDir>

namespace {

// Where the data live, for each way of starting the program.
QString paragrafoCartellaDati() {
    // Returns the same literal on every call: panoramica puts one copy in the list and later finds
    // it again with indexOf, which compares text. The two calls must keep giving identical
    // strings, or the data-folder sentence will not land right after this paragraph.
    return QStringLiteral(
        "Gli archivi annuali (un file per anno, ad esempio 2024.tav), la password e i file esportati "
        "si trovano nella cartella dei dati. Con il programma installato, la cartella dei dati è "
        "~/.local/share/ornelta, cioè la cartella .local/share/ornelta nella cartella personale "
        "dell'utente ($XDG_DATA_HOME/ornelta se la variabile XDG_DATA_HOME è impostata). Avviando il "
        "programma con l'opzione --cartella CARTELLA, oppure con la variabile d'ambiente "
        "ORNELTA_CARTELLA, la cartella dei dati è quella indicata, ad esempio una cartella condivisa in "
        "rete dalle postazioni di lavoro. Avviato da una cartella propria in cui può scrivere, come una "
        "chiavetta USB su cui è stato copiato, il programma tiene i dati nella sua stessa cartella.");
}

// One paragraph per group of windows: "Tasti rapidi nel registro delle prenotazioni: Ctrl+N nuova scheda; ...".
QStringList paragrafiTasti() {
    // The first paragraph covers the keys of the fields, with TastiDeiCampi's text after the fixed
    // prefix. One more paragraph follows for each group TastiRapidi returns, so three groups give
    // four paragraphs, and no groups give this one alone.
    QStringList paragrafi{QStringLiteral("Tasti rapidi. ") + TastiDeiCampi()};
    // Groups are walked in TastiRapidi's own order, and each group's dove text goes after "Tasti
    // rapidi " exactly as given, so it has to read as a place phrase.
    for (const GruppoTasti& gruppo : TastiRapidi()) {
        QStringList voci;
        // Each entry is the key combination's name, one space, then the command. Entries are
        // joined with "; " and the paragraph ends with a full stop, so keys keep the order their
        // group lists them in.
        for (const TastoRapido& t : gruppo.tasti)
            voci << NomeTasti(t.tasti) + u' ' + t.comando;
        paragrafi << QStringLiteral("Tasti rapidi ") + gruppo.dove + QStringLiteral(": ") +
                         voci.join(QStringLiteral("; ")) + u'.';
    }
    // The paragraphs come back in building order; panoramica then inserts them one by one before
    // its closing paragraph.
    return paragrafi;
}

// The guest's data window, what the privacy law asks of the guests' data and how the program answers it.
QStringList datiCliente() {
    // Six paragraphs, returned whole as the guest-data topic. None of them sits in the overview,
    // whose own guest paragraph only points to this topic, so the PDF guide prints them as a
    // section of their own.
    return {
        QStringLiteral(
            "La finestra Dati del cliente raccoglie tutte le prenotazioni di un cliente in tutti gli archivi annuali "
            "della cartella dei dati. Si apre dal menu principale (Dati cliente) e dal registro con Ctrl+Maiusc+L, che "
            "cerca subito il cliente della scheda mostrata: per il suo telefono, oppure per l'e-mail, oppure per il "
            "nome. Nel campo di ricerca si scrive un telefono, un indirizzo e-mail o un nome e si preme Invio: "
            "l'elenco mostra ogni prenotazione con l'anno e la posizione nell'archivio, e sopra l'elenco si leggono "
            "tutte le intolleranze e le preferenze registrate, le visite, le prenotazioni annullate e quelle non "
            "presentate."),
        QStringLiteral("I telefoni si confrontano senza spazi, punti, trattini, barre e parentesi e senza il prefisso "
                       "+39 o 0039 iniziale: \"+39 081 5551234\" e \"081-555.1234\" sono lo stesso numero. Un telefono "
                       "con meno di sei cifre non trova nessuno. L'e-mail e il nome si confrontano senza badare alle "
                       "maiuscole e agli spazi iniziali e finali."),
        QStringLiteral("Esporta dati (Ctrl+E) salva in una cartella a scelta la copia dei dati che il cliente ha il "
                       "diritto di ricevere (Regolamento europeo sulla protezione dei dati, GDPR, articoli 15 e 20): "
                       "un file Excel (Dati_cliente_aaaa-mm-gg.xlsx) e un PDF (Dati_cliente_aaaa-mm-gg.pdf) con tutti "
                       "i campi di ogni prenotazione. Un file già presente non viene mai sostituito: il nuovo prende "
                       "lo stesso nome seguito da (2), (3) e così via. I due file contengono le intolleranze, che sono "
                       "dati sulla salute: vanno consegnati al cliente e non lasciati in cartelle condivise."),
        QStringLiteral(
            "Anonimizza cancella un cliente dall'archivio quando lo chiede o quando i suoi dati non servono più "
            "(GDPR, articolo 17), senza toccare la contabilità, che va conservata per dieci anni (articolo 2220 del "
            "Codice civile). Dopo una domanda che indica quante prenotazioni cambieranno, in ciascuna il nome "
            "diventa \"Cliente anonimo\" e il telefono, l'e-mail, le segnalazioni, le intolleranze, le preferenze e "
            "le note vengono cancellati; data, pasto, orari, persone, tavoli, stato, cameriere e totale pagato "
            "restano, e con loro tutti i riepiloghi, gli incassi e le esportazioni. Ogni prenotazione viene riscritta "
            "com'è in quel momento nell'archivio, anche mentre altre postazioni lo usano. Le copie giornaliere della "
            "cartella backup contengono ancora i dati precedenti finché non vengono eliminate, 30 giorni dopo essere "
            "state fatte: la risposta indica la data."),
        QStringLiteral(
            "Le intolleranze alimentari sono dati sulla salute, che la legge chiede di conservare solo per il tempo "
            "necessario (GDPR, articolo 5). Nelle impostazioni della sala (finestra Sala e tavoli) il campo dei mesi "
            "di conservazione delle intolleranze indica per quanti mesi dopo la data della prenotazione conservarle; "
            "lasciandolo vuoto si conservano per sempre. Ogni giorno, al primo avvio del programma su una qualsiasi "
            "postazione, le prenotazioni più vecchie perdono le intolleranze, e "
            "soltanto quelle. Con 1 mese, ad esempio, una prenotazione del 31 gennaio conserva le intolleranze fino "
            "all'ultimo giorno di febbraio e le perde il 1° marzo."),
        QStringLiteral("Ogni esportazione dei dati di un cliente, ogni anonimizzazione e ogni cancellazione delle "
                       "intolleranze scadute aggiunge una riga al file registro_trattamenti.txt nella cartella dei "
                       "dati: la data e l'ora, la postazione, l'utente, l'operazione e il numero delle prenotazioni, "
                       "mai i dati del cliente. È il registro da mostrare a chi chiede come vengono trattati i dati "
                       "dei clienti."),
    };
}

// The service board, also a slice of the overview.
QStringList servizio() {
    // These four paragraphs are used twice: once as the service topic and once copied into the
    // overview after the summaries. Both come from this one function, so a change here reaches
    // both. The PDF guide prints the overview first, then finds all four already printed and skips
    // the service section.
    return {
        QStringLiteral(
            "Il Servizio del giorno è il quadro della sala durante il servizio. Si apre dal menu "
            "principale, dalla sezione dei servizi di oggi del Calendario Servizi e dal registro (Ctrl+G, "
            "sulla data e sul pasto della scheda mostrata). Elenca le prenotazioni di una data e di un pasto, "
            "o di tutti i pasti, nell'ordine dell'ora di arrivo, con i tavoli, lo stato, le intolleranze "
            "(in evidenza), le richieste e le note e il cameriere; le prenotazioni annullate sono in fondo, "
            "in grigio, e si possono nascondere."),
        QStringLiteral("Sopra l'elenco si leggono i coperti previsti, arrivati, ancora da arrivare e non presentati, "
                       "i nuovi coperti di ogni quarto d'ora (quando la sala è descritta, con il massimo della cucina "
                       "e la scritta \"oltre la capienza\" dove lo supera) e le intolleranze del servizio, ciascuna "
                       "con il numero delle prenotazioni e i loro tavoli. L'elenco si rilegge a ogni operazione e ogni "
                       "30 secondi, "
                       "così da mostrare anche ciò che salvano le altre postazioni."),
        QStringLiteral("Alt+A segna arrivata la prenotazione selezionata, Alt+N non presentata, Alt+C la riporta a "
                       "confermata: cambia soltanto lo stato, senza toccare ciò che un'altra postazione ha modificato "
                       "nel frattempo. Le prenotazioni annullate e quelle non presentate non tengono tavoli e non "
                       "contano nei coperti. Una prenotazione di oggi confermata o da confermare, la cui ora di arrivo "
                       "è passata da più di 15 minuti, è indicata con le parole \"in ritardo\" su sfondo arancione."),
        QStringLiteral("Invio apre nel registro la prenotazione selezionata, e chiudendo il registro si torna al "
                       "servizio. Senza prenotazione (Ctrl+N) apre nel registro una nuova scheda per i clienti "
                       "arrivati senza prenotare, con la data e l'ora di adesso, il pasto del servizio e lo stato "
                       "arrivata: basta completarla e salvarla. Foglio di sala (Ctrl+P) e Foglio cucina (Ctrl+K) "
                       "mostrano l'anteprima dei fogli da stampare: quello di sala con l'elenco, i telefoni, i "
                       "coperti per quarto d'ora e le intolleranze; quello della cucina con le intolleranze in "
                       "testa. Sala e tavoli (Ctrl+T) apre le impostazioni della sala. Esc chiude il servizio."),
    };
}

// The main menu's overview; the register and the calendar topics are slices of it. With the data folder of the
// running program, the overview names it too.
QStringList panoramica(bool soloPranzoCena, const QString& cartellaDati = QString()) {
    // The order here is load-bearing. ParagrafiGuida cuts the register topic from positions 1 to
    // 10 and the calendar topic from 11 to 16, counted in this list before the later insertions,
    // which all land after position 16. Adding, removing or moving a paragraph among the first
    // seventeen shifts both slices. The numbered labels in the comments are only names and do not
    // match positions: label 9, for example, sits at position 10.
    QStringList paragrafi{
        // 1
        QStringLiteral("Ornelta è un sistema semplice e accurato per la prenotazione dei tavoli nei ristoranti, "
                       "per colazioni, pranzi e cene: gestisce un numero qualsiasi di tavoli di qualunque "
                       "dimensione, descritti una volta per tutte nelle impostazioni della sala, registra le "
                       "prenotazioni in ogni dettaglio e permette di visualizzare e stampare in pochi clic le "
                       "prenotazioni del giorno, di una data o di qualsiasi periodo."),
        // 2
        QStringLiteral("L'applicazione Ornelta registra le prenotazioni di colazioni, pranzi e cene. Quando un "
                       "cliente telefona, il primo passo è scegliere l'anno solare della prenotazione."),
        // 3
        QStringLiteral("Per registrare una prenotazione è sufficiente fare clic su Nuovo, compilare i campi "
                       "desiderati e premere Salva. Per modificarne una, la si richiama sullo schermo con le frecce "
                       "di scorrimento delle schede o con la ricerca, si apportano le modifiche e si preme Salva."),
        // 4
        QStringLiteral("Ogni prenotazione riporta il giorno e l'ora prevista di arrivo, lo stato (da confermare, "
                       "confermata, arrivata, non presentata o annullata), il nome del cliente, un recapito telefonico "
                       "preferito, l'indirizzo e-mail, il numero di persone, il pasto (colazione, pranzo o cena), i "
                       "tavoli assegnati, le richieste del cliente (ad esempio sulla posizione dei tavoli), il "
                       "cameriere incaricato ed eventuali altre note. Per una prenotazione in giornata, l'icona con la "
                       "freccia rossa nel "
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
        // tables and returning guests
        QStringLiteral("Al salvataggio, se i tavoli indicati sono già occupati nello stesso giorno e negli stessi "
                       "orari da un'altra prenotazione, il programma la nomina con il suo orario e chiede se salvare "
                       "comunque. Una prenotazione tiene i suoi tavoli dall'ora di arrivo all'ora di fine pasto (una "
                       "fine pasto precedente all'arrivo cade dopo la mezzanotte) oppure, se la fine pasto non è "
                       "indicata, per la durata del pasto (salvo diverse impostazioni della sala: colazione 1 ora, "
                       "pranzo 1 ora e 45 minuti, cena 2 ore e 15 minuti, ogni altro pasto 2 ore); senza ora di arrivo "
                       "si confronta il pasto. Le prenotazioni "
                       "annullate o non presentate non tengono tavoli. Nel campo dei tavoli \"6-8\" indica i tavoli "
                       "dal 6 all'8, \"2+3\", \"2/3\", \"2, 3\" e \"tav. 2 e 3\" i tavoli 2 e 3, \"2A\" e "
                       "\"2B\" oppure \"Sala 1\" e \"Terrazza 1\" sono tavoli diversi, e il testo tra parentesi è "
                       "un commento. Quando si lascia il campo del telefono o dell'e-mail di un cliente che ha già "
                       "prenotato, in qualunque anno, accanto al telefono compaiono il nome registrato "
                       "(ogni nome, se le prenotazioni ne hanno di diversi), tutte le intolleranze e le preferenze "
                       "mai registrate, ciascuna con la data dell'ultima prenotazione, le visite, le prenotazioni "
                       "annullate e non presentate e la prossima prenotazione. Il pulsante Usa dati cliente (Ctrl+L) "
                       "aggiunge alla scheda le intolleranze e le preferenze che non ha, e il nome e l'e-mail solo se "
                       "la scheda non li ha e le prenotazioni concordano; Dati cliente (Ctrl+Maiusc+L) mostra tutte "
                       "le prenotazioni del cliente. Se un'altra postazione ha modificato la scheda dopo che è stata "
                       "aperta, Salva mostra i dati salvati dall'altra postazione e chiede se salvare comunque questa "
                       "scheda (Sì), tenere quella dell'altra postazione (No) o tornare alla scheda senza salvare "
                       "(Annulla)."),
        // the room
        QStringLiteral("Quando la sala è descritta nelle sue impostazioni, il pulsante Tavoli liberi (Ctrl+B) "
                       "elenca i tavoli e le unioni di tavoli liberi all'ora indicata che hanno posto per le persone "
                       "della prenotazione, prima quelli che lasciano meno posti vuoti: Invio scrive quello scelto "
                       "nel campo dei tavoli. Al salvataggio il programma chiede conferma se un tavolo indicato non "
                       "esiste nella sala, se i tavoli hanno meno posti delle persone o se la prenotazione supera la "
                       "capienza della cucina."),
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
        // the covers
        QStringLiteral("Sotto il totale, la riga dei coperti indica quante persone sono attese a colazione, a pranzo "
                       "e a cena (e agli altri pasti, se ce ne sono) nel periodo del riepilogo, senza contare le "
                       "prenotazioni annullate o non presentate. Quando la sala è descritta nelle sue impostazioni, "
                       "il calendario mostra anche il riempimento del mese scelto (o del mese in corso): per ogni "
                       "giorno i coperti prenotati a ogni pasto e, accanto al nome del pasto, il massimo della "
                       "cucina; un punto esclamativo segna i pasti oltre la capienza."),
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
        // where the export goes
        QStringLiteral("L'esportazione scrive due file nella cartella dei dati: Prenotazioni_Tavoli.xlsx, che il "
                       "programma propone di aprire subito, e Prenotazioni_Tavoli.xls, per i programmi meno recenti. "
                       "Entrambi vengono sostituiti a ogni esportazione: per conservarli, salvarli con un altro nome "
                       "o in un'altra cartella. La finestra di esportazione indica la cartella in cui li ha scritti."),
        // 16
        QStringLiteral("Il programma può essere utilizzato in una rete locale per condividere gli archivi tra più "
                       "postazioni di lavoro. Se la cartella di rete non risponde, il programma lo dice e, quando "
                       "risponde di nuovo, riprende senza bisogno di riavviarlo."),
        // 17
        QStringLiteral("L'accesso è protetto da una password che si può cambiare tutte le volte che si desidera. "
                       "Al primo accesso occorre digitare la password \"") +
            PasswordIniziale() +
            QStringLiteral("\" (senza le virgolette). Finché resta in uso, la finestra di accesso la ricorda e il "
                           "menu principale invita a cambiarla."),
        paragrafoCartellaDati(),
        // the daily copies
        QStringLiteral("Ogni giorno, prima di modificare per la prima volta l'archivio di un anno, il programma ne "
                       "salva una copia nella sottocartella backup della cartella dei dati, con l'anno e la data nel "
                       "nome: ad esempio backup/2024_2024-03-07.tav è l'archivio del 2024 com'era prima delle "
                       "modifiche del 7 marzo 2024. Ogni copia viene eliminata 30 giorni dopo essere stata fatta, e "
                       "tutte insieme restano entro 4 GB; la copia non viene fatta, e il programma lo segnala, quando "
                       "riempirebbe il disco."),
        // restoring one
        QStringLiteral("Per ripristinare una copia: chiudere il programma su tutte le postazioni che usano la "
                       "cartella dei dati, mettere da parte l'archivio attuale (ad esempio rinominando 2024.tav in "
                       "2024-prima.tav) e copiare nella cartella dei dati la copia scelta con il nome dell'archivio "
                       "dell'anno (2024.tav). Le prenotazioni salvate dopo la copia non saranno più nell'archivio."),
        // the guest's data
        QStringLiteral("Dal menu principale, Dati cliente mostra tutte le prenotazioni di un cliente in tutti gli "
                       "anni, ne salva una copia per il cliente e le rende anonime quando il cliente lo chiede; le "
                       "intolleranze possono essere cancellate da sole dopo un numero di mesi, e ogni operazione resta "
                       "annotata nel file registro_trattamenti.txt (la guida della finestra Dati del cliente spiega "
                       "ogni passo)."),
        // a whole backup
        QStringLiteral("Per fare una copia di sicurezza di tutti gli archivi basta copiare, a programma chiuso, "
                       "l'intera cartella dei dati su un dispositivo esterno."),
        // 19
        QStringLiteral("Ornelta è lo strumento ideale per i gestori di ristoranti che vogliono organizzare "
                       "rapidamente le prenotazioni dei tavoli sul proprio computer e sapere sempre quanti clienti "
                       "serviranno in una data o in un periodo; imparare a usarlo non richiede praticamente tempo."),
    };
    // The service board after the summaries.
    const QStringList tabellone = servizio();
    // This is the position right after the print-summary paragraph, found by its exact text. In
    // the base list that paragraph is at 16, so the board starts at 17, just past the calendar
    // slice. The literal must match the list's paragraph character for character, or indexOf
    // returns −1, the sum becomes 0, and the board goes to the front.
    const qsizetype dopoRiepiloghi =
        paragrafi.indexOf(
            QStringLiteral("Il pulsante Stampa riepilogo stampa il riepilogo visualizzato sullo schermo.")) +
        1;
    // Inserting at dopoRiepiloghi + i keeps the four paragraphs in their own order: the first goes
    // to 17, the second to 18, and so on. This pushes the export paragraph and everything after it
    // down by four.
    for (qsizetype i = 0; i < tabellone.size(); ++i)
        paragrafi.insert(dopoRiepiloghi + i, tabellone.at(i));
    // The keys come before the closing words.
    const QStringList tasti = paragrafiTasti();
    // Each key paragraph goes in just before the last element, the closing words. The list grows
    // by one each time, so each insertion lands after the one before it: [A, Z] becomes [A, k0,
    // Z], then [A, k0, k1, Z].
    for (qsizetype i = 0; i < tasti.size(); ++i)
        paragrafi.insert(paragrafi.size() - 1, tasti[i]);
    // Only callers that pass a folder get the extra sentence. The register and calendar slices
    // call panoramica without one, and their positions end before the folder paragraph in any
    // case.
    if (!cartellaDati.isEmpty()) {
        // The data-folder paragraph is part of the literal list, so indexOf finds it. The sentence
        // goes immediately after it, ahead of the daily-copies paragraph.
        const qsizetype dopo = paragrafi.indexOf(paragrafoCartellaDati()) + 1;
        // cleanPath drops redundant separators, "." and ".." parts and a trailing slash, then the
        // separators are turned into the platform's own: "/home/u/.local/share/ornelta/" gives "In
        // questo momento la cartella dei dati è /home/u/.local/share/ornelta."
        paragrafi.insert(dopo, QStringLiteral("In questo momento la cartella dei dati è ") +
                                   QDir::toNativeSeparators(QDir::cleanPath(cartellaDati)) + u'.');
    }
    // Without a folder the result holds the 27 paragraphs written above, the board's four and the
    // key paragraphs; with a folder it holds one sentence more.
    return paragrafi;
}

// Three paragraphs for the export window's topic. Their wording differs from the overview's two
// export paragraphs, so the PDF guide, which compares whole paragraphs, prints them as their own
// section.
QStringList esportazione() {
    return {
        QStringLiteral("Il pulsante Esporta archivio esporta tutte le prenotazioni di un anno solare in un foglio di "
                       "lavoro di Microsoft Excel, che si apre con qualsiasi software in grado di gestire il formato "
                       "XLS (ad esempio Open Office o Microsoft Office)."),
        QStringLiteral("Dopo aver aperto la finestra con la griglia dei dati, basta fare clic sull'icona di Excel: "
                       "vengono scritti subito, nella cartella dei dati indicata dalla finestra, i file "
                       "Prenotazioni_Tavoli.xlsx e Prenotazioni_Tavoli.xls con le prenotazioni dell'archivio; il primo "
                       "si può aprire immediatamente rispondendo sì alla domanda che compare."),
        QStringLiteral("A questo punto è sufficiente salvare il file sul proprio disco con il nome desiderato."),
    };
}

// Seven paragraphs for the room-settings topic, returned as they are. The last two refer back to
// the tables, the unions and the limits of 60 and 16 set up in the worked trattoria example, so
// they must stay after it.
QStringList sala() {
    return {
        QStringLiteral("Le impostazioni della sala descrivono il ristorante una volta per tutte: i tavoli, con la "
                       "loro area e i loro posti; i tavoli che si possono unire, con i posti dell'unione; la durata "
                       "di ogni pasto; quanti coperti può servire la cucina. Valgono per tutte le postazioni: sono "
                       "salvate nel file sala.json della cartella dei dati, e ogni postazione vede le modifiche fatte "
                       "da un'altra alla sua azione successiva. Finché la sala non è descritta, il programma funziona "
                       "come sempre."),
        QStringLiteral("La finestra Sala e tavoli si apre dal menu principale, dal servizio del giorno e, finché "
                       "la sala non è descritta, dal pulsante Tavoli liberi del registro; si usa tutta con la "
                       "tastiera. Nelle due tabelle si scrive direttamente nelle celle "
                       "(F2 modifica la cella, le frecce passano da una cella all'altra, Tab passa al comando "
                       "successivo). Ctrl+T aggiunge un tavolo in fondo all'elenco, con il numero successivo e l'area "
                       "dell'ultimo, e Ctrl+Maiusc+T rimuove quello su cui si trova il cursore; Alt+Su e Alt+Giù lo "
                       "spostano nell'elenco. Per un'unione si selezionano i suoi tavoli (Maiusc+Su e Maiusc+Giù "
                       "estendono la selezione, Ctrl+Spazio aggiunge o toglie un tavolo) e si preme Ctrl+U: l'unione "
                       "propone come posti la somma di quelli dei suoi tavoli, da correggere se unendoli se ne "
                       "perdono o se ne guadagnano. Ctrl+Maiusc+U rimuove un'unione, Ctrl+S salva."),
        QStringLiteral("Al salvataggio il programma controlla che ogni tavolo abbia un nome che indica un solo "
                       "tavolo e non ripetuto («Tavolo 12» e «12» sono lo stesso tavolo, «Terrazza 1» e "
                       "«Sala 1» due tavoli diversi), che i posti siano un numero intero maggiore di zero e che ogni "
                       "unione sia di due o più tavoli della sala. Se nel frattempo un'altra postazione ha salvato "
                       "le impostazioni, il salvataggio non avviene e il programma lo segnala: nel file resta intera "
                       "la versione dell'altra postazione. Un file delle impostazioni danneggiato viene segnalato e "
                       "non viene usato né sostituito senza chiedere."),
        QStringLiteral("La durata dei pasti, in minuti, è il tempo per cui una prenotazione senza ora di fine pasto "
                       "tiene occupati i suoi tavoli: per il controllo dei tavoli già assegnati e per la ricerca dei "
                       "tavoli liberi. La capienza della cucina indica il massimo dei coperti di un pasto e quello dei "
                       "nuovi coperti che arrivano in un quarto d'ora; lasciata vuota, non pone limiti. I mesi di "
                       "conservazione delle intolleranze indicano per quanto tempo dopo la prenotazione si tengono "
                       "le intolleranze alimentari dei clienti, che sono dati sanitari; lasciati vuoti, si tengono "
                       "sempre."),
        QStringLiteral("Un esempio. Una trattoria ha in sala i tavoli da 1 a 6, da quattro posti, e sulla terrazza i "
                       "tavoli Terrazza 1 e Terrazza 2, da sei; i tavoli 1 e 2 si uniscono in un tavolo da otto, e "
                       "così anche i tavoli 2 e 3. La cucina serve al massimo 60 coperti a cena e 16 nuovi coperti "
                       "ogni quarto d'ora. Nella finestra Sala e tavoli si aggiungono gli otto tavoli con Ctrl+T, "
                       "scrivendo per ciascuno nome, area e posti; si selezionano i tavoli 1 e 2 e si preme Ctrl+U "
                       "(l'unione 1+2 propone otto posti), poi lo stesso per 2 e 3; si scrivono 60 e 16 nella "
                       "capienza e si salva con Ctrl+S."),
        QStringLiteral("Quando un cliente chiede un tavolo per sei sabato alle 20:30, nel registro si indicano il "
                       "giorno, l'ora di arrivo e 6 persone e si preme Ctrl+B: l'elenco dei tavoli liberi propone "
                       "prima Terrazza 1 e Terrazza 2, che hanno esattamente sei posti, poi le unioni 1+2 e 2+3, da "
                       "otto; un tavolo singolo viene prima di un'unione con gli stessi posti. Se il tavolo 2 è già "
                       "assegnato a una prenotazione che a quell'ora è ancora a tavola, le unioni che lo comprendono "
                       "non compaiono; le prenotazioni annullate e quelle non presentate non occupano nessun tavolo. "
                       "Con le frecce si sceglie un tavolo e Invio lo scrive nel campo dei tavoli."),
        QStringLiteral("Salvando la prenotazione, il programma chiede conferma, proponendo No, se un tavolo indicato "
                       "non esiste nella sala («tavolo 14 sconosciuto»), se i tavoli indicati hanno meno posti delle "
                       "persone, o se con la prenotazione la cena supera i 60 coperti o un quarto d'ora i 16 nuovi "
                       "coperti, indicando i totali con e senza la prenotazione. I tavoli scritti a mano nelle "
                       "prenotazioni già salvate restano come sono, e una prenotazione salvata di nuovo senza "
                       "cambiarne la data, l'ora, il pasto, le persone, i tavoli o lo stato non ripete le domande."),
    };
}

} // namespace

// Maps a topic to its window title. The two calendar topics share one title because their texts
// differ only in their first paragraph.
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
    case ArgomentoGuida::Servizio:
        return QStringLiteral("Servizio del giorno.");
    case ArgomentoGuida::Sala:
        return QStringLiteral("Impostazioni della sala.");
    case ArgomentoGuida::DatiCliente:
        return QStringLiteral("Dati del cliente.");
    }
    // Reached only by a value outside the listed enumerators, since the switch has no default; it
    // gives an empty title.
    return {};
}

// Only the start topic passes cartellaDati on; every other topic ignores it, so the current-folder
// sentence appears only in the overview.
QStringList ParagrafiGuida(ArgomentoGuida argomento, const QString& cartellaDati) {
    switch (argomento) {
    case ArgomentoGuida::Avvio:
        // The start topic gets the full list: the overview, the board, the keys and, when
        // cartellaDati is not empty, the current-folder sentence.
        return panoramica(false, cartellaDati);
    case ArgomentoGuida::Prenotazioni:
        // Positions 1 to 10 of the overview run from the paragraph on choosing the year through
        // the one on previewing records and exporting the archive. These are the register's
        // paragraphs, without the opening description.
        return panoramica(false).mid(1, 10);
    case ArgomentoGuida::Esportazione:
        return esportazione();
    case ArgomentoGuida::Calendario:
        // Positions 11 to 16 are the calendar's paragraphs, from the one introducing Calendario
        // Servizi to the print-summary one. The board, inserted at 17, stays outside the slice.
        return panoramica(false).mid(11, 6);
    case ArgomentoGuida::CalendarioMensile:
        // This is the same slice built with soloPranzoCena true, so its first paragraph names only
        // lunch and dinner instead of breakfast, lunch and dinner. The other five paragraphs are
        // identical to the Calendario topic's.
        return panoramica(true).mid(11, 6);
    case ArgomentoGuida::Servizio:
        // Returned unchanged. These are the same four paragraphs the overview holds after its
        // summaries.
        return servizio();
    case ArgomentoGuida::Sala:
        return sala();
    case ArgomentoGuida::DatiCliente:
        return datiCliente();
    }
    // As in TitoloGuida, an unlisted value gives an empty list, and TestoGuida then yields an
    // empty text.
    return {};
}

// Paragraphs are separated by CR LF CR LF, which leaves one blank line between them in the help
// window's plain text. Three paragraphs give two separators, and a single paragraph gives none.
QString TestoGuida(ArgomentoGuida argomento, const QString& cartellaDati) {
    return ParagrafiGuida(argomento, cartellaDati).join(QStringLiteral("\r\n\r\n"));
}

// The list is built once, on the first call, as a function-local static and returned by reference,
// so callers can iterate it without copying.
const QList<ArgomentoGuida>& ArgomentiGuida() {
    // This order sets the PDF guide's section order and decides which repeats it drops. The
    // overview comes first, so every later topic whose paragraphs it already holds is skipped, and
    // CalendarioMensile is skipped by name. Its eight values are the ones both switches above
    // handle.
    static const QList<ArgomentoGuida> tutti{
        ArgomentoGuida::Avvio,      ArgomentoGuida::Prenotazioni,      ArgomentoGuida::Esportazione,
        ArgomentoGuida::Calendario, ArgomentoGuida::CalendarioMensile, ArgomentoGuida::Servizio,
        ArgomentoGuida::Sala,       ArgomentoGuida::DatiCliente};
    return tutti;
}
