// Opens an exported file in LibreOffice Calc (converted headless to a flat OpenDocument sheet) and checks that every
// cell arrives as text, exactly as stored.
#include "export/EsportaExcel.h"
#include "export/TabellaEsportazione.h"
#include "register/Archivio.h"

#include <QDir>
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

} // namespace

class TestEsportaExcelCalc final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyCellArrivesAsStoredText();
};

void TestEsportaExcelCalc::everyCellArrivesAsStoredText() {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("soffice not found: install libreoffice-calc-nogui to check the file in a real spreadsheet program");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Each booking fills the sixteen columns; the values are those a spreadsheet likes to reinterpret.
    const QList<QStringList> attese = {
        {QStringLiteral("07/03/2024"), QStringLiteral("20:30"), QStringLiteral("Confermata"),
         QStringLiteral("A<B> & figli"), QStringLiteral("0612345678"), QStringLiteral("007"), QStringLiteral("Cena"),
         QStringLiteral("a@b.it"), QStringLiteral("=1+1"), QStringLiteral("glutine; 1/2 porzione"),
         QStringLiteral("Caffè però"), QStringLiteral("1.234"), QStringLiteral("Luca"),
         QStringLiteral("prezzo € 30 — “ok”"), QStringLiteral("22:15"), QStringLiteral("11,50")},
        {QStringLiteral("31/12/2024"), QStringLiteral("09:05"), QStringLiteral("Da confermare"),
         QStringLiteral("Жанна"), QStringLiteral("+39 06 123"), QStringLiteral("0"), QStringLiteral("Pranzo"),
         QString(), QStringLiteral("-5"), QStringLiteral("3e5"), QStringLiteral("VERO"), QStringLiteral("1/2"),
         QStringLiteral("<script>"), QStringLiteral("&amp;"), QStringLiteral("00:00"), QStringLiteral("0,00")},
    };
    const QString archivio = dir.filePath(QStringLiteral("2024.tav"));
    {
        TArchivio a;
        QVERIFY(a.Apri(archivio));
        for (const QStringList& valori : attese) {
            TScheda s;
            for (int c = 0; c < TabellaEsportazione::NumeroColonne; ++c)
                s.setField(TabellaEsportazione::Campi[c], valori[c]);
            QVERIFY(a.Accoda(s));
        }
        QVERIFY(a.Chiudi());
    }
    TabellaEsportazione tabella;
    QVERIFY(tabella.carica(archivio));
    // Windows-1252 has no Cyrillic: only typing into the grid brings it, and the file must still carry it.
    tabella.modifica(1, 3, attese[1][3]);
    const QString file = PercorsoEsportazione(dir.path() + u'/');
    QVERIFY(EsportaExcel(tabella, file));

    const QString uscita = dir.filePath(QStringLiteral("out"));
    QProcess calc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Under an Italian locale an unmarked "11,50" would become a number.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
    env.insert(QStringLiteral("HOME"), dir.path());
    calc.setProcessEnvironment(env);
    calc.setProcessChannelMode(QProcess::MergedChannels);
    calc.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                             QUrl::fromLocalFile(dir.filePath(QStringLiteral("profilo"))).toString(),
                         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                         QStringLiteral("fods"), QStringLiteral("--outdir"), uscita, file});
    QVERIFY2(calc.waitForStarted(30000), qPrintable(calc.errorString()));
    if (!calc.waitForFinished(240000)) {
        calc.kill();
        calc.waitForFinished(5000);
        QFAIL("soffice did not finish the conversion within four minutes");
    }
    const QString log = QString::fromLocal8Bit(calc.readAll());
    QVERIFY2(calc.exitStatus() == QProcess::NormalExit && calc.exitCode() == 0, qPrintable(log));

    QString errore;
    const auto righe = leggiFoglio(uscita + QStringLiteral("/Prenotazioni_Tavoli.fods"), 16, &errore);
    QVERIFY2(errore.isEmpty(), qPrintable(errore + u'\n' + log));
    QCOMPARE(righe.size(), 1 + attese.size());
    QCOMPARE(righe[0][0].testo, QStringLiteral("Giorno arrivo"));
    QCOMPARE(righe[0][15].testo, QStringLiteral("Totale pagato"));
    for (int r = 0; r < attese.size(); ++r) {
        QCOMPARE(righe[r + 1].size(), 16);
        for (int c = 0; c < 16; ++c) {
            const Cella& cella = righe[r + 1][c];
            const QString dove = QStringLiteral("row %1, column %2").arg(r + 1).arg(c + 1);
            QVERIFY2(!cella.formula, qPrintable(dove));
            QVERIFY2(cella.testo == attese[r][c], qPrintable(dove + u' ' + cella.testo));
            if (!attese[r][c].isEmpty())
                QVERIFY2(cella.tipo == QLatin1String("string"), qPrintable(dove + u' ' + cella.tipo));
        }
    }
}

QTEST_GUILESS_MAIN(TestEsportaExcelCalc)
#include "tst_esportaexcel_calc.moc"
