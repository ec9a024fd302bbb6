/*
 * Builds and runs the service calendar window. It has four sections (today, a chosen day, a month,
 * and an interval inside one year), each with picked day and month fields, a typed year and a
 * Visualizza button. Below them is a grid of the covers booked per day and meal for the month
 * section's month. Showing the window from the program resets the fields to today and refills the
 * grid, and later changes to that month or year refill it again through a zero-delay timer. A
 * section whose fields pass their checks writes the year's archive path into lblFile and a mode
 * word into lblMemory, then closes the window. The close handler reads that word and asks Finestre
 * for the matching summary, the service board, or the start window for "avvio".
 */
#include "summaries/CalendarioServizi.h"

#include "common/Clock.h"
#include "common/Helpers.h"
#include "help/Guida.h"
#include "register/Salvataggio.h"
#include "register/archive/Archivio.h"
#include "room/Capienza.h"
#include "room/FileSala.h"
#include "widgets/Conventions.h"
#include "widgets/Dialogs.h"
#include "widgets/Finestre.h"
#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lengths handed to the field builders: four for a typed year, ten for a month name, two for a day
// or month number.
constexpr int kLunghezzaAnno = 4;
constexpr int kLunghezzaMese = 10;
constexpr int kLunghezzaNumero = 2;

// Built once on first use and shared by the year checks of controllaEChiudi and
// btnIntervalloClick.
const QString& messaggioAnno() {
    static const QString testo = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre prima di "
                                                "premere il pulsante Visualizza.");
    return testo;
}

// A field with its caption above it. The caption names the field, with its section, unless it has a name already.
QWidget* conDidascalia(QWidget* parent, const QString& didascalia, QWidget* campo, const QString& sezione) {
    // The box has no margins, so the caption sits flush on its field and the row's bottom
    // alignment lines up the fields, not the captions.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* etichetta = new QLabel(didascalia, box);
    layout->addWidget(etichetta);
    campo->setParent(box);
    layout->addWidget(campo);
    // A field named beforehand keeps its own name: "Giorno di inizio" becomes "Giorno di inizio -
    // Servizi per intervallo", while an unnamed day field captioned "Giorno:" becomes "Giorno -
    // Servizi per intervallo".
    const QString nome = campo->accessibleName();
    captionField(etichetta, campo,
                 (nome.isEmpty() ? Trimmed(didascalia).remove(u':') : nome) + QStringLiteral(" - ") + sezione);
    return box;
}

} // namespace

// Every widget is created by costruisci here; the fields are only filled when the window is shown
// (FormShow).
TfrmCalendarioServizi::TfrmCalendarioServizi(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmCalendarioServizi"));
    setWindowTitle(QStringLiteral(" Ornelta - Calendario Servizi"));
    costruisci();
}

void TfrmCalendarioServizi::costruisci() {
    resize(1016, 713);
    // The sections stand on a panel of the designed size in the middle of the maximised window; on a screen too
    // short for it the panel gives up the room below its sections before it scrolls.
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setStyleSheet(QStringLiteral("#panContainer { background: #F4F6F8; border: 1px solid #708090; }"
                                        "QFrame[sezione=\"true\"] { background: #FFFFFF; border: 1px solid #B0C4DE;"
                                        " border-radius: 6px; }"));
    // The maximum size caps the panel at the designed height, and the zero minimum height lets it
    // shrink on short screens.
    placeOnScrollingPanel(this, panel, QSize(995, 692), true);
    panel->setMinimumSize(995, 0);
    panel->setMaximumSize(995, 692);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 12, 20, 12);

    auto* testa = new QHBoxLayout;
    imgGuida = makePictureButton(panel, QStringLiteral("imgGuida"), QStringLiteral(":/common/guida.svg"),
                                 QStringLiteral("Guida"));
    imgEsci = makePictureButton(panel, QStringLiteral("imgEsci"), QStringLiteral(":/common/esci.svg"),
                                QStringLiteral("Esci"));
    testa->addWidget(
        makePicture(panel, QStringLiteral("bkgDecoro"), QStringLiteral(":/summaries/decoro.svg"), QSize(64, 64)));
    testa->addStretch(1);
    testa->addWidget(
        makePicture(panel, QStringLiteral("imgTitolo"), QStringLiteral(":/summaries/titolo.svg"), QSize(520, 60)));
    testa->addStretch(1);
    testa->addWidget(imgGuida);
    testa->addWidget(imgEsci);
    layout->addLayout(testa);

    lblIstruzioni = makeLabel(panel, QStringLiteral("lblIstruzioni"),
                              QStringLiteral("Seleziona il riepilogo dei servizi ai tavoli da visualizzare in base "
                                             "alle prenotazioni registrate."));
    lblIstruzioni->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblIstruzioni);

    const QStringList giorni = numberItems(1, 31);
    const QStringList mesi = numberItems(1, 12);
    // Counts the sections as they are built, giving the frames the object names shpSezione01 to
    // shpSezione04 and their pictures imgSezione01 to imgSezione04.
    int numeroSezione = 0;
    // One section: heading picture, its fields in a row, its button. The heading, which is a picture, is told to a
    // screen reader in the names of the section's fields and button.
    auto sezione = [&](const QString& intestazione, const QString& titolo, const QList<QPair<QString, QWidget*>>& campi,
                       QPushButton*& bottone, const QString& nomeBottone) {
        auto* frame = new QFrame(panel);
        // The leading "0" in the name is fixed text, so the numbering gives two digits only while
        // there are fewer than ten sections.
        frame->setObjectName(QStringLiteral("shpSezione0%1").arg(++numeroSezione));
        frame->setProperty("sezione", true);
        auto* riga = new QHBoxLayout(frame);
        riga->addWidget(
            makePicture(frame, QStringLiteral("imgSezione0%1").arg(numeroSezione), intestazione, QSize(260, 36)));
        riga->addSpacing(12);
        for (const auto& [didascalia, campo] : campi)
            riga->addWidget(didascalia.isEmpty() ? (campo->setParent(frame), campo)
                                                 : conDidascalia(frame, didascalia, campo, titolo),
                            0, Qt::AlignBottom);
        riga->addStretch(1);
        bottone = new QPushButton(QStringLiteral("Visualizza"), frame);
        bottone->setObjectName(nomeBottone);
        // The accessible name carries the section, e.g. "Visualizza servizi di oggi", so the four
        // identical "Visualizza" buttons can be told apart.
        nameControl(bottone, QStringLiteral("Visualizza ") + titolo.toLower());
        riga->addWidget(bottone, 0, Qt::AlignBottom);
        layout->addWidget(frame);
    };
    auto giorno = [&](const QString& nome) { return makeDropDown(panel, nome, giorni, kLunghezzaNumero); };
    auto meseNomi = [&](const QString& nome) { return makeDropDown(panel, nome, MonthNames(), kLunghezzaMese); };
    auto meseNumeri = [&](const QString& nome) { return makeDropDown(panel, nome, mesi, kLunghezzaNumero); };
    auto anno = [&](const QString& nome) { return makeEdit(panel, nome, kLunghezzaAnno); };
    const QString g = QStringLiteral("Giorno:");
    const QString m = QStringLiteral("Mese:");
    const QString a = QStringLiteral("Anno:");

    txtGiornoOG = giorno(QStringLiteral("txtGiornoOG"));
    txtMeseOG = meseNomi(QStringLiteral("txtMeseOG"));
    txtAnnoOG = anno(QStringLiteral("txtAnnoOG"));
    sezione(QStringLiteral(":/summaries/oggi.svg"), QStringLiteral("Servizi di oggi"),
            {{g, txtGiornoOG}, {m, txtMeseOG}, {a, txtAnnoOG}}, btnOggi, QStringLiteral("btnOggi"));
    // Beside the today summary, the service board of the same date.
    auto* sezioneOggi = panel->findChild<QFrame*>(QStringLiteral("shpSezione01"));
    // The lookup finds the today section because it is the first one built, so its frame is
    // shpSezione01. Building another section before it would attach this button elsewhere. The
    // button goes after Visualizza, at the row's end.
    btnServizioOggi = new QPushButton(QStringLiteral("Servizio del giorno"), sezioneOggi);
    btnServizioOggi->setObjectName(QStringLiteral("btnServizioOggi"));
    nameControl(btnServizioOggi, QStringLiteral("Servizio del giorno - Servizi di oggi"));
    sezioneOggi->layout()->addWidget(btnServizioOggi);

    txtGiornoGI = giorno(QStringLiteral("txtGiornoGI"));
    txtMeseGI = meseNomi(QStringLiteral("txtMeseGI"));
    txtAnnoGI = anno(QStringLiteral("txtAnnoGI"));
    sezione(QStringLiteral(":/summaries/giorno.svg"), QStringLiteral("Servizi del giorno"),
            {{g, txtGiornoGI}, {m, txtMeseGI}, {a, txtAnnoGI}}, btnGiorno, QStringLiteral("btnGiorno"));

    txtMeseME = meseNomi(QStringLiteral("txtMeseME"));
    txtAnnoME = anno(QStringLiteral("txtAnnoME"));
    sezione(QStringLiteral(":/summaries/mese.svg"), QStringLiteral("Servizi del mese"),
            {{m, txtMeseME}, {a, txtAnnoME}}, btnMese, QStringLiteral("btnMese"));

    txtGiornoIN01 = giorno(QStringLiteral("txtGiornoIN01"));
    txtMeseIN01 = meseNumeri(QStringLiteral("txtMeseIN01"));
    lblBarra = makeLabel(panel, QStringLiteral("lblBarra"), QStringLiteral("-"));
    txtGiornoIN02 = giorno(QStringLiteral("txtGiornoIN02"));
    txtMeseIN02 = meseNumeri(QStringLiteral("txtMeseIN02"));
    txtAnnoIN = anno(QStringLiteral("txtAnnoIN"));
    // These names are set before the section is built, so conDidascalia keeps them instead of the
    // repeated "Giorno"/"Mese" captions.
    nameControl(txtGiornoIN01, QStringLiteral("Giorno di inizio"));
    nameControl(txtMeseIN01, QStringLiteral("Mese di inizio"));
    nameControl(txtGiornoIN02, QStringLiteral("Giorno di fine"));
    nameControl(txtMeseIN02, QStringLiteral("Mese di fine"));
    sezione(QStringLiteral(":/summaries/intervallo.svg"), QStringLiteral("Servizi per intervallo"),
            {{g, txtGiornoIN01},
             {m, txtMeseIN01},
             {QString(), lblBarra},
             {g, txtGiornoIN02},
             {m, txtMeseIN02},
             {a, txtAnnoIN}},
            btnIntervallo, QStringLiteral("btnIntervallo"));

    // Below the sections: the month's covers by day and meal. A mark and the words of each cell's tip tell a meal
    // beyond the capacity, the colour only repeats it.
    lblRiempimento = makeLabel(panel, QStringLiteral("lblRiempimento"), QString());
    lblRiempimento->setWordWrap(true);
    layout->addWidget(lblRiempimento);
    // The 31 columns are only a starting size; riempimento resets the column count to the days of
    // the month it shows.
    grdRiempimento = new QTableWidget(4, 31, panel);
    grdRiempimento->setObjectName(QStringLiteral("grdRiempimento"));
    nameControl(grdRiempimento, QStringLiteral("Riempimento del mese"));
    // The grid is read-only and kept out of the Tab chain between its cells. With the scroll bars
    // off, its height is fixed by riempimento to show every visible row.
    grdRiempimento->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRiempimento->setTabKeyNavigation(false);
    grdRiempimento->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdRiempimento->horizontalHeader()->setMinimumSectionSize(20);
    grdRiempimento->verticalHeader()->setDefaultSectionSize(22);
    grdRiempimento->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdRiempimento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(grdRiempimento);
    layout->addStretch(1);

    // The mode word starts as "avvio", so closing before any section succeeds leads back to the
    // start window.
    lblMemory = makeSlot(panel, QStringLiteral("lblMemory"), QStringLiteral("avvio"));
    lblFile = makeSlot(panel, QStringLiteral("lblFile"));

    // Day and month values are only picked from the lists; years take digits. Enter walks each section's chain
    // up to its button without pressing it. The calendar's fields carry no focus highlight.
    const auto catena = [](const QList<QWidget*>& campi, QWidget* bottone) {
        for (qsizetype i = 0; i < campi.size(); ++i) {
            // Each field passes on to the next one in the list, and the last one passes to the
            // section's button. For the interval section the order is start day, start month, end
            // day, end month, year.
            QWidget* prossimo = i + 1 < campi.size() ? campi.at(i + 1) : bottone;
            // Only the year fields are line edits, so they take digits while every day and month
            // combo box is pick-only.
            const FieldKind tipo = qobject_cast<QLineEdit*>(campi.at(i)) ? FieldKind::Digits : FieldKind::PickOnly;
            installField(campi.at(i), tipo, prossimo, false);
        }
    };
    catena({txtGiornoOG, txtMeseOG, txtAnnoOG}, btnOggi);
    catena({txtGiornoGI, txtMeseGI, txtAnnoGI}, btnGiorno);
    catena({txtMeseME, txtAnnoME}, btnMese);
    catena({txtGiornoIN01, txtMeseIN01, txtGiornoIN02, txtMeseIN02, txtAnnoIN}, btnIntervallo);

    // The grid follows the month section's month and year as they are picked, once for a burst of changes.
    m_riempimento = new QTimer(this);
    // Restarting the single-shot timer while it is pending postpones it. Several edits handled in
    // one pass of the event loop therefore end in one call of riempimento.
    m_riempimento->setSingleShot(true);
    m_riempimento->setInterval(0);
    connect(m_riempimento, &QTimer::timeout, this, &TfrmCalendarioServizi::riempimento);
    connect(txtMeseME, &QComboBox::currentTextChanged, m_riempimento, qOverload<>(&QTimer::start));
    connect(txtAnnoME, &QLineEdit::textChanged, m_riempimento, qOverload<>(&QTimer::start));
    connect(btnOggi, &QPushButton::clicked, this, &TfrmCalendarioServizi::btnOggiClick);
    connect(btnServizioOggi, &QPushButton::clicked, this, &TfrmCalendarioServizi::btnServizioOggiClick);
    connect(btnGiorno, &QPushButton::clicked, this, &TfrmCalendarioServizi::btnGiornoClick);
    connect(btnMese, &QPushButton::clicked, this, &TfrmCalendarioServizi::btnMeseClick);
    connect(btnIntervallo, &QPushButton::clicked, this, &TfrmCalendarioServizi::btnIntervalloClick);
    connect(imgEsci, &QToolButton::clicked, this, &TfrmCalendarioServizi::imgEsciClick);
    connect(imgGuida, &QToolButton::clicked, this, &TfrmCalendarioServizi::imgGuidaClick);
    // F1 opens the guide through imgGuida, matching the key shown in its tooltip.
    installHelpKey(imgGuida);
    // The exit has the register's keys for leaving a working window; each tooltip names its picture's keys.
    const QKeySequence esci(Qt::CTRL | Qt::Key_W);
    installShortcut(imgEsci, esci);
    imgGuida->setToolTip(hintConTasti(imgGuida->text(), QKeySequence(Qt::Key_F1)));
    imgEsci->setToolTip(hintConTasti(imgEsci->text(), esci));
}

QString TfrmCalendarioServizi::campo(QStringView nome) const {
    // The search covers all descendants by object name, so other windows can read e.g. "txtAnnoOG"
    // or "lblMemory" without the member pointers.
    const auto* w = findChild<const QWidget*>(nome.toString());
    return w ? Trimmed(fieldText(w)) : QString();
}

void TfrmCalendarioServizi::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, e.g. restoring a minimised window; only
    // a show requested by the program resets the fields.
    if (!event->spontaneous())
        FormShow();
}

void TfrmCalendarioServizi::closeEvent(QCloseEvent* event) {
    FormClose();
    // The close is always accepted; FormClose has already opened the next window.
    event->accept();
}

void TfrmCalendarioServizi::FormShow() {
    // Resetting the mode word means a close without a successful section goes back to the start
    // window, even if an earlier use of this window left another word.
    lblMemory->setText(QStringLiteral("avvio"));
    const QDate oggi = m_servizi.clock.now().date();
    setFieldText(txtGiornoOG, oggi.toString(QStringLiteral("dd")));
    // When the month number has no name, the today month field keeps whatever it held.
    if (const auto nome = MonthName(oggi.toString(QStringLiteral("MM"))))
        setFieldText(txtMeseOG, *nome);
    const QString anno = oggi.toString(QStringLiteral("yyyy"));
    // Every section gets the current year, and every other day and month field is emptied, so only
    // the today section is ready to use at once.
    for (QLineEdit* campo : {txtAnnoOG, txtAnnoGI, txtAnnoME, txtAnnoIN})
        campo->setText(anno);
    for (QComboBox* campo : {txtGiornoGI, txtMeseGI, txtMeseME, txtGiornoIN01, txtMeseIN01, txtGiornoIN02, txtMeseIN02})
        setFieldText(campo, QString());
    // Called directly so the grid is filled before the window appears. Any timer run queued by the
    // field changes above is dropped by the stop at the start of riempimento.
    riempimento();
}

void TfrmCalendarioServizi::riempimento() {
    // Stopping here also covers direct calls, so a pending timeout cannot redo the same work.
    m_riempimento->stop();
    // Read afresh at each change: another workstation's bookings and room settings show at once.
    const SalaLetta letta = LeggiSala(m_servizi.programFolder);
    // An unreadable room file hides the grid. The label shows the damage message only for a
    // damaged file; any other failure leaves both hidden.
    if (!letta.letta()) {
        grdRiempimento->hide();
        lblRiempimento->setText(letta.stato == SalaLetta::Stato::Danneggiata
                                    ? MessaggioSalaDanneggiata(m_servizi.programFolder, letta)
                                    : QString());
        lblRiempimento->setVisible(letta.stato == SalaLetta::Stato::Danneggiata);
        return;
    }
    // The grid shows the clock's current month unless the month section names a month and its year
    // text passes IsYearText, in which case the first day of that month is used.
    QDate mese = m_servizi.clock.now().date();
    const std::optional<QString> numero = MonthNumber(Trimmed(fieldText(txtMeseME)));
    if (numero && IsYearText(txtAnnoME->text()))
        mese = QDate(Trimmed(txtAnnoME->text()).toInt(), numero->toInt(), 1);
    // Covers come from the archive of the chosen year, so another year's bookings need their own
    // archive file.
    const RiempimentoMese coperti = LeggiRiempimento(
        PercorsoArchivio(m_servizi.programFolder, mese.toString(QStringLiteral("yyyy"))), mese.year(), mese.month());
    // The month number is one-based and the name list zero-based; value() gives an empty name for
    // an index out of range.
    const QString titolo = MonthNames().value(mese.month() - 1) + u' ' + QString::number(mese.year());
    if (!coperti.letto) {
        grdRiempimento->hide();
        lblRiempimento->setText(QStringLiteral("Riempimento di ") + titolo + QStringLiteral(": ") + coperti.errore);
        lblRiempimento->show();
        return;
    }
    // Without a maximum per meal, no cell is marked over capacity or shaded amber.
    const std::optional<int> massimo = letta.sala.copertiPasto;
    lblRiempimento->setText(QStringLiteral("Coperti prenotati in ") + titolo +
                            (massimo ? QStringLiteral(" (massimo per pasto %1; «!» oltre la capienza)").arg(*massimo)
                                     : QStringLiteral(" (nessun massimo per pasto)")) +
                            u':');
    lblRiempimento->show();
    const int giorni = int(coperti.giorni.size());
    grdRiempimento->setColumnCount(giorni);
    // A fixed Italian locale keeps the day headers in Italian whatever the system language. Each
    // header is two letters of the short day name over the day number.
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    QStringList intestazioni;
    for (int g = 1; g <= giorni; ++g)
        intestazioni
            << italiano.dayName(QDate(mese.year(), mese.month(), g).dayOfWeek(), QLocale::ShortFormat).left(2) + u'\n' +
                   QString::number(g);
    grdRiempimento->setHorizontalHeaderLabels(intestazioni);
    // A little smaller than the headers, so that "120 !" fits a day's column.
    QFont cifre = grdRiempimento->font();
    cifre.setPointSizeF(cifre.pointSizeF() * 0.85);
    // The row order is fixed here, while each count is looked up by the meal's enum value.
    // Reordering the rows does not change which count a cell shows.
    const Pasto pasti[] = {Pasto::Colazione, Pasto::Pranzo, Pasto::Cena, Pasto::Altro};
    QStringList righe;
    bool conAltri = false;
    for (int r = 0; r < 4; ++r) {
        const Pasto pasto = pasti[r];
        const QString nome = pasto == Pasto::Altro ? QStringLiteral("Altri") : NomePasto(pasto);
        righe << nome;
        for (int g = 0; g < giorni; ++g) {
            const qint64 n = coperti.giorni.at(g).at(std::size_t(pasto));
            // The "Altri" row shows only when some day of the month has covers for other meals.
            conAltri = conAltri || (pasto == Pasto::Altro && n > 0);
            // A day with no covers shows an empty cell, but still gets a tooltip with 0 covers.
            auto* cella = new QTableWidgetItem(n > 0 ? TestoRiempimento(n, massimo) : QString());
            cella->setTextAlignment(Qt::AlignCenter);
            cella->setFont(cifre);
            const bool oltre = OltreCapienza(n, massimo);
            // For example, 80 other covers on day 5 of month 3 with a maximum of 120 give "Altri
            // del 05/03: 80 coperti su 120".
            cella->setToolTip(nome +
                              QStringLiteral(" del %1/%2: %3 coperti")
                                  .arg(g + 1, 2, 10, QLatin1Char('0'))
                                  .arg(mese.month(), 2, 10, QLatin1Char('0'))
                                  .arg(n) +
                              (massimo ? QStringLiteral(" su %1").arg(*massimo) : QString()) +
                              (oltre ? QStringLiteral(", oltre la capienza") : QString()));
            // Screen readers get the same words as the tooltip, including the over-capacity note
            // that the colour only repeats.
            cella->setData(Qt::AccessibleTextRole, cella->toolTip());
            if (oltre)
                cella->setBackground(QColor(0xF8, 0xC8, 0xC0));
            else if (massimo && n * 10 >= *massimo * 9)
                cella->setBackground(QColor(0xFA, 0xE8, 0xB0));
            grdRiempimento->setItem(r, g, cella);
        }
    }
    grdRiempimento->setVerticalHeaderLabels(righe);
    // Row 3 is the "Altri" row from the order above.
    grdRiempimento->setRowHidden(3, !conAltri);
    // As tall as its rows, with no empty band below them.
    const int visibili = conAltri ? 4 : 3;
    // For example, with three visible rows the grid is the header height plus 3 × 22 plus twice
    // the frame width.
    grdRiempimento->setFixedHeight(grdRiempimento->horizontalHeader()->sizeHint().height() +
                                   visibili * grdRiempimento->verticalHeader()->defaultSectionSize() +
                                   2 * grdRiempimento->frameWidth());
    grdRiempimento->show();
}

void TfrmCalendarioServizi::avverti(QWidget* campo, const QString& testo) {
    m_servizi.dialogs.warning(this, testo);
    // The focus moves after the dialog is closed, placing the caret on the field that failed.
    campo->setFocus(Qt::OtherFocusReason);
}

void TfrmCalendarioServizi::consegna(const QLineEdit* anno, const QString& modo) {
    // The label must be written before close(), because closing runs FormClose, which reads the
    // mode word straight away.
    lblFile->setText(PercorsoArchivio(m_servizi.programFolder, anno->text()));
    lblMemory->setText(modo);
    close();
}

void TfrmCalendarioServizi::controllaEChiudi(QComboBox* giorno, QComboBox* mese, QLineEdit* anno, const QString& modo) {
    // The checks run in order, day then month then year, and stop at the first failure. That field
    // gets the warning and the focus, and the window stays open.
    if (giorno && Trimmed(fieldText(giorno)).isEmpty())
        return avverti(giorno,
                       QStringLiteral("Attenzione: selezionare il giorno prima di premere il pulsante Visualizza."));
    if (Trimmed(fieldText(mese)).isEmpty())
        return avverti(mese,
                       QStringLiteral("Attenzione: selezionare il mese prima di premere il pulsante Visualizza."));
    if (!IsYearText(anno->text()))
        return avverti(anno, messaggioAnno());
    // The board shows one day, which must exist; the summaries list whatever matches the fields.
    if (modo == QLatin1String("servizio") && !dataOggi())
        return nonEsiste(Trimmed(fieldText(giorno)) + u'/' + MonthNumber(Trimmed(fieldText(mese))).value_or(QString()) +
                             u'/' + Trimmed(anno->text()),
                         giorno);
    consegna(anno, modo);
}

std::optional<QDate> TfrmCalendarioServizi::dataOggi() const {
    // The raw texts are passed, not trimmed; DataModulo decides whether they form a date.
    return DataModulo(fieldText(txtGiornoOG), fieldText(txtMeseOG), txtAnnoOG->text());
}

void TfrmCalendarioServizi::nonEsiste(const QString& data, QWidget* campo) {
    m_servizi.dialogs.plain(this,
                            QLatin1String("Attenzione: la data ") + data + QLatin1String(" non esiste.") +
                                QStringLiteral("\n\r\n\rPer poter procedere è necessario indicare una data valida."));
    campo->setFocus(Qt::OtherFocusReason);
}

void TfrmCalendarioServizi::btnOggiClick() {
    controllaEChiudi(txtGiornoOG, txtMeseOG, txtAnnoOG, QStringLiteral("oggi"));
}

void TfrmCalendarioServizi::btnServizioOggiClick() {
    controllaEChiudi(txtGiornoOG, txtMeseOG, txtAnnoOG, QStringLiteral("servizio"));
}

void TfrmCalendarioServizi::btnGiornoClick() {
    controllaEChiudi(txtGiornoGI, txtMeseGI, txtAnnoGI, QStringLiteral("giorno"));
}

void TfrmCalendarioServizi::btnMeseClick() {
    controllaEChiudi(nullptr, txtMeseME, txtAnnoME, QStringLiteral("mese"));
}

void TfrmCalendarioServizi::btnIntervalloClick() {
    // The four emptiness checks run in this order, and the first empty field gets its own warning
    // and the focus.
    const struct {
        QComboBox* campo;
        const char16_t* testo;
    } vuoti[] = {
        {txtGiornoIN01, u"Attenzione: selezionare il giorno di inizio intervallo prima di premere il pulsante "
                        u"Visualizza."},
        {txtMeseIN01, u"Attenzione: selezionare il mese di inizio intervallo prima di premere il pulsante "
                      u"Visualizza."},
        {txtGiornoIN02, u"Attenzione: selezionare il giorno di fine intervallo prima di premere il pulsante "
                        u"Visualizza."},
        {txtMeseIN02, u"Attenzione: selezionare il mese di fine intervallo prima di premere il pulsante "
                      u"Visualizza."},
    };
    for (const auto& v : vuoti) {
        if (Trimmed(fieldText(v.campo)).isEmpty())
            return avverti(v.campo, QString::fromUtf16(v.testo));
    }
    if (!IsYearText(txtAnnoIN->text()))
        return avverti(txtAnnoIN, messaggioAnno());

    const QString anno = Trimmed(txtAnnoIN->text());
    // The interval's month fields list numbers, so each date is written as day/month/year with no
    // name lookup before ToDate.
    const QString inizio = Trimmed(fieldText(txtGiornoIN01)) + u'/' + Trimmed(fieldText(txtMeseIN01)) + u'/' + anno;
    const QString fine = Trimmed(fieldText(txtGiornoIN02)) + u'/' + Trimmed(fieldText(txtMeseIN02)) + u'/' + anno;
    const QString aCapo = QStringLiteral("\n\r\n\r");
    const auto dataInizio = ToDate(inizio);
    if (!dataInizio)
        return nonEsiste(inizio, txtGiornoIN01);
    const auto dataFine = ToDate(fine);
    if (!dataFine)
        return nonEsiste(fine, txtGiornoIN02);
    // Both dates share one year, so an interval cannot cross a year's end. For example, 15/12 to
    // 2/1 is rejected as an end before its start.
    if (*dataInizio > *dataFine) {
        m_servizi.dialogs.plain(
            this, QLatin1String("Attenzione: la data di fine intervallo (") + fine +
                      QStringLiteral(") non può essere anteriore a quella di inizio intervallo (") + inizio +
                      QLatin1String(").") + aCapo +
                      QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare un intervallo di "
                                     "tempo valido."));
        return;
    }
    // The interval's year field gives the archive path, as both ends lie in that year.
    consegna(txtAnnoIN, QStringLiteral("intervallo"));
}

void TfrmCalendarioServizi::imgEsciClick() {
    // Going through close() runs FormClose with the current mode word, which after FormShow is
    // "avvio".
    close();
}

void TfrmCalendarioServizi::imgGuidaClick() {
    // Opens the guide at the calendar topic with this window as its parent.
    TfrmGuida::mostra(m_servizi, this, ArgomentoGuida::Calendario);
}

void TfrmCalendarioServizi::FormClose() {
    // An unknown or empty word shows no other window.
    const QString modo = Trimmed(lblMemory->text());
    if (modo == QLatin1String("avvio"))
        m_finestre.mostra(Finestra::Avvio);
    else if (modo == QLatin1String("oggi"))
        m_finestre.mostra(Finestra::RiepAnnuale);
    else if (modo == QLatin1String("giorno"))
        m_finestre.mostra(Finestra::RiepGiornaliero);
    else if (modo == QLatin1String("mese"))
        m_finestre.mostra(Finestra::RiepMensile);
    else if (modo == QLatin1String("intervallo"))
        m_finestre.mostra(Finestra::RiepIntervallo);
    else if (modo == QLatin1String("servizio"))
        m_finestre.mostraServizio(dataOggi().value_or(m_servizi.clock.now().date()), QString(), Finestra::Avvio);
}
