/*
 * Builds one printable service sheet as a Report. It adds a title band with the covers, a band of
 * column headings, one data band per booking using the column set chosen by Foglio, and footer
 * blocks with the covers per quarter of an hour. The allergen summary goes in the footer on the
 * sala sheet and before the headings on the cucina sheet. Every text object is made by testo, and
 * cell text comes from valore, which reuses the board's state text with its lateness mark.
 */
#include "service/FogliServizio.h"

#include "report/Report.h"
#include "report/ReportFonts.h"
#include "service/RiepilogoServizio.h"

#include <vector>

namespace {

constexpr double kMargine = 8;
constexpr double kRiga = 2.9;     // millimetres per booking
constexpr double kPunti = 7;      // the list's font size
constexpr double kIntesta = 5;    // the columns' headings
// Six quarters per printed line: twelve quarters print as two full lines, and eight as one line of
// six and one of two.
constexpr int kQuartiPerRiga = 6; // quarters of an hour per printed line

const QColor kGrigio(0x70, 0x80, 0x90);
const QColor kAlterna(0xF0, 0xF2, 0xF4);
const QColor kSpenta(0x80, 0x80, 0x80);

// Which booking field a column prints; valore maps each one to its text.
enum class Dato { Ora, Cliente, Telefono, Email, Persone, Tavoli, Stato, Intolleranze, Richieste, Cameriere };

struct Colonna {
    Dato dato;
    const char* titolo;
    double larghezza; // millimetres; a sheet's columns fill the 281 mm of the page
};

// Built once as function statics. The sala widths add up to 10+40+25+38+9+20+26+42+50+21 = 281 and
// the cucina widths to 10+42+10+24+26+70+74+25 = 281, which is the 297 mm of A4 landscape minus
// two 8 mm margins.
const std::vector<Colonna>& colonne(Foglio foglio) {
    static const std::vector<Colonna> sala{
        {Dato::Ora, "Ora", 10},
        {Dato::Cliente, "Cliente", 40},
        {Dato::Telefono, "Telefono", 25},
        {Dato::Email, "E-mail", 38},
        {Dato::Persone, "Pers.", 9},
        {Dato::Tavoli, "Tavoli", 20},
        {Dato::Stato, "Stato", 26},
        {Dato::Intolleranze, "Intolleranze", 42},
        {Dato::Richieste, "Richieste e note", 50},
        {Dato::Cameriere, "Cameriere", 21},
    };
    static const std::vector<Colonna> cucina{
        {Dato::Ora, "Ora", 10},
        {Dato::Cliente, "Cliente", 42},
        {Dato::Persone, "Pers.", 10},
        {Dato::Tavoli, "Tavoli", 24},
        {Dato::Stato, "Stato", 26},
        {Dato::Intolleranze, "Intolleranze", 70},
        {Dato::Richieste, "Richieste e note", 74},
        {Dato::Cameriere, "Cameriere", 25},
    };
    // Any value other than Sala gets the kitchen columns.
    return foglio == Foglio::Sala ? sala : cucina;
}

QString valore(const PrenotazioneServizio& p, Dato dato, const QDate& data, const QDateTime& adesso) {
    switch (dato) {
    case Dato::Ora:
        return p.ora;
    case Dato::Cliente:
        return p.cliente;
    case Dato::Telefono:
        return p.recapito;
    case Dato::Email:
        return p.email;
    case Dato::Persone:
        return QString::number(p.persone);
    case Dato::Tavoli:
        return p.tavoli;
    case Dato::Stato:
        return TestoStatoServizio(p, data, adesso);
    case Dato::Intolleranze:
        return p.intolleranze;
    case Dato::Richieste:
        return p.richieste;
    case Dato::Cameriere:
        return p.cameriere;
    }
    // Reached only for a value outside the enum, which gives an empty cell.
    return {};
}

// Arial at the given size, top-left aligned; callers change the alignment afterwards where they
// need another.
ReportObject testo(const QString& nome, const QRectF& box, const QStringList& righe, double punti, bool grassetto) {
    ReportObject o;
    o.name = nome;
    o.geometry = box;
    o.lines = righe;
    o.font = reportFont(QStringLiteral("Arial"), punti, grassetto);
    o.alignment = Qt::AlignLeft | Qt::AlignTop;
    return o;
}

// A band of lines of text under a heading in bold; its height is that of its lines.
void blocco(Report& report, const QString& nome, ReportBand::Kind tipo, const QString& titolo,
            const QStringList& righe) {
    // The heading is made with zero height first, because its height is one line pitch, which
    // linePitch gives only once the font is set.
    ReportObject intestazione = testo(nome + QStringLiteral("Titolo"), QRectF(0, 1, 281, 0), {titolo}, 8, true);
    const double passo = intestazione.linePitch();
    intestazione.geometry.setHeight(passo);
    // The body starts under the heading, at 1 + pitch, and is one pitch tall per line. The band
    // adds 1 mm above and below: 2 + pitch × (lines + 1). With a 4 mm pitch and three lines, that
    // is 2 + 4 × 4 = 18 mm.
    ReportObject corpo = testo(nome, QRectF(0, 1 + passo, 281, double(righe.size()) * passo), righe, 8, false);
    ReportBand& band = report.addBand(nome, tipo, 2 + passo * double(righe.size() + 1));
    band.add(std::move(intestazione));
    band.add(std::move(corpo));
}

QStringList righeQuarti(const QList<QuartoDOra>& quarti) {
    QStringList righe;
    QStringList riga;
    for (const QuartoDOra& q : quarti) {
        riga << TestoQuarto(q);
        // A line is closed every kQuartiPerRiga quarters; any remainder becomes the last line
        // below.
        if (riga.size() == kQuartiPerRiga) {
            righe << riga.join(QStringLiteral("   |   "));
            riga.clear();
        }
    }
    if (!riga.isEmpty())
        righe << riga.join(QStringLiteral("   |   "));
    // With no quarters the block prints the word nessuno instead of staying empty.
    return righe.isEmpty() ? QStringList{QStringLiteral("nessuno")} : righe;
}

QStringList righeAllergeni(const QList<Allergene>& allergeni) {
    QStringList righe;
    for (const Allergene& a : allergeni)
        righe << TestoAllergene(a);
    // With no intolerances the block prints nessuna.
    return righe.isEmpty() ? QStringList{QStringLiteral("nessuna")} : righe;
}

} // namespace

std::unique_ptr<Report> PreparaFoglio(Foglio foglio, const QDate& data, std::optional<Pasto> pasto,
                                      const QList<PrenotazioneServizio>& prenotazioni, const QDateTime& adesso,
                                      const Clock& clock) {
    // The sheet's name is used both as the report's name and as the start of its title.
    const QString nome = foglio == Foglio::Sala ? QStringLiteral("Foglio di sala") : QStringLiteral("Foglio cucina");
    auto report = std::make_unique<Report>(nome);
    report->setPage(QPageSize::A4, QPageLayout::Landscape, QMarginsF(kMargine, kMargine, kMargine, kMargine));
    report->setClock(&clock);

    // The title, with the covers on its right.
    ReportBand& titolo = report->addBand(QStringLiteral("Titolo"), ReportBand::Kind::Title, 8);
    // The title box spans 0 to 170 mm and the covers box spans 170 to 281 mm, so together they
    // fill the printable width.
    titolo.add(testo(QStringLiteral("txtTitolo"), QRectF(0, 0, 170, 6),
                     {nome + QStringLiteral(" \u00B7 ") + TitoloServizio(data, pasto)}, 11, true));
    ReportObject coperti = testo(QStringLiteral("txtCoperti"), QRectF(170, 1, 111, 5),
                                 {TestoCopertiServizio(ContaCoperti(prenotazioni))}, 8, true);
    coperti.alignment = Qt::AlignRight | Qt::AlignTop;
    titolo.add(std::move(coperti));

    const QString titoloAllergeni = QStringLiteral("Intolleranze (prenotazioni e tavoli)");
    // Computed once and used by whichever of the two placements the sheet takes.
    const QList<Allergene> allergeni = RiepilogoAllergeni(prenotazioni);
    // On the cucina sheet the allergens come before the column headings, as a Title band.
    if (foglio == Foglio::Cucina)
        blocco(*report, QStringLiteral("Allergeni"), ReportBand::Kind::Title, titoloAllergeni,
               righeAllergeni(allergeni));

    // The columns' headings, then one band per booking.
    ReportBand& intestazione = report->addBand(QStringLiteral("Colonne"), ReportBand::Kind::Title, kIntesta);
    // x accumulates the column widths, so each heading starts where the previous one ended: on the
    // sala sheet Cliente starts at 10 and Telefono at 50.
    double x = 0;
    for (const Colonna& c : colonne(foglio)) {
        ReportObject o = testo(QStringLiteral("col") + QString::fromUtf8(c.titolo), QRectF(x, 0.5, c.larghezza, 4),
                               {QString::fromUtf8(c.titolo)}, kPunti, true);
        o.color = Qt::white;
        o.background = kGrigio;
        o.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        intestazione.add(std::move(o));
        x += c.larghezza;
    }
    // One band per booking, in the order given, named Riga1, Riga2 and so on.
    for (qsizetype i = 0; i < prenotazioni.size(); ++i) {
        const PrenotazioneServizio& p = prenotazioni.at(i);
        ReportBand& riga = report->addBand(QStringLiteral("Riga%1").arg(i + 1), ReportBand::Kind::Data, kRiga);
        x = 0;
        for (const Colonna& c : colonne(foglio)) {
            // Only the intolerances column is printed in bold.
            ReportObject o = testo(QString(), QRectF(x, 0, c.larghezza, kRiga), {valore(p, c.dato, data, adesso)},
                                   kPunti, c.dato == Dato::Intolleranze);
            o.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            // Odd indexes, that is the second, fourth and so on, get the alternate shading.
            if (i % 2 == 1)
                o.background = kAlterna;
            // Bookings that OccupaTavolo rejects print grey in every column, while still shaded
            // like the others.
            if (!OccupaTavolo(p.tipoStato))
                o.color = kSpenta;
            riga.add(std::move(o));
            x += c.larghezza;
        }
    }

    // The quarter-of-an-hour block is in the footer of both sheets.
    blocco(*report, QStringLiteral("Quarti"), ReportBand::Kind::Footer,
           QStringLiteral("Nuovi coperti per quarto d'ora"), righeQuarti(CopertiPerQuarto(prenotazioni)));
    if (foglio == Foglio::Sala)
        blocco(*report, QStringLiteral("Allergeni"), ReportBand::Kind::Footer, titoloAllergeni,
               righeAllergeni(allergeni));
    ReportObject stampa = testo(QStringLiteral("txtStampa"), QRectF(0, 1, 281, 4),
                                {QStringLiteral("Stampa eseguita in data ")}, 7, false);
    stampa.printDate = true;
    report->addBand(QStringLiteral("Piede"), ReportBand::Kind::Footer, 5).add(std::move(stampa));
    report->prepare();
    return report;
}
