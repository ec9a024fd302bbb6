#include "search/TrovaPrenotazioni.h"

#include "common/Helpers.h"
#include "files/CartellaDati.h"
#include "register/archive/Archivio.h"
#include "search/LineList.h"
#include "search/RigaRiepilogo.h"
#include "widgets/Conventions.h"
#include "widgets/Dialogs.h"
#include "widgets/Finestre.h"
#include "widgets/LetturaInSottofondo.h"
#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kLarghezza = 862;
constexpr int kAltezza = 560;

const QColor kCianoScuro(0x00, 0x8B, 0x8B);
const QColor kCremisi(0xDC, 0x14, 0x3C);

QString messaggioAccesso() {
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                          "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
                          "programma.");
}

QLabel* etichetta(QWidget* parent, const QString& name, const QString& text, const QRect& where) {
    QLabel* l = makeLabel(parent, name, text);
    l->setGeometry(where);
    return l;
}

void colora(QLabel* label, const QColor& colour, bool bold = false) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

// No button of the window is its default one: Enter presses a focused button, and in a filter it is "Cerca".
QPushButton* pulsante(QWidget* parent, const QString& name, const QString& text, const QRect& where = {}) {
    QPushButton* b = makeButton(parent, name, text);
    if (where.isValid())
        b->setGeometry(where);
    else
        b->setFixedSize(120, 36);
    return b;
}

} // namespace

TfrmTrovaPrenotazioni::TfrmTrovaPrenotazioni(Servizi& servizi, Finestre& finestre, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_servizi(servizi),
      m_finestre(finestre), m_frxReport(servizi.printer, this, servizi.clock) {
    FormCreate();
    setObjectName(QStringLiteral("frmTrovaPrenotazioni"));
    setWindowTitle(QStringLiteral(" Trova prenotazioni tavoli in archivio"));
    setModal(true);
    // No title-bar buttons: only its "Chiudi" buttons (and Escape) close it, and it cannot be minimised.
    keepInSight(this);

    // The window opens at its designed size and can be made larger, never smaller: the list of the bookings found
    // grows with it, so that a wide window shows whole lines. The filters keep their designed place in the middle.
    // On a screen too small for the designed size the filters scroll, while the list of the bookings found gives up
    // its height first, so that its commands stay in view.
    auto* pannello = new QWidget;
    pannello->setObjectName(QStringLiteral("panPannelli"));
    placeOnScrollingPanel(this, pannello, QSize(kLarghezza, kAltezza), true);
    pannello->setMinimumHeight(0);
    fitToScreen(this, QSize(kLarghezza, kAltezza), true);
    buildFilterPanel(pannello);
    buildResultsPanel(pannello);
    auto* pannelli = new QGridLayout(pannello);
    pannelli->setContentsMargins(0, 0, 0, 0);
    pannelli->addWidget(panAvvio, 0, 0, Qt::AlignCenter);
    pannelli->addWidget(panContainer, 0, 0);
    panContainer->hide();

    if (const QScreen* schermo = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());
}

TfrmTrovaPrenotazioni::~TfrmTrovaPrenotazioni() = default;

void TfrmTrovaPrenotazioni::FormCreate() {
    impostaConversioni();
}

void TfrmTrovaPrenotazioni::buildFilterPanel(QWidget* pannello) {
    panAvvio = new QWidget(pannello);
    panAvvio->setObjectName(QStringLiteral("panAvvio"));
    panAvvio->setFixedSize(kLarghezza, kAltezza);

    makePicture(panAvvio, QStringLiteral("imgRicerca"), QStringLiteral(":/search/ricerca.svg"), QSize(64, 64))
        ->move(20, 16);
    etichetta(panAvvio, QStringLiteral("lblIstruzioni01"),
              QStringLiteral("Immettere nei campi prescelti una o più parole consecutive presenti nelle schede da "
                             "trovare e premere il pulsante Cerca."),
              QRect(96, 18, 746, 20));
    etichetta(panAvvio, QStringLiteral("lblIstruzioni02"), QStringLiteral("Lasciare in bianco tutti gli altri campi."),
              QRect(96, 40, 746, 20));
    etichetta(panAvvio, QStringLiteral("lblIstruzioni03"),
              QStringLiteral("Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."),
              QRect(96, 62, 746, 20));

    // Left column: Data arrivo, Cliente, Segnalazioni, Preferenze, Cameriere; right column: the other five.
    struct Campo {
        QLineEdit** field;
        const char* name;
        QString label;
        int column;
        int row;
    };
    const Campo campi[] = {
        {&txtDataRit, "txtDataRit", QStringLiteral("Data arrivo (gg/mm/aaaa):"), 0, 0},
        {&txtStato, "txtStato", QStringLiteral("Stato prenotazione:"), 1, 0},
        {&txtCliente, "txtCliente", QStringLiteral("Cliente:"), 0, 1},
        {&txtMenu, "txtMenu", QStringLiteral("Pasto:"), 1, 1},
        {&txtSegnalazioni, "txtSegnalazioni", QStringLiteral("Segnalazioni del cliente:"), 0, 2},
        {&txtIntolleranze, "txtIntolleranze", QStringLiteral("Intolleranze alimentari:"), 1, 2},
        {&txtPreferenze, "txtPreferenze", QStringLiteral("Preferenze:"), 0, 3},
        {&txtTavoli, "txtTavoli", QStringLiteral("Tavoli assegnati:"), 1, 3},
        {&txtCameriere, "txtCameriere", QStringLiteral("Cameriere addetto:"), 0, 4},
        {&txtNote, "txtNote", QStringLiteral("Note:"), 1, 4},
    };
    for (const Campo& c : campi) {
        const int x = c.column == 0 ? 30 : 446;
        const int y = 100 + c.row * 68;
        const QString name = QLatin1String(c.name);
        QLabel* caption = etichetta(panAvvio, QLatin1String("lbl") + name.mid(3), c.label, QRect(x, y, 386, 20));
        *c.field = makeEdit(panAvvio, name);
        (*c.field)->setGeometry(x, y + 22, 386, 24);
        captionField(caption, *c.field);
    }
    // Tab moves down the table of filters and from the last back to the first; Enter in any of them is "Cerca".
    const auto catena = filtri();
    for (int i = 0; i < NumeroFiltri; ++i)
        installField(catena[i], FieldKind::FreeText);
    setTabOrder(txtDataRit, txtStato);
    for (int i = 1; i + 1 < NumeroFiltri; ++i)
        setTabOrder(catena[i], catena[i + 1]);

    lblAttendere = etichetta(panAvvio, QStringLiteral("lblAttendere"),
                             QStringLiteral("Ricerca schede in corso. Attendere..."), QRect(30, 446, 540, 24));
    colora(lblAttendere, kCianoScuro, true);
    lblAttendere->hide();

    btnInterrompi =
        pulsante(panAvvio, QStringLiteral("btnInterrompi"), QStringLiteral("Interrompi"), QRect(440, 504, 120, 36));
    connect(btnInterrompi, &QPushButton::clicked, this, &TfrmTrovaPrenotazioni::btnInterrompiClick);
    m_lettura = new LetturaInSottofondo(btnInterrompi, this);
    btnAnnulla = pulsante(panAvvio, QStringLiteral("btnAnnulla"), QStringLiteral("Chiudi"), QRect(576, 504, 120, 36));
    btnCerca = pulsante(panAvvio, QStringLiteral("btnCerca"), QStringLiteral("Cerca"), QRect(712, 504, 120, 36));
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmTrovaPrenotazioni::btnAnnullaClick);
    connect(btnCerca, &QPushButton::clicked, this, &TfrmTrovaPrenotazioni::btnCercaClick);
    btnCerca->installEventFilter(this);
    for (QLineEdit* filtro : catena)
        installFieldShortcut(filtro, btnCerca, QKeySequence(Qt::Key_Return));

    lblConta = makeSlot(panAvvio, QStringLiteral("lblConta"), QStringLiteral("0"));
    lblMemory = makeSlot(panAvvio, QStringLiteral("lblMemory"));
}

void TfrmTrovaPrenotazioni::buildResultsPanel(QWidget* pannello) {
    // Laid out top to bottom, the list taking every height and width the window gives beyond the designed size.
    panContainer = new QWidget(pannello);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    auto* pagina = new QVBoxLayout(panContainer);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->addWidget(makePicture(panContainer, QStringLiteral("imgBanner"), QStringLiteral(":/common/banner.svg"),
                                  QSize(kLarghezza, 56)),
                      0, Qt::AlignHCenter);
    auto* colonna = new QVBoxLayout;
    colonna->setContentsMargins(20, 0, 20, 20);
    colonna->setSpacing(4);
    pagina->addLayout(colonna, 1);
    QLabel* istruzioni01 =
        makeLabel(panContainer, QStringLiteral("lblTrovaIstruzioni01"),
                  QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da cercare e "
                                 "premere il pulsante Trova."));
    colonna->addWidget(istruzioni01);
    colonna->addWidget(makeLabel(panContainer, QStringLiteral("lblTrovaIstruzioni02"),
                                 QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di "
                                                "ricerca, fare di nuovo clic su Trova.")));

    auto* riga = new QHBoxLayout;
    riga->setSpacing(12);
    txtTrova = makeEdit(panContainer, QStringLiteral("txtTrova"));
    txtTrova->setFixedSize(560, 26);
    nameControl(txtTrova, QStringLiteral("Testo da trovare nell'elenco"), istruzioni01->text());
    btnTrova = makeButton(panContainer, QStringLiteral("btnTrova"), QStringLiteral("Trova"));
    btnTrova->setFixedSize(110, 30);
    connect(btnTrova, &QPushButton::clicked, this, &TfrmTrovaPrenotazioni::btnTrovaClick);
    // Enter in the find field only hands the focus to "Trova"; the find runs when the button is pressed.
    installField(txtTrova, FieldKind::FreeText, btnTrova, false);
    riga->addWidget(txtTrova);
    riga->addWidget(btnTrova);
    riga->addStretch(1);
    colonna->addLayout(riga);

    lstRecords = new LineListView(panContainer, QStringLiteral("lstRecords"));
    lstRecords->setMinimumHeight(200);
    lstRecords->viewport()->installEventFilter(this);
    lstRecords->installEventFilter(this);
    nameControl(lstRecords, QStringLiteral("Elenco delle prenotazioni trovate"));
    colonna->addWidget(lstRecords, 1);

    QLabel* doppioClic =
        makeLabel(panContainer, QStringLiteral("lblDoppioClic"),
                  QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."));
    colora(doppioClic, kCremisi);
    colonna->addWidget(doppioClic);
    lblTrovate = makeLabel(panContainer, QStringLiteral("lblTrovate"), QString());
    lblTrovate->setMinimumHeight(22);
    colora(lblTrovate, kCianoScuro, true);
    colonna->addWidget(lblTrovate);

    auto* comandi = new QHBoxLayout;
    comandi->setSpacing(16);
    comandi->addStretch(1);
    btnChiudi = pulsante(panContainer, QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"));
    btnStampa = pulsante(panContainer, QStringLiteral("btnStampa"), QStringLiteral("Stampa"));
    comandi->addWidget(btnChiudi);
    comandi->addWidget(btnStampa);
    colonna->addSpacing(12);
    colonna->addLayout(comandi);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmTrovaPrenotazioni::btnChiudiClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmTrovaPrenotazioni::btnStampaClick);
}

std::array<QLineEdit*, NumeroFiltri> TfrmTrovaPrenotazioni::filtri() const {
    return {txtDataRit,      txtStato,      txtCliente, txtMenu,      txtSegnalazioni,
            txtIntolleranze, txtPreferenze, txtTavoli,  txtCameriere, txtNote};
}

TestiFiltro TfrmTrovaPrenotazioni::testiFiltro() const {
    TestiFiltro testi;
    const auto campi = filtri();
    for (int i = 0; i < NumeroFiltri; ++i)
        testi[i] = campi[i]->text();
    return testi;
}

void TfrmTrovaPrenotazioni::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmTrovaPrenotazioni::FormShow() {
    m_ultimaRicerca.clear();
    txtTrova->clear();
    txtDataRit->setFocus(Qt::OtherFocusReason);
}

void TfrmTrovaPrenotazioni::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window as its "Chiudi" does; Enter acts only where a field, a focused button or the list
    // takes it.
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        (panContainer->isVisible() ? btnChiudi : btnAnnulla)->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TfrmTrovaPrenotazioni::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btnCerca && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        btnCercaMouseDown();
    if (lstRecords && watched == lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        lstRecordsDblClick();
        return true;
    }
    // Reached from the keyboard, the list selects its line under the cursor (the first one, the first time), so that
    // Enter has a line to open.
    if (lstRecords && watched == lstRecords && event->type() == QEvent::FocusIn && lstRecords->count() > 0 &&
        !lstRecords->selectedRow()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            const QModelIndex current = lstRecords->currentIndex();
            lstRecords->selectRow(current.isValid() ? current.row() : 0);
        }
    }
    // Enter (the keypad's too) on a selected line opens it, as a double click does.
    if (lstRecords && watched == lstRecords && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && lstRecords->selectedRow()) {
            lstRecordsDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmTrovaPrenotazioni::btnCercaMouseDown() {
    lblAttendere->show();
}

void TfrmTrovaPrenotazioni::btnCercaClick() {
    // Shown here too for "Cerca" pressed from the keyboard; painted now, since the pass holds the event loop.
    lblAttendere->show();
    lblAttendere->repaint();

    const TestiFiltro testi = testiFiltro();
    lblConta->setText(QString::number(FiltriRichiesti(testi)));
    const CriterioRicerca criterio(testi, lblConta->text().toInt());
    // The pass runs off the window's thread: the window keeps answering, and "Interrompi" stops a long one.
    m_lettura->avvia<RisultatoRicerca>(
        [criterio, percorso = m_finestre.percorsoArchivio()](std::stop_token ferma) {
            RisultatoRicerca r;
            r.esito = CercaPrenotazioni(percorso, criterio, nullptr, &r.codice, ferma);
            return r;
        },
        [this](RisultatoRicerca r) { mostraRisultato(std::move(r)); });
}

void TfrmTrovaPrenotazioni::btnInterrompiClick() {
    // What the search would have found is dropped; the window goes back to its filters.
    m_lettura->ferma();
    lblAttendere->hide();
    txtDataRit->setFocus(Qt::OtherFocusReason);
}

void TfrmTrovaPrenotazioni::mostraRisultato(RisultatoRicerca risultato) {
    if (!risultato.esito) {
        // Nothing is being searched any more once the box shows.
        lblAttendere->hide();
        m_servizi.dialogs.plain(this, MessaggioGuasto(m_servizi.programFolder, risultato.codice, messaggioAccesso()));
        return;
    }
    lstRecords->setLines(std::move(risultato.esito->righe));
    lblTrovate->setText(RigaConteggio(lstRecords->count()));
    panContainer->show();
    panAvvio->hide();
    allargaPerLeRighe();
    txtTrova->clear();
    txtTrova->setFocus(Qt::OtherFocusReason);
}

// The list of the bookings found wants whole lines: the window widens for them as far as its screen lets it, staying
// centred where it was; the list's font gives the last few points where the screen is narrower.
void TfrmTrovaPrenotazioni::allargaPerLeRighe() {
    const int serve = LineListModel::lineWidth(listFont()) + 2 * (20 + lstRecords->frameWidth()) +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int larga = qMin(serve, roomOnScreen(screen()).width());
    if (larga <= width())
        return;
    const QPoint centro = geometry().center();
    resize(larga, height());
    if (const QScreen* schermo = screen())
        centreWindowAt(this, schermo, centro);
}

void TfrmTrovaPrenotazioni::btnTrovaClick() {
    if (lstRecords->count() == 0) {
        m_servizi.dialogs.plain(this, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    const auto selezionata = lstRecords->selectedRow();
    const EsitoTrova esito =
        TrovaInLista(lstRecords->righe(), selezionata ? std::optional<qsizetype>(*selezionata) : std::nullopt,
                     txtTrova->text(), m_ultimaRicerca);
    if (esito.selezione)
        lstRecords->selectRow(static_cast<int>(*esito.selezione));
}

void TfrmTrovaPrenotazioni::lstRecordsDblClick() {
    // The listed line keeps the position of its booking: that very booking is read anew and shown, even when
    // another booking gives an equal line. Any failure only closes the window. The window stays open when the user
    // keeps the register's form (the question about its unsaved changes answered with Annulla).
    const auto riga = lstRecords->selectedRow();
    TArchivio archivio;
    if (archivio.Apri(m_finestre.percorsoArchivio())) {
        const bool registro = Trimmed(lblMemory->text()) == QLatin1String("prenotazioni");
        const qint64 posizione = riga ? lstRecords->lineModel()->position(*riga) : 0;
        TScheda scheda;
        const bool letta = registro && posizione > 0 && archivio.Leggi(posizione, scheda);
        if (archivio.Chiudi() && letta && !m_finestre.mostraScheda(this, scheda, posizione))
            return;
    }
    done(QDialog::Accepted);
}

void TfrmTrovaPrenotazioni::btnStampaClick() {
    StampaElenco(m_frxReport, QStringLiteral("Riepilogo prenotazioni tavoli"), lstRecords->lines());
}

void TfrmTrovaPrenotazioni::btnAnnullaClick() {
    done(QDialog::Rejected);
}

void TfrmTrovaPrenotazioni::btnChiudiClick() {
    done(QDialog::Rejected);
}

void TfrmTrovaPrenotazioni::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TfrmTrovaPrenotazioni::FormClose() {
    m_lettura->ferma();
    lstRecords->clear();
    lblAttendere->hide();
}
