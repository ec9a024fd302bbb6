// How full the days of a month are, in the service calendar: each day's covers by meal against the kitchen's
// capacity, told by a mark and words as well as by colour, for the month picked in the month section.
#include "app/Programma.h"
#include "register/archive/Archivio.h"
#include "room/FileSala.h"
#include "summaries/CalendarioServizi.h"
#include "support/TestServizi.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

TScheda prenotazione(const QString& data, const QString& menu, int persone, const QString& stato) {
    TScheda s;
    s.setField(TScheda::DataRit, data);
    s.setField(TScheda::Menu, menu);
    s.setField(TScheda::Persone, QString::number(persone));
    s.setField(TScheda::Stato, stato);
    return s;
}

} // namespace

class TestRiempimento final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void riempimentoDelMese() {
        TestServizi t; // today is 7 March 2024
        {
            TArchivio a;
            QVERIFY(a.Apri(t.path(QStringLiteral("2024.tav"))));
            const QString confermata = QStringLiteral("Confermata");
            for (const TScheda& s :
                 {prenotazione(QStringLiteral("05/03/2024"), QStringLiteral("Cena"), 8, confermata),
                  prenotazione(QStringLiteral("05/03/2024"), QStringLiteral("cena 2° turno"), 4, confermata),
                  prenotazione(QStringLiteral("05/03/2024"), QStringLiteral("Cena"), 30, QStringLiteral("Annullata")),
                  prenotazione(QStringLiteral("07/03/2024"), QStringLiteral("Pranzo"), 9, confermata),
                  prenotazione(QStringLiteral("02/04/2024"), QStringLiteral("Cena"), 3, confermata)})
                QVERIFY(a.Accoda(s).has_value());
            QVERIFY(a.Chiudi());
        }
        FinestreProgramma finestre(t.servizi);
        TfrmCalendarioServizi w(t.servizi, finestre);
        auto* griglia = w.findChild<QTableWidget*>(QStringLiteral("grdRiempimento"));
        auto* didascalia = w.findChild<QLabel*>(QStringLiteral("lblRiempimento"));
        QVERIFY(griglia && didascalia);

        // Without the room's settings the calendar is as it always was.
        w.show();
        QVERIFY(!griglia->isVisible());
        QVERIFY(!didascalia->isVisible());
        w.hide();

        ImpostazioniSala sala;
        sala.tavoli = {{QStringLiteral("1"), QString(), 4}};
        sala.copertiPasto = 10;
        QVERIFY(ScriviSala(t.servizi.programFolder, sala, std::nullopt).esito == EsitoScritturaSala::Esito::Scritta);
        w.show();
        QVERIFY(griglia->isVisible());
        QCOMPARE(didascalia->text(),
                 QStringLiteral("Coperti prenotati in Marzo 2024 (massimo per pasto 10; «!» oltre la capienza):"));
        QCOMPARE(griglia->columnCount(), 31);
        QCOMPARE(griglia->horizontalHeaderItem(4)->text(), QStringLiteral("ma\n5"));
        QCOMPARE(griglia->verticalHeaderItem(2)->text(), QStringLiteral("Cena"));
        QCOMPARE(griglia->item(2, 4)->text(), QStringLiteral("12 !"));
        QCOMPARE(griglia->item(2, 4)->toolTip(), QStringLiteral("Cena del 05/03: 12 coperti su 10, oltre la capienza"));
        QCOMPARE(griglia->item(1, 6)->text(), QStringLiteral("9"));
        QCOMPARE(griglia->item(1, 6)->toolTip(), QStringLiteral("Pranzo del 07/03: 9 coperti su 10"));
        QCOMPARE(griglia->item(2, 6)->text(), QString());
        QVERIFY(griglia->isRowHidden(3)); // no other meal this month

        // The month section's month, as it is picked.
        setFieldText(w.findChild<QComboBox*>(QStringLiteral("txtMeseME")), QStringLiteral("Aprile"));
        QTRY_COMPARE(griglia->columnCount(), 30);
        QCOMPARE(griglia->item(2, 1)->text(), QStringLiteral("3"));
        QVERIFY(didascalia->text().startsWith(QStringLiteral("Coperti prenotati in Aprile 2024")));

        // A damaged file is named, and nothing is shown of it.
        QFile file(t.path(QStringLiteral("sala.json")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[]");
        file.close();
        w.hide();
        w.show();
        QVERIFY(!griglia->isVisible());
        QVERIFY(didascalia->text().contains(QStringLiteral("non contiene un oggetto JSON")));
    }
};

QTEST_MAIN(TestRiempimento)
#include "tst_gui_riempimento.moc"
