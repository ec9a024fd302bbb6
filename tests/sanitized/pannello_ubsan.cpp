// Windows with a field in a scrolling panel closed and destroyed while the field has the focus, in the ways the
// program's windows go: a modal window closed and then destroyed by its opener, a window destroyed while shown, a
// hidden one destroyed. Built with the undefined-behaviour sanitizer: the panel's handler of focus changes must not
// run on a panel that is being destroyed.
#include "widgets/Conventions.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// A window whose controls stand on a scrolling panel: a field with the input conventions and a button.
template <typename W> std::unique_ptr<W> finestra(QWidget* owner, QLineEdit*& campo) {
    auto w = std::make_unique<W>(owner);
    auto* panel = new QWidget;
    placeOnScrollingPanel(w.get(), panel, QSize(300, 200));
    campo = makeEdit(panel, QStringLiteral("txtCampo"));
    campo->setGeometry(20, 20, 200, 24);
    installField(campo, FieldKind::FreeText);
    makeButton(panel, QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"))->setGeometry(20, 60, 100, 30);
    return w;
}

bool attiva(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

} // namespace

class TestPannelloUbsan final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void destroyedWithTheFocusInside_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("modal window closed, then destroyed by its opener") << 0;
        QTest::newRow("window destroyed while shown") << 1;
        QTest::newRow("window hidden, then destroyed") << 2;
        QTest::newRow("the opener destroyed with its modal window") << 3;
    }
    void destroyedWithTheFocusInside() {
        QFETCH(int, how);
        QLineEdit* campoOwner = nullptr;
        auto owner = finestra<QWidget>(nullptr, campoOwner);
        QVERIFY(attiva(owner.get()));
        campoOwner->setFocus();

        QLineEdit* campo = nullptr;
        auto w = finestra<QDialog>(owner.get(), campo);
        switch (how) {
        case 0:
            QTimer::singleShot(0, w.get(), [&] {
                campo->setFocus();
                QTest::keyClicks(campo, QStringLiteral("x"));
                w->accept();
            });
            w->exec();
            w.reset();
            break;
        case 1:
            QVERIFY(attiva(w.get()));
            campo->setFocus();
            w.reset();
            break;
        case 2:
            QVERIFY(attiva(w.get()));
            campo->setFocus();
            w->hide();
            w.reset();
            break;
        case 3:
            QVERIFY(attiva(w.get()));
            campo->setFocus();
            w.release(); // owned by the opener from here
            owner.reset();
            break;
        }
        QCoreApplication::processEvents();
        QVERIFY(!w);
    }
};

QTEST_MAIN(TestPannelloUbsan)
#include "pannello_ubsan.moc"
