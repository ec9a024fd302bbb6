#include "app/Programma.h"
#include "export/ExpPrenotazioni.h"
#include "guests/DatiCliente.h"
#include "help/Guida.h"
#include "help/Info.h"
#include "help/Splash.h"
#include "help/TastiRapidi.h"
#include "register/Prenotazioni.h"
#include "report/PreviewWindow.h"
#include "report/Report.h"
#include "room/Sala.h"
#include "search/TrovaPrenotazioni.h"
#include "support/TestServizi.h"
#include "widgets/Conventions.h"

#include <QAbstractButton>
#include <QHash>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Every window of the program: the long-lived ones and those opened for one use.
struct TutteLeFinestre {
    TestServizi t;
    Programma programma{t.servizi};
    Report report{QStringLiteral("Prova")};
    std::vector<std::unique_ptr<QWidget>> modali;

    TutteLeFinestre() {
        QWidget* registro = programma.finestre().prenotazioni;
        report.prepare();
        modali.emplace_back(std::make_unique<TfrmTrovaPrenotazioni>(t.servizi, programma.finestre(), registro));
        modali.emplace_back(
            std::make_unique<TfrmExpPrenotazioni>(t.servizi, t.path(QStringLiteral("2024.tav")), registro));
        modali.emplace_back(std::make_unique<TfrmDatiCliente>(t.servizi, registro));
        modali.emplace_back(std::make_unique<TfrmGuida>(t.servizi, registro));
        modali.emplace_back(std::make_unique<TfrmInfo>(t.servizi, registro));
        modali.emplace_back(std::make_unique<TfrmSplash>(t.servizi, registro));
        modali.emplace_back(std::make_unique<TfrmSala>(t.servizi, SalaLetta(), registro));
        modali.emplace_back(std::make_unique<PreviewWindow>(
            report, [](QWidget*) {}, registro));
    }
    std::vector<QWidget*> tutte() const {
        std::vector<QWidget*> finestre = programma.ordine();
        for (const auto& m : modali)
            finestre.push_back(m.get());
        return finestre;
    }
};

} // namespace

// The shortcuts the help and the guide list are those the windows have: every window, the long-lived ones and those
// opened for one use, has exactly the keys its group lists, named as its hints name them. A key given to a window
// is listed in TastiRapidi, or this test says which.
class TestTastiRapidi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyWindowHasTheListedKeys() {
        TutteLeFinestre f;
        QHash<QString, QStringList> elencati;
        for (const GruppoTasti& gruppo : TastiRapidi())
            for (const QString& finestra : gruppo.finestre)
                for (const TastoRapido& tasto : gruppo.tasti)
                    elencati[finestra] << NomeTasti(tasto.tasti);

        QStringList viste;
        for (QWidget* finestra : f.tutte()) {
            QStringList tasti;
            // Only the window's own: a modal window opened over it is checked on its own.
            for (QShortcut* s : finestra->findChildren<QShortcut*>())
                if (auto* w = qobject_cast<QWidget*>(s->parent()); w && w->window() == finestra)
                    for (const QKeySequence& k : s->keys())
                        tasti << NomeTasti(k[0]);
            tasti.removeDuplicates(); // F1 on both panels of the register, Enter in each search filter
            tasti.sort();
            QStringList attesi = elencati.value(finestra->objectName());
            attesi.sort();
            QVERIFY2(tasti == attesi, qPrintable(finestra->objectName() + QStringLiteral(": has ") + tasti.join(u' ') +
                                                 QStringLiteral(", listed ") + attesi.join(u' ')));
            viste << finestra->objectName();
        }
        for (auto it = elencati.cbegin(); it != elencati.cend(); ++it)
            QVERIFY2(viste.contains(it.key()), qPrintable(it.key() + QStringLiteral(": no such window")));
    }

    // What the help says of every window, that Enter presses the button or the command that has the focus as the
    // space bar does, holds for each one the keyboard reaches in every window (what it would start is cut off).
    void enterPressesEveryCommand() {
        QVERIFY(TastiDeiCampi().contains(QStringLiteral("Invio e la barra spaziatrice lo premono")));
        TutteLeFinestre f;
        int provati = 0;
        for (QWidget* finestra : f.tutte()) {
            for (QAbstractButton* comando : finestra->findChildren<QAbstractButton*>()) {
                if (!(comando->focusPolicy() & Qt::TabFocus) ||
                    !(qobject_cast<QPushButton*>(comando) || qobject_cast<QToolButton*>(comando)) ||
                    comando->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                const QString nome = finestra->objectName() + u'.' + comando->objectName();
                comando->setEnabled(true);
                QObject::disconnect(comando, &QAbstractButton::clicked, nullptr, nullptr);
                QSignalSpy premuto(comando, &QAbstractButton::clicked);
                for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
                    premuto.clear();
                    QTest::keyClick(comando, tasto, tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                    QVERIFY2(premuto.size() == 1, qPrintable(nome));
                }
                ++provati;
            }
        }
        // The login's three buttons, the summaries' four each, the calendar's four "Visualizza" and more.
        QVERIFY2(provati > 40, qPrintable(QString::number(provati)));
    }

    // The help names each key as the hint bar does ("Salva la scheda corrente in archivio. (Ctrl+S)").
    void keysNamedAsTheHints() {
        for (const GruppoTasti& gruppo : TastiRapidi())
            for (const TastoRapido& tasto : gruppo.tasti)
                QCOMPARE(NomeTasti(tasto.tasti), nomeTasti(QKeySequence(tasto.tasti)));
    }
};

QTEST_MAIN(TestTastiRapidi)
#include "tst_gui_tastirapidi.moc"
