#include "common/OpenURL.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestOpenURL final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void target_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quoted path") << QStringLiteral("\"/opt/Due parole/Guida.pdf\"")
                                     << QStringLiteral("/opt/Due parole/Guida.pdf");
        QTest::newRow("bare address") << QStringLiteral("https://www.example.it")
                                      << QStringLiteral("https://www.example.it");
        QTest::newRow("inner quotes kept") << QStringLiteral("\"a\"b\"") << QStringLiteral("a\"b");
        QTest::newRow("lone quote") << QStringLiteral("\"") << QStringLiteral("\"");
        QTest::newRow("opening quote only") << QStringLiteral("\"abc") << QStringLiteral("\"abc");
        QTest::newRow("empty quotes") << QStringLiteral("\"\"") << QString();
    }
    void target() {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        QCOMPARE(TMisc::target(command), expected);
    }

    void arguments_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("mailto as it is") << QStringLiteral("\"mailto:a@b.it?subject=x%20y&body=z\"")
                                         << QStringList{QStringLiteral("mailto:a@b.it?subject=x%20y&body=z")};
        QTest::newRow("web address") << QStringLiteral("https://www.example.it")
                                     << QStringList{QStringLiteral("https://www.example.it")};
        QTest::newRow("absolute path") << QStringLiteral("\"/opt/a b/Guida.pdf\"")
                                       << QStringList{QStringLiteral("/opt/a b/Guida.pdf")};
        QTest::newRow("relative path made absolute, never an option")
            << QStringLiteral("--help") << QStringList{QDir::current().absoluteFilePath(QStringLiteral("--help"))};
        QTest::newRow("nothing") << QStringLiteral("\"\"") << QStringList{};
        QTest::newRow("blanks") << QStringLiteral("\"  \"") << QStringList{};
    }
    void arguments() {
        QFETCH(QString, command);
        QFETCH(QStringList, expected);
        QCOMPARE(TMisc::arguments(command), expected);
    }

    // What reaches the desktop's opener: a recorder in its place writes down each argument it receives.
    void reachesDesktopAsOneInertArgument_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("quotes") << QStringLiteral("say \"hi\" 'there'.pdf");
        QTest::newRow("semicolon") << QStringLiteral("a; touch INJECTED.pdf");
        QTest::newRow("command substitution") << QStringLiteral("$(touch INJECTED) `touch INJECTED`.pdf");
        QTest::newRow("all together") << QStringLiteral("\"; $(touch INJECTED) & | > x.pdf");
    }
    void noOpenerInstalled();
    void reachesDesktopAsOneInertArgument() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString record = dir.filePath(QStringLiteral("record.txt"));
        const QString script = dir.filePath(QStringLiteral("opener.sh"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$0.tmp\"; done\n"
                "printf 'count=%s\\n' \"$#\" >> \"$0.tmp\"\nmv \"$0.tmp\" \"" +
                QFile::encodeName(record) + "\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QString saved = TMisc::launcher();
        TMisc::setLauncher(script);
        const QString path = dir.filePath(name);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const bool opened = TMisc::Open(u'"' + path + u'"');
        QDir::setCurrent(previous);
        TMisc::setLauncher(saved);

        QVERIFY(opened);
        QTRY_VERIFY(QFile::exists(record));
        QFile r(record);
        QVERIFY(r.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(r.readAll()), u'[' + path + QStringLiteral("]\ncount=1\n"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("INJECTED"))));
    }
};

// With no desktop opener on the computer the target goes nowhere, and the caller learns so.
void TestOpenURL::noOpenerInstalled() {
    QTemporaryDir dir;
    const QString saved = TMisc::launcher();
    TMisc::setLauncher(dir.filePath(QStringLiteral("xdg-open-che-non-esiste")));
    const bool opened = TMisc::Open(u'"' + dir.filePath(QStringLiteral("Prenotazioni_Tavoli.xlsx")) + u'"');
    TMisc::setLauncher(saved);
    QVERIFY(!opened);
}

QTEST_MAIN(TestOpenURL)
#include "tst_gui_openurl.moc"
