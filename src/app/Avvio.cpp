#include "app/Avvio.h"

#include "access/PasswordIniziale.h"
#include "common/Clock.h"
#include "common/OpenURL.h"
#include "help/Guida.h"
#include "help/HelpTexts.h"
#include "help/Info.h"
#include "help/Splash.h"
#include "room/OrarioPasti.h"
#include "widgets/Conventions.h"
#include "widgets/Finestre.h"
#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QToolButton>

namespace {

QToolButton* pulsanteScritta(QWidget* parent, const QString& nome, const QString& testo, const QRect& posizione) {
    QToolButton* pulsante = makePictureButton(parent, nome, QString(), testo);
    pulsante->setGeometry(posizione);
    pulsante->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    pulsante->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; border: 2px solid #7a1f12; border-radius: 14px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e0622a, stop:1 #a8321a); }"
        "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f07a3c, stop:1 #b93d22); }"
        "QToolButton:pressed { background: #8a2a16; }"));
    return pulsante;
}

QToolButton* immagine(QWidget* parent, const QString& nome, const QString& svg, const QRect& posizione,
                      const QString& ruolo) {
    QToolButton* pulsante = makePictureButton(parent, nome, svg, QString(), posizione.size());
    pulsante->setGeometry(posizione);
    nameControl(pulsante, ruolo);
    pulsante->setToolTip(ruolo);
    pulsante->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return pulsante;
}

} // namespace

TfrmAvvio::TfrmAvvio(Servizi& servizi, Finestre& finestre, QWidget* parent)
    : QWidget(parent), m_servizi(servizi), m_finestre(finestre) {
    setObjectName(QStringLiteral("frmAvvio"));
    setWindowTitle(QStringLiteral(" Ornelta"));
    resize(1016, 713);
    m_pannello = new QWidget(this);
    m_pannello->setObjectName(QStringLiteral("panContainer"));
    m_pannello->resize(DimensionePannello);
    creaControlli();
    // Every command, "Esci" included, in view on a screen too small for the panel.
    scaleToFit(this, m_pannello, DimensionePannello);
    FormCreate();
}

void TfrmAvvio::creaControlli() {
    QWidget* p = m_pannello;
    makePicture(p, QStringLiteral("icoTitolo01"), QStringLiteral(":/common/titolo.svg"), QSize(520, 96))->move(237, 8);
    makePicture(p, QStringLiteral("imgSottotitolo"), QStringLiteral(":/app/sottotitolo.svg"), QSize(900, 40))
        ->move(47, 108);

    QToolButton* imgInfo = immagine(p, QStringLiteral("imgInfo"), QStringLiteral(":/common/info.svg"),
                                    QRect(16, 16, 56, 56), QStringLiteral("Informazioni su Ornelta"));
    connect(imgInfo, &QToolButton::clicked, this, &TfrmAvvio::imgInfoClick);
    QToolButton* imgGuida = immagine(p, QStringLiteral("imgGuida"), QStringLiteral(":/common/guida.svg"),
                                     QRect(923, 16, 56, 56), QStringLiteral("Guida"));
    connect(imgGuida, &QToolButton::clicked, this, &TfrmAvvio::imgGuidaClick);
    installHelpKey(imgGuida);
    imgGuida->setToolTip(hintConTasti(imgGuida->toolTip(), QKeySequence(Qt::Key_F1)));

    // Three commands side by side: the register, tonight's service, the calendar; below them the guest's data and the
    // room's settings.
    m_primo = immagine(p, QStringLiteral("imgPrenotazioni"), QStringLiteral(":/app/ospiti.svg"),
                       QRect(55, 158, 230, 230), QStringLiteral("Registro delle prenotazioni"));
    connect(m_primo, &QToolButton::clicked, this, &TfrmAvvio::imgPrenotazioniClick);
    QToolButton* btnPrenotazioni =
        pulsanteScritta(p, QStringLiteral("btnPrenotazioni"), QStringLiteral("ORNELTA"), QRect(40, 398, 260, 48));
    btnPrenotazioni->setToolTip(m_primo->toolTip());
    connect(btnPrenotazioni, &QToolButton::clicked, this, &TfrmAvvio::imgPrenotazioniClick);
    QToolButton* imgServizio = immagine(p, QStringLiteral("imgServizio"), QStringLiteral(":/app/servizio.svg"),
                                        QRect(382, 158, 230, 230), QStringLiteral("Servizio del giorno"));
    connect(imgServizio, &QToolButton::clicked, this, &TfrmAvvio::imgServizioClick);
    QToolButton* btnServizio =
        pulsanteScritta(p, QStringLiteral("btnServizio"), QStringLiteral("SERVIZIO DI OGGI"), QRect(367, 398, 260, 48));
    btnServizio->setToolTip(imgServizio->toolTip());
    connect(btnServizio, &QToolButton::clicked, this, &TfrmAvvio::imgServizioClick);
    QToolButton* imgServizi = immagine(p, QStringLiteral("imgServizi"), QStringLiteral(":/app/cameriere.svg"),
                                       QRect(709, 158, 230, 230), QStringLiteral("Calendario dei servizi"));
    connect(imgServizi, &QToolButton::clicked, this, &TfrmAvvio::imgServiziClick);
    QToolButton* btnServizi = pulsanteScritta(p, QStringLiteral("btnServizi"), QStringLiteral("CALENDARIO SERVIZI"),
                                              QRect(694, 398, 260, 48));
    btnServizi->setToolTip(imgServizi->toolTip());
    connect(btnServizi, &QToolButton::clicked, this, &TfrmAvvio::imgServiziClick);
    // Below the register's button: the guest's data.
    QToolButton* imgDatiCliente = immagine(p, QStringLiteral("imgDatiCliente"), QStringLiteral(":/app/cliente.svg"),
                                           QRect(40, 458, 48, 48), QStringLiteral("Dati del cliente"));
    connect(imgDatiCliente, &QToolButton::clicked, this, &TfrmAvvio::imgDatiClienteClick);
    QToolButton* btnDatiCliente =
        pulsanteScritta(p, QStringLiteral("btnDatiCliente"), QStringLiteral("DATI CLIENTE"), QRect(96, 458, 204, 48));
    btnDatiCliente->setToolTip(imgDatiCliente->toolTip());
    connect(btnDatiCliente, &QToolButton::clicked, this, &TfrmAvvio::imgDatiClienteClick);
    QToolButton* imgSala = immagine(p, QStringLiteral("imgSala"), QStringLiteral(":/app/sala.svg"),
                                    QRect(367, 458, 48, 48), QStringLiteral("Sala e tavoli"));
    connect(imgSala, &QToolButton::clicked, this, &TfrmAvvio::imgSalaClick);
    QToolButton* btnSala =
        pulsanteScritta(p, QStringLiteral("btnSala"), QStringLiteral("SALA E TAVOLI"), QRect(423, 458, 204, 48));
    btnSala->setToolTip(imgSala->toolTip());
    connect(btnSala, &QToolButton::clicked, this, &TfrmAvvio::imgSalaClick);

    QToolButton* imgSito = immagine(p, QStringLiteral("imgSito"), QStringLiteral(":/common/banner.svg"),
                                    QRect(0, 520, 995, 80), QStringLiteral("Sito web di Ornelta"));
    connect(imgSito, &QToolButton::clicked, this, &TfrmAvvio::imgSitoClick);
    QToolButton* imgCopyright = immagine(p, QStringLiteral("imgCopyright"), QStringLiteral(":/common/copyright.svg"),
                                         QRect(16, 620, 56, 56), QStringLiteral("Crediti"));
    connect(imgCopyright, &QToolButton::clicked, this, &TfrmAvvio::imgCopyrightClick);
    QToolButton* imgEsci = immagine(p, QStringLiteral("imgEsci"), QStringLiteral(":/common/esci.svg"),
                                    QRect(923, 620, 56, 56), QStringLiteral("Esci dal programma"));
    connect(imgEsci, &QToolButton::clicked, this, &TfrmAvvio::imgEsciClick);

    // Between the credits and the exit, below the banner: a line, not a box, that does not stop the work.
    lblPromemoriaPassword = makeLabel(p, QStringLiteral("lblPromemoriaPassword"),
                                      QStringLiteral("È ancora in uso la password iniziale: si consiglia di cambiarla "
                                                     "con \"Cambia password\" nella finestra di accesso."));
    lblPromemoriaPassword->setFont(QFont(QStringLiteral("Verdana"), 10));
    QPalette tenue = lblPromemoriaPassword->palette();
    tenue.setColor(QPalette::WindowText, QColor(0x7A, 0x4A, 0x2A));
    lblPromemoriaPassword->setPalette(tenue);
    lblPromemoriaPassword->setAlignment(Qt::AlignCenter);
    lblPromemoriaPassword->setGeometry(84, 630, 827, 36);
    lblPromemoriaPassword->hide();

    // Every command takes the focus with Tab and the arrow keys, in reading order from the register's picture (where
    // the menu opens) round to the help at the top right.
    QToolButton* const ordine[] = {m_primo,    btnPrenotazioni, imgServizio,    btnServizio, imgServizi,
                                   btnServizi, imgDatiCliente,  btnDatiCliente, imgSala,     btnSala,
                                   imgSito,    imgCopyright,    imgEsci,        imgInfo,     imgGuida};
    for (QToolButton* comando : ordine)
        makeKeyboardCommand(comando);
    for (std::size_t i = 0; i + 1 < std::size(ordine); ++i)
        setTabOrder(ordine[i], ordine[i + 1]);
    // The arrows move as the commands stand: Right from the register's picture to the calendar's.
    navigateByArrows(QList<QAbstractButton*>(std::begin(ordine), std::end(ordine)));
}

void TfrmAvvio::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each time the menu comes back, the keys start from its first command.
    if (event->spontaneous())
        return;
    m_primo->setFocus(Qt::OtherFocusReason);
    lblPromemoriaPassword->setVisible(PasswordInizialeInUso(m_servizi.programFolder));
}

void TfrmAvvio::FormCreate() {
    impostaConversioni();
}

void TfrmAvvio::imgPrenotazioniClick() {
    if (m_finestre.mostra(Finestra::Prenotazioni))
        hide();
}

void TfrmAvvio::imgServizioClick() {
    // Today's service, at the meal the clock is in.
    const QDateTime adesso = m_servizi.clock.now();
    if (m_finestre.mostraServizio(adesso.date(), NomePasto(PastoDellOra(adesso.time())), Finestra::Avvio))
        hide();
}

void TfrmAvvio::imgSalaClick() {
    m_finestre.apriSala(this);
}

void TfrmAvvio::imgServiziClick() {
    if (m_finestre.mostra(Finestra::CalendarioServizi))
        hide();
}

void TfrmAvvio::imgDatiClienteClick() {
    m_finestre.apriDatiCliente(this, QString());
}

void TfrmAvvio::imgInfoClick() {
    TfrmInfo::mostra(m_servizi, this);
}

void TfrmAvvio::imgCopyrightClick() {
    TfrmSplash::mostra(m_servizi, this);
}

void TfrmAvvio::imgGuidaClick() {
    TfrmGuida::mostra(m_servizi, this, ArgomentoGuida::Avvio);
}

void TfrmAvvio::imgSitoClick() {
    m_servizi.opener.open(WebsiteAddress);
}

void TfrmAvvio::imgEsciClick() {
    m_servizi.quit();
}

void TfrmAvvio::closeEvent(QCloseEvent* event) {
    event->accept();
    FormClose();
}

void TfrmAvvio::FormClose() {
    m_servizi.quit();
}

void TfrmAvvio::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient sfondo(0, 0, 0, height());
    sfondo.setColorAt(0, QColor(0xFF, 0xF8, 0xEC));
    sfondo.setColorAt(1, QColor(0xF6, 0xDE, 0xC0));
    painter.fillRect(rect(), sfondo);
}
