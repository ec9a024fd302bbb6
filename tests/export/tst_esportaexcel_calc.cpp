// Opens the exported pair in real spreadsheet programs and checks what each cell arrives as: in the .xls every cell
// as text, exactly as the grid holds it; in the workbook the same texts, but the dates, the persons and the amounts as
// dates and numbers, which a sum adds up. Both files in LibreOffice Calc (converted headless to flat OpenDocument
// sheets), the workbook in Gnumeric (converted by ssconvert to its own XML, which names each cell's type) and in
// openpyxl, as a script would read it; and the workbook with a row of sums in both programs.
#include "export/EsportaFogli.h"
#include "export/TabellaEsportazione.h"
#include "register/archive/Archivio.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>
#include <functional>

namespace {

struct Cella {
    QString tipo;   // office:value-type, empty for an empty cell
    QString testo;  // the paragraphs' text
    QString valore; // a number's or a date's value
    bool formula = false;
};

// The text of the cell being read, with the OpenDocument space, tab and line elements spelled out.
QString testoCella(QXmlStreamReader& xml) {
    QString out;
    int paragrafi = 0;
    int profondita = 1;
    int inParagrafo = 0; // the layout's own white space between elements is not text
    while (profondita > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++profondita;
            if (xml.qualifiedName() == QLatin1String("text:p")) {
                ++inParagrafo;
                if (paragrafi++ > 0)
                    out += u'\n';
            } else if (xml.qualifiedName() == QLatin1String("text:s")) {
                out += QString(qMax(1, xml.attributes().value(QLatin1String("text:c")).toInt()), u' ');
            } else if (xml.qualifiedName() == QLatin1String("text:tab")) {
                out += u'\t';
            } else if (xml.qualifiedName() == QLatin1String("text:line-break")) {
                out += u'\n';
            }
            break;
        case QXmlStreamReader::EndElement:
            --profondita;
            if (xml.qualifiedName() == QLatin1String("text:p"))
                --inParagrafo;
            break;
        case QXmlStreamReader::Characters:
            if (inParagrafo > 0)
                out += xml.text();
            break;
        default:
            break;
        }
    }
    return out;
}

// The first sheet's rows, each cut to its first `colonne` cells; trailing empty rows are left out.
QList<QList<Cella>> leggiFoglio(const QString& path, int colonne, QString* errore) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *errore = f.errorString();
        return {};
    }
    QXmlStreamReader xml(&f);
    QList<QList<Cella>> righe;
    bool inTabella = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.qualifiedName() == QLatin1String("table:table") && inTabella)
            break;
        if (!xml.isStartElement())
            continue;
        const auto nome = xml.qualifiedName();
        if (nome == QLatin1String("table:table")) {
            inTabella = true;
        } else if (inTabella && nome == QLatin1String("table:table-row")) {
            righe.append(QList<Cella>());
        } else if (inTabella &&
                   (nome == QLatin1String("table:table-cell") || nome == QLatin1String("table:covered-table-cell"))) {
            const auto attr = xml.attributes();
            Cella c;
            c.tipo = attr.value(QLatin1String("office:value-type")).toString();
            c.formula = attr.hasAttribute(QLatin1String("table:formula"));
            c.valore =
                attr.value(attr.hasAttribute(QLatin1String("office:date-value")) ? QLatin1String("office:date-value")
                                                                                 : QLatin1String("office:value"))
                    .toString();
            const int ripetute = qMax(1, attr.value(QLatin1String("table:number-columns-repeated")).toInt());
            c.testo = testoCella(xml);
            for (int i = 0; i < ripetute && righe.last().size() < colonne; ++i)
                righe.last().append(c);
        }
    }
    if (xml.hasError())
        *errore = xml.errorString();
    auto vuota = [](const QList<Cella>& r) {
        return std::all_of(r.begin(), r.end(), [](const Cella& c) { return c.tipo.isEmpty() && c.testo.isEmpty(); });
    };
    while (!righe.isEmpty() && vuota(righe.last()))
        righe.removeLast();
    return righe;
}

// Runs a converter and waits for it; empty when it went well, else what went wrong with its output, which `log`
// receives in any case.
QString esegui(const QString& programma, const QStringList& argomenti, const QProcessEnvironment& env,
               QString* registro = nullptr) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    if (!p.waitForStarted(30000))
        return p.errorString();
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished(5000);
        return programma + QStringLiteral(" did not finish within four minutes");
    }
    const QString log = QString::fromLocal8Bit(p.readAll());
    if (registro)
        *registro = log;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programma + QStringLiteral(" failed: ") + log;
    return {};
}

// The cells of a Gnumeric workbook's first sheet by row and column: each cell's value type and text.
QMap<QPair<int, int>, Cella> leggiGnumeric(const QByteArray& xml, QString* errore) {
    QXmlStreamReader r(xml);
    QMap<QPair<int, int>, Cella> celle;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == QLatin1String("Sheet"))
            break;
        if (!r.isStartElement() || r.name() != QLatin1String("Cell"))
            continue;
        const auto a = r.attributes();
        const QPair<int, int> dove(a.value(QLatin1String("Row")).toInt(), a.value(QLatin1String("Col")).toInt());
        Cella c;
        c.tipo = a.value(QLatin1String("ValueType")).toString();
        // A formula is stored as its text with no value type.
        c.formula = c.tipo.isEmpty();
        c.testo = r.readElementText();
        celle.insert(dove, c);
    }
    if (r.hasError())
        *errore = r.errorString();
    return celle;
}

// The width of each of the first `colonne` columns of a flat OpenDocument sheet, in points.
QList<double> larghezzeLibreOffice(const QString& path, int colonne) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&f);
    QHash<QString, double> stili; // column style -> width in points
    QString stile;
    QList<double> larghezze;
    while (!xml.atEnd() && larghezze.size() < colonne) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.qualifiedName() == QLatin1String("style:style")) {
            stile = a.value(QLatin1String("style:name")).toString();
        } else if (xml.qualifiedName() == QLatin1String("style:table-column-properties")) {
            const QString w = a.value(QLatin1String("style:column-width")).toString();
            if (w.endsWith(QLatin1String("cm")))
                stili.insert(stile, w.chopped(2).toDouble() / 2.54 * 72);
            else if (w.endsWith(QLatin1String("in")))
                stili.insert(stile, w.chopped(2).toDouble() * 72);
        } else if (xml.qualifiedName() == QLatin1String("table:table-column")) {
            const int n = qMax(1, a.value(QLatin1String("table:number-columns-repeated")).toInt());
            for (int i = 0; i < n && larghezze.size() < colonne; ++i)
                larghezze << stili.value(a.value(QLatin1String("table:style-name")).toString(), -1);
        }
    }
    return larghezze;
}

// The same from a Gnumeric workbook's first sheet, its columns listed with a count of equal neighbours; -1 for a
// column of the default width.
QList<double> larghezzeGnumeric(const QByteArray& xml, int colonne) {
    QXmlStreamReader r(xml);
    QList<double> larghezze(colonne, -1);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == QLatin1String("Cols"))
            break;
        if (!r.isStartElement() || r.name() != QLatin1String("ColInfo"))
            continue;
        const auto a = r.attributes();
        const int n = qMax(1, a.value(QLatin1String("Count")).toInt());
        for (int i = 0; i < n; ++i)
            if (const int c = a.value(QLatin1String("No")).toInt() + i; c < colonne)
                larghezze[c] = a.value(QLatin1String("Unit")).toDouble();
    }
    return larghezze;
}

// A text no format carries whole, and what each program was measured to read of it.
struct Strana {
    int colonna;
    QString griglia;
    QString xlsCalc;
    QString xlsxCalc;
    QString xlsxGnumeric;
};

// NUL is left out of both files. HTML cannot carry a tab (LibreOffice reads its reference as a blank), the other
// control characters (written as U+FFFD) nor the five bytes Windows-1252 leaves undefined (their references read as
// U+FFFD). The workbook carries the tab, U+0081, DEL and a text that looks like one of the format's _xHHHH_ escapes;
// the other control characters are such escapes, which LibreOffice decodes and then drops, and Gnumeric does not decode
// at all (nor the escaped underscore). A stored line break, CR LF or a lone CR or LF, is one clean line break in
// the workbook for both readers.
const QList<Strana> kStrane = {
    {0, QStringLiteral("a\tb"), QStringLiteral("a b"), QStringLiteral("a\tb"), QStringLiteral("a\tb")},
    {2, QStringLiteral("uno\r\ndue"), QStringLiteral("uno\ndue"), QStringLiteral("uno\ndue"),
     QStringLiteral("uno\ndue")},
    {3, QStringLiteral("x_x0041_y"), QStringLiteral("x_x0041_y"), QStringLiteral("x_x0041_y"),
     QStringLiteral("x_x005F_x0041_y")},
    {4, QStringLiteral("a\u0001b"), QStringLiteral("a\uFFFDb"), QStringLiteral("ab"), QStringLiteral("a_x0001_b")},
    {6, QStringLiteral("a\u0081b"), QStringLiteral("a\uFFFDb"), QStringLiteral("a\u0081b"), QStringLiteral("a\u0081b")},
    {7, QStringLiteral("a\u0000b"), QStringLiteral("ab"), QStringLiteral("ab"), QStringLiteral("ab")},
    {8, QStringLiteral("a\u007Fb"), QStringLiteral("a\u007Fb"), QStringLiteral("a\u007Fb"), QStringLiteral("ab")},
    {10, QStringLiteral("uno\rdue"), QStringLiteral("uno\ndue"), QStringLiteral("uno\ndue"),
     QStringLiteral("uno\ndue")},
    {11, QStringLiteral("uno\ndue"), QStringLiteral("uno\ndue"), QStringLiteral("uno\ndue"),
     QStringLiteral("uno\ndue")},
    {9, QStringLiteral("a\u000Bb"), QStringLiteral("a\uFFFDb"), QStringLiteral("ab"), QStringLiteral("a_x000B_b")},
    {15, QStringLiteral("dopo"), QStringLiteral("dopo"), QStringLiteral("dopo"), QStringLiteral("dopo")},
};

QStringList rigaStrana(QString Strana::*lettura) {
    QStringList out(TabellaEsportazione::NumeroColonne);
    for (const Strana& s : kStrane)
        out[s.colonna] = s.*lettura;
    return out;
}

QString quale(int riga, int colonna) {
    return QStringLiteral("row %1, column %2").arg(riga).arg(colonna + 1);
}

// The cells of the grid the workbook holds as dates and numbers (row of the grid, column): the date of the booking
// (also as its number of days since 1900, as the workbook stores it), the persons, the amount paid. The rest of the
// grid's texts stay texts there, those of these columns too: "1e5" persons, a "€ 1.234,50" amount, "dopo".
struct Numerica {
    int riga;
    int colonna;
    QString data; // dd/mm/yyyy, or empty for a number
    double numero;
};
const QList<Numerica> kNumeriche = {
    {0, 0, QStringLiteral("07/03/2024"), 45358},
    {0, 5, {}, 7},
    {0, 15, {}, 11.5},
    {1, 0, QStringLiteral("31/12/2024"), 45657},
    {1, 5, {}, 0},
    {1, 15, {}, 0},
    {2, 0, QStringLiteral("01/01/2024"), 45292},
    {4, 0, QStringLiteral("02/01/2024"), 45293},
    {4, 15, {}, 0},
};

const Numerica* numerica(int riga, int colonna) {
    for (const Numerica& n : kNumeriche)
        if (n.riga == riga && n.colonna == colonna)
            return &n;
    return nullptr;
}

// What a reader makes of one of those cells.
using LetturaNumerica = std::function<Cella(const Numerica&)>;

// LibreOffice: a date with its day's value, shown as written; the persons a number; the amount euros, shown under the
// Italian locale with the comma and two decimals.
Cella inLibreOffice(const Numerica& n) {
    if (!n.data.isEmpty())
        return {QStringLiteral("date"), n.data,
                QDate::fromString(n.data, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate)};
    if (n.colonna == 5)
        return {QStringLiteral("float"), QString::number(n.numero), QString::number(n.numero)};
    return {QStringLiteral("currency"), QStringLiteral("€ ") + QLocale(QLocale::Italian).toString(n.numero, 'f', 2),
            QString::number(n.numero)};
}

// Gnumeric: every one a floating point number (its type 40), the date its day's number.
Cella inGnumeric(const Numerica& n) {
    return {QStringLiteral("40"), QString::number(n.numero), {}};
}

// Runs the openpyxl reader on a workbook (and makes its copy with sums when asked); the cells it read, or the reason
// why it could not.
QJsonArray leggiConOpenpyxl(const QString& xlsx, const QString& conSomme, QString* errore) {
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo::exists(python))
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QProcess p;
    QStringList argomenti{QStringLiteral(ORNELTA_SOURCE_DIR "/tests/export/celle_xlsx.py"), xlsx};
    if (!conSomme.isEmpty())
        argomenti << conSomme;
    p.start(python, argomenti);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        *errore = QStringLiteral("python3 did not run");
        return {};
    }
    if (p.exitCode() == 3) {
        *errore = QStringLiteral("openpyxl missing: scripts/deps --tests installs python3-openpyxl");
        return {};
    }
    if (p.exitCode() != 0) {
        *errore = QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace

class TestEsportaExcelCalc final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void xlsInLibreOffice();
    void xlsxInLibreOffice();
    void xlsxInGnumeric();
    void xlsxInOpenpyxl();
    void sommeInLibreOffice();
    void sommeInGnumeric();

private:
    // Compares the rows read by a program with the grid's texts; where a program cannot carry a text (the
    // awkward row), with what it was measured to read instead; and, for the workbook, its dates and numbers with what
    // the program makes of them.
    void confronta(const QList<QList<Cella>>& righe, const QString& stringa, const QStringList& strana,
                   const LetturaNumerica& numeriche = {});
    // The workbook with a row of sums under the persons and the amounts, made by openpyxl; empty without it.
    QString m_somme;

    QTemporaryDir m_dir;
    // Each column's width in the grid, in pixels; whatever the locale, the workbook carries them to the readers.
    void confrontaLarghezze(const QList<double>& lette, double puntiPerPixel);

    LarghezzeColonne m_larghezze = {150, 150, 180, 250, 200, 120, 200, 250, 300, 300, 300, 250, 250, 300, 150, 150};
    QList<QStringList> m_attese; // the grid's text of each row, in the sheet's order
    int m_strana = -1;           // the row of texts no format carries whole
};

void TestEsportaExcelCalc::initTestCase() {
    QVERIFY(m_dir.isValid());
    const QString lunga = QStringLiteral("Nota lunga: ") + QString(238, u'x');
    QCOMPARE(lunga.size(), 250);
    // Each booking fills the sixteen columns; the values are those a spreadsheet likes to reinterpret.
    m_attese = {
        {QStringLiteral("07/03/2024"), QStringLiteral("20:30"), QStringLiteral("Confermata"),
         QStringLiteral("A<B> & figli"), QStringLiteral("0612345678"), QStringLiteral("007"), QStringLiteral("Cena"),
         QStringLiteral("a@b.it"), QStringLiteral("=1+1"), QStringLiteral("glutine; 1/2 porzione"),
         QStringLiteral("Caffè però"), QStringLiteral("1.234"), QStringLiteral("Luca"),
         QStringLiteral("prezzo € 30 — “ok”"), QStringLiteral("22:15"), QStringLiteral("11,50")},
        {QStringLiteral("31/12/2024"), QStringLiteral("09:05"), QStringLiteral("Da confermare"),
         QStringLiteral("Жанна"), QStringLiteral("+39 06 123"), QStringLiteral("0"), QStringLiteral("Pranzo"),
         QString(), QStringLiteral("-5"), QStringLiteral("3e5"), QStringLiteral("VERO"), QStringLiteral("1/2"),
         QStringLiteral("<script>"), QStringLiteral("&amp;"), QStringLiteral("00:00"), QStringLiteral("0,00")},
        {QStringLiteral("01/01/2024"), QStringLiteral("13:00"), QStringLiteral("Annullata"),
         QStringLiteral("Rossi   Mario"), QStringLiteral("06  1234 567"), QStringLiteral("1e5"),
         QStringLiteral("Bar & Co."), QStringLiteral("A<B> Rossi"), QStringLiteral("àèéìòù ÀÈ"),
         QStringLiteral("=SUM(A1:A2)"), QStringLiteral("TRUE"), QStringLiteral("12%"), QStringLiteral("Łukasz"), lunga,
         QStringLiteral("1:05"), QStringLiteral("€ 1.234,50")},
        rigaStrana(&Strana::griglia),
        {QStringLiteral("02/01/2024"), QString(), QString(), QStringLiteral("ultima"), QString(), QString(), QString(),
         QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
         QStringLiteral("0,00")},
    };
    m_strana = 3;
    const QString archivio = m_dir.filePath(QStringLiteral("2024.tav"));
    {
        TArchivio a;
        QVERIFY(a.Apri(archivio));
        for (const QStringList& valori : m_attese) {
            TScheda s;
            for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c)
                s.setField(TabellaEsportazione::Campi[c], valori[c]);
            QVERIFY(a.Accoda(s));
        }
        QVERIFY(a.Chiudi());
    }
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    // Windows-1252 has no Cyrillic nor Ł: only typing into the grid brings them, and the files must still carry them.
    tabella.modifica(1, 3, m_attese[1][3]);
    tabella.modifica(2, 12, m_attese[2][12]);
    QString errore;
    QVERIFY2(EsportaFogli(tabella, m_dir.path() + u'/', m_larghezze, &errore), qPrintable(errore));
    // The sums a manager adds under the columns, written by openpyxl into a copy.
    const QString somme = m_dir.filePath(QStringLiteral("Somme.xlsx"));
    leggiConOpenpyxl(m_dir.filePath(QStringLiteral("Prenotazioni_Tavoli.xlsx")), somme, &errore);
    if (QFileInfo::exists(somme))
        m_somme = somme;
}

void TestEsportaExcelCalc::confronta(const QList<QList<Cella>>& righe, const QString& stringa,
                                     const QStringList& strana, const LetturaNumerica& numeriche) {
    QCOMPARE(righe.size(), 1 + m_attese.size());
    for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c)
        QCOMPARE(righe[0][c].testo, QString::fromUtf8(TabellaEsportazione::Intestazioni[c]));
    for (int r = 0; r < m_attese.size(); ++r) {
        QCOMPARE(righe[r + 1].size(), TabellaEsportazione::NumeroColonne);
        for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c) {
            const Cella& cella = righe[r + 1][c];
            const QString dove = quale(r + 2, c);
            if (const Numerica* n = numerica(r, c); n && numeriche) {
                const Cella attesa = numeriche(*n);
                QVERIFY2(cella.tipo == attesa.tipo, qPrintable(dove + u' ' + cella.tipo));
                QVERIFY2(cella.testo == attesa.testo, qPrintable(dove + QStringLiteral(": ") + cella.testo));
                if (!attesa.valore.isEmpty())
                    QVERIFY2(cella.valore == attesa.valore, qPrintable(dove + QStringLiteral(": ") + cella.valore));
                continue;
            }
            const QString attesa = r == m_strana ? strana[c] : m_attese[r][c];
            QVERIFY2(!cella.formula, qPrintable(dove));
            QVERIFY2(cella.testo == attesa, qPrintable(dove + QStringLiteral(": ") +
                                                       QString::fromLatin1(cella.testo.toUtf8().toPercentEncoding())));
            if (!attesa.isEmpty())
                QVERIFY2(cella.tipo == stringa, qPrintable(dove + u' ' + cella.tipo));
        }
    }
}

void TestEsportaExcelCalc::confrontaLarghezze(const QList<double>& lette, double puntiPerPixel) {
    QCOMPARE(lette.size(), TabellaEsportazione::NumeroColonne);
    for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c) {
        const double attesa = m_larghezze[static_cast<size_t>(c)] * puntiPerPixel;
        QVERIFY2(qAbs(lette[c] - attesa) <= 0.5,
                 qPrintable(QStringLiteral("column %1: %2 pt, expected %3").arg(c + 1).arg(lette[c]).arg(attesa)));
    }
}

void TestEsportaExcelCalc::xlsInLibreOffice() {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("soffice not found: install libreoffice-calc-nogui to check the files in a real spreadsheet program");
    // Both files in one run of LibreOffice, which takes long to start; the workbook under another name, since both
    // become a .fods of their name.
    const QString uscita = m_dir.filePath(QStringLiteral("calc"));
    if (!QDir(uscita).exists()) {
        QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("Prenotazioni_Tavoli.xlsx")),
                            m_dir.filePath(QStringLiteral("Libro.xlsx"))));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Under an Italian locale an unmarked "11,50" would become a number.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        QStringList argomenti{QStringLiteral("-env:UserInstallation=") +
                                  QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profilo"))).toString(),
                              QStringLiteral("--headless"),
                              QStringLiteral("--norestore"),
                              QStringLiteral("--convert-to"),
                              QStringLiteral("fods"),
                              QStringLiteral("--outdir"),
                              uscita,
                              m_dir.filePath(QStringLiteral("Prenotazioni_Tavoli.xls")),
                              m_dir.filePath(QStringLiteral("Libro.xlsx"))};
        // The workbook with its sums too, when openpyxl made it.
        if (!m_somme.isEmpty())
            argomenti << m_somme;
        const QString errore = esegui(soffice, argomenti, env);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
    }
    QString errore;
    const auto righe = leggiFoglio(uscita + QStringLiteral("/Prenotazioni_Tavoli.fods"), 16, &errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    confronta(righe, QStringLiteral("string"), rigaStrana(&Strana::xlsCalc));
}

void TestEsportaExcelCalc::xlsxInLibreOffice() {
    const QString fods = m_dir.filePath(QStringLiteral("calc/Libro.fods"));
    if (!QFile::exists(fods))
        xlsInLibreOffice();
    if (QTest::currentTestFailed())
        return;
    QString errore;
    const auto righe = leggiFoglio(fods, 16, &errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    confronta(righe, QStringLiteral("string"), rigaStrana(&Strana::xlsxCalc), inLibreOffice);
    // LibreOffice, measured: a point per pixel of the grid (its Calibri stand-in has 7-point digits).
    confrontaLarghezze(larghezzeLibreOffice(fods, TabellaEsportazione::NumeroColonne), 1.0);
}

void TestEsportaExcelCalc::xlsxInGnumeric() {
    const QString ssconvert = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
    if (ssconvert.isEmpty())
        QSKIP("ssconvert not found: install gnumeric to check the workbook in a second spreadsheet program");
    const QString gnumeric = m_dir.filePath(QStringLiteral("Libro.gnumeric"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    // Under the Italian locale, where a number written with a comma is no number to Gnumeric.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
    QString registro;
    QString errore =
        esegui(ssconvert, {m_dir.filePath(QStringLiteral("Prenotazioni_Tavoli.xlsx")), gnumeric}, env, &registro);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    // Gnumeric names what it could not read ("Invalid number '0,3' for attribute footer") and reads on; it also
    // notes the DEL of the awkward row, which it drops.
    QVERIFY2(!registro.contains(QStringLiteral("Invalid")), qPrintable(registro));
    // Gnumeric's own format is gzip-compressed XML.
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), gnumeric});
    QVERIFY(gzip.waitForFinished(60000));
    const QByteArray xml = gzip.readAllStandardOutput();
    const auto celle = leggiGnumeric(xml, &errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));

    QList<QList<Cella>> righe;
    for (int r = 0; r <= m_attese.size(); ++r) {
        righe.append(QList<Cella>());
        for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c)
            righe.last().append(celle.value({r, c}));
    }
    QCOMPARE(celle.lastKey().first, m_attese.size());
    // Gnumeric's type for a string.
    confronta(righe, QStringLiteral("60"), rigaStrana(&Strana::xlsxGnumeric), inGnumeric);
    // Gnumeric, measured: three quarters of a point per pixel of the grid.
    confrontaLarghezze(larghezzeGnumeric(xml, TabellaEsportazione::NumeroColonne), 0.75);
}

// As a script reads the workbook: the dates as dates in the dd/mm/yyyy format, the persons whole numbers, the amounts
// numbers in euros with two decimals; every other cell, the times among them, a text.
void TestEsportaExcelCalc::xlsxInOpenpyxl() {
    QString errore;
    const QJsonArray celle = leggiConOpenpyxl(m_dir.filePath(QStringLiteral("Prenotazioni_Tavoli.xlsx")), {}, &errore);
    if (errore.startsWith(QLatin1String("openpyxl missing")) || errore == QLatin1String("python3 did not run"))
        QSKIP(qPrintable(errore));
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QHash<QString, QJsonObject> perCella;
    for (const QJsonValue& c : celle)
        perCella.insert(c[QLatin1String("cella")].toString(), c.toObject());
    for (int r = 0; r < m_attese.size(); ++r) {
        for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c) {
            const QString dove = QChar(u'A' + c) + QString::number(r + 2);
            const QJsonObject cella = perCella.value(dove);
            const QString genere = cella[QLatin1String("genere")].toString();
            const QString formato = cella[QLatin1String("formato")].toString();
            const Numerica* n = numerica(r, c);
            if (!n) {
                QVERIFY2(cella.isEmpty() || genere == QLatin1String("testo"), qPrintable(dove + u' ' + genere));
                if (!cella.isEmpty())
                    QVERIFY2(formato == QLatin1String("@"), qPrintable(dove + u' ' + formato));
                continue;
            }
            if (!n->data.isEmpty()) {
                QVERIFY2(genere == QLatin1String("data"), qPrintable(dove + u' ' + genere));
                QCOMPARE(cella[QLatin1String("valore")].toString(), n->data);
                QCOMPARE(formato, QStringLiteral("dd/mm/yyyy"));
                continue;
            }
            QVERIFY2(genere == QLatin1String("numero"), qPrintable(dove + u' ' + genere));
            QCOMPARE(cella[QLatin1String("valore")].toDouble(), n->numero);
            QCOMPARE(formato, c == 5 ? QStringLiteral("0") : QStringLiteral("[$€-410] #,##0.00"));
        }
    }
    // The times stay texts.
    QCOMPARE(perCella.value(QStringLiteral("B2"))[QLatin1String("valore")].toString(), QStringLiteral("20:30"));
    QCOMPARE(perCella.value(QStringLiteral("O2"))[QLatin1String("genere")].toString(), QStringLiteral("testo"));
}

// The sums under the persons and the amounts, worked out by LibreOffice: 7 persons, € 11,50 (the texts left out).
void TestEsportaExcelCalc::sommeInLibreOffice() {
    if (m_somme.isEmpty())
        QSKIP("openpyxl missing: scripts/deps --tests installs python3-openpyxl");
    const QString fods = m_dir.filePath(QStringLiteral("calc/Somme.fods"));
    if (!QFile::exists(fods))
        xlsInLibreOffice();
    if (QTest::currentTestFailed())
        return;
    QString errore;
    const auto righe = leggiFoglio(fods, 16, &errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QCOMPARE(righe.size(), 2 + m_attese.size());
    const QList<Cella>& somme = righe.last();
    QVERIFY(somme[5].formula && somme[15].formula);
    QCOMPARE(somme[5].valore.toDouble(), 7.0);
    QCOMPARE(somme[15].valore.toDouble(), 11.5);
}

// And by Gnumeric, recalculating the workbook as it converts it to a list of values.
void TestEsportaExcelCalc::sommeInGnumeric() {
    if (m_somme.isEmpty())
        QSKIP("openpyxl missing: scripts/deps --tests installs python3-openpyxl");
    const QString ssconvert = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
    if (ssconvert.isEmpty())
        QSKIP("ssconvert not found: install gnumeric to check the workbook in a second spreadsheet program");
    const QString csv = m_dir.filePath(QStringLiteral("somme.csv"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const QString errore = esegui(ssconvert, {QStringLiteral("--recalc"), m_somme, csv}, env);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The sums' row is the last; the rows above hold texts on several lines.
    const QList<QByteArray> somme = f.readAll().trimmed().split('\n').last().split(',');
    QCOMPARE(somme.value(5), QByteArray("7"));
    QCOMPARE(somme.value(15), QByteArray("11.5"));
}

QTEST_GUILESS_MAIN(TestEsportaExcelCalc)
#include "tst_esportaexcel_calc.moc"
