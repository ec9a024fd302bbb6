// Save over a stored booking reads it afresh: when another workstation changed it after the form was loaded, the user
// is asked (Sì, No, Annulla) with the other workstation's values, and nothing of theirs is undone without asking.
#include "register/RegistroFixture.h"

#include "search/Ricerca.h"

namespace {

const QString kSalvate = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// Three bookings: "Cliente 1" to "Cliente 3", tables 1 to 3.
void scriviTre(const QString& path) {
    TArchivio a;
    QVERIFY(a.Apri(path));
    for (int k = 1; k <= 3; ++k) {
        TScheda s;
        s.setField(TScheda::GiornoRit, QStringLiteral("0%1").arg(k));
        s.setField(TScheda::MeseRit, QStringLiteral("Maggio"));
        s.setField(TScheda::AnnoRit, QStringLiteral("2024"));
        s.setField(TScheda::DataRit, QStringLiteral("0%1/05/2024").arg(k));
        s.setField(TScheda::OreRit, QStringLiteral("20"));
        s.setField(TScheda::MinutiRit, QStringLiteral("30"));
        s.setField(TScheda::OraRit, QStringLiteral("20:30"));
        // Whole, as Save stores it: an unchanged form saves the very same booking.
        s.setField(TScheda::GiornoRic, QStringLiteral("0%1").arg(k));
        s.setField(TScheda::MeseRic, QStringLiteral("Maggio"));
        s.setField(TScheda::AnnoRic, QStringLiteral("2024"));
        s.setField(TScheda::DataRic, QStringLiteral("0%1/05/2024").arg(k));
        s.setField(TScheda::OreRic, QStringLiteral("22"));
        s.setField(TScheda::MinutiRic, QStringLiteral("00"));
        s.setField(TScheda::OraRic, QStringLiteral("22:00"));
        s.setField(TScheda::Stato, QStringLiteral("Confermata"));
        s.setField(TScheda::Cliente, QStringLiteral("Cliente %1").arg(k));
        s.setField(TScheda::Recapito, QStringLiteral("333 000000%1").arg(k));
        s.setField(TScheda::Persone, QStringLiteral("2"));
        s.setField(TScheda::Tavoli, QString::number(k));
        s.setField(TScheda::Totale, QStringLiteral("0,00"));
        QVERIFY(a.Accoda(s).has_value());
    }
    QVERIFY(a.Chiudi());
}

// Another workstation saves booking 2 with a change to one field.
void cambiaAltrove(const QString& path, TScheda::Campo campo, const QString& testo) {
    TScheda s = leggiArchivio(path, 2);
    s.setField(campo, testo);
    TArchivio a;
    QVERIFY(a.Apri(path));
    QVERIFY(a.Scrivi(2, s));
    QVERIFY(a.Chiudi());
}

// The register with booking 2 shown and a note typed into it.
void apriSeconda(Registro& r) {
    scriviTre(r.archivio());
    r.click("cmdPrimo");
    r.click("cmdAvanti");
    QCOMPARE(r.text("lblPosizione"), QStringLiteral("2"));
    r.set("txtNote", QStringLiteral("compleanno"));
}

QStringList testi(const Registro& r) {
    QStringList out;
    for (const auto& box : r.t.dialogs.shown)
        out << box.text;
    return out;
}

} // namespace

Q_DECLARE_METATYPE(BoxAnswer)

class TestGuiSchedaModificata final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Sì writes the form over theirs; No keeps theirs and shows it; Annulla stays in the form; both write nothing.
    void risposte_data() {
        QTest::addColumn<BoxAnswer>("risposta");
        QTest::addColumn<QString>("tavoliInArchivio");
        QTest::addColumn<QString>("noteInArchivio");
        QTest::addColumn<QString>("tavoliNelModulo");
        QTest::addColumn<QString>("noteNelModulo");
        QTest::newRow("Sì: this workstation's booking")
            << BoxAnswer::Yes << QStringLiteral("2") << QStringLiteral("compleanno") << QStringLiteral("2")
            << QStringLiteral("compleanno");
        QTest::newRow("No: the other workstation's booking, shown")
            << BoxAnswer::No << QStringLiteral("7+8") << QString() << QStringLiteral("7+8") << QString();
        QTest::newRow("Annulla: nothing written, the form as typed")
            << BoxAnswer::Cancel << QStringLiteral("7+8") << QString() << QStringLiteral("2")
            << QStringLiteral("compleanno");
    }
    void risposte() {
        QFETCH(BoxAnswer, risposta);
        QFETCH(QString, tavoliInArchivio);
        QFETCH(QString, noteInArchivio);
        QFETCH(QString, tavoliNelModulo);
        QFETCH(QString, noteNelModulo);
        Registro r;
        apriSeconda(r);
        cambiaAltrove(r.archivio(), TScheda::Tavoli, QStringLiteral("7+8"));
        const QByteArray prima = r.bytes();

        r.t.dialogs.clear();
        r.t.dialogs.setNextAnswer(risposta);
        r.click("cmdSalva");
        QVERIFY(!r.t.dialogs.shown.isEmpty());
        const RecordingDialogs::Box domanda = r.t.dialogs.shown.first();
        QCOMPARE(domanda.kind, BoxKind::QuestionCancel);
        QVERIFY2(domanda.text.startsWith(QStringLiteral("La scheda è stata modificata da un'altra postazione")),
                 qPrintable(domanda.text));
        QVERIFY2(domanda.text.contains(QStringLiteral("- Tavoli assegnati: «7+8» (era «2»)")),
                 qPrintable(domanda.text));
        QCOMPARE(testi(r).mid(1), risposta == BoxAnswer::Yes ? QStringList{kSalvate} : QStringList{});

        const TScheda salvata = leggiArchivio(r.archivio(), 2);
        QCOMPARE(salvata.field(TScheda::Tavoli), tavoliInArchivio);
        QCOMPARE(salvata.field(TScheda::Note), noteInArchivio);
        if (risposta != BoxAnswer::Yes)
            QCOMPARE(r.bytes(), prima);
        QCOMPARE(r.text("txtTavoli"), tavoliNelModulo);
        QCOMPARE(r.text("txtNote"), noteNelModulo);
        QCOMPARE(r.text("lblPosizione"), QStringLiteral("2"));

        // After Sì or No the form holds what the archive holds: the next Save asks nothing.
        if (risposta != BoxAnswer::Cancel) {
            r.t.dialogs.clear();
            r.set("txtCameriere", QStringLiteral("Luca"));
            r.click("cmdSalva");
            QCOMPARE(testi(r), QStringList{kSalvate});
        }
    }

    // Nobody else changed it, or another workstation made the very same change: written at once, no question.
    void nessunaDomanda_data() {
        QTest::addColumn<bool>("stessaModifica");
        QTest::newRow("unchanged") << false;
        QTest::newRow("the same change made elsewhere") << true;
    }
    void nessunaDomanda() {
        QFETCH(bool, stessaModifica);
        Registro r;
        apriSeconda(r);
        if (stessaModifica)
            cambiaAltrove(r.archivio(), TScheda::Note, QStringLiteral("compleanno"));
        r.t.dialogs.clear();
        r.click("cmdSalva");
        QCOMPARE(testi(r), QStringList{kSalvate});
        QCOMPARE(leggiArchivio(r.archivio(), 2).field(TScheda::Note), QStringLiteral("compleanno"));
    }

    // While the user reads the question, the other workstation saves once more: Sì does not write over that either,
    // it asks again with the newer values.
    void unaNuovaModificaDuranteLaDomanda() {
        Registro r;
        apriSeconda(r);
        cambiaAltrove(r.archivio(), TScheda::Tavoli, QStringLiteral("7+8"));
        r.t.dialogs.clear();
        int domande = 0;
        r.t.dialogs.onShow = [&](const RecordingDialogs::Box& box) {
            if (box.kind == BoxKind::QuestionCancel && ++domande == 1)
                cambiaAltrove(r.archivio(), TScheda::Stato, QStringLiteral("Annullata"));
        };
        r.t.dialogs.setNextAnswer(BoxAnswer::Yes);
        r.t.dialogs.setNextAnswer(BoxAnswer::No);
        r.click("cmdSalva");
        r.t.dialogs.onShow = nullptr;
        QCOMPARE(domande, 2);
        QVERIFY2(
            r.t.dialogs.shown[1].text.contains(QStringLiteral("- Stato prenotazione: «Annullata» (era «Confermata»)")),
            qPrintable(r.t.dialogs.shown[1].text));
        // No at the second question: theirs stays, both changes, and the form shows it.
        const TScheda salvata = leggiArchivio(r.archivio(), 2);
        QCOMPARE(salvata.field(TScheda::Tavoli), QStringLiteral("7+8"));
        QCOMPARE(salvata.field(TScheda::Stato), QStringLiteral("Annullata"));
        QCOMPARE(r.text("txtStato"), QStringLiteral("Annullata"));
    }

    // A booking opened from the search is compared with what the search read, like one shown by navigation.
    void apertaDallaRicerca() {
        Registro r;
        scriviTre(r.archivio());
        TScheda seconda = leggiArchivio(r.archivio(), 2);
        QVERIFY(r.w->apriScheda(r.w.get(), seconda, 2));
        r.set("txtNote", QStringLiteral("compleanno"));
        cambiaAltrove(r.archivio(), TScheda::Cliente, QStringLiteral("Cliente 2 bis"));
        r.t.dialogs.clear();
        r.t.dialogs.setNextAnswer(BoxAnswer::Cancel);
        r.click("cmdSalva");
        QCOMPARE(r.t.dialogs.shown.size(), 1);
        QVERIFY(r.t.dialogs.shown[0].text.contains(QStringLiteral("- Cliente: «Cliente 2 bis» (era «Cliente 2»)")));
        QCOMPARE(leggiArchivio(r.archivio(), 2).field(TScheda::Note), QString());
    }

    // The booking being edited, opened again from a list read before: Sì saves the form, and the booking shown is the
    // one just saved, so that the next Save asks nothing.
    void riapertaDopoIlSalvataggio() {
        Registro r;
        apriSeconda(r);
        const TScheda letta = leggiArchivio(r.archivio(), 2); // as the search or the board read it
        r.get("txtNote")->setFocus();
        QTest::keyClick(r.get("txtNote"), Qt::Key_End);
        QTest::keyClicks(r.get("txtNote"), QStringLiteral(" 40"));
        r.t.dialogs.clear();
        r.t.dialogs.setNextAnswer(BoxAnswer::Yes);
        QVERIFY(r.w->apriScheda(r.w.get(), letta, 2));
        QCOMPARE(leggiArchivio(r.archivio(), 2).field(TScheda::Note), QStringLiteral("compleanno 40"));
        QCOMPARE(r.text("txtNote"), QStringLiteral("compleanno 40"));
        r.t.dialogs.clear();
        r.set("txtCameriere", QStringLiteral("Luca"));
        r.click("cmdSalva");
        QCOMPARE(testi(r), QStringList{kSalvate});
        QCOMPARE(leggiArchivio(r.archivio(), 2).field(TScheda::Cameriere), QStringLiteral("Luca"));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestGuiSchedaModificata test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gui_schedamodificata.moc"
