/*
 * Runs the program once for each kind of start-up and drives its real windows with mouse clicks.
 * Each row of corsa_data gives the command line, the environment, the folder of the executable and
 * the data and file folders expected. corsa builds a fake install tree and a portable folder in a
 * temporary folder, takes a snapshot of the install tree, and asks DecidiCartelle for the folders.
 * It then logs in, saves a booking, exports and opens the guide. Last, it checks where the files
 * landed, that the install tree is unchanged, and that only the expected data folder exists.
 */
#include "access/PasswordIniziale.h"
#include "app/Cartelle.h"
#include "app/Programma.h"
#include "support/TestServizi.h"
#include "widgets/Widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Every file and folder under a root, with its size and time of change.
QStringList istantanea(const QString& radice) {
    QStringList voci;
    // Hidden entries count too, and the walk goes into every subfolder.
    QDirIterator it(radice, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // The size and the time of change in milliseconds are both kept, so a file rewritten with
        // the same size still changes its entry if its time moves.
        voci << f.filePath() + u' ' + QString::number(f.size()) + u' ' +
                    QString::number(f.lastModified().toMSecsSinceEpoch());
    }
    // Sorted, so that two snapshots compare equal whatever order the iterator walked in.
    voci.sort();
    return voci;
}

QWidget* figlio(QWidget* finestra, const char* nome) {
    auto* w = finestra->findChild<QWidget*>(QLatin1String(nome));
    // qFatal ends the whole test process, not just the current row.
    if (!w)
        qFatal("no control named %s in %s", nome, qPrintable(finestra->objectName()));
    return w;
}

void clic(QWidget* finestra, const char* nome) {
    QWidget* w = figlio(finestra, nome);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    // Processes pending events, so the windows the click shows or hides have done so before the
    // next check.
    QApplication::processEvents();
}

// Clicks the named controls of the next modal window, in order, as soon as it opens.
void nelProssimoModale(const QList<const char*>& nomi) {
    // The zero timer fires on the next turn of an event loop. When the click that follows opens a
    // modal window with its own loop, the timer runs inside it and finds that window active; with
    // no modal window, the run aborts.
    QTimer::singleShot(0, [nomi] {
        QWidget* modale = QApplication::activeModalWidget();
        if (!modale)
            qFatal("no modal window opened");
        for (const char* nome : nomi)
            clic(modale, nome);
    });
}

} // namespace

// The program as the start-up builds it for each kind of run, driven through its real windows: the initial store,
// the year opened and saved, the export and the guide all use the folders decided at start-up, and an install tree
// is never written.
class TestInstallato final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void corsa_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QStringList>("variabili"); // {tmp}: the test's folder
        QTest::addColumn<QString>("eseguibile");
        QTest::addColumn<QString>("dati");
        QTest::addColumn<QString>("file");

        const QString bin = QStringLiteral("radice/usr/bin");
        const QString share = QStringLiteral("radice/usr/share/ornelta/");
        const QStringList casa{QStringLiteral("HOME={tmp}/casa")};
        QTest::newRow("installed") << QStringList{QStringLiteral("ornelta")} << casa << bin
                                   << QStringLiteral("casa/.local/share/ornelta/") << share;
        QTest::newRow("installed, XDG_DATA_HOME") << QStringList{QStringLiteral("ornelta")}
                                                  << (QStringList(casa) << QStringLiteral("XDG_DATA_HOME={tmp}/xdg"))
                                                  << bin << QStringLiteral("xdg/ornelta/") << share;
        QTest::newRow("--cartella") << QStringList{QStringLiteral("ornelta"), QStringLiteral("--cartella"),
                                                   QStringLiteral("{tmp}/nas/ornelta")}
                                    << casa << bin << QStringLiteral("nas/ornelta/") << share;
        QTest::newRow("ORNELTA_CARTELLA") << QStringList{QStringLiteral("ornelta")}
                                          << (QStringList(casa) << QStringLiteral("ORNELTA_CARTELLA={tmp}/nas/ornelta"))
                                          << bin << QStringLiteral("nas/ornelta/") << share;
        // Portable: the executable sits in "propria", and the data and file folders are both that
        // same folder.
        QTest::newRow("portable") << QStringList{QStringLiteral("ornelta")} << casa << QStringLiteral("propria")
                                  << QStringLiteral("propria/") << QStringLiteral("propria/");
    }
    void corsa() {
        QFETCH(QStringList, argomenti);
        QFETCH(QStringList, variabili);
        QFETCH(QString, eseguibile);
        QFETCH(QString, dati);
        QFETCH(QString, file);
        QTemporaryDir dir;
        // tmp ends with '/', so "{tmp}/" is replaced whole: "{tmp}/nas/ornelta" becomes the
        // temporary path followed by "nas/ornelta".
        const QString tmp = dir.path() + u'/';
        for (QString& a : argomenti)
            a.replace(QLatin1String("{tmp}/"), tmp);
        // A default QProcessEnvironment is empty, so the decision sees only the row's variables
        // and nothing from the real environment.
        QProcessEnvironment ambiente;
        for (const QString& v : variabili)
            ambiente.insert(v.section(u'=', 0, 0), QString(v.section(u'=', 1)).replace(QLatin1String("{tmp}/"), tmp));

        // The install tree: the executable and the guide; a portable folder: the program, the guide and the store
        // that the build puts beside them.
        for (const QString& f :
             {QStringLiteral("radice/usr/bin/ornelta"), QStringLiteral("radice/usr/share/ornelta/Guida.pdf"),
              QStringLiteral("propria/ornelta"), QStringLiteral("propria/Guida.pdf")}) {
            // Creates each file's folder first, since QFile does not create folders.
            QVERIFY(QDir().mkpath(QFileInfo(tmp + f).path()));
            QFile pdf(tmp + f);
            // Opening for writing creates an empty file, which the destructor closes.
            QVERIFY(pdf.open(QIODevice::WriteOnly));
        }
        QCOMPARE(CreaStoreIniziale(tmp + QStringLiteral("propria/")), StoreIniziale::Creato);
        // Taken before the start-up decision and any window runs, so every later write into the
        // tree shows up in the final comparison.
        const QStringList primaRadice = istantanea(tmp + QStringLiteral("radice"));

        // The start-up's decision; the install tree counts as read-only for the user, whom root is not.
        const bool proprio = eseguibile == QLatin1String("propria");
        const Cartelle cartelle = DecidiCartelle(argomenti, ambiente, tmp + eseguibile, proprio);
        QCOMPARE(cartelle.azione, Cartelle::Azione::Avvia);
        QCOMPARE(cartelle.dati, tmp + dati);
        QCOMPARE(cartelle.file, tmp + file);
        const std::optional<QString> messaggio = PreparaCartellaDati(cartelle);
        // An empty optional means the data folder is ready; otherwise its message becomes the
        // failure text.
        QVERIFY2(!messaggio, qPrintable(messaggio.value_or(QString())));

        TestServizi t;
        // The services are pointed at the decided folders, so every window reads and writes where
        // the start-up decided.
        t.servizi.programFolder = cartelle.dati;
        t.servizi.readOnlyFolder = cartelle.file;
        Programma programma(t.servizi);
        // Looks the window up by object name among programma.ordine(); an unknown name aborts the
        // run.
        const auto finestra = [&programma](const QString& nome) -> QWidget* {
            for (QWidget* w : programma.ordine())
                if (w->objectName() == nome)
                    return w;
            qFatal("no window named %s", qPrintable(nome));
        };
        QWidget* login = finestra(QStringLiteral("frmPassword"));
        QWidget* menu = finestra(QStringLiteral("frmAvvio"));
        QWidget* registro = finestra(QStringLiteral("frmPrenotazioni"));
        login->show();
        QVERIFY(QTest::qWaitForWindowExposed(login));

        // The login reads the store made at the first start.
        QTest::keyClicks(figlio(login, "txtPassword"), PasswordIniziale());
        clic(login, "cmdOK");
        QVERIFY(menu->isVisible());
        clic(menu, "imgPrenotazioni");
        QVERIFY(registro->isVisible());

        // A year opened and a booking saved.
        static_cast<QLineEdit*>(figlio(registro, "txtAnno"))->setText(QStringLiteral("2024"));
        clic(registro, "btnApri");
        const QList<std::pair<const char*, QString>> campi{
            {"txtGiornoRit", QStringLiteral("05")},    {"txtMeseRit", QStringLiteral("Marzo")},
            {"txtOreRit", QStringLiteral("20")},       {"txtMinutiRit", QStringLiteral("30")},
            {"txtCliente", QStringLiteral("Bianchi")}, {"txtRecapito", QStringLiteral("333 1234567")},
            {"txtOreRic", QStringLiteral("22")},       {"txtMinutiRic", QStringLiteral("15")}};
        for (const auto& [nome, testo] : campi)
            setFieldText(figlio(registro, nome), testo);
        clic(registro, "cmdSalva");
        // The size is checked exactly, so any change in what a saved year holds fails here.
        QCOMPARE(QFileInfo(cartelle.dati + QStringLiteral("2024.tav")).size(), 1935);

        // The export, then the guide from the register's help.
        nelProssimoModale({"cmdEsporta", "cmdEsci"});
        clic(registro, "cmdEsporta");
        const QString foglio = cartelle.dati + QStringLiteral("Prenotazioni_Tavoli.xlsx");
        QVERIFY(QFileInfo(foglio).size() > 0);
        nelProssimoModale({"imgPDF", "btnChiudi"});
        clic(registro, "cmdGuida");
        // The order follows the clicks: first the exported sheet, then the guide from the file
        // folder. For the installed rows that is the share folder; for the portable row,
        // "propria".
        QCOMPARE(t.opener.opened,
                 (QStringList{u'"' + foglio + u'"', u'"' + tmp + file + QStringLiteral("Guida.pdf\"")}));

        // Each name is its own failure message.
        for (const char* atteso : {"unins000.dll", "2024.tav", "Prenotazioni_Tavoli.xls", "Prenotazioni_Tavoli.xlsx"})
            QVERIFY2(QFileInfo::exists(cartelle.dati + QLatin1String(atteso)), atteso);
        // The same names, sizes and times as before the run.
        QCOMPARE(istantanea(tmp + QStringLiteral("radice")), primaRadice);
        // No other data folder was made.
        for (const QString& altra : {QStringLiteral("casa/.local/share/ornelta/"), QStringLiteral("xdg/ornelta/"),
                                     QStringLiteral("nas/ornelta/")})
            QCOMPARE(QFileInfo::exists(tmp + altra), altra == dati);
        // Nothing in the run asked the program to quit.
        QCOMPARE(t.quitCalls, 0);
    }
};

QTEST_MAIN(TestInstallato)
#include "tst_gui_installato.moc"
