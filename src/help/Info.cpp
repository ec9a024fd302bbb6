#include "help/Info.h"

#include "common/MailTo.h"
#include "help/HelpTexts.h"
#include "widgets/Widgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <memory>

TfrmInfo::TfrmInfo(Servizi& servizi, QWidget* owner) : FinestraCollegamento(servizi, owner, QSize(473, 579)) {
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral(" Informazioni su Ornelta"));

    makePicture(m_pannello, QStringLiteral("imgLogo"), QStringLiteral(":/common/logo.svg"), QSize(128, 128))
        ->move(172, 24);

    auto* nome = makeLabel(m_pannello, QStringLiteral("lblNome"), QStringLiteral("Ornelta"));
    nome->setFont(QFont(QStringLiteral("Arial"), 22, QFont::Bold));
    nome->setAlignment(Qt::AlignCenter);
    nome->setGeometry(20, 170, 433, 40);

    auto* descrizione = makeLabel(m_pannello, QStringLiteral("lblDescrizione"),
                                  QStringLiteral("Registro delle prenotazioni dei tavoli\n"
                                                 "per colazioni, pranzi e cene,\n"
                                                 "con calendario dei servizi e riepiloghi degli incassi."));
    descrizione->setFont(QFont(QStringLiteral("Verdana"), 11));
    descrizione->setAlignment(Qt::AlignCenter);
    descrizione->setGeometry(20, 220, 433, 80);

    auto* versione = makeLabel(m_pannello, QStringLiteral("lblVersione"),
                               QStringLiteral("Versione ") + QCoreApplication::applicationVersion());
    versione->setFont(QFont(QStringLiteral("Verdana"), 10));
    versione->setAlignment(Qt::AlignCenter);
    versione->setGeometry(20, 310, 433, 24);

    auto* contatti =
        makeLabel(m_pannello, QStringLiteral("lblContatti"), QStringLiteral("Per informazioni e assistenza scrivi a:"));
    contatti->setFont(QFont(QStringLiteral("Verdana"), 10));
    contatti->setAlignment(Qt::AlignCenter);
    contatti->setGeometry(20, 380, 433, 24);

    creaCollegamento(ContactAddress, QRect(150, 430, 300, 28), QStringLiteral(":/common/email.svg"),
                     QStringLiteral("imgEmail"), QRect(100, 424, 40, 40), QStringLiteral("Scrivi una e-mail"));
    centraSulloSchermo();
}

void TfrmInfo::mostra(Servizi& servizi, QWidget* owner) {
    const std::unique_ptr<TfrmInfo> info = std::make_unique<TfrmInfo>(servizi, owner);
    info->exec();
}

QString TfrmInfo::OggettoMail() {
    return QStringLiteral("Software Ornelta");
}

QString TfrmInfo::CorpoMail() {
    return QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:");
}

QString TfrmInfo::destinazione() const {
    return u'"' + MailTo(ContactAddress, OggettoMail(), CorpoMail()) + u'"';
}
