#include "access/CambiaPassword.h"

#include "access/PasswordStore.h"
#include "common/Helpers.h"
#include "files/CartellaDati.h"
#include "widgets/Conventions.h"
#include "widgets/Dialogs.h"
#include "widgets/Finestre.h"
#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr QSize kDimensione(411, 418);
const QString VecchiaErrata = QStringLiteral("Attenzione: vecchia password errata.");
const QString NonConfermata = QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                                             "E' necessario reinserire entrambi i valori.");
const QString Completata = QStringLiteral("Modifica della password completata con successo.");
const QString ErroreModifica = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica "
                                              "della password. Si consiglia di reinstallare il software.");

// A data folder that is no longer the one the program started on (a share unmounted meanwhile) is named as such, and
// so is a network folder that does not answer.
QString erroreModifica(const QString& cartella) {
    // A store planted by another account is named, with what it is.
    const QString motivo = PasswordStore::refusal(cartella);
    return MessaggioGuasto(cartella, 0,
                           motivo.isEmpty() ? ErroreModifica : ErroreModifica + QStringLiteral("\n\n") + motivo);
}

QLineEdit* campoPassword(QWidget* parent, const QString& nome, int y) {
    QLineEdit* campo = makeEdit(parent, nome);
    campo->setEchoMode(QLineEdit::Password);
    campo->setFont(QFont(QStringLiteral("Verdana"), 14, QFont::Bold));
    campo->setGeometry(40, y, 331, 32);
    return campo;
}

QLabel* didascalia(QWidget* parent, const QString& nome, const QString& testo, int y) {
    QLabel* label = makeLabel(parent, nome, testo);
    label->setFont(QFont(QStringLiteral("Verdana"), 11));
    label->setGeometry(40, y, 331, 22);
    return label;
}
} // namespace

TfrmCambiaPassword::TfrmCambiaPassword(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmCambiaPassword"));
    setWindowTitle(QStringLiteral(" Cambia password"));

    // The controls stand on a panel of the designed size, which scrolls on a screen too small for it.
    auto* pannello = new QWidget;
    placeOnScrollingPanel(this, pannello, kDimensione);

    makePicture(pannello, QStringLiteral("imgLogo"), QStringLiteral(":/common/logo.svg"), QSize(64, 64))->move(173, 14);

    txtPasswordOld = campoPassword(pannello, QStringLiteral("txtPasswordOld"), 120);
    captionField(didascalia(pannello, QStringLiteral("lblRigo05"), QStringLiteral("Vecchia password:"), 96),
                 txtPasswordOld);
    txtPasswordNew = campoPassword(pannello, QStringLiteral("txtPasswordNew"), 190);
    captionField(didascalia(pannello, QStringLiteral("lblRigo06"), QStringLiteral("Nuova password:"), 166),
                 txtPasswordNew);
    txtConferma = campoPassword(pannello, QStringLiteral("txtConferma"), 260);
    captionField(didascalia(pannello, QStringLiteral("lblRigo07"), QStringLiteral("Conferma nuova password:"), 236),
                 txtConferma);

    // Enter goes round the three fields and never presses OK.
    installField(txtPasswordOld, FieldKind::FreeText, txtPasswordNew);
    installField(txtPasswordNew, FieldKind::FreeText, txtConferma);
    installField(txtConferma, FieldKind::FreeText, txtPasswordOld);
    for (QLineEdit* campo : {txtPasswordOld, txtPasswordNew, txtConferma}) {
        connect(campo, &QLineEdit::textChanged, this, &TfrmCambiaPassword::txtPasswordChange);
        campo->installEventFilter(this);
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), pannello);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(40, 336, 150, 32);
    cmdOK->setEnabled(false);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);

    cmdEsci = new QPushButton(QStringLiteral("Chiudi"), pannello);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(221, 336, 150, 32);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);

    // The store is read and written inside PasswordStore; nothing of it is held in this slot.
    lblMemory = makeSlot(pannello, QStringLiteral("lblMemory"));

    makeFixedWindow(this, kDimensione);
}

void TfrmCambiaPassword::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmCambiaPassword::FormShow() {
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    lblMemory->clear();
    txtPasswordOld->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::txtPasswordChange() {
    const bool pieni = !Trimmed(txtPasswordOld->text()).isEmpty() && !Trimmed(txtPasswordNew->text()).isEmpty() &&
                       !Trimmed(txtConferma->text()).isEmpty();
    cmdOK->setEnabled(pieni);
}

bool TfrmCambiaPassword::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease &&
        (watched == txtPasswordOld || watched == txtPasswordNew || watched == txtConferma))
        txtPasswordChange();
    return QWidget::eventFilter(watched, event);
}

void TfrmCambiaPassword::cmdOKClick() {
    PasswordStore::Esito esito;
    {
        const CursoreOccupato occupato;
        esito = m_store.verifica(m_servizi.programFolder, txtPasswordOld->text(), false);
    }
    switch (esito) {
    case PasswordStore::Esito::Corrisponde:
        break;
    case PasswordStore::Esito::NonCorrisponde:
        m_servizi.dialogs.plain(this, VecchiaErrata);
        txtPasswordOld->clear();
        txtPasswordOld->setFocus(Qt::OtherFocusReason);
        return;
    case PasswordStore::Esito::ErroreLettura:
        m_servizi.dialogs.plain(this, erroreModifica(m_servizi.programFolder));
        return;
    }
    // The two typings are compared as typed: a different case is a different confirmation.
    if (Trimmed(txtPasswordNew->text()) != Trimmed(txtConferma->text())) {
        m_servizi.dialogs.plain(this, NonConfermata);
        txtPasswordNew->clear();
        txtConferma->clear();
        txtPasswordNew->setFocus(Qt::OtherFocusReason);
        return;
    }
    bool scritto;
    {
        const CursoreOccupato occupato;
        scritto = m_store.cambia(m_servizi.programFolder, txtPasswordNew->text());
    }
    if (!scritto) {
        m_servizi.dialogs.plain(this, erroreModifica(m_servizi.programFolder));
        return;
    }
    m_servizi.dialogs.plain(this, Completata);
    close();
}

void TfrmCambiaPassword::cmdEsciClick() {
    close();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent* event) {
    event->accept();
    FormClose();
}

void TfrmCambiaPassword::FormClose() {
    // The passwords typed here have no business staying in the hidden window until its next showing.
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    lblMemory->clear();
    m_finestre.riprendiLogin();
}
