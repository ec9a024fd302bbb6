/*
 * Lays out the summary window shared by the summary kinds and runs its loading, search, printing
 * and closing. Every show that the program itself makes clears the window, then reads the archive
 * off the window's thread with the selection that the subclass builds. The result comes back to
 * mostraRiepilogo, which fills the title, the list, the total, the covers and the count. Trova
 * searches the lines on screen from the selected row, with the last search text kept between
 * clicks. Closing stops any loading and brings back the start window.
 */
#include "summaries/Riepilogo.h"

#include "common/Helpers.h"
#include "help/Guida.h"
#include "search/LineList.h"
#include "search/RigaRiepilogo.h"
#include "widgets/Conventions.h"
#include "widgets/Dialogs.h"
#include "widgets/Finestre.h"
#include "widgets/LetturaInSottofondo.h"
#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TfrmRiepilogo::TfrmRiepilogo(Servizi& servizi, Finestre& finestre, const Modello& modello, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre), m_modello(modello),
      m_frxReport(servizi.printer, this, servizi.clock) {
    // The object name is set before costruisci, so the window carries its model name from the
    // start.
    setObjectName(modello.nome);
    setWindowTitle(modello.didascalia);
    // costruisci runs inside the base constructor, where the subclass's selezione() cannot yet be
    // called; the selection is taken only in FormShow.
    costruisci();
}

TfrmRiepilogo::~TfrmRiepilogo() = default;

void TfrmRiepilogo::costruisci() {
    resize(1016, 713);
    // The panel has its designed width at least and grows with the window, its list with it, so that a wide screen
    // shows whole lines; on a screen too narrow for it the panel scrolls.
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setStyleSheet(QStringLiteral("#panContainer { background: #F4F6F8; border: 1px solid #708090; }"));
    // The designed size 995x692 is the panel's minimum; the window's own 1016x713 leaves room
    // around it.
    placeOnScrollingPanel(this, panel, QSize(995, 692), true);
    // On a short screen the list gives up its height first, so that the total, the count and "Esci" stay in view.
    panel->setMinimumHeight(0);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 12, 16, 12);

    auto* testa = new QHBoxLayout;
    lblTipologia = makeLabel(panel, QStringLiteral("lblTipologia"), QStringLiteral("Tipologia riepilogo:"));
    titTipologia = makeLabel(panel, QStringLiteral("titTipologia"), m_modello.titolo);
    // One bold 12-point font serves the heading labels, the TOTALE caption, the total and the
    // covers line.
    QFont grassetto = titTipologia->font();
    grassetto.setBold(true);
    grassetto.setPointSize(12);
    lblTipologia->setFont(grassetto);
    titTipologia->setFont(grassetto);
    imgGuida = makePictureButton(panel, QStringLiteral("imgGuida"), QStringLiteral(":/common/guida.svg"),
                                 QStringLiteral("Guida"));
    testa->addWidget(lblTipologia);
    testa->addWidget(titTipologia, 1);
    testa->addWidget(imgGuida);
    layout->addLayout(testa);

    lblRigo01 = makeLabel(panel, QStringLiteral("lblRigo01"),
                          QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da "
                                         "cercare e premere il pulsante Trova."));
    lblRigo02 = makeLabel(panel, QStringLiteral("lblRigo02"),
                          QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
                                         "fare di nuovo clic su Trova."));
    layout->addWidget(lblRigo01);
    layout->addWidget(lblRigo02);

    auto* trova = new QHBoxLayout;
    txtTrova = makeEdit(panel, QStringLiteral("txtTrova"));
    nameControl(txtTrova, QStringLiteral("Testo da trovare nell'elenco"), lblRigo01->text());
    btnTrova = new QPushButton(QStringLiteral("Trova"), panel);
    btnTrova->setObjectName(QStringLiteral("btnTrova"));
    trova->addWidget(txtTrova, 1);
    trova->addWidget(btnTrova);
    layout->addLayout(trova);

    lstRecords = new LineListView(panel, QStringLiteral("lstRecords"));
    lstRecords->setMinimumHeight(100);
    nameControl(lstRecords, QStringLiteral("Elenco delle prenotazioni"));
    // Stretch factor 1: the list takes all the height that the fixed rows leave.
    layout->addWidget(lstRecords, 1);

    const RigaAttesa riga = CreaRigaAttesa(panel, QStringLiteral("Lettura delle prenotazioni in corso. Attendere..."));
    panAttesa = riga.pannello;
    lblCaricamento = riga.testo;
    btnInterrompi = riga.interrompi;
    layout->addWidget(panAttesa);
    // The waiting row is handed to the background reader, which drives it during a loading.
    m_lettura = new LetturaInSottofondo(panAttesa, this);

    auto* piede = new QHBoxLayout;
    panInfo =
        makeLabel(panel, QStringLiteral("panInfo"), QStringLiteral("Il presente riepilogo contiene 0 prenotazioni."));
    infTotale = makeLabel(panel, QStringLiteral("infTotale"), QStringLiteral("TOTALE:"));
    infTotale->setFont(grassetto);
    lblTotale = makeLabel(panel, QStringLiteral("lblTotale"), QStringLiteral("0,00"));
    lblTotale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotale->setMinimumWidth(160);
    lblTotale->setFont(grassetto);
    piede->addWidget(panInfo, 1);
    piede->addWidget(infTotale);
    piede->addWidget(lblTotale);
    layout->addLayout(piede);
    // TestoCoperti with no bookings gives the empty covers text; FormShow restores the same text
    // each time.
    lblCoperti = makeLabel(panel, QStringLiteral("lblCoperti"), TestoCoperti({}));
    lblCoperti->setFont(grassetto);
    layout->addWidget(lblCoperti);

    auto* comandi = new QHBoxLayout;
    btnStampa = new QPushButton(QStringLiteral("Stampa riepilogo"), panel);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnEsci = new QPushButton(QStringLiteral("Esci"), panel);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    comandi->addStretch(1);
    comandi->addWidget(btnStampa);
    comandi->addWidget(btnEsci);
    layout->addLayout(comandi);

    connect(btnTrova, &QPushButton::clicked, this, &TfrmRiepilogo::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepilogo::btnStampaClick);
    connect(btnEsci, &QPushButton::clicked, this, &TfrmRiepilogo::btnEsciClick);
    connect(btnInterrompi, &QPushButton::clicked, this, &TfrmRiepilogo::btnInterrompiClick);
    connect(imgGuida, &QToolButton::clicked, this, &TfrmRiepilogo::imgGuidaClick);
    installHelpKey(imgGuida);
    // The tooltip shows the F1 key that installHelpKey binds, e.g. "Guida (F1)".
    imgGuida->setToolTip(hintConTasti(imgGuida->text(), QKeySequence(Qt::Key_F1)));
    // Escape leaves the summary, as it closes the search and the help.
    installShortcut(btnEsci, QKeySequence(Qt::Key_Escape));
}

QString TfrmRiepilogo::campoCalendario(const char* nome) const {
    // Every calendar read goes through Finestre, so the subclasses see only field names.
    return m_finestre.campoCalendario(QString::fromLatin1(nome));
}

void TfrmRiepilogo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimised window is restored; only
    // a show by the program rereads the archive.
    if (!event->spontaneous())
        FormShow();
}

void TfrmRiepilogo::closeEvent(QCloseEvent* event) {
    // Every close runs FormClose, also Esci and Escape, which reach here through close(); the
    // close is never refused.
    FormClose();
    event->accept();
}

void TfrmRiepilogo::FormShow() {
    // The selection and the archive path are taken before the loading starts and are captured by
    // value, so the worker reads no widget.
    const Selezione scelta = selezione();
    // A new search text starts from scratch after each reload.
    m_ultimaRicerca.clear();
    txtTrova->clear();
    lblTotale->setText(QStringLiteral("0,00"));
    lblCoperti->setText(TestoCoperti({}));
    titTipologia->setText(m_modello.titolo);
    lstRecords->clear();

    // The count starts at zero and is rewritten only when a result arrives.
    panInfo->setText(RigaConteggioPrenotazioni(0));
    // Read off the window's thread: the window keeps answering, and "Interrompi" stops a long loading.
    m_lettura->avvia<Riepilogo>([scelta, percorso = campoCalendario("lblFile")](
                                    std::stop_token ferma) { return CaricaRiepilogo(percorso, scelta, ferma); },
                                [this](Riepilogo r) { mostraRiepilogo(std::move(r)); });
}

void TfrmRiepilogo::mostraRiepilogo(Riepilogo r) {
    // A result where no record passed the title tests leaves the model title shown.
    if (!r.titolo.isEmpty())
        titTipologia->setText(r.titolo);
    // A complete result shows the formatted euro total; a stopped one shows the bare running sum.
    lblTotale->setText(TestoTotale(r));
    lblCoperti->setText(TestoCoperti(r.coperti));
    lstRecords->setLines(std::move(r.righe));
    // The count always describes the list on screen, also when the loading stopped early.
    panInfo->setText(RigaConteggioPrenotazioni(lstRecords->count()));
    // The focus goes to the search field only when the whole archive was read.
    if (r.completo)
        txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmRiepilogo::btnTrovaClick() {
    const RigheRiepilogo& righe = lstRecords->righe();
    // With an empty list the search is refused with a message and nothing is selected.
    if (righe.isEmpty()) {
        m_servizi.dialogs.information(this,
                                      QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    std::optional<qsizetype> selezionata;
    if (const auto riga = lstRecords->selectedRow())
        selezionata = *riga;
    // The selected row, if any, and the last search text go to TrovaInLista; a result selects that
    // row, none leaves the list as it was.
    const EsitoTrova esito = TrovaInLista(righe, selezionata, txtTrova->text(), m_ultimaRicerca);
    if (esito.selezione)
        lstRecords->selectRow(static_cast<int>(*esito.selezione));
}

void TfrmRiepilogo::btnStampaClick() {
    // The printout takes the title, lines and total text exactly as shown on screen, so it matches
    // the window even after a stopped loading.
    StampaElenco(m_frxReport, TitoloStampaRiepilogo(titTipologia->text()),
                 RigheStampaRiepilogo(lstRecords->lines(), lblTotale->text()));
}

void TfrmRiepilogo::btnEsciClick() {
    close();
}

// Stopping leaves the list as FormShow emptied it.
void TfrmRiepilogo::btnInterrompiClick() {
    // The list stays empty: a summary with part of its bookings and their total would mislead.
    m_lettura->ferma();
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmRiepilogo::imgGuidaClick() {
    TfrmGuida::mostra(m_servizi, this, m_modello.guida);
}

void TfrmRiepilogo::FormClose() {
    // The loading is stopped before the list is emptied and the start window comes back.
    m_lettura->ferma();
    lstRecords->clear();
    m_finestre.mostra(Finestra::Avvio);
}
