#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The includes run from the application folder down to the windows and from the windows down to the core: a file
// outside src/app (but main.cpp, which starts the application) never includes anything of src/app.
class TestInclusioni final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nessunaInclusioneVersoApp() {
        const QString radice = QStringLiteral(ORNELTA_SOURCE_DIR "/src");
        const QRegularExpression inclusione(QStringLiteral("^\\s*#\\s*include\\s*\"app/"),
                                            QRegularExpression::MultilineOption);
        QStringList violazioni;
        int esaminati = 0;
        QDirIterator it(radice, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString percorso = it.next();
            const QString relativo = percorso.mid(radice.size() + 1);
            if (relativo.startsWith(QLatin1String("app/")) || relativo == QLatin1String("main.cpp"))
                continue;
            QFile file(percorso);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(percorso));
            ++esaminati;
            if (inclusione.match(QString::fromUtf8(file.readAll())).hasMatch())
                violazioni << relativo;
        }
        QVERIFY2(esaminati > 50, "the sources were not found");
        QVERIFY2(violazioni.isEmpty(), qPrintable(violazioni.join(u' ')));
    }
};

QTEST_APPLESS_MAIN(TestInclusioni)
#include "tst_inclusioni.moc"
