#include "help/Guida.h"
#include "help/HelpTexts.h"
#include "help/Info.h"
#include "help/Splash.h"
#include "support/TestServizi.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>

namespace {
using Crea = std::function<std::unique_ptr<FinestraCollegamento>(Servizi&, QWidget*)>;

QColor linkColour(QWidget* window) {
    return window->findChild<QLabel*>(QStringLiteral("lnkWeb"))->palette().color(QPalette::WindowText);
}
} // namespace
Q_DECLARE_METATYPE(Crea)

// The link of the help, about and credits windows: its text, the argument handed to the system, and its colours.
class TestCollegamenti final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void links_data() {
        QTest::addColumn<Crea>("crea");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("linkText");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("argument"); // {folder}: the program folder

        QTest::newRow("help: the PDF guide")
            << Crea([](Servizi& s, QWidget* o) { return std::make_unique<TfrmGuida>(s, o); })
            << QStringLiteral("imgPDF") << QStringLiteral(" Guida all'utilizzo del software")
            << QStringLiteral("Visualizza guida in formato PDF") << QSize(670, 572)
            << QStringLiteral("\"{folder}Guida.pdf\"");
        QTest::newRow("about: the contact mail")
            << Crea([](Servizi& s, QWidget* o) { return std::make_unique<TfrmInfo>(s, o); })
            << QStringLiteral("imgEmail") << QStringLiteral(" Informazioni su Ornelta") << ContactAddress
            << QSize(473, 579)
            << u'"' + QStringLiteral("mailto:") + ContactAddress +
                   QStringLiteral("?subject=Software%20Ornelta&body=Salve%2C%20desidererei%20avere%20le%20seguenti"
                                  "%20informazioni%20sul%20software%20in%20oggetto%3A\"");
        QTest::newRow("credits: the website")
            << Crea([](Servizi& s, QWidget* o) { return std::make_unique<TfrmSplash>(s, o); })
            << QStringLiteral("imgWeb") << QStringLiteral(" Ornelta - realizzato da Ornelta Software")
            << QStringLiteral("www.ornelta.it") << QSize(661, 467) << WebsiteAddress;
    }
    void links() {
        QFETCH(Crea, crea);
        QFETCH(QString, icon);
        QFETCH(QString, caption);
        QFETCH(QString, linkText);
        QFETCH(QSize, size);
        QFETCH(QString, argument);
        TestServizi t;
        argument.replace(QLatin1String("{folder}"), t.servizi.programFolder);
        QWidget owner;
        const std::unique_ptr<FinestraCollegamento> window = crea(t.servizi, &owner);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->size(), size);
        QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
        auto* link = window->findChild<QLabel*>(QStringLiteral("lnkWeb"));
        auto* picture = window->findChild<QWidget*>(icon);
        QVERIFY(picture);
        QCOMPARE(link->text(), linkText);
        QVERIFY(link->font().underline());
        QCOMPARE(linkColour(window.get()), QColor(0x00, 0x00, 0x8B));

        // Pressing turns the text orange; releasing outside turns it back and opens nothing.
        QTest::mousePress(link, Qt::LeftButton);
        QCOMPARE(linkColour(window.get()), QColor(0xFF, 0xA5, 0x00));
        QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(linkColour(window.get()), QColor(0x00, 0x00, 0x8B));
        QVERIFY(t.opener.opened.isEmpty());

        // A full click on the text, then on the icon, opens the same target each time.
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::mousePress(picture, Qt::LeftButton);
        QCOMPARE(linkColour(window.get()), QColor(0xFF, 0xA5, 0x00));
        QTest::mouseRelease(picture, Qt::LeftButton);
        QCOMPARE(linkColour(window.get()), QColor(0x00, 0x00, 0x8B));
        QCOMPARE(t.opener.opened, (QStringList{argument, argument}));
        QVERIFY(t.dialogs.shown.isEmpty());

        // From the keys: Tab reaches the link, which shows a frame while it has the focus; Enter, the keypad's Enter
        // and the space bar open it, and none of them presses "Chiudi".
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->findChild<QWidget*>(QStringLiteral("btnChiudi"))->setFocus(); // the click gave the link the focus
        const QImage atRest = link->grab().toImage();
        for (int tabs = 0; !link->hasFocus() && tabs < 5; ++tabs)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Tab);
        QVERIFY(link->hasFocus());
        QVERIFY(link->grab().toImage() != atRest);
        QTest::keyClick(link, Qt::Key_Return);
        QTest::keyClick(link, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(link, Qt::Key_Space);
        QCOMPARE(t.opener.opened, QStringList(5, argument));
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(TestCollegamenti)
#include "tst_gui_collegamenti.moc"
