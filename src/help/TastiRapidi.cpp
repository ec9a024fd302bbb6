#include "help/TastiRapidi.h"

const QList<GruppoTasti>& TastiRapidi() {
    static const QList<GruppoTasti> gruppi{
        {QStringLiteral("nel menu principale"),
         {QStringLiteral("frmAvvio")},
         {{Qt::Key_F1, QStringLiteral("apre la guida")}}},
        {QStringLiteral("nel registro delle prenotazioni"),
         {QStringLiteral("frmPrenotazioni")},
         {{Qt::CTRL | Qt::Key_N, QStringLiteral("nuova scheda")},
          {Qt::CTRL | Qt::Key_D, QStringLiteral("duplica la scheda")},
          {Qt::CTRL | Qt::Key_S, QStringLiteral("salva la scheda")},
          {Qt::CTRL | Qt::Key_F, QStringLiteral("trova una scheda")},
          {Qt::CTRL | Qt::SHIFT | Qt::Key_P, QStringLiteral("anteprima di stampa della scheda")},
          {Qt::CTRL | Qt::Key_P, QStringLiteral("stampa la scheda")},
          {Qt::ALT | Qt::Key_Home, QStringLiteral("prima scheda")},
          {Qt::Key_PageUp, QStringLiteral("scheda precedente")},
          {Qt::Key_PageDown, QStringLiteral("scheda successiva")},
          {Qt::ALT | Qt::Key_End, QStringLiteral("ultima scheda")},
          {Qt::CTRL | Qt::Key_T, QStringLiteral("data e ora correnti")},
          {Qt::CTRL | Qt::Key_I, QStringLiteral("prepara l'e-mail di conferma")},
          {Qt::CTRL | Qt::Key_L, QStringLiteral("usa i dati del cliente già noto")},
          {Qt::CTRL | Qt::Key_B, QStringLiteral("elenca i tavoli liberi per la scheda")},
          {Qt::CTRL | Qt::Key_G, QStringLiteral("apre il servizio del giorno della scheda")},
          {Qt::CTRL | Qt::SHIFT | Qt::Key_L, QStringLiteral("mostra tutte le prenotazioni del cliente")},
          {Qt::CTRL | Qt::Key_E, QStringLiteral("esporta in Excel")},
          {Qt::Key_F1, QStringLiteral("apre la guida")},
          {Qt::CTRL | Qt::Key_W, QStringLiteral("esce dal registro")}}},
        {QStringLiteral("nella ricerca delle schede"),
         {QStringLiteral("frmTrovaPrenotazioni")},
         {{Qt::Key_Return, QStringLiteral("in un campo di ricerca, cerca")}}},
        {QStringLiteral("nell'esportazione in Excel"),
         {QStringLiteral("frmExpPrenotazioni")},
         {{Qt::CTRL | Qt::Key_E, QStringLiteral("esporta")}, {Qt::Key_F1, QStringLiteral("apre la guida")}}},
        {QStringLiteral("nei dati del cliente"),
         {QStringLiteral("frmDatiCliente")},
         {{Qt::CTRL | Qt::Key_E, QStringLiteral("esporta i dati del cliente")},
          {Qt::Key_F1, QStringLiteral("apre la guida")}}},
        {QStringLiteral("nel calendario dei servizi"),
         {QStringLiteral("frmCalendarioServizi")},
         {{Qt::Key_F1, QStringLiteral("apre la guida")},
          {Qt::CTRL | Qt::Key_W, QStringLiteral("torna al menu principale")}}},
        {QStringLiteral("nelle impostazioni della sala"),
         {QStringLiteral("frmSala")},
         {{Qt::CTRL | Qt::Key_T, QStringLiteral("aggiunge un tavolo")},
          {Qt::CTRL | Qt::SHIFT | Qt::Key_T, QStringLiteral("rimuove il tavolo")},
          {Qt::ALT | Qt::Key_Up, QStringLiteral("sposta su il tavolo")},
          {Qt::ALT | Qt::Key_Down, QStringLiteral("sposta giù il tavolo")},
          {Qt::CTRL | Qt::Key_U, QStringLiteral("aggiunge l'unione dei tavoli selezionati")},
          {Qt::CTRL | Qt::SHIFT | Qt::Key_U, QStringLiteral("rimuove l'unione")},
          {Qt::CTRL | Qt::Key_S, QStringLiteral("salva le impostazioni")},
          {Qt::Key_F1, QStringLiteral("apre la guida")},
          {Qt::CTRL | Qt::Key_W, QStringLiteral("chiude le impostazioni della sala")}}},
        {QStringLiteral("nel servizio del giorno"),
         {QStringLiteral("TfrmServizio")},
         {{Qt::ALT | Qt::Key_A, QStringLiteral("segna arrivata la prenotazione selezionata")},
          {Qt::ALT | Qt::Key_N, QStringLiteral("segna non presentata la prenotazione selezionata")},
          {Qt::ALT | Qt::Key_C, QStringLiteral("riporta a confermata la prenotazione selezionata")},
          {Qt::CTRL | Qt::Key_N, QStringLiteral("registra clienti senza prenotazione")},
          {Qt::CTRL | Qt::Key_P, QStringLiteral("foglio di sala")},
          {Qt::CTRL | Qt::Key_K, QStringLiteral("foglio cucina")},
          {Qt::CTRL | Qt::Key_T, QStringLiteral("apre le impostazioni della sala")},
          {Qt::Key_F1, QStringLiteral("apre la guida")},
          {Qt::Key_Escape, QStringLiteral("chiude il servizio")},
          {Qt::CTRL | Qt::Key_W, QStringLiteral("chiude il servizio")}}},
        {QStringLiteral("nei riepiloghi"),
         {QStringLiteral("frmRiepAnnuale"), QStringLiteral("frmRiepGiornaliero"), QStringLiteral("frmRiepMensile"),
          QStringLiteral("frmRiepIntervallo")},
         {{Qt::Key_F1, QStringLiteral("apre la guida")}, {Qt::Key_Escape, QStringLiteral("torna al menu principale")}}},
    };
    return gruppi;
}

QString TastiDeiCampi() {
    return QStringLiteral(
        "Nei campi, Invio passa al campo successivo (nella finestra di accesso vale come OK, nei campi della "
        "ricerca come Cerca), Tab e Maiusc+Tab passano al campo successivo e al precedente, F4 o Alt+Giù aprono "
        "l'elenco di un campo a discesa. Su un pulsante o un comando, Invio e la barra spaziatrice lo premono; nel "
        "menu principale le frecce portano al comando più vicino nella loro direzione. Nell'elenco della ricerca "
        "Invio apre la scheda selezionata ed Esc chiude la finestra; Esc chiude anche la guida e le informazioni; "
        "nell'elenco del servizio del giorno Invio apre nel registro la prenotazione selezionata; "
        "nell'elenco dei tavoli liberi del registro Invio scrive nella scheda i tavoli scelti ed Esc chiude "
        "l'elenco; nelle tabelle della sala si scrive nelle celle, F2 modifica una cella, Maiusc+frecce e "
        "Ctrl+Spazio scelgono i tavoli di un'unione; nei dati del cliente Invio nel campo di ricerca cerca il "
        "cliente ed Esc chiude la finestra; nell'anteprima di stampa Ctrl+P stampa ed Esc chiude l'anteprima.");
}

QString NomeTasti(QKeyCombination tasti) {
    QString nome;
    const Qt::KeyboardModifiers modificatori = tasti.keyboardModifiers();
    if (modificatori & Qt::ControlModifier)
        nome += QStringLiteral("Ctrl+");
    if (modificatori & Qt::AltModifier)
        nome += QStringLiteral("Alt+");
    if (modificatori & Qt::ShiftModifier)
        nome += QStringLiteral("Maiusc+");
    if (modificatori & Qt::MetaModifier)
        nome += QStringLiteral("Meta+");
    const Qt::Key tasto = tasti.key();
    if (tasto >= Qt::Key_A && tasto <= Qt::Key_Z)
        return nome + QChar(u'A' + (tasto - Qt::Key_A));
    if (tasto >= Qt::Key_0 && tasto <= Qt::Key_9)
        return nome + QChar(u'0' + (tasto - Qt::Key_0));
    if (tasto >= Qt::Key_F1 && tasto <= Qt::Key_F35)
        return nome + u'F' + QString::number(tasto - Qt::Key_F1 + 1);
    switch (tasto) {
    case Qt::Key_Home:
        return nome + QStringLiteral("Inizio");
    case Qt::Key_End:
        return nome + QStringLiteral("Fine");
    case Qt::Key_PageUp:
        return nome + QStringLiteral("Pag↑");
    case Qt::Key_PageDown:
        return nome + QStringLiteral("Pag↓");
    case Qt::Key_Delete:
        return nome + QStringLiteral("Canc");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return nome + QStringLiteral("Invio");
    case Qt::Key_Escape:
        return nome + QStringLiteral("Esc");
    case Qt::Key_Tab:
        return nome + QStringLiteral("Tab");
    case Qt::Key_Up:
        return nome + QStringLiteral("Su");
    case Qt::Key_Down:
        return nome + QStringLiteral("Giù");
    case Qt::Key_Left:
        return nome + QStringLiteral("Sinistra");
    case Qt::Key_Right:
        return nome + QStringLiteral("Destra");
    case Qt::Key_Space:
        return nome + QStringLiteral("Spazio");
    default:
        return nome + u'?';
    }
}
