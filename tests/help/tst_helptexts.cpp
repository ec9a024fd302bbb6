#include "help/HelpTexts.h"
#include "help/TastiRapidi.h"

#include <QSet>

#include <QTest>

Q_DECLARE_METATYPE(ArgomentoGuida)

class TestHelpTexts final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void topics_data() {
        QTest::addColumn<ArgomentoGuida>("topic");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("main menu") << ArgomentoGuida::Avvio << QStringLiteral("Uno sguardo a Ornelta.") << 41;
        QTest::newRow("register") << ArgomentoGuida::Prenotazioni << QStringLiteral("Applicazione Ornelta.") << 10;
        QTest::newRow("export") << ArgomentoGuida::Esportazione
                                << QStringLiteral("Esportazione archivio prenotazioni tavoli in Microsoft Excel.") << 3;
        QTest::newRow("calendar") << ArgomentoGuida::Calendario << QStringLiteral("Applicazione Calendario Servizi.")
                                  << 6;
        QTest::newRow("month summary") << ArgomentoGuida::CalendarioMensile
                                       << QStringLiteral("Applicazione Calendario Servizi.") << 6;
        QTest::newRow("service") << ArgomentoGuida::Servizio << QStringLiteral("Servizio del giorno.") << 4;
        QTest::newRow("room") << ArgomentoGuida::Sala << QStringLiteral("Impostazioni della sala.") << 7;
        QTest::newRow("guest's data") << ArgomentoGuida::DatiCliente << QStringLiteral("Dati del cliente.") << 6;
    }
    // Title, number of paragraphs, each paragraph one line of prose, and the text joined by CR LF CR LF only
    // between paragraphs.
    void topics() {
        QFETCH(ArgomentoGuida, topic);
        QFETCH(QString, title);
        QFETCH(int, paragraphs);
        QCOMPARE(TitoloGuida(topic), title);
        const QStringList parts = ParagrafiGuida(topic);
        QCOMPARE(parts.size(), paragraphs);
        for (const QString& p : parts) {
            QVERIFY2(p.size() > 40, qPrintable(p));
            QVERIFY(!p.contains(u'\n') && !p.contains(u'\r'));
            QVERIFY(p.endsWith(u'.') || p.endsWith(u')'));
        }
        const QString text = TestoGuida(topic);
        QVERIFY(!text.startsWith(u'\r') && !text.endsWith(u'\n'));
        QCOMPARE(text.split(QStringLiteral("\r\n\r\n")), parts);
    }

    // The register repeats paragraphs 2 to 11 of the overview (the tables, the returning guests and the room's free
    // tables last), the calendar paragraphs 12 to 17 (the covers among them), the service board the four after them;
    // the month summary differs from the calendar only in naming lunch and dinner alone.
    void sharedParagraphs() {
        const QStringList overview = ParagrafiGuida(ArgomentoGuida::Avvio);
        QCOMPARE(ParagrafiGuida(ArgomentoGuida::Prenotazioni), overview.mid(1, 10));
        QVERIFY(overview.at(8).contains(QStringLiteral("Usa dati cliente (Ctrl+L)")));
        QVERIFY(overview.at(9).contains(QStringLiteral("Tavoli liberi (Ctrl+B)")));
        QCOMPARE(ParagrafiGuida(ArgomentoGuida::Calendario), overview.mid(11, 6));
        QVERIFY(overview.at(13).contains(QStringLiteral("la riga dei coperti")));
        QVERIFY(overview.at(13).contains(QStringLiteral("il riempimento del mese scelto")));
        QCOMPARE(ParagrafiGuida(ArgomentoGuida::Servizio), overview.mid(17, 4));

        const QStringList month = ParagrafiGuida(ArgomentoGuida::CalendarioMensile);
        QCOMPARE(month.mid(1), overview.mid(12, 5));
        QVERIFY(month.first().contains(QStringLiteral("il pranzo o la cena")));
        QVERIFY(!month.first().contains(QStringLiteral("colazione")));
        QVERIFY(overview.at(11).contains(QStringLiteral("la colazione, il pranzo o la cena")));
    }

    // The room's topic: the file every workstation shares, the commands by keys, and the worked example of a table
    // for six (which tst_gui_salaregistro plays).
    void room() {
        const QString sala = TestoGuida(ArgomentoGuida::Sala);
        for (const QString& parte :
             {QStringLiteral("sala.json"), QStringLiteral("Ctrl+T aggiunge un tavolo"), QStringLiteral("Ctrl+U"),
              QStringLiteral("Alt+Su e Alt+Giù"), QStringLiteral("Un esempio."),
              QStringLiteral("prima Terrazza 1 e Terrazza 2, che hanno esattamente sei posti, poi le unioni 1+2 e 2+3"),
              QStringLiteral("«tavolo 14 sconosciuto»")})
            QVERIFY2(sala.contains(parte), qPrintable(parte));
        QVERIFY(ParagrafiGuida(ArgomentoGuida::Avvio)
                    .first()
                    .contains(QStringLiteral("un numero qualsiasi di tavoli di qualunque dimensione, descritti una "
                                             "volta per tutte nelle impostazioni della sala")));
    }

    // The guest's data: the window's keys, the comparison of telephones, the two files, what anonymising keeps and
    // until when the copies hold the old data, the retention with its month end, the record of operations; the
    // overview points to them.
    void datiCliente() {
        const QString testo = TestoGuida(ArgomentoGuida::DatiCliente);
        for (const QString& parte :
             {QStringLiteral("Ctrl+Maiusc+L"), QStringLiteral("\"+39 081 5551234\" e \"081-555.1234\""),
              QStringLiteral("Dati_cliente_aaaa-mm-gg.xlsx"), QStringLiteral("Dati_cliente_aaaa-mm-gg.pdf"),
              QStringLiteral("\"Cliente anonimo\""), QStringLiteral("30 giorni dopo"),
              QStringLiteral("articolo 2220 del Codice civile"),
              QStringLiteral("mesi di conservazione delle intolleranze"), QStringLiteral("le perde il 1° marzo"),
              QStringLiteral("registro_trattamenti.txt")})
            QVERIFY2(testo.contains(parte), qPrintable(parte));
        QVERIFY(
            TestoGuida(ArgomentoGuida::Avvio).contains(QStringLiteral("Dati cliente mostra tutte le prenotazioni")));
    }

    void content() {
        const QString overview = TestoGuida(ArgomentoGuida::Avvio);
        QVERIFY(overview.contains(QStringLiteral("\"pergolamirtosa\" (senza le virgolette)")));
        const QStringList paragrafi = ParagrafiGuida(ArgomentoGuida::Avvio);
        QVERIFY(paragrafi.at(4).contains(QStringLiteral("Invia")));
        QVERIFY(paragrafi.at(5).contains(QStringLiteral("Duplica")));
        QVERIFY(paragrafi.at(16).contains(QStringLiteral("Stampa riepilogo")));
        QVERIFY(paragrafi.last().startsWith(QStringLiteral("Ornelta è lo strumento ideale")));
        QVERIFY(WebsiteAddress.startsWith(QStringLiteral("https://")));
        QVERIFY(ContactAddress.contains(u'@'));
    }

    // The overview tells where the data are for each way of starting the program, where the daily copies are and
    // how one is restored, where the export's two files go, and every shortcut of the windows. Copying the
    // program's folder is no backup since the data left it.
    void whereTheDataAre() {
        const QString overview = TestoGuida(ArgomentoGuida::Avvio);
        for (const QString& parte :
             {QStringLiteral("~/.local/share/ornelta"), QStringLiteral("$XDG_DATA_HOME/ornelta"),
              QStringLiteral("--cartella CARTELLA"), QStringLiteral("ORNELTA_CARTELLA"),
              QStringLiteral("nella sua stessa cartella"), QStringLiteral("sottocartella backup"),
              QStringLiteral("backup/2024_2024-03-07.tav"), QStringLiteral("Per ripristinare una copia"),
              QStringLiteral("con il nome dell'archivio dell'anno (2024.tav)"),
              QStringLiteral("copiare, a programma chiuso, l'intera cartella dei dati"),
              QStringLiteral("Prenotazioni_Tavoli.xlsx"), QStringLiteral("Prenotazioni_Tavoli.xls,")})
            QVERIFY2(overview.contains(parte), qPrintable(parte));
        QVERIFY(!overview.contains(QStringLiteral("cartella del programma")));
        for (const GruppoTasti& gruppo : TastiRapidi())
            for (const TastoRapido& t : gruppo.tasti)
                QVERIFY2(overview.contains(NomeTasti(t.tasti) + u' ' + t.comando), qPrintable(t.comando));
        QVERIFY(overview.contains(QStringLiteral("Tasti rapidi nel registro delle prenotazioni: Ctrl+N nuova scheda; "
                                                 "Ctrl+D duplica la scheda; Ctrl+S salva la scheda;")));
        QVERIFY(TestoGuida(ArgomentoGuida::Esportazione).contains(QStringLiteral("Prenotazioni_Tavoli.xlsx")));
    }

    // In the program the overview also names the folder of the running program, right after the paragraph that
    // says where the data are; the other topics are the same with or without it.
    void theRunningDataFolder() {
        const QStringList senza = ParagrafiGuida(ArgomentoGuida::Avvio);
        const QStringList con = ParagrafiGuida(ArgomentoGuida::Avvio, QStringLiteral("/srv/nas/ornelta/"));
        QCOMPARE(con.size(), senza.size() + 1);
        const qsizetype dove =
            con.indexOf(QStringLiteral("In questo momento la cartella dei dati è /srv/nas/ornelta."));
        QVERIFY(dove > 0);
        QVERIFY(con.at(dove - 1).contains(QStringLiteral("~/.local/share/ornelta")));
        QStringList resto = con;
        resto.removeAt(dove);
        QCOMPARE(resto, senza);
        for (const ArgomentoGuida topic : ArgomentiGuida())
            if (topic != ArgomentoGuida::Avvio)
                QCOMPARE(ParagrafiGuida(topic, QStringLiteral("/srv/nas/ornelta/")), ParagrafiGuida(topic));
    }

    // The keys as the hints name them; the table's own coherence: each window in one group, no key twice in a group.
    void shortcutNames_data() {
        QTest::addColumn<int>("keys");
        QTest::addColumn<QString>("name");
        QTest::newRow("Ctrl+Maiusc+P") << int((Qt::CTRL | Qt::SHIFT | Qt::Key_P).toCombined())
                                       << QStringLiteral("Ctrl+Maiusc+P");
        QTest::newRow("Alt+Inizio") << int((Qt::ALT | Qt::Key_Home).toCombined()) << QStringLiteral("Alt+Inizio");
        QTest::newRow("Alt+Fine") << int((Qt::ALT | Qt::Key_End).toCombined()) << QStringLiteral("Alt+Fine");
        QTest::newRow("Pag↓") << int(Qt::Key_PageDown) << QStringLiteral("Pag↓");
        QTest::newRow("F1") << int(Qt::Key_F1) << QStringLiteral("F1");
        QTest::newRow("F12") << int(Qt::Key_F12) << QStringLiteral("F12");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << QStringLiteral("Esc");
        QTest::newRow("Invio") << int(Qt::Key_Return) << QStringLiteral("Invio");
    }
    void shortcutNames() {
        QFETCH(int, keys);
        QFETCH(QString, name);
        QCOMPARE(NomeTasti(QKeyCombination::fromCombined(keys)), name);
    }
    void shortcutTable() {
        QSet<QString> finestre;
        for (const GruppoTasti& gruppo : TastiRapidi()) {
            QSet<int> tasti;
            for (const QString& f : gruppo.finestre) {
                QVERIFY2(!finestre.contains(f), qPrintable(f));
                finestre.insert(f);
            }
            for (const TastoRapido& t : gruppo.tasti) {
                QVERIFY2(!tasti.contains(t.tasti.toCombined()), qPrintable(NomeTasti(t.tasti)));
                tasti.insert(t.tasti.toCombined());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestHelpTexts)
#include "tst_helptexts.moc"
