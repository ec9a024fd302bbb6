#include "register/RegistroFixture.h"

#include <QMouseEvent>

class TestGuiPrenotazioniCampi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldRules_data();
    void fieldRules();
    void emailBlankBetweenCharactersStays();
    void enterRing();
    void currentTimeCommand();
    void confirmationMail();
    void confirmationMailWarnings_data();
    void confirmationMailWarnings();
    void hints();
};

void TestGuiPrenotazioniCampi::fieldRules_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("paste"); // pasted (no key filter) or typed key by key
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("typed"); // the text right after the input
    QTest::addColumn<QString>("left");  // the text after the cursor left the field

    QTest::newRow("day 31 pasted stays, month ignored") << "txtGiornoRit"
                                                        << "" << true << "31"
                                                        << "31"
                                                        << "31";
    QTest::newRow("day 5 pasted is emptied") << "txtGiornoRit"
                                             << "" << true << "5"
                                             << "5"
                                             << "";
    QTest::newRow("day keys ignored") << "txtGiornoRit"
                                      << "05" << false << "12"
                                      << "05"
                                      << "05";
    QTest::newRow("day backspace empties") << "txtGiornoRit"
                                           << "05" << false << "\b"
                                           << ""
                                           << "";
    QTest::newRow("month pasted after a blank stays") << "txtMeseRit"
                                                      << "" << true << " Marzo"
                                                      << " Marzo"
                                                      << " Marzo";
    QTest::newRow("month in lower case is emptied") << "txtMeseRit"
                                                    << "" << true << "marzo"
                                                    << "marzo"
                                                    << "";
    QTest::newRow("hour 7 pasted is emptied") << "txtOreRit"
                                              << "" << true << "7"
                                              << "7"
                                              << "";
    QTest::newRow("minutes 60 pasted are emptied") << "txtMinutiRit"
                                                   << "" << true << "60"
                                                   << "60"
                                                   << "";
    QTest::newRow("end hour 23 pasted stays") << "txtOreRic"
                                              << "" << true << "23"
                                              << "23"
                                              << "23";
    QTest::newRow("end minutes x5 pasted are emptied") << "txtMinutiRic"
                                                       << "" << true << "x5"
                                                       << "x5"
                                                       << "";
    QTest::newRow("state locked against delete") << "txtStato"
                                                 << "Confermata" << false << "\b"
                                                 << "Confermata"
                                                 << "Confermata";
    QTest::newRow("state locked against letters") << "txtStato"
                                                  << "Confermata" << false << "abc"
                                                  << "Confermata"
                                                  << "Confermata";
    QTest::newRow("persons digits only") << "txtPersone"
                                         << "" << false << "a1b2"
                                         << "12"
                                         << "12";
    QTest::newRow("persons 007 stays") << "txtPersone"
                                       << "" << false << "007"
                                       << "007"
                                       << "007";
    QTest::newRow("persons blank gives 0") << "txtPersone"
                                           << "" << true << "  "
                                           << "  "
                                           << "0";
    QTest::newRow("total 1,2,3 typed gives 0,00") << "txtTotale"
                                                  << "" << false << "1,2,3"
                                                  << "1,2,3"
                                                  << "0,00";
    QTest::newRow("total 45") << "txtTotale"
                              << "" << false << "4x5"
                              << "45"
                              << "45,00";
    QTest::newRow("total 0,5") << "txtTotale"
                               << "" << false << "0,5"
                               << "0,5"
                               << "0,50";
    QTest::newRow("total 12,345 pasted") << "txtTotale"
                                         << "" << true << "12,345"
                                         << "12,345"
                                         << "12,35";
    QTest::newRow("total emptied gives 0,00") << "txtTotale"
                                              << "" << true << ""
                                              << ""
                                              << "0,00";
    QTest::newRow("e-mail blank typed at either end vanishes at once") << "txtEmail"
                                                                       << "" << false << " ab "
                                                                       << "ab"
                                                                       << "ab";
    QTest::newRow("e-mail pasted with blanks") << "txtEmail"
                                               << "" << true << "  x@y.it "
                                               << "x@y.it"
                                               << "x@y.it";
    QTest::newRow("customer kept as typed") << "txtCliente"
                                            << "" << false << "  Bar & Co. "
                                            << "  Bar & Co. "
                                            << "  Bar & Co. ";
    QTest::newRow("meal typed freely") << "txtMenu"
                                       << "" << false << "Brunch"
                                       << "Brunch"
                                       << "Brunch";
    QTest::newRow("meal typed as the start of an entry, in lower case") << "txtMenu"
                                                                        << "" << false << "cen"
                                                                        << "cen"
                                                                        << "cen";
}

void TestGuiPrenotazioniCampi::fieldRules() {
    QFETCH(QString, field);
    QFETCH(QString, initial);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(QString, left);

    Registro r;
    const QByteArray name = field.toLatin1();
    QWidget* w = r.get(name.constData());
    r.set(name.constData(), initial);
    w->setFocus();
    QCOMPARE(r.focused(), field);
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (!edit)
        edit = qobject_cast<QComboBox*>(w)->lineEdit();
    edit->end(false);
    if (paste) {
        edit->selectAll();
        edit->insert(input); // what a paste from the context menu does
        if (input.isEmpty())
            edit->clear();
    } else {
        QTest::keyClicks(w, input);
    }
    QCOMPARE(r.text(name.constData()), typed);

    QWidget* other = r.get(field == QLatin1String("txtNote") ? "txtCliente" : "txtNote");
    other->setFocus();
    QCOMPARE(r.focused(), other->objectName());
    QCOMPARE(r.text(name.constData()), left);
    QVERIFY(r.t.dialogs.shown.isEmpty());
}

void TestGuiPrenotazioniCampi::emailBlankBetweenCharactersStays() {
    Registro r;
    QWidget* email = r.get("txtEmail");
    email->setFocus();
    QTest::keyClicks(email, QStringLiteral("ab"));
    QTest::keyClick(email, Qt::Key_Left);
    QTest::keyClick(email, Qt::Key_Space);
    QCOMPARE(r.text("txtEmail"), QStringLiteral("a b"));
    r.get("txtNote")->setFocus();
    QCOMPARE(r.text("txtEmail"), QStringLiteral("a b"));
}

void TestGuiPrenotazioniCampi::enterRing() {
    Registro r;
    const QStringList ring = {
        QStringLiteral("txtGiornoRit"),  QStringLiteral("txtMeseRit"),      QStringLiteral("txtOreRit"),
        QStringLiteral("txtMinutiRit"),  QStringLiteral("txtStato"),        QStringLiteral("txtCliente"),
        QStringLiteral("txtRecapito"),   QStringLiteral("txtPersone"),      QStringLiteral("txtMenu"),
        QStringLiteral("txtEmail"),      QStringLiteral("txtSegnalazioni"), QStringLiteral("txtIntolleranze"),
        QStringLiteral("txtPreferenze"), QStringLiteral("txtTavoli"),       QStringLiteral("txtCameriere"),
        QStringLiteral("txtNote"),       QStringLiteral("txtOreRic"),       QStringLiteral("txtMinutiRic"),
        QStringLiteral("txtTotale"),     QStringLiteral("txtGiornoRit"),
    };
    r.get("txtGiornoRit")->setFocus();
    for (int i = 0; i + 1 < ring.size(); ++i) {
        QCOMPARE(r.focused(), ring.at(i));
        const QString eff = QStringLiteral("eff") + ring.at(i).mid(3);
        QWidget* highlight = r.w->findChild<QWidget*>(eff);
        QVERIFY2(highlight && highlight->isVisible(), qPrintable(eff));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (ring.at(i) != ring.at(i + 1))
            QVERIFY2(!highlight->isVisible(), qPrintable(eff));
    }
    QCOMPARE(r.focused(), ring.last());
    // Leaving the untouched fields changed none of the new booking's values.
    QCOMPARE(r.text("txtOreRit"), QStringLiteral("00"));
    QCOMPARE(r.text("txtTotale"), QStringLiteral("0,00"));
    QCOMPARE(r.text("txtPersone"), QStringLiteral("0"));
}

void TestGuiPrenotazioniCampi::currentTimeCommand() {
    Registro r(QStringLiteral("2023"));
    r.set("txtOreRic", QStringLiteral("21"));
    r.set("txtStato", QStringLiteral("Annullata"));
    r.get("txtCliente")->setFocus();
    r.click("impRitiro"); // 7 March 2024, 09:05

    QCOMPARE(r.text("txtGiornoRit"), QStringLiteral("07"));
    QCOMPARE(r.text("txtMeseRit"), QStringLiteral("Marzo"));
    QCOMPARE(r.text("txtOreRit"), QStringLiteral("09"));
    QCOMPARE(r.text("txtMinutiRit"), QStringLiteral("05"));
    QCOMPARE(r.text("lblAnnoRit"), QStringLiteral("2023"));
    QCOMPARE(r.text("txtOreRic"), QStringLiteral("21"));
    QCOMPARE(r.text("txtStato"), QStringLiteral("Annullata"));
    QCOMPARE(r.focused(), QStringLiteral("txtCliente"));

    r.t.clock.set(QDateTime(QDate(2024, 12, 31), QTime(23, 59)));
    r.click("impRitiro");
    QCOMPARE(r.text("txtGiornoRit") + r.text("txtMeseRit") + r.text("txtOreRit") + r.text("txtMinutiRit"),
             QStringLiteral("31Dicembre2359"));
}

void TestGuiPrenotazioniCampi::confirmationMail() {
    Registro r;
    r.set("txtEmail", QStringLiteral("mario.rossi@example.it"));
    r.set("txtCliente", QStringLiteral("Rossi&cc=x@y.it"));
    r.set("txtPersone", QStringLiteral("4"));
    r.set("txtGiornoRit", QStringLiteral("05"));
    r.set("txtMeseRit", QStringLiteral("Giugno"));
    r.set("txtOreRit", QStringLiteral("20"));
    r.set("txtMinutiRit", QStringLiteral("30"));
    r.click("cmdEmail");

    QVERIFY(r.t.dialogs.shown.isEmpty());
    QCOMPARE(r.t.opener.opened.size(), 1);
    QCOMPARE(r.t.opener.opened.at(0),
             QStringLiteral("\"mailto:mario.rossi@example.it?subject=Conferma%20prenotazione%20tavoli&body=Gentile%20"
                            "Cliente%2C%20la%20presente%20%C3%A8%20per%20confermare%20la%20prenotazione%20effettuata%20"
                            "presso%20il%20nostro%20locale%20a%20nome%20di%20Rossi%26cc%3Dx%40y.it%20per%20n.%204%20"
                            "persone.%20Le%20confermiamo%20la%20data%20del%2005%20Giugno%202024%20alle%20ore%2020%3A30."
                            "%20Ringraziandola%20per%20la%20preferenza%20accordataci%2C%20le%20porgiamo%20cordiali%20"
                            "saluti.\""));
    QCOMPARE(r.text("txtCliente"), QStringLiteral("Rossi&cc=x@y.it"));
    QVERIFY2(!QFileInfo::exists(r.archivio()), "the mail is made from the form, not the archive");
}

void TestGuiPrenotazioniCampi::confirmationMailWarnings_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString noAddress = QStringLiteral("Attenzione: per inviare la conferma di prenotazione al cliente è "
                                             "necessario indicare l'indirizzo di posta elettronica.");
    QTest::newRow("both missing: the address first") << ""
                                                     << "" << noAddress << "txtEmail";
    QTest::newRow("blank address") << "   "
                                   << "Rossi" << noAddress << "txtEmail";
    QTest::newRow("customer missing") << "a@b.it"
                                      << " "
                                      << QStringLiteral("Attenzione: per inviare la conferma di "
                                                        "prenotazione è necessario indicare il "
                                                        "nome del cliente.")
                                      << "txtCliente";
}

void TestGuiPrenotazioniCampi::confirmationMailWarnings() {
    QFETCH(QString, email);
    QFETCH(QString, cliente);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Registro r;
    r.set("txtEmail", email);
    r.set("txtCliente", cliente);
    r.get("txtNote")->setFocus();
    r.click("cmdEmail");
    QCOMPARE(r.t.dialogs.shown.size(), 1);
    QCOMPARE(r.t.dialogs.shown.at(0).kind, BoxKind::Warning);
    QCOMPARE(r.t.dialogs.shown.at(0).text, message);
    QCOMPARE(r.focused(), focus);
    QVERIFY(r.t.opener.opened.isEmpty());
}

void TestGuiPrenotazioniCampi::hints() {
    Registro r;
    auto moveOver = [&](const char* name) {
        QWidget* w = r.get(name);
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        return r.text("panInfo");
    };
    QCOMPARE(moveOver("cmdSalva"), QStringLiteral("Salva la scheda corrente in archivio. (Ctrl+S)"));
    QCOMPARE(moveOver("shpRecord"), QString());
    QCOMPARE(moveOver("impRitiro"), QStringLiteral("Inserisci la data e l'ora corrente. (Ctrl+T)"));
    QCOMPARE(moveOver("grpDataRit"), QString());
    QCOMPARE(moveOver("cmdEmail"), QStringLiteral("Invia al cliente una e-mail di conferma prenotazione. (Ctrl+I)"));
    QCOMPARE(moveOver("cmdEsporta"),
             QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel. (Ctrl+E)"));
}

QTEST_MAIN(TestGuiPrenotazioniCampi)
#include "tst_gui_prenotazioni_campi.moc"
