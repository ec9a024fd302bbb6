#include "help/Splash.h"

#include "help/HelpTexts.h"
#include "widgets/Widgets.h"

#include <QLabel>
#include <QUrl>
#include <memory>

TfrmSplash::TfrmSplash(Servizi& servizi, QWidget* owner) : FinestraCollegamento(servizi, owner, QSize(661, 467)) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral(" Ornelta - realizzato da Ornelta Software"));

    makePicture(m_pannello, QStringLiteral("imgLogo"), QStringLiteral(":/help/crediti.svg"), QSize(621, 330))
        ->move(20, 16);
    creaCollegamento(IndirizzoSenzaSchema(), QRect(84, 372, 400, 28), QStringLiteral(":/common/web.svg"),
                     QStringLiteral("imgWeb"), QRect(36, 366, 40, 40), QStringLiteral("Apri il sito web"));
    centraSulProprietario();
}

void TfrmSplash::mostra(Servizi& servizi, QWidget* owner) {
    const std::unique_ptr<TfrmSplash> splash = std::make_unique<TfrmSplash>(servizi, owner);
    splash->exec();
}

QString TfrmSplash::IndirizzoSenzaSchema() {
    const qsizetype fine = WebsiteAddress.indexOf(QLatin1String("://"));
    return fine < 0 ? WebsiteAddress : WebsiteAddress.mid(fine + 3);
}

QString TfrmSplash::destinazione() const {
    return WebsiteAddress;
}
