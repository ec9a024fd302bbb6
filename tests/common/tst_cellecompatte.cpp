#include "common/CelleCompatte.h"

#include <QByteArrayList>
#include <QRandomGenerator>
#include <QTest>

namespace {

struct Riga {
    QByteArrayList celle;
    qint64 numero;
};
using Righe = QList<Riga>;

// The kinds of table the rows are drawn from.
enum class Genere {
    Ricorrenti,      // a few texts per column, over and over, rising numbers
    MaiRipetuti,     // every text new: the columns' kept texts fill up and the rest goes into the rows
    MoltiRicorrenti, // some 3,000 texts recurring in a column, past the first thousand that take the short reference
    OgniLunghezza,   // every length from none to beyond the longest cell, numbers falling and jumping
};

Righe genera(Genere genere, int colonne, int n) {
    QRandomGenerator caso(42);
    Righe righe;
    for (int i = 0; i < n; ++i) {
        Riga r{{}, 0};
        for (int c = 0; c < colonne; ++c) {
            QByteArray t;
            switch (genere) {
            case Genere::Ricorrenti:
                t = QByteArray("valore ") + QByteArray::number(c) + '-' + QByteArray::number(caso.bounded(5));
                break;
            case Genere::MaiRipetuti:
                t = QByteArray("testo ") + QByteArray::number(i) + '/' + QByteArray::number(c);
                break;
            case Genere::MoltiRicorrenti:
                t = QByteArray("cliente ") + QByteArray::number(caso.bounded(3000));
                break;
            case Genere::OgniLunghezza:
                t = QByteArray((i * 7 + c * 13) % 260, char('a' + (i + c) % 26));
                if (!t.isEmpty())
                    t[0] = char(i % 256); // any byte, controls and NUL included
                break;
            }
            r.celle << t;
        }
        r.numero = genere == Genere::OgniLunghezza ? qint64(caso.generate64()) >> (i % 64) : i + 1;
        righe << r;
    }
    return righe;
}

QString confronta(const CelleCompatte::Riga& letta, const Riga& attesa, qsizetype indice) {
    if (letta.numero != attesa.numero)
        return QStringLiteral("row %1: number %2, expected %3").arg(indice).arg(letta.numero).arg(attesa.numero);
    for (int c = 0; c < attesa.celle.size(); ++c) {
        const QByteArray atteso = attesa.celle[c].left(CelleCompatte::LunghezzaMassima);
        if (letta.celle[size_t(c)] != QByteArrayView(atteso))
            return QStringLiteral("row %1, cell %2 differs").arg(indice).arg(c);
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Genere)

class TestCelleCompatte : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyRowComesBackAsItWent_data();
    void everyRowComesBackAsItWent();
    void recurringTextsAreKeptOnce();
    void emptyAndCleared();
};

void TestCelleCompatte::everyRowComesBackAsItWent_data() {
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<int>("righe");
    QTest::addColumn<quint32>("ricorrenti");
    QTest::newRow("recurring texts") << Genere::Ricorrenti << 16 << 40000 << ~0u;
    QTest::newRow("recurring texts, some columns kept in the rows") << Genere::Ricorrenti << 16 << 40000 << 0x5A5Au;
    QTest::newRow("texts never recurring") << Genere::MaiRipetuti << 3 << 60000 << ~0u;
    QTest::newRow("thousands of recurring texts") << Genere::MoltiRicorrenti << 2 << 200000 << ~0u;
    QTest::newRow("every length, any number") << Genere::OgniLunghezza << 3 << 9000 << ~0u;
}

// Read in order from the start, from a row inside a run between two marks, and one by one: the same rows, across
// many blocks.
void TestCelleCompatte::everyRowComesBackAsItWent() {
    QFETCH(Genere, genere);
    QFETCH(int, colonne);
    QFETCH(int, righe);
    QFETCH(quint32, ricorrenti);
    const Righe attese = genera(genere, colonne, righe);
    CelleCompatte tabella(colonne, ricorrenti);
    for (const Riga& r : attese) {
        QList<QByteArrayView> celle(r.celle.cbegin(), r.celle.cend());
        tabella.aggiungi(celle.constData(), r.numero);
    }
    QCOMPARE(tabella.size(), righe);
    QVERIFY2(tabella.byteOccupati() > 1 << 20, "the rows fit one block");

    qsizetype i = 0;
    for (auto l = tabella.lettore(); !l.fine(); l.avanza(), ++i) {
        const QString diverso = confronta(l.riga(), attese[i], i);
        QVERIFY2(diverso.isEmpty(), qPrintable(diverso));
    }
    QCOMPARE(i, righe);
    for (const qsizetype da : {qsizetype(45), qsizetype(righe - 1)}) {
        i = da;
        for (auto l = tabella.lettore(da); !l.fine(); l.avanza(), ++i) {
            const QString diverso = confronta(l.riga(), attese[i], i);
            QVERIFY2(diverso.isEmpty(), qPrintable(diverso));
        }
        QCOMPARE(i, righe);
    }
    for (i = 0; i < righe; ++i) {
        const QString diverso = confronta(tabella.riga(i), attese[i], i);
        QVERIFY2(diverso.isEmpty(), qPrintable(diverso));
    }
}

// A text that recurs costs its row a reference, not its bytes.
void TestCelleCompatte::recurringTextsAreKeptOnce() {
    const QByteArray nota(200, 'n');
    const QByteArray data("14/02/2024");
    CelleCompatte tabella(2);
    constexpr int kRighe = 100000;
    for (int i = 0; i < kRighe; ++i) {
        const QByteArrayView celle[] = {data, nota};
        tabella.aggiungi(celle, i + 1);
    }
    QVERIFY2(tabella.byteOccupati() < 6 * kRighe, qPrintable(QString::number(tabella.byteOccupati())));
    QCOMPARE(tabella.riga(kRighe - 1).celle[1], QByteArrayView(nota));
    QCOMPARE(tabella.riga(kRighe - 1).numero, kRighe);
}

void TestCelleCompatte::emptyAndCleared() {
    CelleCompatte tabella(2);
    QVERIFY(tabella.lettore().fine());
    const QByteArrayView celle[] = {"uno", "due"};
    tabella.aggiungi(celle, 7);
    QCOMPARE(tabella.riga(0).celle[1], QByteArrayView("due"));
    tabella.clear();
    QVERIFY(tabella.isEmpty());
    QVERIFY(tabella.lettore().fine());
    QCOMPARE(tabella.riga(0).numero, 0);
    QCOMPARE(tabella.colonne(), 2);
    tabella.aggiungi(celle, 3);
    QCOMPARE(tabella.riga(0).celle[0], QByteArrayView("uno"));
    QCOMPARE(tabella.riga(0).numero, 3);
}

QTEST_APPLESS_MAIN(TestCelleCompatte)
#include "tst_cellecompatte.moc"
