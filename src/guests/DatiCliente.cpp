/*
 * A modal dialog that finds every booking of one guest across the yearly archives, and lets the
 * user export or anonymise them. A search turns the typed text into a ChiaveCliente, runs
 * CercaPrenotazioniCliente under a progress window, and keeps the key and the found bookings in
 * m_chiave and m_prenotazioni. mostra rebuilds the list, the summary and the count line from those
 * two members only. Export and anonymise both search again with the stored key first, so they act
 * on the archives as they are at that moment rather than on what the list showed.
 */
#include "guests/DatiCliente.h"

#include "common/Clock.h"
#include "common/Helpers.h"
#include "guests/Anonimizzazione.h"
#include "guests/ClienteNoto.h"
#include "guests/EsportaCliente.h"
#include "guests/RegistroTrattamenti.h"
#include "guests/ReportCliente.h"
#include "help/Guida.h"
#include "report/Report.h"
#include "widgets/Conventions.h"
#include "widgets/Dialogs.h"
#include "widgets/LavoroConAvanzamento.h"
#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

namespace {

// The window's design size, used both for the scrolling panel and for fitting the dialog to the
// screen.
constexpr int kLarghezza = 862;
constexpr int kAltezza = 480;

// The list's columns: the year and position first, then the fields that tell the bookings apart, the guest's
// intolerances beside the guest's name (every field is in the exported files).
struct Colonna {
    const char* titolo;
    std::optional<TScheda::Campo> campo; // none: year or position
};
// This order sets both the header labels and each row's cells in mostra. The two entries without a
// field must stay first, because mostra tells year from position by whether the row's text list is
// still empty.
const Colonna kColonne[] = {
    {"Anno", std::nullopt},
    {"Posizione", std::nullopt},
    {"Data", TScheda::DataRit},
    {"Ora", TScheda::OraRit},
    {"Stato", TScheda::Stato},
    {"Cliente", TScheda::Cliente},
    {"Intolleranze", TScheda::Intolleranze},
    {"Telefono", TScheda::Recapito},
    {"E-mail", TScheda::Email},
    {"Persone", TScheda::Persone},
    {"Pasto", TScheda::Menu},
    {"Tavoli", TScheda::Tavoli},
    {"Preferenze", TScheda::Preferenze},
    {"Segnalazioni", TScheda::Segnalazioni},
    {"Note", TScheda::Note},
    {"Totale", TScheda::Totale},
};

// Only exactly one takes the singular, so 0 gives "0 prenotazioni".
QString prenotazioni(qsizetype n) {
    return QString::number(n) + (n == 1 ? QStringLiteral(" prenotazione") : QStringLiteral(" prenotazioni"));
}

} // namespace

TfrmDatiCliente::TfrmDatiCliente(Servizi& servizi, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_servizi(servizi) {
    setObjectName(QStringLiteral("frmDatiCliente"));
    setWindowTitle(QStringLiteral(" Dati del cliente"));
    setModal(true);
    keepInSight(this);
    // costruisci ends with mostra, so the dialog opens with an empty list and with export and
    // anonymise disabled.
    costruisci();
}

TfrmDatiCliente::~TfrmDatiCliente() = default;

void TfrmDatiCliente::costruisci() {
    auto* pannello = new QWidget;
    pannello->setObjectName(QStringLiteral("panContainer"));
    placeOnScrollingPanel(this, pannello, QSize(kLarghezza, kAltezza), true);
    fitToScreen(this, QSize(kLarghezza, kAltezza), true);

    auto* colonna = new QVBoxLayout(pannello);
    colonna->setContentsMargins(20, 16, 20, 16);
    colonna->setSpacing(8);

    QLabel* istruzioni =
        makeLabel(pannello, QStringLiteral("lblIstruzioni"),
                  QStringLiteral("Scrivere il telefono, l'e-mail o il nome del cliente e premere Invio: compaiono "
                                 "tutte le sue prenotazioni in tutti gli archivi annuali."));
    istruzioni->setWordWrap(true);
    colonna->addWidget(istruzioni);

    auto* ricerca = new QHBoxLayout;
    QLabel* didascalia =
        makeLabel(pannello, QStringLiteral("lblCercaCliente"), QStringLiteral("Telefono, e-mail o nome:"));
    txtCercaCliente = makeEdit(pannello, QStringLiteral("txtCercaCliente"), 120);
    captionField(didascalia, txtCercaCliente, QStringLiteral("Telefono, e-mail o nome del cliente"));
    cmdCercaCliente = makeButton(pannello, QStringLiteral("cmdCercaCliente"), QStringLiteral("Cerca"));
    cmdCercaCliente->setFixedSize(110, 30);
    ricerca->addWidget(didascalia);
    ricerca->addWidget(txtCercaCliente, 1);
    ricerca->addWidget(cmdCercaCliente);
    colonna->addLayout(ricerca);
    // Enter in the field searches.
    connect(installField(txtCercaCliente, FieldKind::FreeText), &FieldConvention::enterPressed, this,
            &TfrmDatiCliente::cmdCercaClienteClick);
    connect(cmdCercaCliente, &QPushButton::clicked, this, &TfrmDatiCliente::cmdCercaClienteClick);

    // The summary can be selected with the mouse, so its text can be copied.
    lblRiepilogoCliente = makeLabel(pannello, QStringLiteral("lblRiepilogoCliente"), QString());
    lblRiepilogoCliente->setWordWrap(true);
    lblRiepilogoCliente->setTextInteractionFlags(Qt::TextSelectableByMouse);
    colonna->addWidget(lblRiepilogoCliente);

    lstDatiCliente = new QTreeWidget(pannello);
    lstDatiCliente->setObjectName(QStringLiteral("lstDatiCliente"));
    lstDatiCliente->setRootIsDecorated(false);
    lstDatiCliente->setUniformRowHeights(true);
    lstDatiCliente->setAllColumnsShowFocus(true);
    lstDatiCliente->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList titoli;
    for (const Colonna& c : kColonne)
        titoli << QString::fromUtf8(c.titolo);
    lstDatiCliente->setHeaderLabels(titoli);
    // The last column is not stretched, because every column is sized to its contents in mostra.
    lstDatiCliente->header()->setStretchLastSection(false);
    nameControl(lstDatiCliente, QStringLiteral("Prenotazioni del cliente"));
    colonna->addWidget(lstDatiCliente, 1);

    lblTrovateCliente = makeLabel(pannello, QStringLiteral("lblTrovateCliente"), QString());
    colonna->addWidget(lblTrovateCliente);

    auto* comandi = new QHBoxLayout;
    cmdGuida = makePictureButton(pannello, QStringLiteral("cmdGuida"), QStringLiteral(":/common/guida.svg"), {},
                                 QSize(32, 32));
    nameControl(cmdGuida, QStringLiteral("Guida"));
    cmdGuida->setToolTip(hintConTasti(QStringLiteral("Guida"), QKeySequence(Qt::Key_F1)));
    installHelpKey(cmdGuida);
    connect(cmdGuida, &QToolButton::clicked, this, &TfrmDatiCliente::cmdGuidaClick);
    cmdEsportaCliente = makeButton(pannello, QStringLiteral("cmdEsportaCliente"), QStringLiteral("Esporta dati"));
    const QKeySequence esporta(Qt::CTRL | Qt::Key_E);
    cmdEsportaCliente->setToolTip(hintConTasti(
        QStringLiteral("Salva tutte le prenotazioni del cliente in un file Excel e in un PDF, in una cartella da "
                       "scegliere."),
        esporta));
    installShortcut(cmdEsportaCliente, esporta);
    cmdAnonimizza = makeButton(pannello, QStringLiteral("cmdAnonimizza"), QStringLiteral("Anonimizza"));
    cmdAnonimizza->setToolTip(QStringLiteral("Cancella il nome, i recapiti, le intolleranze, le preferenze, le "
                                             "segnalazioni e le note di tutte le prenotazioni del cliente."));
    cmdEsci = makeButton(pannello, QStringLiteral("cmdEsci"), QStringLiteral("Esci"));
    for (QPushButton* b : {cmdEsportaCliente, cmdAnonimizza, cmdEsci})
        b->setFixedSize(130, 34);
    comandi->addWidget(cmdGuida);
    comandi->addStretch(1);
    comandi->addWidget(cmdEsportaCliente);
    comandi->addWidget(cmdAnonimizza);
    comandi->addSpacing(24);
    comandi->addWidget(cmdEsci);
    colonna->addLayout(comandi);
    connect(cmdEsportaCliente, &QPushButton::clicked, this, &TfrmDatiCliente::cmdEsportaClienteClick);
    connect(cmdAnonimizza, &QPushButton::clicked, this, &TfrmDatiCliente::cmdAnonimizzaClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmDatiCliente::cmdEsciClick);

    // Tab goes from the search field to its button, then the list, the commands, and help last.
    setTabOrder(txtCercaCliente, cmdCercaCliente);
    setTabOrder(cmdCercaCliente, lstDatiCliente);
    setTabOrder(lstDatiCliente, cmdEsportaCliente);
    setTabOrder(cmdEsportaCliente, cmdAnonimizza);
    setTabOrder(cmdAnonimizza, cmdEsci);
    setTabOrder(cmdEsci, cmdGuida);
    mostra();
}

void TfrmDatiCliente::cercaAllApertura(const QString& ricerca) {
    // The text and a flag are only stored here; the search waits for showEvent. A blank text after
    // trimming leaves the flag false, so the window opens without searching.
    txtCercaCliente->setText(Trimmed(ricerca));
    m_cercaAllApertura = !txtCercaCliente->text().isEmpty();
}

void TfrmDatiCliente::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events sent by the window system, such as when a minimised window is restored, are
    // ignored. Focus and the pending search act only when the application shows the dialog.
    if (event->spontaneous())
        return;
    txtCercaCliente->setFocus();
    // Once the window is on screen, so that a long search shows its progress over it.
    if (m_cercaAllApertura) {
        // The flag is cleared before scheduling, so a later show does not search again.
        m_cercaAllApertura = false;
        QTimer::singleShot(0, this, &TfrmDatiCliente::cmdCercaClienteClick);
    }
}

// Returns false for a blank key or a stopped search, and both cases leave m_chiave empty. It
// returns true otherwise, even when nothing was found or some archives failed. m_prenotazioni is
// cleared first, so a stopped search never leaves the previous guest's bookings on screen.
bool TfrmDatiCliente::cerca(std::optional<ChiaveCliente> chiave) {
    m_chiave = std::move(chiave);
    m_prenotazioni.clear();
    if (!m_chiave) {
        mostra();
        return false;
    }
    EsitoPrenotazioniCliente esito;
    LavoroConAvanzamento lavoro(this, {QStringLiteral("Ricerca delle prenotazioni del cliente negli archivi...")});
    lavoro.esegui([&](LavoroConAvanzamento::Avanzamento& avanzamento) {
        esito = CercaPrenotazioniCliente(m_servizi.programFolder, *m_chiave, [&](qint64 lette, qint64 totali) {
            return avanzamento.segna(0, lette, totali);
        });
    });
    if (esito.fermata) {
        m_chiave.reset();
        mostra();
        return false;
    }
    m_prenotazioni = std::move(esito.prenotazioni);
    // The list is filled before the warning, so the bookings that could be read are visible while
    // the failed archives are reported.
    mostra();
    if (!esito.errori.isEmpty())
        m_servizi.dialogs.warning(this, QStringLiteral("Attenzione: alcuni archivi non si possono leggere e le "
                                                       "prenotazioni che contengono non sono elencate.") +
                                            QStringLiteral("\r\n\r\n") + esito.errori.join(QStringLiteral("\r\n")));
    return true;
}

void TfrmDatiCliente::mostra() {
    lstDatiCliente->clear();
    QList<QTreeWidgetItem*> righe;
    // The summary is computed against today's date from the service clock.
    RiassuntoCliente riassunto(m_servizi.clock.now().date());
    std::set<int> anni;
    for (const PrenotazioneCliente& p : m_prenotazioni) {
        QStringList testi;
        for (const Colonna& c : kColonne) {
            // testi is empty only at the first field-less column, so that column gets the year and
            // the next one the position.
            if (!c.campo)
                testi << QString::number(testi.isEmpty() ? p.anno : p.posizione);
            else
                testi << p.scheda.field(*c.campo);
        }
        righe << new QTreeWidgetItem(testi);
        riassunto.aggiungi(p.scheda);
        anni.insert(p.anno);
    }
    lstDatiCliente->addTopLevelItems(righe);
    for (int c = 0; c < lstDatiCliente->columnCount(); ++c)
        lstDatiCliente->resizeColumnToContents(c);
    // The first row is selected so that focus moved to the list lands on a booking.
    if (!righe.isEmpty())
        lstDatiCliente->setCurrentItem(righe.first());

    const bool trovate = !m_prenotazioni.isEmpty();
    lblRiepilogoCliente->setText(trovate ? TestoClienteNoto(riassunto.risultato()) : QString());
    // There are three states. With no key, the count line is cleared. With a key but nothing
    // found, it reports "Nessuna prenotazione". Otherwise it gives the count and the years, sorted
    // and without repeats by std::set: two bookings of one year read "2 prenotazioni per …
    // nell'archivio" followed by that year.
    if (!m_chiave) {
        lblTrovateCliente->clear();
    } else if (!trovate) {
        lblTrovateCliente->setText(QStringLiteral("Nessuna prenotazione per ") + TestoChiave(*m_chiave) + u'.');
    } else {
        QStringList elenco;
        for (const int anno : anni)
            elenco << QString::number(anno);
        lblTrovateCliente->setText(
            prenotazioni(m_prenotazioni.size()) + QStringLiteral(" per ") + TestoChiave(*m_chiave) +
            (anni.size() == 1 ? QStringLiteral(" nell'archivio ") : QStringLiteral(" negli archivi ")) +
            elenco.join(QStringLiteral(", ")) + u'.');
    }
    cmdEsportaCliente->setEnabled(trovate);
    cmdAnonimizza->setEnabled(trovate);
}

void TfrmDatiCliente::cmdCercaClienteClick() {
    FieldConvention::commitFocusedField(this);
    // Focus returns to the search field after a blank or stopped search, and moves to the list
    // when bookings were found.
    if (!cerca(ChiaveDaTesto(txtCercaCliente->text())))
        txtCercaCliente->setFocus();
    else if (!m_prenotazioni.isEmpty())
        lstDatiCliente->setFocus();
}

void TfrmDatiCliente::cmdEsportaClienteClick() {
    // The bookings of the guest on screen, as the archives hold them now.
    if (!m_chiave || !cerca(m_chiave) || m_prenotazioni.isEmpty())
        return;
    const QString cartella = m_servizi.dialogs.chooseFolder(
        this, QStringLiteral("Cartella in cui salvare i dati del cliente"), QDir::homePath());
    // An empty folder means the choice was cancelled, and nothing is written.
    if (cartella.isEmpty())
        return;
    // One timestamp serves both file names and the record of operations, so their dates agree.
    const QDateTime adesso = m_servizi.clock.now();
    const EsitoFileCliente xlsx = EsportaXlsxCliente(m_prenotazioni, cartella, adesso.date());
    EsitoFileCliente pdf;
    // The PDF is attempted only after the workbook has been written.
    if (xlsx.riuscito()) {
        const std::unique_ptr<Report> report =
            ReportDatiCliente(m_prenotazioni, TestoChiave(*m_chiave), m_servizi.clock);
        pdf = ScriviFileCliente(cartella, adesso.date(), QStringLiteral("pdf"),
                                [&](int fd, const QString&) { return ScriviPdf(*report, fd); });
    }
    if (!xlsx.riuscito() || !pdf.riuscito()) {
        // An export is both files or none: a workbook of the guest's data left alone would be told to nobody.
        if (xlsx.riuscito())
            QFile::remove(xlsx.percorso);
        m_servizi.dialogs.error(this, QStringLiteral("Attenzione: non è stato possibile salvare i dati del cliente.") +
                                          QStringLiteral("\r\n\r\n") + (xlsx.riuscito() ? pdf.errore : xlsx.errore));
        return;
    }
    QString testo = QStringLiteral("I dati del cliente (") + prenotazioni(m_prenotazioni.size()) +
                    QStringLiteral(") sono stati salvati nei file:\r\n\r\n") + QDir::toNativeSeparators(xlsx.percorso) +
                    QStringLiteral("\r\n") + QDir::toNativeSeparators(pdf.percorso);
    QString errore;
    // A failure to record the export does not undo it; it only adds a warning to the message.
    if (!AnnotaTrattamento(m_servizi.programFolder, Trattamento::Esportazione, m_prenotazioni.size(), adesso, &errore))
        testo += QStringLiteral("\r\n\r\nAttenzione: l'operazione non è stata annotata nel registro dei "
                                "trattamenti.\r\n") +
                 errore;
    m_servizi.dialogs.information(this, testo);
}

void TfrmDatiCliente::cmdAnonimizzaClick() {
    if (!m_chiave || !cerca(m_chiave) || m_prenotazioni.isEmpty())
        return;
    // The key is copied so the rewrite and the final search use the same key, whatever becomes of
    // m_chiave.
    const ChiaveCliente chiave = *m_chiave;
    const qsizetype quante = m_prenotazioni.size();
    // The default answer is No, so pressing Enter does not anonymise.
    if (!m_servizi.dialogs.confirmDefaultNo(
            this, (quante == 1 ? QStringLiteral("Rendere anonima la prenotazione")
                               : QStringLiteral("Rendere anonime le ") + prenotazioni(quante)) +
                      QStringLiteral(" del cliente con ") + TestoChiave(chiave) +
                      QStringLiteral("?\r\n\r\nIl nome diventa \"") + NomeClienteAnonimo +
                      QStringLiteral("\"; telefono, e-mail, segnalazioni, intolleranze, preferenze e note vengono "
                                     "cancellati. Date, pasto, orari, persone, tavoli, stato, cameriere e totale "
                                     "pagato restano, e con loro tutti i riepiloghi e gli incassi.\r\n\r\n"
                                     "L'operazione non si può annullare.")))
        return;
    const QDateTime adesso = m_servizi.clock.now();
    // Exactly the bookings found by the fresh search above are rewritten.
    const EsitoRiscritture esito =
        AnonimizzaPrenotazioni(m_servizi.programFolder, m_prenotazioni, chiave, adesso.date());
    QString testo =
        EsitoAnonimizzazione(esito, QDir(m_servizi.programFolder).filePath(QStringLiteral("backup")), adesso.date());
    QString errore;
    // The count recorded is esito.scritte, the bookings actually written, which can be fewer than
    // the number found.
    if (!AnnotaTrattamento(m_servizi.programFolder, Trattamento::Anonimizzazione, esito.scritte, adesso, &errore))
        testo += QStringLiteral("\r\n\r\nAttenzione: l'operazione non è stata annotata nel registro dei "
                                "trattamenti.\r\n") +
                 errore;
    if (const auto esportati = AvvisoFileEsportati(m_servizi.programFolder))
        testo += QStringLiteral("\r\n\r\n") + *esportati;
    if (esito.avvisoCopia)
        testo += QStringLiteral("\r\n\r\n") + *esito.avvisoCopia;
    // An information box is shown only when there are no errors and no copy warning; anything else
    // is shown as a warning.
    if (esito.errori.isEmpty() && !esito.avvisoCopia)
        m_servizi.dialogs.information(this, testo);
    else
        m_servizi.dialogs.warning(this, testo);
    (void)cerca(chiave);
    txtCercaCliente->setFocus();
}

void TfrmDatiCliente::cmdGuidaClick() {
    TfrmGuida::mostra(m_servizi, this, ArgomentoGuida::DatiCliente);
}

void TfrmDatiCliente::cmdEsciClick() {
    // Closing is a rejection; the dialog returns no result to its caller.
    reject();
}
