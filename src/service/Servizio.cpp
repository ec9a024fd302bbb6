/*
 * Builds and runs the service board window. costruisci lays out the date and meal filters, the
 * three summary labels, the table fed by ModelloServizio and the command row. Each reading goes
 * through Lettura: leggi copies the filters, the clock and the paths on the window's thread,
 * LetturaInSottofondo runs Lettura::leggi off that thread, and mostra filters the cancelled
 * bookings, refills the model and recomputes the sums. Showing the window from code starts a
 * reading and the 30-second timer; hiding or closing it stops both. The state commands write
 * through SegnaStato and then read again, opening a booking or a walk-in hands over to the
 * register, and printing reads while waiting before it builds the sheet.
 */
#include "service/Servizio.h"

#include "common/Clock.h"
#include "common/Helpers.h"
#include "files/AttesaCartella.h"
#include "help/Guida.h"
#include "register/archive/Archivio.h"
#include "report/PrintService.h"
#include "report/Report.h"
#include "room/FileSala.h"
#include "service/ModelloServizio.h"
#include "service/RiepilogoServizio.h"
#include "service/SegnaStato.h"
#include "widgets/Conventions.h"
#include "widgets/Dialogs.h"
#include "widgets/LetturaInSottofondo.h"
#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// First item of the meal combo: index 0 stands for every meal, which pasto() turns into no meal at
// all.
const QString kTuttiIPasti = QStringLiteral("Tutti i pasti");

// Opening line of the archive errors shown by segna and lstServizioActivated; the archive's own
// error text follows it after blank lines.
const QString& messaggioAccesso() {
    static const QString testo = QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.");
    return testo;
}

} // namespace

// The timer is only created and connected here and is started in showEvent, so the periodic
// reading begins once the board is shown.
TfrmServizio::TfrmServizio(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("TfrmServizio"));
    setWindowTitle(QStringLiteral(" Ornelta - Servizio del giorno"));
    impostaConversioni();
    costruisci();
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmrAggiorna"));
    m_timer->setInterval(IntervalloAggiornamento);
    connect(m_timer, &QTimer::timeout, this, &TfrmServizio::tmrAggiornaTimeout);
}

TfrmServizio::~TfrmServizio() = default;

// Makes one footer button. The tooltip carries the key hint, the same text names the control for
// accessibility, the keys become a shortcut on it, and a click calls gestore on this window.
QPushButton* TfrmServizio::comando(QWidget* pannello, const QString& nome, const QString& testo,
                                   const QString& suggerimento, const QKeySequence& tasti,
                                   void (TfrmServizio::*gestore)()) {
    QPushButton* b = makeButton(pannello, nome, testo);
    const QString hint = hintConTasti(suggerimento, tasti);
    b->setToolTip(hint);
    nameControl(b, testo, hint);
    installShortcut(b, tasti);
    connect(b, &QPushButton::clicked, this, gestore);
    return b;
}

void TfrmServizio::costruisci() {
    resize(1016, 713);
    // The panel fills the maximised window; on a short screen the list gives up its height first, so that the sums
    // above it and the commands below it stay in view.
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setStyleSheet(QStringLiteral("#panContainer { background: #F4F6F8; border: 1px solid #708090; }"));
    placeOnScrollingPanel(this, panel, QSize(995, 692), true);
    panel->setMinimumHeight(0);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(6);

    // The date and the meal, the cancelled bookings' toggle and the help.
    auto* testa = new QHBoxLayout;
    auto* didascaliaData = makeLabel(panel, QStringLiteral("lblDataServizio"), QStringLiteral("Data:"));
    txtDataServizio = new QDateEdit(panel);
    txtDataServizio->setObjectName(QStringLiteral("txtDataServizio"));
    txtDataServizio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    txtDataServizio->setCalendarPopup(true);
    captionField(didascaliaData, txtDataServizio, QStringLiteral("Data del servizio"));
    auto* didascaliaPasto = makeLabel(panel, QStringLiteral("lblPastoServizio"), QStringLiteral("Pasto:"));
    txtPastoServizio = new QComboBox(panel);
    txtPastoServizio->setObjectName(QStringLiteral("txtPastoServizio"));
    // The order matters: index 0 is the all-meals entry that pasto() tests. The other items are
    // NomePasto texts, so that PastoDi and imposta's findText can map them back to a meal.
    txtPastoServizio->addItems(
        {kTuttiIPasti, NomePasto(Pasto::Colazione), NomePasto(Pasto::Pranzo), NomePasto(Pasto::Cena)});
    captionField(didascaliaPasto, txtPastoServizio, QStringLiteral("Pasto del servizio"));
    chkAnnullate = new QCheckBox(QStringLiteral("Mostra le annullate"), panel);
    chkAnnullate->setObjectName(QStringLiteral("chkAnnullate"));
    // Cancelled bookings are shown by default. The toggle only hides table rows; mostra still
    // counts from every booking read.
    chkAnnullate->setChecked(true);
    imgGuida =
        makePictureButton(panel, QStringLiteral("imgGuida"), QStringLiteral(":/common/guida.svg"), {}, QSize(32, 32));
    nameControl(imgGuida, QStringLiteral("Guida"));
    imgGuida->setToolTip(hintConTasti(QStringLiteral("Guida"), QKeySequence(Qt::Key_F1)));
    installHelpKey(imgGuida);
    connect(imgGuida, &QToolButton::clicked, this, &TfrmServizio::imgGuidaClick);
    for (QWidget* w : {static_cast<QWidget*>(didascaliaData), static_cast<QWidget*>(txtDataServizio)})
        testa->addWidget(w);
    testa->addSpacing(16);
    testa->addWidget(didascaliaPasto);
    testa->addWidget(txtPastoServizio);
    testa->addSpacing(16);
    testa->addWidget(chkAnnullate);
    testa->addStretch(1);
    testa->addWidget(imgGuida);
    layout->addLayout(testa);

    // What the service adds up to.
    QFont grassetto = font();
    grassetto.setBold(true);
    lblCopertiServizio = makeLabel(panel, QStringLiteral("lblCopertiServizio"), QString());
    lblCopertiServizio->setFont(grassetto);
    lblCopertiQuarti = makeLabel(panel, QStringLiteral("lblCopertiQuarti"), QString());
    lblAllergeni = makeLabel(panel, QStringLiteral("lblAllergeni"), QString());
    lblAllergeni->setFont(grassetto);
    lblAllergeni->setStyleSheet(QStringLiteral("color: #A01010;"));
    // The three sums wrap and can be selected for copying, so a long list of intolerances stays
    // readable in a narrow window.
    for (QLabel* l : {lblCopertiServizio, lblCopertiQuarti, lblAllergeni}) {
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(l);
    }
    nameControl(lblCopertiServizio, QStringLiteral("Coperti"));
    nameControl(lblCopertiQuarti, QStringLiteral("Nuovi coperti per quarto d'ora"));
    nameControl(lblAllergeni, QStringLiteral("Intolleranze del servizio"));

    m_modello = new ModelloServizio(this);
    lstServizio = new QTableView(panel);
    lstServizio->setObjectName(QStringLiteral("lstServizio"));
    lstServizio->setModel(m_modello);
    lstServizio->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstServizio->setSelectionMode(QAbstractItemView::SingleSelection);
    lstServizio->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstServizio->setTabKeyNavigation(false);
    lstServizio->setWordWrap(false);
    lstServizio->setAlternatingRowColors(true);
    lstServizio->verticalHeader()->hide();
    lstServizio->verticalHeader()->setDefaultSectionSize(lstServizio->fontMetrics().height() + 8);
    QHeaderView* colonne = lstServizio->horizontalHeader();
    colonne->setHighlightSections(false);
    // Widths are in the model's column order, one slot per NumeroColonne. Richieste then stretches
    // to take whatever width the row has left.
    const int larghezze[ModelloServizio::NumeroColonne] = {52, 170, 64, 80, 205, 190, 200, 100};
    for (int c = 0; c < ModelloServizio::NumeroColonne; ++c)
        colonne->resizeSection(c, larghezze[c]);
    colonne->setSectionResizeMode(ModelloServizio::Richieste, QHeaderView::Stretch);
    lstServizio->setMinimumHeight(90);
    nameControl(lstServizio, QStringLiteral("Prenotazioni del servizio"));
    // The filter turns Enter on the list into opening the booking; see eventFilter.
    lstServizio->installEventFilter(this);
    connect(lstServizio, &QTableView::doubleClicked, this, &TfrmServizio::lstServizioActivated);
    layout->addWidget(lstServizio, 1);

    lblAggiornato = makeLabel(panel, QStringLiteral("lblAggiornato"), QString());
    lblAggiornato->setWordWrap(true);
    layout->addWidget(lblAggiornato);
    // The waiting row comes as a panel, its text and a stop button. The stop button is wired to
    // btnInterrompiClick, and the panel is handed to the reader built next.
    const RigaAttesa riga = CreaRigaAttesa(panel, QStringLiteral("Lettura del servizio in corso. Attendere..."));
    panAttesa = riga.pannello;
    lblCaricamento = riga.testo;
    btnInterrompi = riga.interrompi;
    connect(btnInterrompi, &QPushButton::clicked, this, &TfrmServizio::btnInterrompiClick);
    layout->addWidget(panAttesa);
    m_lettura = new LetturaInSottofondo(panAttesa, this);

    // The commands, each with its keys.
    cmdArrivata = comando(panel, QStringLiteral("cmdArrivata"), QStringLiteral("Arrivata"),
                          QStringLiteral("Segna arrivata la prenotazione selezionata."),
                          QKeySequence(Qt::ALT | Qt::Key_A), &TfrmServizio::cmdArrivataClick);
    cmdNonPresentata = comando(panel, QStringLiteral("cmdNonPresentata"), QStringLiteral("Non presentata"),
                               QStringLiteral("Segna non presentata la prenotazione selezionata."),
                               QKeySequence(Qt::ALT | Qt::Key_N), &TfrmServizio::cmdNonPresentataClick);
    cmdConfermata = comando(panel, QStringLiteral("cmdConfermata"), QStringLiteral("Confermata"),
                            QStringLiteral("Riporta a confermata la prenotazione selezionata."),
                            QKeySequence(Qt::ALT | Qt::Key_C), &TfrmServizio::cmdConfermataClick);
    cmdSenzaPrenotazione = comando(panel, QStringLiteral("cmdSenzaPrenotazione"), QStringLiteral("Senza prenotazione"),
                                   QStringLiteral("Registra i clienti arrivati senza prenotazione."),
                                   QKeySequence(Qt::CTRL | Qt::Key_N), &TfrmServizio::cmdSenzaPrenotazioneClick);
    cmdFoglioSala = comando(panel, QStringLiteral("cmdFoglioSala"), QStringLiteral("Foglio di sala"),
                            QStringLiteral("Anteprima di stampa del foglio di sala."),
                            QKeySequence(Qt::CTRL | Qt::Key_P), &TfrmServizio::cmdFoglioSalaClick);
    cmdFoglioCucina = comando(panel, QStringLiteral("cmdFoglioCucina"), QStringLiteral("Foglio cucina"),
                              QStringLiteral("Anteprima di stampa del foglio per la cucina."),
                              QKeySequence(Qt::CTRL | Qt::Key_K), &TfrmServizio::cmdFoglioCucinaClick);
    cmdSala = comando(panel, QStringLiteral("cmdSala"), QStringLiteral("Sala e tavoli"),
                      QStringLiteral("Apre le impostazioni della sala: tavoli, unioni e capienza."),
                      QKeySequence(Qt::CTRL | Qt::Key_T), &TfrmServizio::cmdSalaClick);
    cmdEsci = comando(panel, QStringLiteral("cmdEsci"), QStringLiteral("Esci"), QStringLiteral("Chiude il servizio."),
                      QKeySequence(Qt::Key_Escape), &TfrmServizio::cmdEsciClick);
    // Ctrl+W closes too, beside the Escape key given through comando.
    installShortcut(cmdEsci, QKeySequence(Qt::CTRL | Qt::Key_W));
    auto* piede = new QHBoxLayout;
    for (QPushButton* b : {cmdArrivata, cmdNonPresentata, cmdConfermata, cmdSenzaPrenotazione})
        piede->addWidget(b);
    piede->addStretch(1);
    for (QPushButton* b : {cmdFoglioSala, cmdFoglioCucina, cmdSala, cmdEsci})
        piede->addWidget(b);
    layout->addLayout(piede);

    // Tab runs through the filters, then the list, the commands and finally the help; setTabOrder
    // chains each widget to the next one.
    QWidget* const ordine[] = {txtDataServizio, txtPastoServizio, chkAnnullate,  lstServizio,
                               cmdArrivata,     cmdNonPresentata, cmdConfermata, cmdSenzaPrenotazione,
                               cmdFoglioSala,   cmdFoglioCucina,  cmdSala,       cmdEsci,
                               imgGuida};
    for (std::size_t i = 0; i + 1 < std::size(ordine); ++i)
        setTabOrder(ordine[i], ordine[i + 1]);

    // These are connected last, so setting the initial values above starts no reading. Any later
    // change of date, meal or toggle reads the archive again.
    connect(txtDataServizio, &QDateEdit::dateChanged, this, &TfrmServizio::aggiorna);
    connect(txtPastoServizio, &QComboBox::currentIndexChanged, this, &TfrmServizio::aggiorna);
    connect(chkAnnullate, &QCheckBox::toggled, this, &TfrmServizio::aggiorna);
}

// Signals are blocked, so setting the date and meal does not start a reading now; showEvent reads
// once the board appears. A meal text not in the combo falls back to index 0, every meal. Clearing
// the selection and scrolling to the top means the next mostra has no old booking or scroll
// position to restore.
void TfrmServizio::imposta(const QDate& data, const QString& pasto, Finestra ritorno) {
    const QSignalBlocker bloccaData(txtDataServizio);
    const QSignalBlocker bloccaPasto(txtPastoServizio);
    txtDataServizio->setDate(data);
    const int indice = txtPastoServizio->findText(pasto);
    txtPastoServizio->setCurrentIndex(indice < 0 ? 0 : indice);
    m_ritorno = ritorno;
    lstServizio->clearSelection();
    lstServizio->scrollToTop();
}

// Index 0 (or -1 with an empty combo) means every meal and gives no meal. Otherwise the shown name
// is mapped back by PastoDi.
std::optional<Pasto> TfrmServizio::pasto() const {
    if (txtPastoServizio->currentIndex() <= 0)
        return std::nullopt;
    return PastoDi(txtPastoServizio->currentText());
}

// The archive is kept per year: the year of the shown date picks the file in percorso, not the
// current year.
QString TfrmServizio::anno() const {
    return txtDataServizio->date().toString(QStringLiteral("yyyy"));
}

QString TfrmServizio::percorso() const {
    return PercorsoArchivio(m_servizi.programFolder, anno());
}

// Points into the model's list, so it stays valid only until the model is refilled; segna copies
// what it needs from it before writing.
const PrenotazioneServizio* TfrmServizio::elencata() const {
    const QModelIndexList righe = lstServizio->selectionModel()->selectedRows();
    return righe.isEmpty() ? nullptr : &m_modello->prenotazioni().at(righe.first().row());
}

std::optional<qint64> TfrmServizio::selezionata() const {
    const PrenotazioneServizio* p = elencata();
    return p ? std::optional<qint64>(p->posizione) : std::nullopt;
}

// What one reading gives: the service and the room's settings, read afresh together, and what they were read for.
struct TfrmServizio::Lettura {
    QDate data;
    std::optional<Pasto> pasto;
    // The clock time taken together with the filters. It is both the model's current time and the
    // reading time shown in lblAggiornato.
    QDateTime adesso;
    QString archivio;
    QString cartella;
    Servizio servizio;
    SalaLetta sala;

    // Off the window's thread: only the copies above are used.
    void leggi() {
        servizio = CaricaServizio(archivio, data, pasto);
        sala = LeggiSala(cartella);
    }
};

// Runs on the window's thread and copies every input the background reading needs, so
// Lettura::leggi touches no widget and no member of the window.
TfrmServizio::Lettura TfrmServizio::leggi() const {
    Lettura l;
    l.data = txtDataServizio->date();
    l.pasto = pasto();
    l.adesso = m_servizi.clock.now();
    l.archivio = percorso();
    l.cartella = m_servizi.programFolder;
    return l;
}

// The Lettura is built by value in the capture, here on the window's thread, before avvia runs.
// The worker fills it and returns it, and mostra receives it back. The worker ignores the stop
// token, so the stop token does not cut short a reading already inside CaricaServizio or
// LeggiSala.
void TfrmServizio::aggiorna() {
    m_lettura->avvia<Lettura>(
        [l = leggi()](std::stop_token) mutable {
            l.leggi();
            return l;
        },
        [this](Lettura l) { mostra(l); });
}

void TfrmServizio::tmrAggiornaTimeout() {
    // A reading that still waits for a slow folder is left to end, rather than started again every 30 seconds.
    if (!m_lettura->inCorso())
        aggiorna();
}

// Gives up the pending reading and says that the list is the earlier one. The timer keeps running,
// so the next tick reads again.
void TfrmServizio::btnInterrompiClick() {
    m_lettura->ferma();
    lblAggiornato->setText(QStringLiteral("Lettura interrotta: l'elenco è quello letto in precedenza."));
    lstServizio->setFocus(Qt::OtherFocusReason);
}

void TfrmServizio::mostra(const Lettura& lettura) {
    const Servizio& letto = lettura.servizio;
    if (!letto.letto) {
        // The list read before stays: a folder that is briefly out of reach must not empty the board.
        lblAggiornato->setText(QStringLiteral("Attenzione: non è stato possibile leggere l'archivio (") + letto.errore +
                               QStringLiteral("); l'elenco è quello letto in precedenza."));
        return;
    }
    // The sums are those of every booking read; the cancelled ones count nothing, shown or not.
    const QList<PrenotazioneServizio>& letti = letto.prenotazioni;
    QList<PrenotazioneServizio> mostrate;
    for (const PrenotazioneServizio& p : letti)
        if (chkAnnullate->isChecked() || p.tipoStato != Stato::Annullata)
            mostrate << p;

    // The selection and scroll are captured before the model is reset. The same booking is then
    // found again by its archive position; a booking no longer listed, for example one cancelled
    // while the toggle is off, leaves no row selected.
    const std::optional<qint64> prima = selezionata();
    const int scorrimento = lstServizio->verticalScrollBar()->value();
    m_modello->imposta(mostrate, lettura.data, lettura.adesso);
    // Laid out now, so that the scroll can be put back where it was.
    lstServizio->doItemsLayout();
    if (prima) {
        if (const int riga = m_modello->riga(*prima); riga >= 0)
            lstServizio->selectRow(riga);
    }
    lstServizio->verticalScrollBar()->setValue(scorrimento);

    lblCopertiServizio->setText(TestoCopertiServizio(ContaCoperti(letti)));
    // Against the kitchen's capacity, when the room's settings give it.
    const SalaLetta& sala = lettura.sala;
    // Without readable room settings the quarters are shown with no capacity to compare against.
    const std::optional<int> massimo = sala.letta() ? sala.sala.copertiQuarto : std::nullopt;
    QString quarti = QStringLiteral("Nuovi coperti per quarto d'ora: ") + TestoQuarti(CopertiPerQuarto(letti), massimo);
    // A damaged file is named here, as in every window that reads it; the board goes on without the capacity.
    if (sala.stato == SalaLetta::Stato::Danneggiata)
        quarti += QStringLiteral("\n") + MessaggioSalaDanneggiata(lettura.cartella, sala);
    lblCopertiQuarti->setText(quarti);
    lblAllergeni->setText(QStringLiteral("Intolleranze: ") + TestoAllergeni(RiepilogoAllergeni(letti)));
    // The count is that of every booking read, cancelled ones included, whatever the toggle. For
    // example, 12 bookings read at 20:15:03 give "…: 12 prenotazioni, elenco letto alle
    // 20:15:03."; exactly one gives "prenotazione".
    lblAggiornato->setText(
        TitoloServizio(lettura.data, lettura.pasto) + QStringLiteral(": ") + QString::number(letti.size()) +
        (letti.size() == 1 ? QStringLiteral(" prenotazione") : QStringLiteral(" prenotazioni")) +
        QStringLiteral(", elenco letto alle ") + lettura.adesso.toString(QStringLiteral("hh:mm:ss")) + u'.');
}

// Spontaneous shows, such as restoring from minimised, do not read again. A show from code reads,
// starts the timer and focuses the list. The first row is selected only when the model already has
// rows, that is, when the reading came back at once or a list from an earlier showing is still
// there.
void TfrmServizio::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    aggiorna();
    m_timer->start();
    if (!selezionata() && m_modello->rowCount() > 0)
        lstServizio->selectRow(0);
    lstServizio->setFocus(Qt::OtherFocusReason);
}

// Only a hide from code stops the timer and any reading; minimising leaves them running.
void TfrmServizio::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        m_timer->stop();
        m_lettura->ferma();
    }
}

// Hands control back to the window recorded as the return window and resets m_ritorno to Avvio, so
// a later close with no imposta before it goes back to the start window.
void TfrmServizio::closeEvent(QCloseEvent* event) {
    event->accept();
    m_timer->stop();
    m_lettura->ferma();
    m_finestre.riprendi(std::exchange(m_ritorno, Finestra::Avvio));
}

bool TfrmServizio::eventFilter(QObject* watched, QEvent* event) {
    // Enter (the keypad's too) on the list opens the selected booking, as a double click does.
    if (watched == lstServizio && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad modifier is masked out, so keypad Enter counts as well. Enter with any other
        // modifier is left to the table.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            lstServizioActivated();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// With no selection it warns and writes nothing. Otherwise it copies the position, the board's
// date as dd/MM/yyyy text, and the listed time and guest. It then runs SegnaStato while
// AttendiCartella waits on the folder. The list is read again in every case, so even a failed mark
// shows the archive as it now is.
void TfrmServizio::segna(Stato stato) {
    const PrenotazioneServizio* scelta = elencata();
    if (!scelta) {
        m_servizi.dialogs.warning(this, QStringLiteral("Attenzione: selezionare nell'elenco la prenotazione."));
        lstServizio->setFocus(Qt::OtherFocusReason);
        return;
    }
    EsitoSegno esito;
    const QString archivio = percorso();
    const QDate oggi = m_servizi.clock.now().date();
    const qint64 posizione = scelta->posizione;
    const SegnoAtteso atteso{txtDataServizio->date().toString(QStringLiteral("dd/MM/yyyy")), scelta->ora,
                             scelta->cliente};
    AttendiCartella(QStringLiteral("Registrazione dello stato in corso..."),
                    [&] { esito = SegnaStato(archivio, posizione, stato, oggi, atteso); });
    // Nothing here resets the flag, so the failed-copy warning appears at most once for this
    // window object.
    if (esito.avvisoCopia && !m_avvisoCopiaMostrato) {
        m_avvisoCopiaMostrato = true;
        m_servizi.dialogs.warning(this, *esito.avvisoCopia);
    }
    // The outcomes are exclusive: a changed booking is only a warning, and the error dialog
    // appears only when the mark neither happened nor was refused for a change.
    if (esito.cambiata)
        m_servizi.dialogs.warning(this, QStringLiteral("Attenzione: nel frattempo un'altra postazione ha cambiato la "
                                                       "prenotazione, che non è stata segnata: l'elenco viene "
                                                       "aggiornato."));
    else if (!esito.fatto)
        m_servizi.dialogs.error(this, messaggioAccesso() + QStringLiteral("\n\r\n\r") + esito.errore);
    aggiorna();
    lstServizio->setFocus(Qt::OtherFocusReason);
}

void TfrmServizio::cmdArrivataClick() {
    segna(Stato::Arrivata);
}

void TfrmServizio::cmdNonPresentataClick() {
    segna(Stato::NonPresentata);
}

void TfrmServizio::cmdConfermataClick() {
    segna(Stato::Confermata);
}

void TfrmServizio::lstServizioActivated() {
    const std::optional<qint64> posizione = selezionata();
    if (!posizione)
        return;
    // The booking as the archive holds it now, not as the list read it.
    TArchivio archivio;
    TScheda scheda;
    // Leggi is tried only if Apri succeeded. The error is read before Chiudi, so it reports the
    // open or the read that failed.
    const bool letta = archivio.Apri(percorso()) && archivio.Leggi(*posizione, scheda);
    const QString errore = archivio.errore();
    (void)archivio.Chiudi();
    if (!letta) {
        m_servizi.dialogs.error(this, messaggioAccesso() + QStringLiteral("\n\r\n\r") + errore);
        return;
    }
    // When the register does not open, the board stays shown and m_ritorno keeps its earlier
    // window.
    if (m_finestre.apriNelRegistro(this, anno(), scheda, *posizione)) {
        // The register comes back here; the board no longer goes back to where it came from.
        m_ritorno = Finestra::Avvio;
        hide();
    }
}

// A walk-in record for the current time, with the board's meal, or the meal of the current hour
// when every meal is shown. It goes to the register with position 0 and the current year, not the
// year of the date on the board.
void TfrmServizio::cmdSenzaPrenotazioneClick() {
    const QDateTime adesso = m_servizi.clock.now();
    const TScheda nuova = SchedaSenzaPrenotazione(adesso, pasto().value_or(PastoDellOra(adesso.time())));
    if (m_finestre.apriNelRegistro(this, adesso.toString(QStringLiteral("yyyy")), nuova, 0)) {
        m_ritorno = Finestra::Avvio;
        hide();
    }
}

// Any background reading is stopped first. The reading then runs while AttendiCartella waits and
// is shown before the sheet is made. The sheet takes the model's list, so cancelled bookings
// hidden by the toggle are left off it too. If the reading fails, mostra keeps the earlier list
// and the sheet is built from that.
void TfrmServizio::stampa(Foglio foglio) {
    // The sheet holds the service as the archive has it now: read here and waited for.
    m_lettura->ferma();
    Lettura lettura = leggi();
    AttendiCartella(QStringLiteral("Lettura del servizio in corso..."), [&] { lettura.leggi(); });
    mostra(lettura);
    m_foglio = PreparaFoglio(foglio, txtDataServizio->date(), pasto(), m_modello->prenotazioni(), m_servizi.clock.now(),
                             m_servizi.clock);
    m_servizi.printer.preview(*m_foglio, this);
}

void TfrmServizio::cmdFoglioSalaClick() {
    stampa(Foglio::Sala);
}

void TfrmServizio::cmdFoglioCucinaClick() {
    stampa(Foglio::Cucina);
}

// apriSala is followed at once by a reading, so the capacity in the quarters reflects the settings
// just saved.
void TfrmServizio::cmdSalaClick() {
    m_finestre.apriSala(this);
    aggiorna();
}

void TfrmServizio::cmdEsciClick() {
    close();
}

void TfrmServizio::imgGuidaClick() {
    TfrmGuida::mostra(m_servizi, this, ArgomentoGuida::Servizio);
}
