/*
 * Builds the guest-data PDF. ReportDatiCliente lays out a title band, then a data band for each
 * booking with a shaded heading and a block of wrapped lines, one or more per export column.
 * ScriviPdf renders the report into a descriptor the caller keeps open. aCapo measures text on a
 * 1200 dpi image rather than on the screen, and breaks it to a width in millimetres. Each band's
 * height then follows from its line count.
 */
#include "guests/ReportCliente.h"

#include "common/Clock.h"
#include "common/Helpers.h"
#include "export/TabellaEsportazione.h"
#include "report/Report.h"
#include "report/ReportFonts.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <cerrno>

namespace {

constexpr double kMmPerPollice = 25.4;
// The resolution text is measured at when it is wrapped, fine enough for any printer.
constexpr int kDpiMisura = 1200;
// Room kept inside a text box on each side, as the report layer keeps it, and a little more.
constexpr double kMarginiTesto = 2.0;

// The text cut into lines no wider than `larghezza` millimetres, at blanks where it can; the lines after the first
// begin with `rientro`.
QStringList aCapo(const QString& testo, const QFont& font, double larghezza, const QString& rientro) {
    QImage misura(1, 1, QImage::Format_RGB32);
    // Dots per metre from dots per inch: 1200 / 25.4 * 1000 ≈ 47244.
    misura.setDotsPerMeterX(qRound(kDpiMisura / kMmPerPollice * 1000));
    misura.setDotsPerMeterY(qRound(kDpiMisura / kMmPerPollice * 1000));
    const QFontMetricsF metriche(font, &misura);
    // Millimetres to measuring dots. For example, 178 mm gives 178 * 1200 / 25.4 ≈ 8409.
    const double massimo = larghezza * kDpiMisura / kMmPerPollice;
    QStringList righe;
    QString riga;
    for (const QString& parola : testo.split(u' ')) {
        const QString prova = riga.isEmpty() ? parola : riga + u' ' + parola;
        // A word is taken even when too wide if the line is empty or holds only the indent, so no
        // line is left empty. The loop below then cuts it.
        if (metriche.horizontalAdvance(prova) <= massimo || riga.isEmpty() || riga == rientro) {
            riga = prova;
        } else {
            righe << riga;
            riga = rientro + parola;
        }
        // A word wider than the line is cut where it must be.
        while (metriche.horizontalAdvance(riga) > massimo && riga.size() > rientro.size() + 1) {
            qsizetype n = riga.size() - 1;
            while (n > rientro.size() + 1 && metriche.horizontalAdvance(riga.left(n)) > massimo)
                --n;
            righe << riga.left(n);
            riga = rientro + riga.mid(n);
        }
    }
    righe << riga;
    return righe;
}

} // namespace

std::unique_ptr<Report> ReportDatiCliente(const QList<PrenotazioneCliente>& prenotazioni, const QString& ricerca,
                                          const Clock& clock) {
    auto report = std::make_unique<Report>(QStringLiteral("Dati del cliente"));
    report->setPage(QPageSize::A4, QPageLayout::Portrait, QMarginsF(15, 15, 15, 15));
    report->setClock(&clock);
    // The width every object spans. aCapo gets it less kMarginiTesto.
    const double larghezza = report->printableSize().width();

    ReportObject titolo;
    titolo.name = QStringLiteral("txtTitolo");
    titolo.font = reportFont(QStringLiteral("Arial"), 16, true);
    titolo.geometry = QRectF(0, 0, larghezza, 10);
    titolo.setText(QStringLiteral("Dati del cliente"));
    ReportObject sottotitolo;
    sottotitolo.name = QStringLiteral("txtRicerca");
    sottotitolo.font = reportFont(QStringLiteral("Arial"), 10);
    sottotitolo.geometry = QRectF(0, 11, larghezza, 10);
    sottotitolo.lines = {QStringLiteral("Prenotazioni trovate per ") + ricerca + QStringLiteral(": ") +
                             QString::number(prenotazioni.size()) + u'.',
                         QStringLiteral("Dati estratti dagli archivi di Ornelta il ") + FormatDate(clock.now().date()) +
                             QStringLiteral(" alle ore ") + clock.now().time().toString(QStringLiteral("hh:mm")) +
                             u'.'};
    sottotitolo.alignment = Qt::AlignLeft | Qt::AlignTop;
    // 26 leaves room for the subtitle, which starts at 11 and holds two lines.
    ReportBand& testa = report->addBand(QStringLiteral("Titolo"), ReportBand::Kind::Title, 26);
    testa.add(titolo);
    testa.add(sottotitolo);

    const QFont font = reportFont(QStringLiteral("Arial"), 10);
    const QString rientro = QStringLiteral("        ");
    // n numbers the bookings from 1 for their headings. It also keeps each object and band name
    // unique.
    int n = 0;
    for (const PrenotazioneCliente& p : prenotazioni) {
        ReportObject intestazione;
        intestazione.name = QStringLiteral("txtPrenotazione%1").arg(++n);
        intestazione.font = reportFont(QStringLiteral("Arial"), 11, true);
        intestazione.geometry = QRectF(0, 0, larghezza, 6);
        intestazione.background = QColor(0xE8, 0xEE, 0xF4);
        intestazione.setText(QStringLiteral("Prenotazione %1 di %2: archivio %3, posizione %4")
                                 .arg(n)
                                 .arg(prenotazioni.size())
                                 .arg(p.anno)
                                 .arg(p.posizione));
        ReportObject campi;
        campi.name = QStringLiteral("txtCampi%1").arg(n);
        campi.font = font;
        campi.alignment = Qt::AlignLeft | Qt::AlignTop;
        for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c) {
            const QString riga = QString::fromUtf8(TabellaEsportazione::Intestazioni[size_t(c)]) +
                                 QStringLiteral(": ") + p.scheda.field(TabellaEsportazione::Campi[size_t(c)]);
            // simplified() turns newlines and runs of blanks into single spaces. A note over
            // several lines thus flows as one text, and aCapo's split on spaces gets single words.
            campi.lines << aCapo(riga.simplified(), font, larghezza - kMarginiTesto, rientro);
        }
        // The height is the wrapped line count times the pitch, and the band is 5 taller than the
        // block's bottom. allowSplit is set so a band grown this way may be split.
        campi.geometry = QRectF(0, 7, larghezza, double(campi.lines.size()) * campi.linePitch());
        ReportBand& banda = report->addBand(QStringLiteral("Prenotazione%1").arg(n), ReportBand::Kind::Data,
                                            campi.geometry.bottom() + 5);
        banda.allowSplit = true;
        banda.add(intestazione);
        banda.add(campi);
    }
    return report;
}

int ScriviPdf(Report& report, int fd) {
    // The report is prepared here, so callers hand it over unprepared.
    report.prepare();
    QFile file;
    // DontCloseHandle leaves the descriptor to the caller, who still flushes and names it.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return EIO;
    {
        // The writer lives in its own scope so it is destroyed before the flush below.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Ornelta"));
        pdf.setTitle(report.name());
        if (!report.render(pdf))
            return EIO;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return errno != 0 ? errno : EIO;
    return 0;
}
