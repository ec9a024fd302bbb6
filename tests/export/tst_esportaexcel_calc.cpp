// Opens the exported pair in real spreadsheet programs and checks that every cell arrives as text, exactly as the
// grid holds it: both files in LibreOffice Calc (converted headless to flat OpenDocument sheets), the workbook in
// Gnumeric (converted by ssconvert to its own XML, which names each cell's type).
#include "export/EsportaFogli.h"
#include "export/TabellaEsportazione.h"
#include "register/archive/Archivio.h"

#include <QDir>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

struct Cella {
    QString tipo;  // office:value-type, empty for an empty cell
    QString testo; // the paragraphs' text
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

} // namespace

class TestEsportaExcelCalc final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void xlsInLibreOffice();
    void xlsxInLibreOffice();
    void xlsxInGnumeric();

private:
    // Compares the rows read by a program with the grid's texts; where a program cannot carry a text (the
    // awkward row), with what it was measured to read instead.
    void confronta(const QList<QList<Cella>>& righe, const QString& stringa, const QStringList& strana);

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
}

void TestEsportaExcelCalc::confronta(const QList<QList<Cella>>& righe, const QString& stringa,
                                     const QStringList& strana) {
    QCOMPARE(righe.size(), 1 + m_attese.size());
    for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c)
        QCOMPARE(righe[0][c].testo, QString::fromUtf8(TabellaEsportazione::Intestazioni[c]));
    for (int r = 0; r < m_attese.size(); ++r) {
        QCOMPARE(righe[r + 1].size(), TabellaEsportazione::NumeroColonne);
        for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c) {
            const Cella& cella = righe[r + 1][c];
            const QString dove = quale(r + 2, c);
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
        const QString errore = esegui(
            soffice,
            {QStringLiteral("-env:UserInstallation=") +
                 QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profilo"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
             QStringLiteral("fods"), QStringLiteral("--outdir"), uscita,
             m_dir.filePath(QStringLiteral("Prenotazioni_Tavoli.xls")), m_dir.filePath(QStringLiteral("Libro.xlsx"))},
            env);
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
    confronta(righe, QStringLiteral("string"), rigaStrana(&Strana::xlsxCalc));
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
    confronta(righe, QStringLiteral("60"), rigaStrana(&Strana::xlsxGnumeric));
    // Gnumeric, measured: three quarters of a point per pixel of the grid.
    confrontaLarghezze(larghezzeGnumeric(xml, TabellaEsportazione::NumeroColonne), 0.75);
}

QTEST_GUILESS_MAIN(TestEsportaExcelCalc)
#include "tst_esportaexcel_calc.moc"
