#include "export/ExpPrenotazioni.h"

#include "common/Helpers.h"
#include "common/OpenURL.h"
#include "export/EsportaExcel.h"
#include "export/EsportaFogli.h"
#include "export/ModelloEsportazione.h"
#include "files/CartellaDati.h"
#include "help/Guida.h"
#include "widgets/Conventions.h"
#include "widgets/Dialogs.h"
#include "widgets/Finestre.h"
#include "widgets/LavoroConAvanzamento.h"
#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kLarghezza = 862;
constexpr int kAltezza = 560;
constexpr int kAltezzaTesta = 72;
constexpr int kAltezzaInfo = 36;
constexpr int kAltezzaCartella = 24;

// The grid, able to hand a cell still being typed into to the model before the file is written.
class GrigliaRecords final : public QTableView {
public:
    using QTableView::QTableView;

    void confermaModifica() {
        if (state() != QAbstractItemView::EditingState)
            return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

// The progress dialog's text for each step of the export (FaseEsportazione).
QStringList testiPassi() {
    return {QStringLiteral("Caricamento delle schede dall'archivio in corso..."),
            QStringLiteral("Scrittura del file Prenotazioni_Tavoli.xls in corso..."),
            QStringLiteral("Scrittura del file Prenotazioni_Tavoli.xlsx in corso..."),
            QStringLiteral("Compressione del file Prenotazioni_Tavoli.xlsx in corso...")};
}

QWidget* makeArea(QWidget* parent, const QString& name, const QColor& colour, const QRect& geometry) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

} // namespace

TfrmExpPrenotazioni::TfrmExpPrenotazioni(Servizi& servizi, Finestre& finestre, QWidget* owner)
    : TfrmExpPrenotazioni(servizi, std::function<QString()>([&finestre] { return finestre.percorsoArchivio(); }),
                          owner) {}

TfrmExpPrenotazioni::TfrmExpPrenotazioni(Servizi& servizi, const QString& percorsoArchivio, QWidget* owner)
    : TfrmExpPrenotazioni(servizi, std::function<QString()>([percorsoArchivio] { return percorsoArchivio; }), owner) {}

TfrmExpPrenotazioni::TfrmExpPrenotazioni(Servizi& servizi, std::function<QString()> percorsoArchivio, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_servizi(servizi),
      m_percorsoArchivio(std::move(percorsoArchivio)) {
    setObjectName(QStringLiteral("frmExpPrenotazioni"));
    setWindowTitle(QStringLiteral(" Esporta archivio prenotazioni tavoli"));
    // No title-bar buttons: only its exit picture (and Escape) close it, and it cannot be minimised.
    keepInSight(this);
    creaControlli();
    fitToScreen(this, QSize(kLarghezza, kAltezza));
}

void TfrmExpPrenotazioni::creaControlli() {
    // Everything stands on one panel of the designed size, which scrolls on a screen too small for it.
    panContainer =
        makeArea(nullptr, QStringLiteral("panContainer"), QColor(0xEE, 0xED, 0xED), QRect(0, 0, kLarghezza, kAltezza));
    QScrollArea* area = placeOnScrollingPanel(this, panContainer, QSize(kLarghezza, kAltezza));
    // The panel paints its own colour, also where a scroll area would leave the background out.
    panContainer->setAutoFillBackground(true);

    shpSfondo = makeArea(panContainer, QStringLiteral("shpSfondo"), Qt::white, QRect(0, 0, kLarghezza, kAltezzaTesta));
    auto* banner =
        makePicture(shpSfondo, QStringLiteral("imgBanner"), QStringLiteral(":/common/banner.svg"), QSize(360, 60));
    banner->move(10, 6);
    auto* mano = makePicture(shpSfondo, QStringLiteral("imgMano"), QStringLiteral(":/export/mano.svg"), QSize(36, 36));
    mano->move(640, 18);

    const QSize icona(44, 44);
    cmdEsporta =
        makePictureButton(shpSfondo, QStringLiteral("cmdEsporta"), QStringLiteral(":/common/excel.svg"), {}, icona);
    cmdGuida =
        makePictureButton(shpSfondo, QStringLiteral("cmdGuida"), QStringLiteral(":/common/guida.svg"), {}, icona);
    cmdEsci = makePictureButton(shpSfondo, QStringLiteral("cmdEsci"), QStringLiteral(":/common/esci.svg"), {}, icona);
    // Each command with its keys, named in its hint and its tooltip: Ctrl+E exports (the register's key for the
    // export), F1 is the help everywhere, Esc closes the window.
    const QString esporta = hintConTasti(QStringLiteral("Esporta l'archivio in formato Microsoft Excel."),
                                         QKeySequence(Qt::CTRL | Qt::Key_E));
    const QString guida = hintConTasti(QStringLiteral("Visualizza la pagina della guida sensibile al contesto."),
                                       QKeySequence(Qt::Key_F1));
    const QString esci =
        hintConTasti(QStringLiteral("Esci da questo ambiente di lavoro."), QKeySequence(Qt::Key_Escape));
    nameControl(cmdEsporta, QStringLiteral("Esporta in Excel"), esporta);
    nameControl(cmdGuida, QStringLiteral("Guida"), guida);
    nameControl(cmdEsci, QStringLiteral("Esci"), esci);
    int x = 690;
    for (QToolButton* b : {cmdEsporta, cmdGuida, cmdEsci}) {
        b->setGeometry(x, 10, 52, 52);
        b->setToolTip(b->accessibleDescription());
        makeKeyboardCommand(b);
        x += 56;
    }

    m_modello = new ModelloEsportazione(this);
    auto* griglia = new GrigliaRecords(panContainer);
    grdRecords = griglia;
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    nameControl(grdRecords, QStringLiteral("Schede in archivio"));
    grdRecords->setModel(m_modello);
    grdRecords->setGeometry(10, kAltezzaTesta + 8, kLarghezza - 20,
                            kAltezza - kAltezzaTesta - kAltezzaInfo - 16 - kAltezzaCartella);
    grdRecords->setAlternatingRowColors(true);
    grdRecords->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRecords->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grdRecords->setWordWrap(false);
    grdRecords->verticalHeader()->hide();
    // Fixed row heights let the view lay out a year of bookings without measuring each row.
    grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRecords->verticalHeader()->setMinimumSectionSize(1);
    grdRecords->verticalHeader()->setDefaultSectionSize(21);
    QHeaderView* intestazione = grdRecords->horizontalHeader();
    intestazione->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    intestazione->setHighlightSections(false);
    for (int c = 0; c < ModelloEsportazione::NumeroColonne; ++c)
        intestazione->resizeSection(c, ModelloEsportazione::colonna(c).larghezza);

    lblCartellaEsportazione = makeLabel(panContainer, QStringLiteral("lblCartellaEsportazione"), QString());
    lblCartellaEsportazione->setGeometry(12, kAltezza - kAltezzaInfo - 6 - kAltezzaCartella, kLarghezza - 24,
                                         kAltezzaCartella);
    lblCartellaEsportazione->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblCartellaEsportazione->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mostraCartella(false);

    shpInfo = makeArea(panContainer, QStringLiteral("shpInfo"), QColor(0x6A, 0x5A, 0xCD),
                       QRect(0, kAltezza - kAltezzaInfo, kLarghezza, kAltezzaInfo));
    panInfo =
        makeLabel(shpInfo, QStringLiteral("panInfo"), QStringLiteral("Esportazione archivio in Microsoft Excel."));
    QFont carattere(QStringLiteral("Tahoma"), 12);
    panInfo->setFont(carattere);
    QPalette p = panInfo->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    panInfo->setPalette(p);
    panInfo->setGeometry(12, 0, kLarghezza - 24, kAltezzaInfo);
    panInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    installHint(cmdEsporta, panInfo, esporta);
    installHint(cmdGuida, panInfo, guida);
    installHint(cmdEsci, panInfo, esci);
    for (QWidget* sfondo : {static_cast<QWidget*>(this), area->viewport(), panContainer, shpInfo, shpSfondo,
                            static_cast<QWidget*>(grdRecords), grdRecords->viewport()})
        installHintClear(sfondo, panInfo);

    connect(cmdEsporta, &QToolButton::clicked, this, &TfrmExpPrenotazioni::cmdEsportaClick);
    installShortcut(cmdEsporta, QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(cmdGuida, &QToolButton::clicked, this, &TfrmExpPrenotazioni::cmdGuidaClick);
    installHelpKey(cmdGuida);
    connect(cmdEsci, &QToolButton::clicked, this, &TfrmExpPrenotazioni::cmdEsciClick);
    // The keys start on the export itself; Tab goes on to the other commands and the grid.
    setTabOrder(cmdEsporta, cmdGuida);
    setTabOrder(cmdGuida, cmdEsci);
    setTabOrder(cmdEsci, grdRecords);
    cmdEsporta->setFocus();
}

void TfrmExpPrenotazioni::mostraCartella(bool esportati) {
    // The line stays after the export, unlike the hint bar, which the mouse rewrites.
    const QString cartella = QDir::toNativeSeparators(QDir::cleanPath(m_servizi.programFolder));
    const QString inizio = esportati ? QStringLiteral("Esportati ") + QStringView(NomeFileEsportazione) +
                                           QStringLiteral(" e ") + QStringView(NomeFileEsportazioneXlsx) +
                                           QStringLiteral(" nella cartella: ")
                                     : QStringLiteral("I file esportati vanno nella cartella: ");
    // A long path keeps its beginning and its end; the whole of it is in the tooltip.
    const QFontMetrics fm = lblCartellaEsportazione->fontMetrics();
    const int spazio = lblCartellaEsportazione->width() - fm.horizontalAdvance(inizio) - 4;
    lblCartellaEsportazione->setText(inizio + fm.elidedText(cartella, Qt::ElideMiddle, qMax(spazio, 0)));
    lblCartellaEsportazione->setToolTip(cartella);
}

void TfrmExpPrenotazioni::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_caricato)
        return;
    m_caricato = true;
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    FormShow();
}

void TfrmExpPrenotazioni::FormShow() {
    // A failure to open or read the archive is not reported: the grid keeps what was read. A large year shows the
    // progress of its loading; stopping it leaves nothing to export, so the window closes.
    const QString percorso = Trimmed(m_percorsoArchivio());
    TabellaEsportazione tabella;
    LavoroConAvanzamento caricamento(this, testiPassi());
    caricamento.esegui([&](LavoroConAvanzamento::Avanzamento& avanzamento) {
        tabella.carica(percorso, nullptr, [&](FaseEsportazione fase, qint64 fatte, qint64 totali) {
            return avanzamento.segna(int(fase), fatte, totali);
        });
    });
    if (caricamento.annullato()) {
        // Closed once the window is up: it may be on its way to being shown modally.
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
        return;
    }
    m_modello->imposta(std::move(tabella));
}

void TfrmExpPrenotazioni::cmdEsportaClick() {
    static_cast<GrigliaRecords*>(grdRecords)->confermaModifica();
    if (!m_servizi.dialogs.question(
            this, QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi "
                                 "minuti a seconda del numero di schede presenti in archivio.") +
                      QStringLiteral("\r\n\r\n") + QStringLiteral("Si vuole esportare i dati adesso?")))
        return;

    // The workbook's columns as wide as the grid's are now.
    LarghezzeColonne larghezze;
    for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c)
        larghezze[static_cast<size_t>(c)] = grdRecords->columnWidth(c + 1);
    // The rows are only read while the files are written, on the work's own thread; the progress dialog keeps the
    // grid from being typed into meanwhile. Stopped, the export leaves the previous files as they were.
    bool ok = false;
    QString errore;
    const TabellaEsportazione& tabella = m_modello->tabella();
    const qint64 righe = tabella.righe();
    LavoroConAvanzamento scrittura(this, testiPassi());
    scrittura.esegui(
        [&](LavoroConAvanzamento::Avanzamento& avanzamento) {
            ok = EsportaFogli(tabella, m_servizi.programFolder, larghezze, &errore,
                              [&](FaseEsportazione fase, qint64 fatte, qint64) {
                                  // One bar for the rows of both files, then the packing, which cannot count.
                                  const qint64 prima = fase == FaseEsportazione::FileXlsx ? righe : 0;
                                  const qint64 totali = fase == FaseEsportazione::CompletamentoXlsx ? 0 : 2 * righe;
                                  return avanzamento.segna(int(fase), prima + fatte, totali);
                              });
        },
        int(FaseEsportazione::FileXls));
    if (scrittura.annullato() && !ok)
        return;
    if (!ok && CartellaDatiCambiata(m_servizi.programFolder)) {
        // The message of a save refused for the same reason: it is not about an open file.
        m_servizi.dialogs.plain(this, MessaggioCartellaCambiata(m_servizi.programFolder));
        return;
    }
    if (!ok) {
        // The reason on a line of its own: a full disk or a folder that cannot be written is no open file.
        m_servizi.dialogs.plain(this, QStringLiteral("Attenzione: il sistema non permette di esportare i dati.") +
                                          QStringLiteral("\n\r\n\r") +
                                          QStringLiteral("Accertarsi che il file di Excel non sia già aperto.") +
                                          QStringLiteral("\n\r\n\r") + errore);
        return;
    }
    mostraCartella(true);
    // The workbook is the one to open: every spreadsheet program opens it as it is, without a warning about its
    // format.
    if (!m_servizi.dialogs.question(this, QStringLiteral("Le schede in archivio sono state esportate con successo.") +
                                              QStringLiteral("\r\n\r\n") +
                                              QStringLiteral("Si vuole aprire il file di Excel?")))
        return;
    const QString xlsx = PercorsoEsportazioneXlsx(m_servizi.programFolder);
    // Without a desktop opener nothing would happen at all: the user is told where the file is instead.
    if (!m_servizi.opener.open(QLatin1Char('"') + xlsx + QLatin1Char('"')))
        m_servizi.dialogs.plain(this, QStringLiteral("Attenzione: nessun programma di questo computer ha potuto aprire "
                                                     "il file di Excel.") +
                                          QStringLiteral("\n\r\n\r") + QDir::toNativeSeparators(xlsx) +
                                          QStringLiteral("\n\r\n\r") +
                                          QStringLiteral("Per aprirlo occorrono un programma per i fogli di calcolo, "
                                                         "come LibreOffice Calc, e il pacchetto xdg-utils."));
}

void TfrmExpPrenotazioni::cmdGuidaClick() {
    TfrmGuida::mostra(m_servizi, this, ArgomentoGuida::Esportazione);
}

void TfrmExpPrenotazioni::cmdEsciClick() {
    close();
}
