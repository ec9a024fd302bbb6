/*
 * A modal window where the room's tables, joins of tables and limits are edited and saved for
 * every workstation. apri reads the file, and the constructor turns the settings into texts
 * (ModuloDaSala) shown in two GrigliaSala grids and seven fields of digits. Saving turns the texts
 * back with SalaDaModulo over m_base, which keeps the file's version and the fields this version
 * does not know. It then checks them with ControllaSala and writes them with ScriviSala, passing
 * m_attesa, the content last read or written. m_modificata records whether anything was edited, so
 * that closing can ask to save.
 */
#include "room/Sala.h"

#include "common/Helpers.h"
#include "files/MotivoErrore.h"
#include "help/Guida.h"
#include "widgets/Conventions.h"
#include "widgets/Dialogs.h"
#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The size the scrolling panel is laid out for and fitted to the screen with.
constexpr int kLarghezza = 880;
constexpr int kAltezza = 480;

// The question reject asks when something was edited.
const QString kSalvare = QStringLiteral("Salvare le modifiche alle impostazioni della sala?");

// A grid of the room: cells typed into (any key starts, F2 edits, a double click too), Tab leaves the grid, whole
// rows selected so that several tables can be picked for a join.
class GrigliaSala final : public QTableWidget {
public:
    GrigliaSala(QWidget* parent, const QString& nome, const QStringList& colonne)
        : QTableWidget(0, colonne.size(), parent) {
        setObjectName(nome);
        setHorizontalHeaderLabels(colonne);
        setEditTriggers(AnyKeyPressed | EditKeyPressed | DoubleClicked);
        setTabKeyNavigation(false);
        setSelectionBehavior(SelectRows);
        setSelectionMode(ExtendedSelection);
        horizontalHeader()->setStretchLastSection(true);
        // A fixed row height for every row of the grid.
        verticalHeader()->setDefaultSectionSize(26);
    }

    // What is being typed into a cell goes into it, as leaving the cell would.
    void confermaModifica() {
        // The cell editor is the focused widget only when it lies in this grid's viewport, so a
        // field focused elsewhere is never committed. Committing before the grid is read keeps a
        // cell still being typed from being read with its old text.
        QWidget* editor = QApplication::focusWidget();
        if (state() == EditingState && editor && viewport()->isAncestorOf(editor)) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

    // One list per row with one text per column. A cell without an item reads as empty, so every
    // row has columnCount texts.
    QList<QStringList> righe() const {
        QList<QStringList> out;
        for (int r = 0; r < rowCount(); ++r) {
            QStringList riga;
            for (int c = 0; c < columnCount(); ++c)
                riga << (item(r, c) ? item(r, c)->text() : QString());
            out.append(riga);
        }
        return out;
    }

    // Clears the rows before refilling. Callers that must not mark the window as edited block the
    // grid's signals around this, since setting items emits itemChanged.
    void imposta(const QList<QStringList>& righe) {
        setRowCount(0);
        for (const QStringList& riga : righe)
            aggiungi(riga);
    }

    // riga.value gives an empty text for a column the list lacks, so every cell of the new row
    // gets an item. cmdAggiungiUnioneClick relies on this when it reads item(r, 0) and item(r, 2)
    // without a null check.
    int aggiungi(const QStringList& riga) {
        const int r = rowCount();
        insertRow(r);
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, new QTableWidgetItem(riga.value(c)));
        return r;
    }

    // Removes the row under the cursor, which then stays on the row that takes its place. False without one.
    bool rimuoviCorrente() {
        confermaModifica();
        const int r = currentRow();
        if (r < 0)
            return false;
        // currentColumn is -1 when no column is current, so 0 is used instead.
        const int colonna = qMax(0, currentColumn());
        removeRow(r);
        // vaiA clamps the row. Removing the last of three rows (r = 2) moves the cursor to row 1,
        // and removing the only row leaves nothing to select.
        vaiA(r, colonna);
        return true;
    }

    void vaiA(int riga, int colonna) {
        if (rowCount() == 0)
            return;
        // The cell alone selected, whatever keys are held: the command's own Ctrl would otherwise add its row to the
        // rows already selected.
        setCurrentCell(qBound(0, riga, rowCount() - 1), colonna,
                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        setFocus(Qt::OtherFocusReason);
    }
};

GrigliaSala* griglia(QTableWidget* t) {
    // Only valid because grdTavoli and grdUnioni are both built as GrigliaSala in costruisci.
    return static_cast<GrigliaSala*>(t);
}

// A field of minutes, covers or months: digits only.
QLineEdit* campoNumero(QWidget* parent, const QString& nome) {
    // The digits-only rule comes from installField with FieldKind::Digits in costruisci; this sets
    // only the look.
    QLineEdit* e = makeEdit(parent, nome, 5);
    e->setFixedWidth(70);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QPushButton* comando(QWidget* parent, const QString& nome, const QString& testo, const QString& aiuto,
                     const QKeySequence& tasti) {
    QPushButton* b = makeButton(parent, nome, testo);
    // The tooltip names the keys, and the same keys are bound to the button by installShortcut.
    b->setToolTip(hintConTasti(aiuto, tasti));
    nameControl(b, testo, b->toolTip());
    installShortcut(b, tasti);
    return b;
}

} // namespace

TfrmSala::TfrmSala(Servizi& servizi, const SalaLetta& letta, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_servizi(servizi),
      m_base(letta.sala), m_attesa(letta.contenuto) {
    setObjectName(QStringLiteral("frmSala"));
    setWindowTitle(QStringLiteral(" Ornelta - Sala e tavoli"));
    setModal(true);
    keepInSight(this);
    // The widgets must exist before mostra fills them.
    costruisci();
    mostra(ModuloDaSala(letta.sala));
}

TfrmSala::~TfrmSala() = default;

void TfrmSala::apri(Servizi& servizi, QWidget* sopra) {
    const SalaLetta letta = LeggiSala(servizi.programFolder);
    // A damaged file with no content read can only be reported. With content read, the window
    // opens only if the user confirms, No being the default.
    if (letta.stato == SalaLetta::Stato::Danneggiata) {
        const QString messaggio = MessaggioSalaDanneggiata(servizi.programFolder, letta);
        if (!letta.contenuto) {
            servizi.dialogs.warning(sopra, messaggio);
            return;
        }
        if (!servizi.dialogs.confirmDefaultNo(
                sopra, messaggio + QStringLiteral("\r\n\r\nAprire comunque le impostazioni della sala per "
                                                  "correggerle? Salvandole, il file viene sostituito.")))
            return;
    }
    // Deleted as soon as exec returns, so that the window does not live on as a child of sopra.
    auto* finestra = new TfrmSala(servizi, letta, sopra);
    finestra->exec();
    delete finestra;
}

void TfrmSala::costruisci() {
    auto* pannello = new QWidget;
    pannello->setObjectName(QStringLiteral("panContainer"));
    placeOnScrollingPanel(this, pannello, QSize(kLarghezza, kAltezza));
    fitToScreen(this, QSize(kLarghezza, kAltezza));
    auto* colonna = new QVBoxLayout(pannello);
    colonna->setContentsMargins(16, 12, 16, 12);

    QLabel* istruzioni = makeLabel(
        pannello, QStringLiteral("lblIstruzioni"),
        QStringLiteral("I tavoli della sala, le unioni di tavoli e la capienza valgono per tutte le postazioni: sono "
                       "salvati nel file ") +
            QDir::toNativeSeparators(PercorsoSala(m_servizi.programFolder)) + u'.');
    istruzioni->setWordWrap(true);
    colonna->addWidget(istruzioni);

    // The two grids side by side, each with its commands below it.
    auto* griglie = new QHBoxLayout;
    const auto riquadro = [&](const QString& titolo, QTableWidget* grid, QPushButton* aggiungi, QPushButton* rimuovi) {
        auto* g = new QGroupBox(titolo, pannello);
        auto* l = new QVBoxLayout(g);
        l->addWidget(grid);
        auto* comandi = new QHBoxLayout;
        comandi->addWidget(aggiungi);
        comandi->addWidget(rimuovi);
        comandi->addStretch(1);
        l->addLayout(comandi);
        return g;
    };
    grdTavoli = new GrigliaSala(pannello, QStringLiteral("grdTavoli"),
                                {QStringLiteral("Tavolo"), QStringLiteral("Area"), QStringLiteral("Posti")});
    grdTavoli->setColumnWidth(0, 150);
    grdTavoli->setColumnWidth(1, 150);
    nameControl(grdTavoli, QStringLiteral("Tavoli della sala"),
                QStringLiteral("Alt+Su e Alt+Giù spostano il tavolo; Maiusc+frecce e Ctrl+Spazio scelgono i tavoli di "
                               "un'unione."));
    grdUnioni =
        new GrigliaSala(pannello, QStringLiteral("grdUnioni"), {QStringLiteral("Tavoli"), QStringLiteral("Posti")});
    // The joins' tables take what the seats leave, so that a row is read whole without scrolling sideways.
    grdUnioni->horizontalHeader()->setStretchLastSection(false);
    grdUnioni->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdUnioni->setColumnWidth(1, 70);
    nameControl(grdUnioni, QStringLiteral("Unioni di tavoli"));

    cmdAggiungiTavolo = comando(pannello, QStringLiteral("cmdAggiungiTavolo"), QStringLiteral("Aggiungi tavolo"),
                                QStringLiteral("Aggiunge un tavolo in fondo all'elenco."), Qt::CTRL | Qt::Key_T);
    cmdRimuoviTavolo =
        comando(pannello, QStringLiteral("cmdRimuoviTavolo"), QStringLiteral("Rimuovi tavolo"),
                QStringLiteral("Rimuove il tavolo su cui si trova il cursore."), Qt::CTRL | Qt::SHIFT | Qt::Key_T);
    cmdAggiungiUnione = comando(pannello, QStringLiteral("cmdAggiungiUnione"), QStringLiteral("Aggiungi unione"),
                                QStringLiteral("Aggiunge l'unione dei tavoli selezionati nell'elenco dei tavoli."),
                                Qt::CTRL | Qt::Key_U);
    cmdRimuoviUnione =
        comando(pannello, QStringLiteral("cmdRimuoviUnione"), QStringLiteral("Rimuovi unione"),
                QStringLiteral("Rimuove l'unione su cui si trova il cursore."), Qt::CTRL | Qt::SHIFT | Qt::Key_U);
    // Stretch factors of 3 to 2 give the tables' grid the larger share of the width.
    griglie->addWidget(riquadro(QStringLiteral(" Tavoli "), grdTavoli, cmdAggiungiTavolo, cmdRimuoviTavolo), 3);
    griglie->addWidget(riquadro(QStringLiteral(" Unioni di tavoli "), grdUnioni, cmdAggiungiUnione, cmdRimuoviUnione),
                       2);
    colonna->addLayout(griglie, 1);

    // The fields, in three groups on one row.
    auto* campi = new QHBoxLayout;
    const auto gruppo = [&](const QString& titolo, const QList<QPair<QString, QLineEdit*>>& voci) {
        auto* g = new QGroupBox(titolo, pannello);
        auto* l = new QGridLayout(g);
        for (int i = 0; i < voci.size(); ++i) {
            auto* didascalia = new QLabel(voci.at(i).first, g);
            // Each field is moved into its group box and linked to its caption by captionField.
            voci.at(i).second->setParent(g);
            l->addWidget(didascalia, i, 0);
            l->addWidget(voci.at(i).second, i, 1);
            captionField(didascalia, voci.at(i).second);
        }
        return g;
    };
    txtDurataColazione = campoNumero(pannello, QStringLiteral("txtDurataColazione"));
    txtDurataPranzo = campoNumero(pannello, QStringLiteral("txtDurataPranzo"));
    txtDurataCena = campoNumero(pannello, QStringLiteral("txtDurataCena"));
    txtDurataAltro = campoNumero(pannello, QStringLiteral("txtDurataAltro"));
    txtCopertiPasto = campoNumero(pannello, QStringLiteral("txtCopertiPasto"));
    txtCopertiQuarto = campoNumero(pannello, QStringLiteral("txtCopertiQuarto"));
    txtConservaIntolleranze = campoNumero(pannello, QStringLiteral("txtConservaIntolleranze"));
    campi->addWidget(
        gruppo(QStringLiteral(" Durata dei pasti in minuti "), {{QStringLiteral("Colazione:"), txtDurataColazione},
                                                                {QStringLiteral("Pranzo:"), txtDurataPranzo},
                                                                {QStringLiteral("Cena:"), txtDurataCena},
                                                                {QStringLiteral("Altri pasti:"), txtDurataAltro}}));
    // Aligned to the top so that the shorter groups keep their height beside the four durations.
    campi->addWidget(gruppo(QStringLiteral(" Capienza della cucina (vuoto: nessun limite) "),
                            {{QStringLiteral("Coperti per pasto:"), txtCopertiPasto},
                             {QStringLiteral("Nuovi coperti per quarto d'ora:"), txtCopertiQuarto}}),
                     0, Qt::AlignTop);
    campi->addWidget(gruppo(QStringLiteral(" Dati sanitari dei clienti "),
                            {{QStringLiteral("Mesi di conservazione delle intolleranze\n(vuoto: sempre):"),
                              txtConservaIntolleranze}}),
                     0, Qt::AlignTop);
    colonna->addLayout(campi);

    auto* fondo = new QHBoxLayout;
    cmdGuida = comando(pannello, QStringLiteral("cmdGuida"), QStringLiteral("Guida"),
                       QStringLiteral("Visualizza la pagina della guida sensibile al contesto."), Qt::Key_F1);
    cmdSalvaSala =
        comando(pannello, QStringLiteral("cmdSalvaSala"), QStringLiteral("Salva"),
                QStringLiteral("Salva le impostazioni della sala per tutte le postazioni."), Qt::CTRL | Qt::Key_S);
    cmdEsci = comando(pannello, QStringLiteral("cmdEsci"), QStringLiteral("Esci"),
                      QStringLiteral("Chiude la finestra delle impostazioni della sala."), Qt::CTRL | Qt::Key_W);
    fondo->addWidget(cmdGuida);
    fondo->addStretch(1);
    fondo->addWidget(cmdSalvaSala);
    fondo->addWidget(cmdEsci);
    colonna->addLayout(fondo);

    // Moving a table, and picking the tables of a join one by one, are keys of the tables' grid.
    for (const auto& [tasti, metodo] : {std::pair{Qt::ALT | Qt::Key_Up, &TfrmSala::grdTavoliSpostaSu},
                                        std::pair{Qt::ALT | Qt::Key_Down, &TfrmSala::grdTavoliSpostaGiu}}) {
        auto* s = new QShortcut(QKeySequence(tasti), grdTavoli);
        // With this context the keys work while the focus is on the grid or on a cell editor
        // inside it.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, metodo);
    }
    // The grid's key presses pass through eventFilter, which handles Ctrl+Space.
    grdTavoli->installEventFilter(this);

    // Enter walks the fields up to Save, which it does not press.
    QLineEdit* const catena[] = {txtDurataColazione, txtDurataPranzo,  txtDurataCena,          txtDurataAltro,
                                 txtCopertiPasto,    txtCopertiQuarto, txtConservaIntolleranze};
    for (std::size_t i = 0; i < std::size(catena); ++i) {
        // The last field hands Enter on to cmdSalvaSala.
        QWidget* prossimo = i + 1 < std::size(catena) ? static_cast<QWidget*>(catena[i + 1]) : cmdSalvaSala;
        installField(catena[i], FieldKind::Digits, prossimo);
        // Installed after the field's conventions, so seen first: Escape closes the window from a field of digits
        // too, whose filter takes no other key.
        catena[i]->installEventFilter(this);
        // textEdited fires only on typing, not on setText, so filling the fields in mostra does
        // not mark the window as edited.
        connect(catena[i], &QLineEdit::textEdited, this, &TfrmSala::modificata);
    }
    // Tab goes through the tables, the joins, the fields, then the bottom buttons.
    QWidget* const ordine[] = {
        grdTavoli,        cmdAggiungiTavolo,  cmdRimuoviTavolo,        grdUnioni,     cmdAggiungiUnione,
        cmdRimuoviUnione, txtDurataColazione, txtDurataPranzo,         txtDurataCena, txtDurataAltro,
        txtCopertiPasto,  txtCopertiQuarto,   txtConservaIntolleranze, cmdGuida,      cmdSalvaSala,
        cmdEsci};
    for (std::size_t i = 0; i + 1 < std::size(ordine); ++i)
        setTabOrder(ordine[i], ordine[i + 1]);

    // itemChanged also fires when items are set by code; mostra and spostaTavolo block signals to
    // avoid marking the window as edited.
    for (QTableWidget* g : {grdTavoli, grdUnioni})
        connect(g, &QTableWidget::itemChanged, this, &TfrmSala::modificata);
    connect(cmdAggiungiTavolo, &QPushButton::clicked, this, &TfrmSala::cmdAggiungiTavoloClick);
    connect(cmdRimuoviTavolo, &QPushButton::clicked, this, &TfrmSala::cmdRimuoviTavoloClick);
    connect(cmdAggiungiUnione, &QPushButton::clicked, this, &TfrmSala::cmdAggiungiUnioneClick);
    connect(cmdRimuoviUnione, &QPushButton::clicked, this, &TfrmSala::cmdRimuoviUnioneClick);
    connect(cmdSalvaSala, &QPushButton::clicked, this, &TfrmSala::cmdSalvaSalaClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmSala::cmdEsciClick);
    connect(cmdGuida, &QPushButton::clicked, this, &TfrmSala::cmdGuidaClick);
}

// After the grids and fields are filled, the cursor goes to the first table if there is one and
// the edited flag is cleared, so a freshly shown window counts as unchanged.
void TfrmSala::mostra(const ModuloSala& m) {
    for (QTableWidget* g : {grdTavoli, grdUnioni})
        g->blockSignals(true);
    griglia(grdTavoli)->imposta(m.tavoli);
    griglia(grdUnioni)->imposta(m.unioni);
    for (QTableWidget* g : {grdTavoli, grdUnioni})
        g->blockSignals(false);
    txtDurataColazione->setText(m.durataColazione);
    txtDurataPranzo->setText(m.durataPranzo);
    txtDurataCena->setText(m.durataCena);
    txtDurataAltro->setText(m.durataAltro);
    txtCopertiPasto->setText(m.copertiPasto);
    txtCopertiQuarto->setText(m.copertiQuarto);
    txtConservaIntolleranze->setText(m.conservaIntolleranze);
    griglia(grdTavoli)->vaiA(0, 0);
    grdTavoli->setFocus(Qt::OtherFocusReason);
    m_modificata = false;
}

ModuloSala TfrmSala::modulo() const {
    ModuloSala m;
    m.tavoli = griglia(grdTavoli)->righe();
    m.unioni = griglia(grdUnioni)->righe();
    m.durataColazione = txtDurataColazione->text();
    m.durataPranzo = txtDurataPranzo->text();
    m.durataCena = txtDurataCena->text();
    m.durataAltro = txtDurataAltro->text();
    m.copertiPasto = txtCopertiPasto->text();
    m.copertiQuarto = txtCopertiQuarto->text();
    m.conservaIntolleranze = txtConservaIntolleranze->text();
    return m;
}

void TfrmSala::cmdAggiungiTavoloClick() {
    griglia(grdTavoli)->confermaModifica();
    // The next number after the highest, in the area of the last table: what is typed most often.
    int numero = 0;
    QString area;
    for (const QStringList& riga : griglia(grdTavoli)->righe()) {
        // A name that is not a plain number counts as 0. Rows "4" in Sala and "7" in Terrazza give
        // a new row "8" in Terrazza; an empty grid gives "1" with no area.
        numero = qMax(numero, Trimmed(riga.value(0)).toInt());
        area = riga.value(1);
    }
    const int r = griglia(grdTavoli)->aggiungi({QString::number(numero + 1), area, QString()});
    // The cursor goes to the Posti cell, the one left empty.
    griglia(grdTavoli)->vaiA(r, 2);
    modificata();
}

void TfrmSala::cmdRimuoviTavoloClick() {
    if (griglia(grdTavoli)->rimuoviCorrente())
        modificata();
}

void TfrmSala::cmdAggiungiUnioneClick() {
    griglia(grdTavoli)->confermaModifica();
    QList<int> righe;
    // Only rows wholly selected count, which the grid's row selection makes of every picked table.
    for (const QModelIndex& i : grdTavoli->selectionModel()->selectedRows())
        righe << i.row();
    // Sorted so that the names are gathered in the room's order, whatever order they were picked
    // in.
    std::sort(righe.begin(), righe.end());
    QStringList nomi;
    int posti = 0;
    for (int r : righe) {
        const QString nome = Trimmed(grdTavoli->item(r, 0)->text());
        // Empty names and names picked twice are skipped, so two rows of the same name do not make
        // a join.
        if (!nome.isEmpty() && !nomi.contains(nome))
            nomi << nome;
        // Seats that are not a number or below zero add nothing. Tables "2" with 4 seats and "3"
        // with 2 give 6, and a total of 0 leaves the seats cell empty.
        posti += qMax(0, Trimmed(grdTavoli->item(r, 2)->text()).toInt());
    }
    if (nomi.size() < 2) {
        m_servizi.dialogs.warning(
            this, QStringLiteral("Attenzione: per aggiungere un'unione selezionare nell'elenco dei tavoli almeno due "
                                 "tavoli: Maiusc+Su e Maiusc+Giù estendono la selezione, Ctrl+Spazio aggiunge o toglie "
                                 "il tavolo su cui si trova il cursore."));
        grdTavoli->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The seats of the tables together, to be corrected where joining them takes or gives some.
    const int r = griglia(grdUnioni)->aggiungi({TestoUnione(nomi), posti > 0 ? QString::number(posti) : QString()});
    // The cursor goes to the seats, the cell most likely to need correcting.
    griglia(grdUnioni)->vaiA(r, 1);
    modificata();
}

void TfrmSala::cmdRimuoviUnioneClick() {
    if (griglia(grdUnioni)->rimuoviCorrente())
        modificata();
}

void TfrmSala::grdTavoliSpostaSu() {
    spostaTavolo(-1);
}

void TfrmSala::grdTavoliSpostaGiu() {
    spostaTavolo(1);
}

void TfrmSala::spostaTavolo(int passo) {
    griglia(grdTavoli)->confermaModifica();
    const int da = grdTavoli->currentRow();
    const int a = da + passo;
    // Nothing moves without a current row or past either end: moving the first row up gives a =
    // -1.
    if (da < 0 || a < 0 || a >= grdTavoli->rowCount())
        return;
    QList<QStringList> righe = griglia(grdTavoli)->righe();
    // The rows are swapped as texts and the grid rebuilt with signals blocked, so the move counts
    // as one edit and the cursor follows the moved table.
    righe.swapItemsAt(da, a);
    const int colonna = grdTavoli->currentColumn();
    grdTavoli->blockSignals(true);
    griglia(grdTavoli)->imposta(righe);
    grdTavoli->blockSignals(false);
    griglia(grdTavoli)->vaiA(a, colonna);
    modificata();
}

bool TfrmSala::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* tasto = static_cast<QKeyEvent*>(event);
    // Escape closes the window from the fields of digits. On the tables' grid it is left to the
    // usual handling.
    if (watched != grdTavoli && tasto->key() == Qt::Key_Escape && tasto->modifiers() == Qt::NoModifier) {
        reject();
        return true;
    }
    // Ctrl+Space adds the table under the cursor to the selection, or takes it out, as in a list.
    if (watched == grdTavoli) {
        if (tasto->key() == Qt::Key_Space && tasto->modifiers() == Qt::ControlModifier &&
            grdTavoli->currentIndex().isValid()) {
            // Toggle with Rows adds or removes the whole row of the current cell, keeping the
            // other selected rows.
            grdTavoli->selectionModel()->select(grdTavoli->currentIndex(),
                                                QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSala::cmdSalvaSalaClick() {
    (void)salva();
}

bool TfrmSala::salva() {
    // Cells still being typed are committed so that modulo reads what is on screen.
    for (QTableWidget* g : {grdTavoli, grdUnioni})
        griglia(g)->confermaModifica();
    const ImpostazioniSala sala = SalaDaModulo(modulo(), m_base);
    if (const std::optional<ErroreSala> errore = ControllaSala(sala)) {
        m_servizi.dialogs.warning(this, QStringLiteral("Attenzione: ") + errore->messaggio + u'.');
        switch (errore->dove) {
        case ErroreSala::Dove::Tavoli:
            // The error's row and column come from ControllaSala; vaiA clamps the row into the
            // grid.
            griglia(grdTavoli)->vaiA(errore->riga, errore->colonna);
            break;
        case ErroreSala::Dove::Unioni:
            griglia(grdUnioni)->vaiA(errore->riga, errore->colonna);
            break;
        case ErroreSala::Dove::Campo:
            // ErroreSala's campo is a field's object name, as set by campoNumero, so findChild
            // finds the field to focus.
            if (auto* campo = findChild<QWidget*>(errore->campo))
                campo->setFocus(Qt::OtherFocusReason);
            break;
        }
        return false;
    }
    // A file written by a later version holds things this one would drop, so saving it needs the
    // user's confirmation.
    if (m_base.versione > ImpostazioniSala::Versione &&
        !m_servizi.dialogs.confirmDefaultNo(
            this, QStringLiteral("Attenzione: le impostazioni della sala sono state salvate da una versione più "
                                 "recente di Ornelta: salvandole con questa versione si perde quello che essa non "
                                 "conosce.\r\n\r\nSalvare comunque?")))
        return false;

    const EsitoScritturaSala esito = ScriviSala(m_servizi.programFolder, sala, m_attesa);
    switch (esito.esito) {
    case EsitoScritturaSala::Esito::Scritta:
        // The content just written becomes what the next save compares against. The version is
        // raised to this program's so the later-version question is not asked again.
        m_attesa = esito.contenuto;
        m_base = sala;
        m_base.versione = ImpostazioniSala::Versione;
        m_modificata = false;
        m_servizi.dialogs.information(this, QStringLiteral("Le impostazioni della sala sono state salvate."));
        return true;
    case EsitoScritturaSala::Esito::Cambiata:
        // With Cambiata nothing is written, and the window's texts stay as typed.
        m_servizi.dialogs.warning(
            this, QStringLiteral("Attenzione: nel frattempo le impostazioni della sala sono state modificate da "
                                 "un'altra postazione. Le modifiche fatte qui non sono state salvate, per non "
                                 "cancellare quelle dell'altra postazione.\r\n\r\nChiudere e riaprire questa finestra "
                                 "per vedere le impostazioni salvate, poi ripetere le modifiche."));
        return false;
    case EsitoScritturaSala::Esito::Errore:
        break;
    }
    // Reached only with Errore, the one outcome the switch leaves without a return.
    m_servizi.dialogs.error(this, QStringLiteral("Attenzione: non è stato possibile salvare le impostazioni della sala "
                                                 "nel file ") +
                                      QDir::toNativeSeparators(PercorsoSala(m_servizi.programFolder)) +
                                      QStringLiteral(": ") + MotivoErrore(esito.errore) + u'.');
    return false;
}

void TfrmSala::cmdEsciClick() {
    reject();
}

// Reached from Esci, from Escape in a field, and from closing the window. Committing the grids'
// editors first lets a cell still being typed fire itemChanged and count as an edit.
void TfrmSala::reject() {
    for (QTableWidget* g : {grdTavoli, grdUnioni})
        griglia(g)->confermaModifica();
    if (m_modificata) {
        switch (m_servizi.dialogs.questionCancel(this, kSalvare)) {
        case BoxAnswer::Yes:
            // A failed save keeps the window open with the edits. Any answer other than Yes or No
            // also keeps it open.
            if (!salva())
                return;
            break;
        case BoxAnswer::No:
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

void TfrmSala::cmdGuidaClick() {
    // Opens the help page on the room's settings.
    TfrmGuida::mostra(m_servizi, this, ArgomentoGuida::Sala);
}
