/*
 * Tests the booking search: how many filters a criterion requires, which records it accepts, and
 * the archive search that returns summary lines with their positions. The helpers build a full
 * list of filter texts from field and text pairs, turn it into TestiFiltro, and write five fixed
 * bookings to a temporary archive through TArchivio. Each matching row is checked against both the
 * early-exit accept path and the counting rule. The archive tests cover result order, files
 * written by another program, a missing file being created empty, and paths that cannot be opened
 * or written; the two write-protected cases run in a child process without privileges.
 */
#include "register/archive/Archivio.h"
#include "search/Ricerca.h"
#include "search/RigaRiepilogo.h"
#include "support/Faults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The filters by the record field they match.
int filtro(TScheda::Campo campo) {
    // Linear scan of CampiFiltro: the index found is that field's slot in every filter list, and
    // -1 means the field has no filter.
    for (int i = 0; i < NumeroFiltri; ++i) {
        if (CampiFiltro[i] == campo)
            return i;
    }
    return -1;
}

// Starts from NumeroFiltri empty strings so that every filter not named stays blank, then puts
// each given text in its field's slot; a later pair for the same field overwrites an earlier one.
QStringList filtri(std::initializer_list<std::pair<TScheda::Campo, QString>> filled) {
    QStringList t;
    for (int i = 0; i < NumeroFiltri; ++i)
        t << QString();
    for (const auto& [campo, testo] : filled)
        t[filtro(campo)] = testo;
    return t;
}

// Copies slot by slot, so the list must hold at least NumeroFiltri entries, as every list built by
// filtri does.
TestiFiltro testi(const QStringList& list) {
    TestiFiltro t;
    for (int i = 0; i < NumeroFiltri; ++i)
        t[i] = list.at(i);
    return t;
}

// Kept as UTF-16 literals and turned into QString with fromUtf16, so the accented letters and the
// euro sign reach the record as written.
struct Prenotazione {
    const char16_t* data;
    const char16_t* stato;
    const char16_t* cliente;
    const char16_t* menu;
    const char16_t* tavoli;
    const char16_t* note;
};

// Five bookings of a small year.
const Prenotazione kPrenotazioni[] = {
    {u"15/05/2024", u"Confermata", u"Rossi Mario", u"Cena", u"12, 14", u"vicino alla finestra"},
    {u"03/05/2024", u"Da confermare", u"ROSSI", u"Pranzo", u"3", u"compleanno?"},
    {u"15/06/2024", u"Annullata", u"Bianco Luca", u"cena", u"12", u""},
    {u"01/02/2015", u"Confermata", u"Rossini Carlo", u"Colazione", u"112", u"torta al cioccolato"},
    {u"20/07/2024", u"Confermata", u"Niccolò", u"Pranzo", u"5", u"prezzo € 30"},
};

// One TScheda per entry of kPrenotazioni, in the same order, so list index i is booking i in the
// matching rows and sits at archive position i + 1 once written.
QList<TScheda> prenotazioni() {
    QList<TScheda> out;
    for (const Prenotazione& p : kPrenotazioni) {
        TScheda s;
        s.setField(TScheda::DataRit, QString::fromUtf16(p.data));
        s.setField(TScheda::Stato, QString::fromUtf16(p.stato));
        s.setField(TScheda::Cliente, QString::fromUtf16(p.cliente));
        s.setField(TScheda::Menu, QString::fromUtf16(p.menu));
        s.setField(TScheda::Tavoli, QString::fromUtf16(p.tavoli));
        s.setField(TScheda::Note, QString::fromUtf16(p.note));
        s.setField(TScheda::Totale, QStringLiteral("10,00"));
        out << s;
    }
    return out;
}

// Returns false at the first failed open or append; otherwise the result is that of Chiudi, so a
// failed close also fails the helper.
bool scriviArchivio(const QString& path, const QList<TScheda>& schede) {
    TArchivio a;
    if (!a.Apri(path))
        return false;
    for (const TScheda& s : schede) {
        if (!a.Accoda(s))
            return false;
    }
    return a.Chiudi();
}

} // namespace

class TestRicerca : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requiredCount_data();
    void requiredCount();
    void matching_data();
    void matching();
    void searchListsInArchiveOrderWithPositions();
    void searchOfAnotherWritersArchive();
    void missingArchiveIsCreatedEmpty();
    void unreachableArchiveFails_data();
    void unreachableArchiveFails();
};

// A filter is required only when it holds more than blanks and tabs: " \t " counts 0 and " rossi "
// counts 1. The all-ten row passes only if NumeroFiltri is ten.
void TestRicerca::requiredCount_data() {
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << filtri({}) << 0;
    QTest::newRow("blanks and controls are not required")
        << filtri({{TScheda::Note, QStringLiteral(" ")}, {TScheda::Cliente, QStringLiteral(" \t ")}}) << 0;
    QTest::newRow("text with blanks around counts once")
        << filtri({{TScheda::Cliente, QStringLiteral(" rossi ")}, {TScheda::Note, QStringLiteral(" ")}}) << 1;
    QTest::newRow("all ten") << QStringList(NumeroFiltri, QStringLiteral("x")) << 10;
}

// The free function and the criterion's stored count must give the same number.
void TestRicerca::requiredCount() {
    QFETCH(QStringList, filters);
    QFETCH(int, expected);
    QCOMPARE(FiltriRichiesti(testi(filters)), expected);
    QCOMPARE(CriterioRicerca(testi(filters)).richiesti(), expected);
}

// Worked example for the blank rows: a blank filter is not required but still counts as a match
// where its text occurs. With "bianchi" and a Note of " ", one filter is required; bookings 0, 3
// and 4 have a blank in their note and so reach one match each, while no customer contains
// "bianchi".
void TestRicerca::matching_data() {
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QList<int>>("listed"); // indices into kPrenotazioni

    QTest::newRow("no filter lists every booking") << filtri({}) << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("date /05/") << filtri({{TScheda::DataRit, QStringLiteral("/05/")}}) << QList<int>{0, 1};
    // Substring test: "15" is found in the days of 15/05 and 15/06 and in the year of 01/02/2015.
    QTest::newRow("date 15 anywhere") << filtri({{TScheda::DataRit, QStringLiteral("15")}}) << QList<int>{0, 2, 3};
    // Case is ignored: "conferm" is found in "Confermata" and "Da confermare" but not in
    // "Annullata".
    QTest::newRow("state conferm") << filtri({{TScheda::Stato, QStringLiteral("conferm")}}) << QList<int>{0, 1, 3, 4};
    QTest::newRow("meal CENA") << filtri({{TScheda::Menu, QStringLiteral("CENA")}}) << QList<int>{0, 2};
    // "12" is found inside "112", so Rossini Carlo is listed beside Rossi Mario with "12, 14".
    QTest::newRow("customer rossi and tables 12")
        << filtri({{TScheda::Cliente, QStringLiteral("rossi")}, {TScheda::Tavoli, QStringLiteral("12")}})
        << QList<int>{0, 3};
    QTest::newRow("both filters must occur")
        << filtri({{TScheda::Cliente, QStringLiteral("rossi")}, {TScheda::Menu, QStringLiteral("pranzo")}})
        << QList<int>{1};
    // The filter text is matched untrimmed: "Rossi " needs a blank after the name, which "ROSSI"
    // and "Rossini Carlo" lack.
    QTest::newRow("customer with a trailing blank")
        << filtri({{TScheda::Cliente, QStringLiteral("Rossi ")}}) << QList<int>{0};
    QTest::newRow("blank filter makes up for a filled one")
        << filtri({{TScheda::Cliente, QStringLiteral("bianchi")}, {TScheda::Note, QStringLiteral(" ")}})
        << QList<int>{0, 3, 4};
    // Nothing is required, so every booking passes, even 1 and 2, which have no blank in their
    // note.
    QTest::newRow("blank filter alone lists everything")
        << filtri({{TScheda::Note, QStringLiteral(" ")}}) << QList<int>{0, 1, 2, 3, 4};
    // Only unaccented letters are case-folded: "NICCOLò" finds "Niccolò", but "niccolÒ" in the
    // next row finds nothing.
    QTest::newRow("accented letter as stored")
        << filtri({{TScheda::Cliente, QStringLiteral("NICCOLò")}}) << QList<int>{4};
    QTest::newRow("accented letters are not folded")
        << filtri({{TScheda::Cliente, QStringLiteral("niccolÒ")}}) << QList<int>{};
    QTest::newRow("euro sign of the code page") << filtri({{TScheda::Note, QStringLiteral("€ 30")}}) << QList<int>{4};
    // A substitute character would wrongly find booking 1's question mark.
    QTest::newRow("character outside the code page")
        << filtri({{TScheda::Note, QStringLiteral("\u0131")}}) << QList<int>{};
    QTest::newRow("filter longer than every field") << filtri({{TScheda::Tavoli, QString(300, u'1')}}) << QList<int>{};
    // Two filters are required: booking 0 has "Confermata" and a blank in "12, 14", and booking 3
    // has "Confermata" and "Colazione". Booking 4 reaches only one.
    QTest::newRow("three filters, one blank, one missing") << filtri({{TScheda::Stato, QStringLiteral("confermata")},
                                                                      {TScheda::Menu, QStringLiteral("colazione")},
                                                                      {TScheda::Tavoli, QStringLiteral(" ")}})
                                                           << QList<int>{0, 3};
}

// The bookings are walked in order, so the accepted indices come out sorted and compare directly
// with the listed column.
void TestRicerca::matching() {
    QFETCH(QStringList, filters);
    QFETCH(QList<int>, listed);
    const CriterioRicerca criterio(testi(filters));
    const QList<TScheda> schede = prenotazioni();
    QList<int> got;
    for (int i = 0; i < schede.size(); ++i) {
        const bool accepted = criterio.accetta(schede.at(i));
        // The early way out must agree with the plain rule.
        QCOMPARE(accepted, criterio.corrispondenze(schede.at(i)) >= criterio.richiesti());
        if (accepted)
            got << i;
    }
    QCOMPARE(got, listed);
}

// "CONFERM" accepts bookings 0, 1, 3 and 4, and the search must report them in archive order with
// one-based positions 1, 2, 4 and 5, each with its record's summary line.
void TestRicerca::searchListsInArchiveOrderWithPositions() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2024.tav"));
    const QList<TScheda> schede = prenotazioni();
    QVERIFY(scriviArchivio(path, schede));

    // Receives the failure message, which QVERIFY2 prints if the search returns nothing.
    QString errore;
    const auto esito =
        CercaPrenotazioni(path, CriterioRicerca(testi(filtri({{TScheda::Stato, QStringLiteral("CONFERM")}}))), &errore);
    QVERIFY2(esito.has_value(), qPrintable(errore));
    QCOMPARE(esito->righe.posizioni(), (QList<qint64>{1, 2, 4, 5}));
    QCOMPARE(esito->righe.testi(), (QStringList{RigaRiepilogo(schede[0]), RigaRiepilogo(schede[1]),
                                                RigaRiepilogo(schede[3]), RigaRiepilogo(schede[4])}));
}

// Both copies must give the same answers: the damaged copy's trailing fragment is not listed, so
// an empty criterion still yields positions 1 to 3.
void TestRicerca::searchOfAnotherWritersArchive() {
    // Windows-1252 bytes with 0xAA filling; the damaged copy also ends in a fragment that is not a booking.
    for (const char* name : {"fixtures/2024.tav", "fixtures/damaged.tav"}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("2024.tav"));
        QVERIFY(QFile::copy(testDataPath(QLatin1String(name)), path));
        const auto tutte = CercaPrenotazioni(path, CriterioRicerca(testi(filtri({}))));
        QVERIFY(tutte.has_value());
        QCOMPARE(tutte->righe.posizioni(), (QList<qint64>{1, 2, 3}));

        // Only the third booking meets all three filters, which depend on the file's accented
        // letter and euro sign being read as those characters.
        const auto esito =
            CercaPrenotazioni(path, CriterioRicerca(testi(filtri({{TScheda::Cliente, QStringLiteral("CAFFè")},
                                                                  {TScheda::Note, QStringLiteral("prezzo € 30")},
                                                                  {TScheda::Stato, QStringLiteral("annullata")}}))));
        QVERIFY(esito.has_value());
        QCOMPARE(esito->righe.posizioni(), QList<qint64>{3});
        // Only a prefix is compared, since in the damaged copy the customer column runs on into
        // filling after the name.
        QVERIFY(
            esito->righe.riga(0).startsWith(QStringLiteral("Data: 04/04/2024  Ora: 03:03  Cliente: Cliente 3 Caff")));
    }
}

// A year with no archive file is not an error: the file is created with zero length and the result
// holds no lines.
void TestRicerca::missingArchiveIsCreatedEmpty() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2031.tav"));
    const auto esito = CercaPrenotazioni(path, CriterioRicerca(testi(filtri({}))));
    QVERIFY(esito.has_value());
    QVERIFY(esito->righe.isEmpty());
    QVERIFY(QFile::exists(path));
    QCOMPARE(QFile(path).size(), 0);
}

void TestRicerca::unreachableArchiveFails_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("path is a folder") << QStringLiteral("folder");
    QTest::newRow("no path") << QStringLiteral("empty");
    QTest::newRow("folder cannot be written") << QStringLiteral("closed folder");
    QTest::newRow("archive cannot be written") << QStringLiteral("closed archive");
}

// The "folder" and "empty" kinds fail on opening and need no permission changes; the two closed
// kinds must also leave the file system as it was.
void TestRicerca::unreachableArchiveFails() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = kind == QLatin1String("empty") ? QString() : dir.filePath(QStringLiteral("2024.tav"));
    const CriterioRicerca criterio(testi(filtri({})));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
        QString errore;
        QVERIFY(!CercaPrenotazioni(path, criterio, &errore).has_value());
        QVERIFY(!errore.isEmpty());
        return;
    }
    if (kind == QLatin1String("empty")) {
        QVERIFY(!CercaPrenotazioni(path, criterio).has_value());
        return;
    }
    // The folder and the archive are closed to writing; the search runs as the unprivileged user, since root
    // writes anywhere.
    const bool existing = kind == QLatin1String("closed archive");
    if (existing)
        QVERIFY(scriviArchivio(path, prenotazioni()));
    // Read and search bits only, with no write bit for the owner or others, so no file can be
    // created in the folder.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), readOnly));
    if (existing)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));
    // Exit code 0 means the search failed with a message, 1 that it succeeded or failed without
    // one, and 2 that privileges could not be dropped.
    const int rc = runInChild([&] {
        if (!dropPrivileges())
            return 2;
        QString errore;
        return !CercaPrenotazioni(path, criterio, &errore) && !errore.isEmpty() ? 0 : 1;
    });
    // Write permission is given back before any check, because a failing QCOMPARE returns at once
    // and QTemporaryDir needs it to remove the folder's contents.
    QFile::setPermissions(dir.path(), readOnly | QFile::WriteOwner);
    QCOMPARE(rc, 0);
    // Neither created nor emptied.
    QCOMPARE(QFile::exists(path), existing);
    if (existing)
        QCOMPARE(QFile(path).size(), qint64(5 * TScheda::Dimensione));
}

QTEST_GUILESS_MAIN(TestRicerca)
#include "tst_ricerca.moc"
