/*
 * Builds and runs the help window. The constructor lays out a centred logo, a crimson title, a
 * read-only wrapping text area and the PDF link on the shared panel, then centres the window on
 * the screen. mostra creates one window, fills it through imposta and runs it modally.
 * destinazione gives the link the guide's path, and paintEvent draws the background behind the
 * panel.
 */
#include "help/Guida.h"

#include "widgets/Servizi.h"
#include "widgets/Widgets.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <memory>

TfrmGuida::TfrmGuida(Servizi& servizi, QWidget* owner) : FinestraCollegamento(servizi, owner, QSize(670, 572)) {
    setObjectName(QStringLiteral("frmGuida"));
    setWindowTitle(QStringLiteral(" Guida all'utilizzo del software"));

    // x 303 centres the 64-pixel logo in the 670-pixel panel, since (670 − 64) / 2 = 303; the
    // title and text below leave 20 pixels on each side, as 20 + 630 + 20 = 670.
    makePicture(m_pannello, QStringLiteral("imgLogo"), QStringLiteral(":/common/logo.svg"), QSize(64, 64))
        ->move(303, 12);

    lblTitolo = makeLabel(m_pannello, QStringLiteral("lblTitolo"), QStringLiteral("Argomento della guida."));
    QFont titolo(QStringLiteral("Arial"), 16, QFont::Bold);
    lblTitolo->setFont(titolo);
    QPalette p = lblTitolo->palette();
    p.setColor(QPalette::WindowText, QColor(0xDC, 0x14, 0x3C)); // crimson
    lblTitolo->setPalette(p);
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setGeometry(20, 84, 630, 32);

    txtGuida = new QPlainTextEdit(m_pannello);
    txtGuida->setObjectName(QStringLiteral("txtGuida"));
    nameControl(txtGuida, QStringLiteral("Testo della guida"));
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    txtGuida->setGeometry(20, 124, 630, 360);

    creaCollegamento(QStringLiteral("Visualizza guida in formato PDF"), QRect(72, 502, 330, 26),
                     QStringLiteral(":/common/pdf.svg"), QStringLiteral("imgPDF"), QRect(24, 494, 40, 40),
                     QStringLiteral("Apri la guida in formato PDF"));
    centraSulloSchermo();
}

void TfrmGuida::imposta(ArgomentoGuida argomento) {
    lblTitolo->setText(TitoloGuida(argomento));
    // The overview names the data folder of this very run.
    txtGuida->setPlainText(TestoGuida(argomento, m_servizi.programFolder));
}

void TfrmGuida::mostra(Servizi& servizi, QWidget* owner, ArgomentoGuida argomento) {
    // The unique_ptr deletes the window as soon as exec returns, so each call builds a fresh
    // window instead of leaving one behind under owner.
    const std::unique_ptr<TfrmGuida> guida = std::make_unique<TfrmGuida>(servizi, owner);
    guida->imposta(argomento);
    guida->exec();
}

QString TfrmGuida::destinazione() const {
    // readOnlyFolder is joined to the file name with no separator, so it must end with one; the
    // whole path is sent out between double quotes.
    return u'"' + m_servizi.readOnlyFolder + QStringLiteral("Guida.pdf") + u'"';
}

void TfrmGuida::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient runs from y 0 to the window's height, so the top is white and the bottom edge
    // takes the second colour, whatever size the window has.
    QLinearGradient sfondo(0, 0, 0, height());
    sfondo.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    sfondo.setColorAt(1, QColor(0xFF, 0xE4, 0xB5));
    painter.fillRect(rect(), sfondo);
}
