#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The folders of the program stand on floors: a file includes from its own folder and from the floors below it,
// never from one above. The same table stands in README's Layout.
namespace {

const QStringList kPiani = {
    QStringLiteral("common"),           // text, dates, amounts, codecs, the clock, the desktop open action
    QStringLiteral("files"),            // the safe-files layer
    QStringLiteral("widgets"),          // widgets, input conventions, dialogs, the busy pointer, progress
    QStringLiteral("report"),           // pages, preview, printing
    QStringLiteral("register/archive"), // the booking record, the yearly archive, the daily copy
    QStringLiteral("access"),
    QStringLiteral("help"),
    QStringLiteral("export"),
    QStringLiteral("search"),
    QStringLiteral("room"),
    QStringLiteral("guests"),
    QStringLiteral("service"),
    QStringLiteral("register"),
    QStringLiteral("summaries"),
    QStringLiteral("app"),
};

QString radice() {
    return QStringLiteral(ORNELTA_SOURCE_DIR "/src/");
}

QString leggi(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Every source below src/, by its path relative to src/.
QStringList sorgenti() {
    QStringList tutti;
    QDirIterator it(radice(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        tutti << it.next().mid(radice().size());
    tutti.sort();
    return tutti;
}

QString cartellaDi(const QString& relativo) {
    const qsizetype barra = relativo.lastIndexOf(u'/');
    return barra < 0 ? QString() : relativo.left(barra);
}

QStringList inclusioniLocali(const QString& testo) {
    static const QRegularExpression inclusione(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                               QRegularExpression::MultilineOption);
    QStringList trovate;
    for (auto it = inclusione.globalMatch(testo); it.hasNext();)
        trovate << it.next().captured(1);
    return trovate;
}

// The files each library is built from, as the folders' Sources.cmake list them (relative to src/).
QHash<QString, QSet<QString>> fileDelleLibrerie() {
    static const QRegularExpression blocco(QStringLiteral("target_sources\\((ornelta_\\w+)\\s+PRIVATE([^)]*)\\)"));
    static const QRegularExpression voce(QStringLiteral("\\$\\{CMAKE_CURRENT_LIST_DIR\\}/(\\S+)"));
    QHash<QString, QSet<QString>> librerie;
    QDirIterator it(radice(), {QStringLiteral("Sources.cmake")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString lista = it.next();
        const QString cartella = cartellaDi(lista.mid(radice().size()));
        for (auto b = blocco.globalMatch(leggi(lista)); b.hasNext();) {
            const auto m = b.next();
            for (auto v = voce.globalMatch(m.captured(2)); v.hasNext();)
                librerie[m.captured(1)].insert(cartella + u'/' + v.next().captured(1));
        }
    }
    return librerie;
}

} // namespace

class TestInclusioni final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ogniCartellaHaIlSuoPiano() {
        QSet<QString> mancanti;
        for (const QString& file : sorgenti()) {
            const QString cartella = cartellaDi(file);
            if (!cartella.isEmpty() && !kPiani.contains(cartella))
                mancanti.insert(cartella);
        }
        QVERIFY2(mancanti.isEmpty(), qPrintable(mancanti.values().join(u' ')));
    }

    // main.cpp starts the application and stands above every floor.
    void nessunaInclusioneVersoLAlto() {
        const QStringList files = sorgenti();
        QVERIFY2(files.size() > 100, "the sources were not found");
        QStringList violazioni;
        for (const QString& file : files) {
            const QString cartella = cartellaDi(file);
            const qsizetype piano = cartella.isEmpty() ? kPiani.size() : kPiani.indexOf(cartella);
            for (const QString& incluso : inclusioniLocali(leggi(radice() + file))) {
                const QString suaCartella = cartellaDi(incluso);
                if (suaCartella.isEmpty()) // beside the file itself (the meta-object code)
                    continue;
                const qsizetype suoPiano = kPiani.indexOf(suaCartella);
                if (suoPiano < 0 || suoPiano > piano)
                    violazioni << file + QStringLiteral(" -> ") + incluso;
            }
        }
        QVERIFY2(violazioni.isEmpty(), qPrintable(violazioni.join(u'\n')));
    }

    // The core builds without a window system: none of its files includes a header of the windows' library or of
    // Qt's graphical modules, and the library links Qt's core alone.
    void ilNucleoNonIncludeFinestre() {
        const auto librerie = fileDelleLibrerie();
        const QSet<QString> nucleo = librerie.value(QStringLiteral("ornelta_core"));
        const QSet<QString> finestre = librerie.value(QStringLiteral("ornelta_ui"));
        QVERIFY2(nucleo.size() > 30 && finestre.size() > 30, "the source lists were not found");
        static const QRegularExpression moduloGrafico(
            QStringLiteral("^\\s*#\\s*include\\s*<Qt(Gui|Widgets|PrintSupport|Svg)/"),
            QRegularExpression::MultilineOption);
        QStringList violazioni;
        for (const QString& file : nucleo) {
            const QString testo = leggi(radice() + file);
            if (moduloGrafico.match(testo).hasMatch())
                violazioni << file;
            for (const QString& incluso : inclusioniLocali(testo))
                if (finestre.contains(incluso))
                    violazioni << file + QStringLiteral(" -> ") + incluso;
        }
        QVERIFY2(violazioni.isEmpty(), qPrintable(violazioni.join(u'\n')));

        static const QRegularExpression collegamenti(QStringLiteral("target_link_libraries\\(ornelta_core([^)]*)\\)"));
        const auto m = collegamenti.match(leggi(radice() + QStringLiteral("CMakeLists.txt")));
        QVERIFY(m.hasMatch());
        QVERIFY2(m.captured(1).contains(QLatin1String("Qt6::Core")), qPrintable(m.captured(1)));
        QVERIFY2(!m.captured(1).contains(QRegularExpression(QStringLiteral("Qt6::(Gui|Widgets|PrintSupport|Svg)"))),
                 qPrintable(m.captured(1)));
    }
};

QTEST_APPLESS_MAIN(TestInclusioni)
#include "tst_inclusioni.moc"
