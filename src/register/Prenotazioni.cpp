// What the register window does: showing, navigation, the commands and the field rules. Its form is built in
// PrenotazioniForm.cpp.
#include "register/Prenotazioni.h"

#include "common/Clock.h"
#include "common/Helpers.h"
#include "common/OpenURL.h"
#include "files/AttesaCartella.h"
#include "files/CartellaDati.h"
#include "files/FileNellaCartella.h"
#include "files/MotivoErrore.h"
#include "guests/ConfrontoCliente.h"
#include "guests/PrenotazioniCliente.h"
#include "help/Guida.h"
#include "register/ConfermaEmail.h"
#include "register/Salvataggio.h"
#include "register/Sovrascrittura.h"
#include "register/archive/Archivio.h"
#include "register/archive/CopiaSicurezza.h"
#include "register/archive/Stati.h"
#include "room/Capienza.h"
#include "room/FileSala.h"
#include "room/Giornata.h"
#include "room/OrarioPasti.h"
#include "room/Tavoli.h"
#include "room/TavoliLiberi.h"
#include "widgets/Accessibilita.h"
#include "widgets/Conventions.h"
#include "widgets/Dialogs.h"
#include "widgets/Finestre.h"
#include "widgets/LavoroConAvanzamento.h"
#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <utility>

namespace {

const QString kAccesso =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi "
                   "di possedere i privilegi di scrittura nella cartella di installazione del "
                   "programma.");
const QString kArchivioVuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString kTitolo = QStringLiteral(" Ornelta 3.0 - Registro prenotazioni tavoli");
const QString kSalvare = QStringLiteral("Salvare le modifiche alla scheda corrente?");
const QString kNonSalvata = QStringLiteral("La scheda non è stata salvata.");

} // namespace

TfrmPrenotazioni::TfrmPrenotazioni(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre), m_repScheda(servizi.printer, servizi.clock) {
    costruisci();
    setWindowTitle(kTitolo);
    FormCreate();
}

TfrmPrenotazioni::~TfrmPrenotazioni() = default;

void TfrmPrenotazioni::FormCreate() {
    // The maximum lengths are those of the record's fields (set on each control as it is made); the dates and
    // amounts are converted with fixed dd/mm/yyyy and decimal-comma formats, whatever the system's settings.
    PulisciScheda();
}

void TfrmPrenotazioni::FormShow() {
    m_ritorno = Finestra::Avvio;
    setWindowTitle(kTitolo);
    panContainer->hide();
    panAvvio->show();
    txtAnno->setText(m_servizi.clock.now().toString(QStringLiteral("yyyy")));
    txtAnno->setFocus();
}

void TfrmPrenotazioni::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (m_riprendi)
        m_riprendi = false;
    else
        FormShow();
}

void TfrmPrenotazioni::closeEvent(QCloseEvent* event) {
    if (panContainer->isVisible() && !lasciaScheda(this)) {
        event->ignore();
        return;
    }
    // What the user chose not to save is left behind with the window.
    m_modificata = false;
    const Finestra ritorno = std::exchange(m_ritorno, Finestra::Avvio);
    m_finestre.mostra(ritorno);
    event->accept();
}

bool TfrmPrenotazioni::lasciaScheda(QWidget* sopra) {
    if (!m_modificata)
        return true;
    switch (m_servizi.dialogs.questionCancel(sopra, kSalvare)) {
    case BoxAnswer::Yes:
        return salva();
    case BoxAnswer::No:
        return true;
    default:
        return false;
    }
}

bool TfrmPrenotazioni::apriScheda(QWidget* sopra, const TScheda& scheda, qint64 posizione) {
    const bool conModifiche = m_modificata;
    if (!lasciaScheda(sopra))
        return false;
    MostraScheda(scheda, posizione);
    // The booking was read before the form's changes were saved, maybe over this very booking: it is shown as the
    // archive holds it now.
    if (conModifiche)
        rileggiScheda();
    return true;
}

void TfrmPrenotazioni::esegui(Comando comando) {
    FieldConvention::commitFocusedField(this);
    (this->*comando)();
}

void TfrmPrenotazioni::btnApriClick() {
    const QString anno = txtAnno->text();
    if (!IsYearText(anno)) {
        m_servizi.dialogs.warning(this,
                                  QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        txtAnno->setFocus();
        return;
    }
    apriAnno(anno);
}

void TfrmPrenotazioni::apriAnno(const QString& anno) {
    lblFile->setText(PercorsoArchivio(m_servizi.programFolder, anno));
    lblAnnoRit->setText(Trimmed(anno));
    lblAnnoRic->setText(Trimmed(anno));
    setWindowTitle(QStringLiteral(" Ornelta 3.0 - Registro prenotazioni tavoli anno ") + Trimmed(anno));
    panAvvio->hide();
    panContainer->show();
    PulisciScheda();
}

bool TfrmPrenotazioni::apriDalServizio(QWidget* sopra, const QString& anno, const TScheda& scheda, qint64 posizione) {
    const bool conModifiche = m_modificata;
    if (!lasciaScheda(sopra))
        return false;
    txtAnno->setText(anno);
    apriAnno(anno);
    MostraScheda(scheda, posizione);
    if (conModifiche && posizione > 0)
        rileggiScheda();
    if (posizione == 0) {
        // Guests at the door: the booking is theirs to complete and save, as if typed.
        lblPosizione->clear();
        m_caricata.reset();
        m_modificata = true;
        txtCliente->setFocus();
    }
    m_ritorno = Finestra::Servizio;
    return true;
}

void TfrmPrenotazioni::cmdServizioClick() {
    // The board of the form's date and meal; a form without a date shows today's.
    const QDate data = DataModulo(txtGiornoRit->currentText(), txtMeseRit->currentText(), lblAnnoRit->text())
                           .value_or(m_servizi.clock.now().date());
    // The board comes back here, with the form as it is; from here on, closing the register goes to the menu.
    m_ritorno = Finestra::Avvio;
    if (m_finestre.mostraServizio(data, NomePasto(PastoDi(txtMenu->currentText())), Finestra::Prenotazioni))
        hide();
}

void TfrmPrenotazioni::imgGuidaClick() {
    TfrmGuida::mostra(m_servizi, this, ArgomentoGuida::Prenotazioni);
}
void TfrmPrenotazioni::imgEsciClick() {
    close();
}
void TfrmPrenotazioni::cmdEsciClick() {
    close();
}
void TfrmPrenotazioni::cmdNuovoClick() {
    if (lasciaScheda(this))
        PulisciScheda();
}

void TfrmPrenotazioni::PulisciScheda() {
    for (QComboBox* c :
         {txtGiornoRit, txtMeseRit, txtOreRit, txtMinutiRit, txtGiornoRic, txtMeseRic, txtOreRic, txtMinutiRic})
        resetSelection(c);
    for (QComboBox* c : {txtGiornoRit, txtMeseRit, txtGiornoRic, txtMeseRic, txtMenu})
        c->setEditText(QString());
    for (QComboBox* c : {txtOreRit, txtMinutiRit, txtOreRic, txtMinutiRic})
        c->setEditText(QStringLiteral("00"));
    txtStato->setEditText(QStringLiteral("Confermata"));
    txtPersone->setText(QStringLiteral("0"));
    txtTotale->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {txtCliente, txtRecapito, txtEmail, txtSegnalazioni, txtIntolleranze, txtPreferenze, txtTavoli,
                         txtCameriere, txtNote})
        e->clear();
    lblPosizione->clear();
    m_modificata = false;
    m_caricata.reset();
    m_tentata.reset();
    m_accodaIncerta.reset();
    dimenticaClienteNoto();
    chiudiTavoliLiberi();
    txtGiornoRit->setFocus();
}

void TfrmPrenotazioni::MostraScheda(const TScheda& scheda, qint64 posizione) {
    for (int i = 0; i < TScheda::NumeroCampi; ++i)
        setFieldText(controllo(i), scheda.field(static_cast<TScheda::Campo>(i)));
    lblPosizione->setText(QString::number(posizione));
    m_modificata = false;
    m_caricata = scheda;
    m_tentata.reset();
    m_accodaIncerta.reset();
    dimenticaClienteNoto();
    chiudiTavoliLiberi();
}

TScheda TfrmPrenotazioni::RaccogliScheda() const {
    TScheda scheda;
    for (int i = 0; i < TScheda::NumeroCampi; ++i)
        scheda.setField(static_cast<TScheda::Campo>(i), fieldText(controllo(i)));
    return scheda;
}

QString TfrmPrenotazioni::percorsoArchivio() const {
    return Trimmed(lblFile->text());
}

void TfrmPrenotazioni::accessoNegato(bool errorBox, int codice, const QString& esito) {
    // A data folder that is no longer the one the program started on (a share unmounted meanwhile) is named as
    // such, and so is a network folder that does not answer; a refusal is the archive-access message.
    QString testo = MessaggioGuasto(m_servizi.programFolder, codice, kAccesso, esito);
    if (NomeRifiutato(codice))
        testo += QStringLiteral("\n\r\n\r") + RigaErrore(QStringLiteral("Il file"), percorsoArchivio(), codice);
    if (errorBox)
        m_servizi.dialogs.error(this, testo);
    else
        m_servizi.dialogs.warning(this, testo);
}

void TfrmPrenotazioni::naviga(ComandoNavigazione comando) {
    TArchivio archivio;
    if (!archivio.Apri(percorsoArchivio())) {
        accessoNegato(true, archivio.codice());
        return;
    }
    const std::optional<qint64> numero = archivio.NumeroSchede();
    if (!numero) {
        (void)archivio.Chiudi();
        accessoNegato(true, archivio.codice());
        return;
    }
    const PassoNavigazione passo = Naviga(comando, lblPosizione->text(), *numero);
    TScheda scheda;
    if (passo.leggi > 0 && !archivio.Leggi(passo.leggi, scheda)) {
        (void)archivio.Chiudi();
        accessoNegato(true, archivio.codice());
        return;
    }
    if (!archivio.Chiudi()) {
        accessoNegato(true, archivio.codice());
        return;
    }
    // Only a step that shows another booking drops the form. After a save the step is taken anew from the saved
    // booking, as if the user had saved and then pressed the command.
    if (passo.leggi > 0 && m_modificata) {
        switch (m_servizi.dialogs.questionCancel(this, kSalvare)) {
        case BoxAnswer::Yes:
            if (salva())
                naviga(comando);
            return;
        case BoxAnswer::No:
            break;
        default:
            return;
        }
    }
    if (passo.svuotaPosizione)
        lblPosizione->clear();
    if (passo.leggi > 0)
        MostraScheda(scheda, passo.leggi);
    if (passo.messaggio)
        m_servizi.dialogs.information(this, kArchivioVuoto);
}

void TfrmPrenotazioni::cmdPrimoClick() {
    naviga(ComandoNavigazione::Primo);
}
void TfrmPrenotazioni::cmdIndietroClick() {
    naviga(ComandoNavigazione::Indietro);
}
void TfrmPrenotazioni::cmdAvantiClick() {
    naviga(ComandoNavigazione::Avanti);
}
void TfrmPrenotazioni::cmdUltimoClick() {
    naviga(ComandoNavigazione::Ultimo);
}

void TfrmPrenotazioni::cmdSalvaClick() {
    (void)salva();
}

bool TfrmPrenotazioni::salva() {
    for (QComboBox* c : {txtGiornoRit, txtMeseRit, txtOreRit, txtMinutiRit, txtOreRic, txtMinutiRic})
        resetSelection(c);
    txtPersone->setText(PredefinitoPersone(txtPersone->text()));
    txtTotale->setText(PredefinitoTotale(txtTotale->text()));
    txtStato->setEditText(PredefinitoStato(txtStato->currentText()));

    const ModuloSalvataggio modulo{
        txtGiornoRit->currentText(), txtMeseRit->currentText(),   lblAnnoRit->text(),
        txtOreRit->currentText(),    txtMinutiRit->currentText(), txtCliente->text(),
        txtRecapito->text(),         txtOreRic->currentText(),    txtMinutiRic->currentText()};
    const EsitoSalvataggio esito = ControllaSalvataggio(modulo);
    if (esito.oraRit)
        lblOraRit->setText(*esito.oraRit);
    if (esito.oraRic)
        lblOraRic->setText(*esito.oraRic);
    if (esito.dataRit)
        lblDataRit->setText(*esito.dataRit);
    if (esito.errore) {
        if (esito.errore->box == BoxSalvataggio::Semplice)
            m_servizi.dialogs.plain(this, esito.errore->messaggio);
        else
            m_servizi.dialogs.warning(this, esito.errore->messaggio);
        if (auto* focus = findChild<QWidget*>(esito.errore->controllo))
            focus->setFocus();
        return false;
    }

    txtGiornoRic->setEditText(txtGiornoRit->currentText());
    txtMeseRic->setEditText(txtMeseRit->currentText());
    lblDataRic->setText(lblDataRit->text());

    const TScheda scheda = RaccogliScheda();
    // Everything that can refuse the save comes before the daily copy, which must never copy what the save would
    // refuse: what stands at the archive's name first, then the room's questions and the tables.
    TArchivio archivio;
    if (!archivio.Apri(percorsoArchivio())) {
        accessoNegato(true, archivio.codice(), kNonSalvata);
        return false;
    }
    // A new booking whose save was left unknown is looked for first: found, it is the form's own, which the table and
    // capacity checks leave out.
    if (!risolviAccodaIncerta())
        return false;
    const SalaLetta salaLetta = sala();
    if (!domandeSala(scheda, salaLetta) || !tavoliGiaAssegnati(scheda, salaLetta) || !capienza(scheda, salaLetta))
        return false;
    copiaDelGiorno();
    return scrivi(archivio, scheda);
}

bool TfrmPrenotazioni::scrivi(TArchivio& archivio, const TScheda& scheda) {
    const QString posizione = Trimmed(lblPosizione->text());
    if (!posizione.isEmpty())
        return sovrascrivi(archivio, posizione.toLongLong(), scheda);
    const std::optional<qint64> nuova = archivio.Accoda(scheda);
    if (!nuova) {
        (void)archivio.Chiudi();
        if (archivio.scritturaIncerta())
            return verifica(archivio.posizioneScritta(), scheda, false);
        accessoNegato(true, archivio.codice(), kNonSalvata);
        return false;
    }
    // The booking is in the archive from here on: the next Save must overwrite it, not append it again.
    lblPosizione->setText(QString::number(*nuova));
    m_modificata = false;
    m_caricata = scheda;
    if (!archivio.Chiudi()) {
        accessoNegato(true, archivio.codice());
        return false;
    }
    m_servizi.dialogs.information(this, QStringLiteral("La scheda corrente è stata salvata in archivio."));
    return true;
}

// Another workstation's change to the booking is never undone without asking: the booking is read afresh under its
// write lock, and when it is no longer what the form was loaded with, the user decides. The question is asked with
// the archive closed, so that no workstation waits on it; Sì then tries again against what the user has seen.
bool TfrmPrenotazioni::sovrascrivi(TArchivio& archivio, qint64 posizione, const TScheda& scheda) {
    for (;;) {
        if (!archivio.aperto() && !archivio.Apri(percorsoArchivio())) {
            accessoNegato(true, archivio.codice(), kNonSalvata);
            return false;
        }
        // A position on the form always comes with the booking it was loaded as; without one, any stored content
        // that differs from the form is asked about.
        const TScheda caricata = m_caricata.value_or(scheda);
        const EsitoSovrascrittura esito = SovrascriviSeInvariata(archivio, posizione, caricata, scheda, m_tentata);
        const bool chiuso = archivio.Chiudi();
        switch (esito.tipo) {
        case EsitoSovrascrittura::Tipo::Scritta:
            m_modificata = false;
            m_caricata = scheda;
            m_tentata.reset();
            if (!chiuso) {
                accessoNegato(true, archivio.codice());
                return false;
            }
            m_servizi.dialogs.information(
                this, QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
            return true;
        case EsitoSovrascrittura::Tipo::Errore:
            if (archivio.scritturaIncerta())
                return verifica(posizione, scheda, true);
            accessoNegato(true, archivio.codice(), kNonSalvata);
            return false;
        case EsitoSovrascrittura::Tipo::Cambiata:
            break;
        }
        switch (m_servizi.dialogs.questionCancel(this, DomandaSchedaModificata(esito.attuale, caricata, scheda))) {
        case BoxAnswer::Yes:
            m_caricata = esito.attuale;
            continue;
        case BoxAnswer::No:
            MostraScheda(esito.attuale, posizione);
            return false;
        default:
            return false;
        }
    }
}

EsitoVerifica TfrmPrenotazioni::attendiVerifica(qint64 posizione, const TScheda& scheda) {
    const QString percorso = percorsoArchivio();
    EsitoVerifica esito = EsitoVerifica::NonRisponde;
    LavoroConAvanzamento attesa(this, {QStringLiteral("La cartella di rete non risponde. Attendere che risponda, per "
                                                      "sapere se la scheda è stata salvata...")});
    attesa.esegui([&](LavoroConAvanzamento::Avanzamento& stato) {
        esito = VerificaScrittura(percorso, posizione, scheda, stato.arresto());
    });
    return esito;
}

bool TfrmPrenotazioni::verifica(qint64 posizione, const TScheda& scheda, bool sovrascrittura) {
    const EsitoVerifica esito = attendiVerifica(posizione, scheda);
    m_tentata.reset();
    m_accodaIncerta.reset();
    if (esito == EsitoVerifica::Presente) {
        if (!sovrascrittura)
            lblPosizione->setText(QString::number(posizione));
        m_modificata = false;
        m_caricata = scheda;
        m_servizi.dialogs.information(this, MessaggioVerifica(esito, sovrascrittura));
        return true;
    }
    if (esito != EsitoVerifica::Assente) {
        if (sovrascrittura)
            m_tentata = scheda;
        else
            m_accodaIncerta = AccodaIncerta{percorsoArchivio(), posizione, scheda};
    }
    m_servizi.dialogs.warning(this, MessaggioVerifica(esito, sovrascrittura));
    return false;
}

bool TfrmPrenotazioni::risolviAccodaIncerta() {
    if (!m_accodaIncerta || !Trimmed(lblPosizione->text()).isEmpty() || m_accodaIncerta->percorso != percorsoArchivio())
        return true;
    const EsitoVerifica esito = attendiVerifica(m_accodaIncerta->posizione, m_accodaIncerta->scheda);
    switch (esito) {
    case EsitoVerifica::Presente:
        // It is there: this Save writes the form over it, as over any booking the form holds.
        lblPosizione->setText(QString::number(m_accodaIncerta->posizione));
        m_caricata = m_accodaIncerta->scheda;
        m_accodaIncerta.reset();
        return true;
    case EsitoVerifica::Assente:
        m_accodaIncerta.reset();
        return true;
    case EsitoVerifica::NonRisponde:
    case EsitoVerifica::Errore:
        break;
    }
    m_servizi.dialogs.warning(this, MessaggioVerifica(esito, false));
    return false;
}

// The day's first write into a year's archive is preceded by a copy of it. A copy that cannot be made never stops
// the save; the user hears of it once per session, not at every booking.
void TfrmPrenotazioni::copiaDelGiorno() {
    const EsitoCopia copia = CopiaDelGiorno(percorsoArchivio(), m_servizi.clock.now().date());
    if (copia.errore && !m_avvisoCopiaMostrato) {
        m_avvisoCopiaMostrato = true;
        m_servizi.dialogs.warning(this, AvvisoCopiaNonRiuscita(copia));
    }
}

qint64 TfrmPrenotazioni::posizione() const {
    const QString testo = Trimmed(lblPosizione->text());
    return testo.isEmpty() ? 0 : testo.toLongLong();
}

SalaLetta TfrmPrenotazioni::sala(bool avvisa) {
    SalaLetta letta = LeggiSala(m_servizi.programFolder);
    if (letta.stato != SalaLetta::Stato::Danneggiata) {
        m_salaDanneggiata.clear();
    } else if (avvisa && letta.motivo != m_salaDanneggiata) {
        m_salaDanneggiata = letta.motivo;
        m_servizi.dialogs.warning(this, MessaggioSalaDanneggiata(m_servizi.programFolder, letta) +
                                            QStringLiteral("\r\n\r\nIl programma continua senza le impostazioni "
                                                           "della sala."));
    }
    return letta;
}

bool TfrmPrenotazioni::tavoliGiaAssegnati(const TScheda& scheda, const SalaLetta& sala) {
    const QString percorso = percorsoArchivio();
    const qint64 propria = posizione();
    // A year of a million bookings takes a moment to read: the window keeps painting and says what it does. The read
    // runs away from the window's thread, with what it needs taken from the window first.
    EsitoTavoli esito;
    AttendiCartella(QStringLiteral("Controllo dei tavoli già assegnati in corso..."),
                    [&] { esito = CercaTavoliGiaAssegnati(percorso, scheda, propria, sala.durate()); });
    if (!esito.letto) {
        accessoNegato(true);
        return false;
    }
    if (esito.prenotazioni.isEmpty() ||
        m_servizi.dialogs.confirmDefaultNo(this, DomandaTavoliGiaAssegnati(scheda, esito.prenotazioni, sala.durate())))
        return true;
    txtTavoli->setFocus();
    return false;
}

bool TfrmPrenotazioni::domandeSala(const TScheda& scheda, const SalaLetta& sala) {
    // A booking that holds no table, or one saved again without a change the room looks at, is not asked about: the
    // free text of the tables of an old booking stays as it was written.
    if (!sala.letta() || !OccupaTavolo(scheda) || (m_caricata && !CambiataPerLaSala(*m_caricata, scheda)))
        return true;
    for (const QString& domanda :
         {DomandaTavoliSconosciuti(TavoliSconosciuti(sala.sala, scheda.field(TScheda::Tavoli))),
          DomandaPostiInsufficienti(sala.sala, scheda)}) {
        if (!domanda.isEmpty() && !m_servizi.dialogs.confirmDefaultNo(this, domanda)) {
            txtTavoli->setFocus();
            return false;
        }
    }
    return true;
}

bool TfrmPrenotazioni::capienza(const TScheda& scheda, const SalaLetta& sala) {
    if (!sala.letta() || (!sala.sala.copertiPasto && !sala.sala.copertiQuarto) || !OccupaTavolo(scheda) ||
        (m_caricata && !CambiataPerLaSala(*m_caricata, scheda)))
        return true;
    const QString percorso = percorsoArchivio();
    const qint64 propria = posizione();
    Giornata giornata;
    AttendiCartella(QStringLiteral("Controllo della capienza in corso..."),
                    [&] { giornata = LeggiGiornata(percorso, scheda.rawField(TScheda::DataRit), propria); });
    if (!giornata.letta) {
        accessoNegato(true);
        return false;
    }
    const QString domanda = DomandaCapienza(sala.sala, scheda, SommaCoperti(giornata.prenotazioni, scheda));
    if (domanda.isEmpty() || m_servizi.dialogs.confirmDefaultNo(this, domanda))
        return true;
    txtPersone->setFocus();
    return false;
}

void TfrmPrenotazioni::cmdTavoliLiberiClick() {
    chiudiTavoliLiberi();
    const ModuloSalvataggio modulo{
        txtGiornoRit->currentText(), txtMeseRit->currentText(),   lblAnnoRit->text(),
        txtOreRit->currentText(),    txtMinutiRit->currentText(), txtCliente->text(),
        txtRecapito->text(),         txtOreRic->currentText(),    txtMinutiRic->currentText()};
    const EsitoRicercaTavoli richiesta = ControllaRicercaTavoli(modulo, txtPersone->text());
    if (richiesta.errore) {
        m_servizi.dialogs.warning(this, richiesta.errore->messaggio);
        if (auto* campo = findChild<QWidget*>(richiesta.errore->controllo))
            campo->setFocus();
        return;
    }
    // The question below names a damaged file itself.
    SalaLetta salaLetta = sala(false);
    if (!salaLetta.letta()) {
        // Without the room there is nothing to propose: the settings are one question away.
        const QString perche =
            salaLetta.stato == SalaLetta::Stato::Mancante
                ? QStringLiteral("Attenzione: la sala non è ancora descritta: per proporre i tavoli liberi il "
                                 "programma deve conoscere i tavoli e i loro posti.")
                : MessaggioSalaDanneggiata(m_servizi.programFolder, salaLetta);
        if (!m_servizi.dialogs.confirmDefaultNo(this,
                                                perche + QStringLiteral("\r\n\r\nAprire le impostazioni della sala?")))
            return;
        m_finestre.apriSala(this);
        salaLetta = sala(false);
        if (!salaLetta.letta())
            return;
    }
    TScheda scheda = RaccogliScheda();
    scheda.setField(TScheda::DataRit, richiesta.dataRit);
    scheda.setField(TScheda::OraRit, richiesta.oraRit);
    scheda.setField(TScheda::OraRic, richiesta.oraRic);
    const QString percorso = percorsoArchivio();
    const qint64 propria = posizione();
    EsitoTavoliLiberi esito;
    AttendiCartella(QStringLiteral("Ricerca dei tavoli liberi in corso..."),
                    [&] { esito = CercaTavoliLiberi(percorso, salaLetta.sala, scheda, propria); });
    if (!esito.letto) {
        accessoNegato(true);
        return;
    }
    if (esito.proposte.isEmpty()) {
        const qint64 persone = PersoneDi(scheda);
        m_servizi.dialogs.information(this,
                                      QStringLiteral("Nessun tavolo libero per %1 %2 il %3 alle %4.")
                                          .arg(persone)
                                          .arg(persone == 1 ? QStringLiteral("persona") : QStringLiteral("persone"),
                                               richiesta.dataRit, richiesta.oraRit));
        txtTavoli->setFocus();
        return;
    }
    for (const PostoSala& p : esito.proposte) {
        auto* voce = new QTreeWidgetItem(lstTavoliLiberi, {p.testo, p.area, QString::number(p.posti)});
        voce->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    lstTavoliLiberi->setCurrentItem(lstTavoliLiberi->topLevelItem(0));
    lstTavoliLiberi->show();
    lstTavoliLiberi->raise();
    lstTavoliLiberi->setFocus(Qt::OtherFocusReason);
}

void TfrmPrenotazioni::lstTavoliLiberiClick() {
    const QTreeWidgetItem* voce = lstTavoliLiberi->currentItem();
    if (!voce)
        return;
    // What the list writes is the user's choice, as typing it would be.
    txtTavoli->setText(voce->text(0));
    m_modificata = true;
    chiudiTavoliLiberi();
    txtTavoli->setFocus();
}

void TfrmPrenotazioni::chiudiTavoliLiberi() {
    lstTavoliLiberi->hide();
    lstTavoliLiberi->clear();
}

bool TfrmPrenotazioni::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstTavoliLiberi) {
        if (event->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent*>(event)->key();
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
                lstTavoliLiberiClick();
                return true;
            }
            if (tasto == Qt::Key_Escape) {
                chiudiTavoliLiberi();
                txtTavoli->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The list is a question of the moment: going elsewhere puts it away.
            lstTavoliLiberi->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPrenotazioni::cmdDuplicaClick() {
    if (Trimmed(lblPosizione->text()).isEmpty()) {
        m_servizi.dialogs.warning(this,
                                  QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto "
                                                 "dopo che questa è stata inserita in archivio."));
        return;
    }
    // What the user changed in the booking shown goes into the copy; Sì writes it into the booking first.
    if (!lasciaScheda(this))
        return;
    for (QComboBox* c : {txtGiornoRit, txtMeseRit, txtGiornoRic, txtMeseRic})
        c->setEditText(QString());
    lblPosizione->clear();
    m_modificata = false;
    m_caricata.reset();
    dimenticaClienteNoto();

    TArchivio archivio;
    const bool aperto = archivio.Apri(percorsoArchivio());
    txtGiornoRit->setFocus();
    const bool chiuso = archivio.Chiudi();
    if (!aperto || !chiuso) {
        accessoNegato(false, archivio.codice());
        return;
    }
    m_servizi.dialogs.information(this,
                                  QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda "
                                                 "corrente.\n\r\n\rAl termine premere Salva per inserire la scheda in "
                                                 "archivio."));
}

void TfrmPrenotazioni::cmdTrovaClick() {
    m_finestre.apriRicerca(this, QStringLiteral("prenotazioni"));
}

void TfrmPrenotazioni::cmdEsportaClick() {
    m_finestre.apriEsportazione(this);
}

void TfrmPrenotazioni::cmdAnteprimaClick() {
    m_repScheda.anteprima(*this, this);
}
void TfrmPrenotazioni::cmdStampaClick() {
    (void)m_repScheda.stampa(*this, this);
}

void TfrmPrenotazioni::cmdEmailClick() {
    if (Trimmed(txtEmail->text()).isEmpty()) {
        m_servizi.dialogs.warning(this, QStringLiteral("Attenzione: per inviare la conferma di prenotazione al cliente "
                                                       "è necessario indicare l'indirizzo di posta elettronica."));
        txtEmail->setFocus();
        return;
    }
    if (Trimmed(txtCliente->text()).isEmpty()) {
        m_servizi.dialogs.warning(this, QStringLiteral("Attenzione: per inviare la conferma di prenotazione è "
                                                       "necessario indicare il nome del cliente."));
        txtCliente->setFocus();
        return;
    }
    const DatiConferma dati{
        txtEmail->text(),          txtCliente->text(), txtPersone->text(),       txtGiornoRit->currentText(),
        txtMeseRit->currentText(), lblAnnoRit->text(), txtOreRit->currentText(), txtMinutiRit->currentText()};
    m_servizi.opener.open(QLatin1Char('"') + IndirizzoConferma(dati) + QLatin1Char('"'));
}

void TfrmPrenotazioni::impRitiroClick() {
    // The user's own way of giving the date and time, as a pick is. Each step reads the clock again.
    m_modificata = true;
    txtGiornoRit->setEditText(m_servizi.clock.now().toString(QStringLiteral("dd")));
    if (const auto mese = MonthName(Trimmed(m_servizi.clock.now().toString(QStringLiteral("MM")))))
        txtMeseRit->setEditText(*mese);
    txtOreRit->setEditText(m_servizi.clock.now().toString(QStringLiteral("hh")));
    txtMinutiRit->setEditText(m_servizi.clock.now().toString(QStringLiteral("mm")));
}

void TfrmPrenotazioni::txtGiornoRitExit() {
    txtGiornoRit->setEditText(UscitaGiorno(txtGiornoRit->currentText()));
}
void TfrmPrenotazioni::txtMeseRitExit() {
    txtMeseRit->setEditText(UscitaMese(txtMeseRit->currentText()));
}
void TfrmPrenotazioni::txtOreRitExit() {
    txtOreRit->setEditText(UscitaOre(txtOreRit->currentText()));
}
void TfrmPrenotazioni::txtMinutiRitExit() {
    txtMinutiRit->setEditText(UscitaMinuti(txtMinutiRit->currentText()));
}
void TfrmPrenotazioni::txtOreRicExit() {
    txtOreRic->setEditText(UscitaOre(txtOreRic->currentText()));
}
void TfrmPrenotazioni::txtMinutiRicExit() {
    txtMinutiRic->setEditText(UscitaMinuti(txtMinutiRic->currentText()));
}
void TfrmPrenotazioni::txtPersoneExit() {
    txtPersone->setText(UscitaPersone(txtPersone->text()));
}
void TfrmPrenotazioni::txtTotaleExit() {
    txtTotale->setText(UscitaTotale(txtTotale->text()));
}
void TfrmPrenotazioni::txtRecapitoExit() {
    cercaClienteNoto();
}
void TfrmPrenotazioni::txtEmailExit() {
    txtEmailTyping();
    cercaClienteNoto();
}

void TfrmPrenotazioni::cercaClienteNoto() {
    // Leaving a field as the window closes looks nothing up.
    if (!panContainer->isVisible())
        return;
    const QString posizione = Trimmed(lblPosizione->text());
    const QString chiave =
        ChiaveTelefono(txtRecapito->text()) + u'\n' + Trimmed(txtEmail->text()).toCaseFolded() + u'\n' + posizione;
    if (chiave == m_chiaveCliente)
        return;
    m_chiaveCliente = chiave;
    // Every year the folder keeps: an allergy recorded years ago is still the guest's. The booking on the form is
    // not one of the guest's others.
    const QString proprio = QFileInfo(percorsoArchivio()).absoluteFilePath();
    QList<ArchivioCliente> archivi;
    for (const ArchivioAnnuale& a : ArchiviAnnuali(m_servizi.programFolder)) {
        const bool questo = QFileInfo(a.percorso).absoluteFilePath() == proprio;
        archivi.append({a.percorso, questo && !posizione.isEmpty() ? posizione.toLongLong() : 0});
    }
    const QString telefono = txtRecapito->text();
    const QString indirizzo = txtEmail->text();
    const QDate oggi = m_servizi.clock.now().date();
    std::optional<ClienteNoto> trovato;
    AttendiCartella(QStringLiteral("Ricerca del cliente negli archivi in corso..."),
                    [&] { trovato = CercaClienteNoto(archivi, telefono, indirizzo, oggi); });
    m_clienteNoto = std::move(trovato);
    lblClienteNoto->annuncia(m_clienteNoto ? TestoClienteNoto(*m_clienteNoto) : QString());
    lblClienteNoto->setToolTip(lblClienteNoto->text());
    cmdCopiaCliente->setEnabled(m_clienteNoto.has_value());
}

void TfrmPrenotazioni::dimenticaClienteNoto() {
    m_clienteNoto.reset();
    m_chiaveCliente.clear();
    lblClienteNoto->annuncia(QString());
    lblClienteNoto->setToolTip(QString());
    cmdCopiaCliente->setEnabled(false);
}

void TfrmPrenotazioni::cmdCopiaClienteClick() {
    if (!m_clienteNoto)
        return;
    // What the command writes is the user's change, as typing it would be.
    for (const auto& [campo, testo] : DatiClienteDaCopiare(*m_clienteNoto, RaccogliScheda())) {
        setFieldText(controllo(campo), testo);
        m_modificata = true;
    }
}

void TfrmPrenotazioni::cmdDatiClienteClick() {
    m_finestre.apriDatiCliente(this, RicercaDaScheda(txtRecapito->text(), txtEmail->text(), txtCliente->text()));
    // The guest's bookings may have been anonymised meanwhile.
    rileggiScheda();
    dimenticaClienteNoto();
}

void TfrmPrenotazioni::rileggiScheda() {
    const QString posizione = Trimmed(lblPosizione->text());
    if (posizione.isEmpty() || m_modificata)
        return;
    TArchivio archivio;
    TScheda scheda;
    const bool letta = archivio.Apri(percorsoArchivio()) && archivio.Leggi(posizione.toLongLong(), scheda);
    if (archivio.Chiudi() && letta)
        MostraScheda(scheda, posizione.toLongLong());
}

void TfrmPrenotazioni::txtEmailTyping() {
    const QString trimmed = Trimmed(txtEmail->text());
    if (trimmed != txtEmail->text())
        txtEmail->setText(trimmed);
}
