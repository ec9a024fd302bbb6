#include "access/Password.h"

#include "access/PasswordIniziale.h"
#include "access/PasswordStore.h"
#include "common/Helpers.h"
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
constexpr QSize kDimensione(388, 405);
const QString PasswordErrata = QStringLiteral("Attenzione: password errata.");
const QString ErroreLettura = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura "
                                             "della password. Si consiglia di reinstallare il software.");
} // namespace

TfrmPassword::TfrmPassword(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral(" Ornelta - Autenticazione"));

    // The controls stand on a panel of the designed size, which scrolls on a screen too small for it.
    auto* pannello = new QWidget;
    placeOnScrollingPanel(this, pannello, kDimensione);

    makePicture(pannello, QStringLiteral("imgLogo"), QStringLiteral(":/common/logo.svg"), QSize(96, 96))->move(146, 20);

    auto* istruzione =
        makeLabel(pannello, QStringLiteral("lblRigo05"), QStringLiteral("Immetti la password e premi OK."));
    istruzione->setFont(QFont(QStringLiteral("Verdana"), 11));
    istruzione->setAlignment(Qt::AlignCenter);
    istruzione->setGeometry(20, 140, 348, 24);

    txtPassword = makeEdit(pannello, QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setFont(QFont(QStringLiteral("Verdana"), 14, QFont::Bold));
    txtPassword->setGeometry(40, 180, 308, 34);
    captionField(istruzione, txtPassword, QStringLiteral("Password"));
    FieldConvention* campo = installField(txtPassword, FieldKind::FreeText);
    connect(campo, &FieldConvention::enterPressed, this, &TfrmPassword::txtPasswordKeyDown);
    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    txtPassword->installEventFilter(this);

    // A new user finds the first password here, and only while it is still the one in the store.
    lblPasswordIniziale = makeLabel(pannello, QStringLiteral("lblPasswordIniziale"),
                                    QStringLiteral("Al primo accesso la password è: ") + PasswordIniziale());
    lblPasswordIniziale->setFont(QFont(QStringLiteral("Verdana"), 9));
    lblPasswordIniziale->setAlignment(Qt::AlignCenter);
    lblPasswordIniziale->setGeometry(20, 220, 348, 22);
    lblPasswordIniziale->hide();

    cmdOK = new QPushButton(QStringLiteral("OK"), pannello);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(40, 250, 145, 32);
    cmdOK->setEnabled(false);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);

    cmdEsci = new QPushButton(QStringLiteral("Esci"), pannello);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(203, 250, 145, 32);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);

    btnCambiaPassword = new QPushButton(QStringLiteral("Cambia password"), pannello);
    btnCambiaPassword->setObjectName(QStringLiteral("btnCambiaPassword"));
    btnCambiaPassword->setGeometry(40, 300, 308, 32);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);

    // The stored password is compared inside the store and never held here: the slot stays empty.
    lblMemory = makeSlot(pannello, QStringLiteral("lblMemory"));

    makeFixedWindow(this, kDimensione);
}

void TfrmPassword::riprendi() {
    txtPassword->clear();
    lblMemory->clear();
    show();
    activateWindow();
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmPassword::FormShow() {
    // One check of the store each time the window is shown (after a change of password too), none while typing.
    lblPasswordIniziale->setVisible(PasswordInizialeInUso(m_servizi.programFolder));
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::txtPasswordChange() {
    cmdOK->setEnabled(!Trimmed(txtPassword->text()).isEmpty());
}

bool TfrmPassword::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPassword && event->type() == QEvent::KeyRelease)
        txtPasswordChange();
    return QWidget::eventFilter(watched, event);
}

void TfrmPassword::txtPasswordKeyDown() {
    // Enter in the field is OK, but only when OK itself could be pressed.
    if (!Trimmed(txtPassword->text()).isEmpty())
        cmdOKClick();
}

void TfrmPassword::cmdOKClick() {
    const QString typed = txtPassword->text();
    if (Trimmed(typed).isEmpty())
        return;
    PasswordStore::Esito esito;
    {
        const CursoreOccupato occupato;
        esito = m_store.verifica(m_servizi.programFolder, typed, true);
    }
    switch (esito) {
    case PasswordStore::Esito::Corrisponde:
        // The typed password has no business staying in the hidden window for the rest of the session.
        txtPassword->clear();
        lblMemory->clear();
        if (m_finestre.mostra(Finestra::Avvio))
            hide();
        break;
    case PasswordStore::Esito::NonCorrisponde:
        m_servizi.dialogs.plain(this, PasswordErrata);
        txtPassword->clear();
        txtPassword->setFocus(Qt::OtherFocusReason);
        break;
    case PasswordStore::Esito::ErroreLettura: {
        // A store planted by another account is named, with what it is: reinstalling would not help.
        const QString motivo = PasswordStore::refusal(m_servizi.programFolder);
        m_servizi.dialogs.plain(this,
                                motivo.isEmpty() ? ErroreLettura : ErroreLettura + QStringLiteral("\n\n") + motivo);
        break;
    }
    }
}

void TfrmPassword::cmdEsciClick() {
    close();
}

void TfrmPassword::closeEvent(QCloseEvent* event) {
    // The login window is the main window: closing it, however it happens, ends the program.
    event->accept();
    m_servizi.quit();
}

void TfrmPassword::btnCambiaPasswordClick() {
    if (m_finestre.mostra(Finestra::CambiaPassword))
        hide();
}
