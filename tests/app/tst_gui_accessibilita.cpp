// What a screen reader is told of the login and the register, read through Qt's accessibility interface, the one the
// desktop's bridge (AT-SPI) reads: the windows are windows, every field has the Italian name of its caption (the
// drop-downs too, whatever they hold), and the returning guest's line is a notification, which a reader speaks when
// it appears (Qt tells the bridge of every widget shown).
#include "access/Password.h"
#include "access/PasswordIniziale.h"
#include "app/Programma.h"
#include "register/Prenotazioni.h"
#include "register/archive/Archivio.h"
#include "support/TestServizi.h"
#include "widgets/Widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Counts the times a widget is shown and hidden.
class Comparse final : public QObject {
public:
    explicit Comparse(QWidget* w) { w->installEventFilter(this); }
    int mostrata = 0;
    int nascosta = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        mostrata += event->type() == QEvent::Show;
        nascosta += event->type() == QEvent::Hide;
        return false;
    }
};

struct Voce {
    QAccessible::Role ruolo;
    QString nome;
    QString valore;
    QObject* oggetto;
};

// Every interface under `radice` that is shown, depth first.
void visita(QAccessibleInterface* i, QList<Voce>& voci) {
    if (!i || i->state().invisible)
        return;
    voci.append({i->role(), i->text(QAccessible::Name), i->text(QAccessible::Value), i->object()});
    for (int k = 0; k < i->childCount(); ++k)
        visita(i->child(k), voci);
}

QList<Voce> albero(QWidget* finestra) {
    QList<Voce> voci;
    visita(QAccessible::queryAccessibleInterface(finestra), voci);
    return voci;
}

const Voce* di(const QList<Voce>& voci, const QString& oggetto) {
    for (const Voce& v : voci)
        if (v.oggetto && v.oggetto->objectName() == oggetto)
            return &v;
    return nullptr;
}

} // namespace

class TestAccessibilita final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The login: a window named by its caption, its field named "Password", its commands by their captions, and its
    // change of window reported as a window's.
    void login() {
        TestServizi t;
        QVERIFY(CreaStoreIniziale(t.servizi.programFolder) == StoreIniziale::Creato);
        Programma programma(t.servizi);
        QWidget* login = programma.finestre().password;
        login->show();
        login->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login));

        const QList<Voce> voci = albero(login);
        QCOMPARE(voci.first().ruolo, QAccessible::Window);
        QCOMPARE(voci.first().nome, QStringLiteral("Ornelta - Autenticazione"));
        const Voce* campo = di(voci, QStringLiteral("txtPassword"));
        QVERIFY(campo);
        QCOMPARE(campo->ruolo, QAccessible::EditableText);
        QCOMPARE(campo->nome, QStringLiteral("Password"));
        const QList<std::pair<const char*, QString>> comandi = {
            {"cmdOK", QStringLiteral("OK")},
            {"cmdEsci", QStringLiteral("Esci")},
            {"btnCambiaPassword", QStringLiteral("Cambia password")}};
        for (const auto& [nome, testo] : comandi) {
            const Voce* comando = di(voci, QLatin1String(nome));
            QVERIFY2(comando && comando->ruolo == QAccessible::Button, nome);
            QCOMPARE(comando->nome, testo);
        }
        // The new user's line about the initial password is read with the window.
        const Voce* iniziale = di(voci, QStringLiteral("lblPasswordIniziale"));
        QVERIFY(iniziale && iniziale->nome.contains(PasswordIniziale()));
        // Every long-lived window is a window, each a frame to the desktop.
        for (QWidget* w : programma.ordine())
            QCOMPARE(QAccessible::queryAccessibleInterface(w)->role(), QAccessible::Window);
    }

    // The register's form: every field and drop-down named by its caption, never by what it holds.
    void registro() {
        TestServizi t;
        Programma programma(t.servizi);
        QWidget* registro = programma.finestre().prenotazioni;
        programma.finestre().mostra(Finestra::Prenotazioni);
        QVERIFY(QTest::qWaitForWindowExposed(registro));
        registro->findChild<QLineEdit*>(QStringLiteral("txtAnno"))->setText(QStringLiteral("2024"));
        QTest::mouseClick(registro->findChild<QWidget*>(QStringLiteral("btnApri")), Qt::LeftButton);
        const QList<std::pair<const char*, QString>> valori = {
            {"txtOreRit", QStringLiteral("00")},        {"txtMinutiRit", QStringLiteral("30")},
            {"txtOreRic", QStringLiteral("23")},        {"txtMinutiRic", QStringLiteral("00")},
            {"txtStato", QStringLiteral("Confermata")}, {"txtCliente", QStringLiteral("Rossi Mario")}};
        for (const auto& [nome, valore] : valori)
            setFieldText(registro->findChild<QWidget*>(QLatin1String(nome)), valore);

        const QList<Voce> voci = albero(registro);
        QCOMPARE(voci.first().ruolo, QAccessible::Window);
        const QList<std::pair<const char*, QString>> attesi = {
            {"txtAnno", QString()}, // on the year panel, hidden now
            {"txtGiornoRit", QStringLiteral("Giorno della prenotazione")},
            {"txtMeseRit", QStringLiteral("Mese della prenotazione")},
            {"txtOreRit", QStringLiteral("Ore arrivo")},
            {"txtMinutiRit", QStringLiteral("Minuti arrivo")},
            {"txtStato", QStringLiteral("Stato prenotazione")},
            {"txtCliente", QStringLiteral("Cliente")},
            {"txtRecapito", QStringLiteral("Telefono preferenziale")},
            {"txtPersone", QStringLiteral("Totale persone")},
            {"txtMenu", QStringLiteral("Pasto")},
            {"txtIntolleranze", QStringLiteral("Intolleranze alimentari")},
            {"txtOreRic", QStringLiteral("Ore fine pasto")},
            {"txtMinutiRic", QStringLiteral("Minuti fine pasto")},
            {"txtTotale", QStringLiteral("Totale pagato in euro")}};
        for (const auto& [nome, atteso] : attesi) {
            const Voce* v = di(voci, QLatin1String(nome));
            if (atteso.isEmpty()) {
                QVERIFY2(!v, nome);
                continue;
            }
            QVERIFY2(v, nome);
            QCOMPARE(v->nome, atteso);
        }
        for (const auto& [nome, valore] : valori) {
            const Voce* v = di(voci, QLatin1String(nome));
            QCOMPARE(v->valore, valore);
        }
        // Every field of the form is named, and a drop-down's edit part by the drop-down's name.
        for (const Voce& v : voci) {
            if (v.ruolo != QAccessible::EditableText && v.ruolo != QAccessible::ComboBox)
                continue;
            QString nome = v.oggetto ? v.oggetto->objectName() : QString();
            if (auto* elenco = qobject_cast<QComboBox*>(v.oggetto ? v.oggetto->parent() : nullptr))
                QCOMPARE(v.nome, elenco->accessibleName());
            QVERIFY2(!v.nome.isEmpty(), qPrintable(nome));
            if (v.ruolo == QAccessible::ComboBox)
                QCOMPARE(qobject_cast<QComboBox*>(v.oggetto)->accessibleName(), v.nome);
        }
    }

    // The returning guest's line appears as a notification with its text, and a reader is told that it appeared.
    void clienteNotoAnnunciato() {
        TestServizi t;
        TArchivio a;
        QVERIFY(a.Apri(t.path(QStringLiteral("2024.tav"))));
        for (const auto& [giorno, recapito] : {std::pair{"10", "333 123 4567"}, std::pair{"12", "06 5555555"}}) {
            TScheda s;
            s.setField(TScheda::GiornoRit, QLatin1String(giorno));
            s.setField(TScheda::MeseRit, QStringLiteral("Febbraio"));
            s.setField(TScheda::AnnoRit, QStringLiteral("2024"));
            s.setField(TScheda::DataRit, QLatin1String(giorno) + QStringLiteral("/02/2024"));
            s.setField(TScheda::Recapito, QLatin1String(recapito));
            QVERIFY(a.Accoda(s));
        }
        QVERIFY(a.Chiudi());
        Programma programma(t.servizi);
        QWidget* registro = programma.finestre().prenotazioni;
        programma.finestre().mostra(Finestra::Prenotazioni);
        QApplication::setActiveWindow(registro);
        QVERIFY(QTest::qWaitForWindowActive(registro));
        registro->findChild<QLineEdit*>(QStringLiteral("txtAnno"))->setText(QStringLiteral("2024"));
        QTest::mouseClick(registro->findChild<QWidget*>(QStringLiteral("btnApri")), Qt::LeftButton);
        auto* riga = registro->findChild<QLabel*>(QStringLiteral("lblClienteNoto"));
        QVERIFY(!riga->isVisible());
        QVERIFY(!di(albero(registro), QStringLiteral("lblClienteNoto")));

        Comparse comparse(riga);
        auto* recapito = registro->findChild<QLineEdit*>(QStringLiteral("txtRecapito"));
        const auto lascia = [recapito](const QString& testo) {
            recapito->setFocus();
            recapito->selectAll();
            QTest::keyClicks(recapito, testo);
            QTest::keyClick(recapito, Qt::Key_Tab);
        };
        lascia(QStringLiteral("3331234567"));
        QVERIFY(riga->isVisible());
        QCOMPARE(comparse.mostrata, 1);
        const Voce* v = di(albero(registro), QStringLiteral("lblClienteNoto"));
        QVERIFY(v);
        QCOMPARE(v->ruolo, QAccessible::Notification);
        QVERIFY2(v->nome.startsWith(QStringLiteral("Cliente già noto")), qPrintable(v->nome));

        // Another guest's number: the new line is announced in its turn.
        const QString prima = riga->text();
        lascia(QStringLiteral("06 5555555"));
        QVERIFY(riga->isVisible());
        QVERIFY(riga->text() != prima);
        QCOMPARE(comparse.mostrata, 2);

        // A number of nobody: hidden, nothing left to read.
        lascia(QStringLiteral("06 000"));
        QVERIFY(!riga->isVisible());
        QVERIFY(!di(albero(registro), QStringLiteral("lblClienteNoto")));
        QCOMPARE(comparse.mostrata, 2);
    }
};

QTEST_MAIN(TestAccessibilita)
#include "tst_gui_accessibilita.moc"
