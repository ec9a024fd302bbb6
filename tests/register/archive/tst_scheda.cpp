#include "register/archive/Scheda.h"

#include <QTest>

class TestScheda : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void storedText_data();
    void storedText();
    void encodingOfDay();
    void shorterTextReplacesLonger();
    void readTrimsWhatOthersWrote();
    void lengthByteBeyondRoom();
};

using Campo = TScheda::Campo;
Q_DECLARE_METATYPE(TScheda::Campo)

// Offsets and rooms as the archives written by other programs lay them out.
void TestScheda::layout_data() {
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("room");
    const struct {
        Campo c;
        int offset;
        int room;
    } rows[] = {{TScheda::GiornoRit, 0, 2},        {TScheda::MeseRit, 3, 10},        {TScheda::AnnoRit, 14, 4},
                {TScheda::DataRit, 19, 10},        {TScheda::OreRit, 30, 2},         {TScheda::MinutiRit, 33, 2},
                {TScheda::OraRit, 36, 5},          {TScheda::GiornoRic, 42, 2},      {TScheda::MeseRic, 45, 10},
                {TScheda::AnnoRic, 56, 4},         {TScheda::DataRic, 61, 10},       {TScheda::OreRic, 72, 2},
                {TScheda::MinutiRic, 75, 2},       {TScheda::OraRic, 78, 5},         {TScheda::Stato, 84, 50},
                {TScheda::Cliente, 135, 50},       {TScheda::Recapito, 186, 50},     {TScheda::Persone, 237, 3},
                {TScheda::Menu, 241, 250},         {TScheda::Email, 492, 120},       {TScheda::Segnalazioni, 613, 250},
                {TScheda::Intolleranze, 864, 250}, {TScheda::Preferenze, 1115, 250}, {TScheda::Tavoli, 1366, 250},
                {TScheda::Cameriere, 1617, 50},    {TScheda::Note, 1668, 250},       {TScheda::Totale, 1919, 15}};
    for (const auto& r : rows)
        QTest::newRow(qPrintable(TScheda::nomeCampo(r.c))) << r.c << r.offset << r.room;
}

// A field filled to its room lands exactly at its offset and touches no other byte of the record.
void TestScheda::layout() {
    QFETCH(Campo, campo);
    QFETCH(int, offset);
    QFETCH(int, room);
    TScheda s;
    std::memset(s.data(), 0x55, TScheda::Dimensione);
    const QString full(room + 5, u'x');
    s.setField(campo, full);
    QCOMPARE(static_cast<unsigned char>(s.data()[offset]), static_cast<unsigned char>(room));
    for (int i = 0; i < TScheda::Dimensione; ++i) {
        const bool inside = i > offset && i <= offset + room;
        if (i != offset)
            QCOMPARE(s.data()[i], inside ? 'x' : '\x55');
    }
    QCOMPARE(s.field(campo), full.left(room));
}

void TestScheda::storedText_data() {
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("length");
    QTest::newRow("17-character total keeps 15")
        << TScheda::Totale << QStringLiteral("12345678901234567") << QStringLiteral("123456789012345") << 15;
    QTest::newRow("exactly the room") << TScheda::Totale << QStringLiteral("123456789012,00")
                                      << QStringLiteral("123456789012,00") << 15;
    QTest::newRow("60-character customer keeps 50") << TScheda::Cliente << QString(60, u'R') << QString(50, u'R') << 50;
    QTest::newRow("empty") << TScheda::Cliente << QString() << QString() << 0;
    QTest::newRow("blanks around never stored")
        << TScheda::Cliente << QStringLiteral("  Rossi Mario ") << QStringLiteral("Rossi Mario") << 11;
    QTest::newRow("only blanks") << TScheda::Note << QStringLiteral(" \t\r\n ") << QString() << 0;
    QTest::newRow("blanks counted after trimming")
        << TScheda::GiornoRit << QStringLiteral("   05   ") << QStringLiteral("05") << 2;
    QTest::newRow("Windows-1252 letters one byte each")
        << TScheda::Note << QStringLiteral("Caffè € 30") << QStringLiteral("Caffè € 30") << 10;
    QTest::newRow("character the code page lacks")
        << TScheda::Cliente << QStringLiteral("Ωmega") << QStringLiteral("?mega") << 5;
    QTest::newRow("cut leaves a blank at the end, read trims it")
        << TScheda::GiornoRit << QStringLiteral("1 2") << QStringLiteral("1") << 2;
}

void TestScheda::storedText() {
    QFETCH(Campo, campo);
    QFETCH(QString, text);
    QFETCH(QString, read);
    QFETCH(int, length);
    TScheda s;
    s.setField(campo, text);
    QCOMPARE(static_cast<int>(static_cast<unsigned char>(s.data()[TScheda::Disposizione[campo].offset])), length);
    QCOMPARE(s.field(campo), read);
}

void TestScheda::encodingOfDay() {
    TScheda s;
    s.setField(TScheda::GiornoRit, QStringLiteral("05"));
    QCOMPARE(QByteArray(s.data(), 3), QByteArray("\x02\x30\x35"));
}

void TestScheda::shorterTextReplacesLonger() {
    TScheda s;
    s.setField(TScheda::Cliente, QStringLiteral("Bianchi Giovanni"));
    s.setField(TScheda::Cliente, QStringLiteral("Neri"));
    QCOMPARE(s.field(TScheda::Cliente), QStringLiteral("Neri"));
}

// Another program may have stored blanks and control characters around a text.
void TestScheda::readTrimsWhatOthersWrote() {
    TScheda s;
    const QByteArray stored("\x07  Verdi\t \x01");
    char* base = s.data() + TScheda::Disposizione[TScheda::Cliente].offset;
    base[0] = static_cast<char>(stored.size());
    std::memcpy(base + 1, stored.constData(), stored.size());
    QCOMPARE(s.field(TScheda::Cliente), QStringLiteral("Verdi"));
    QCOMPARE(s.rawField(TScheda::Cliente), QByteArrayView("Verdi"));
}

// A damaged length byte reads the whole room and never reaches into the next field.
void TestScheda::lengthByteBeyondRoom() {
    TScheda s;
    s.setField(TScheda::GiornoRit, QStringLiteral("03"));
    s.setField(TScheda::MeseRit, QStringLiteral("Marzo"));
    s.data()[0] = static_cast<char>(255);
    QCOMPARE(s.field(TScheda::GiornoRit), QStringLiteral("03"));
    QCOMPARE(s.field(TScheda::MeseRit), QStringLiteral("Marzo"));

    TScheda t;
    std::memset(t.data(), 'z', TScheda::Dimensione);
    t.data()[TScheda::Disposizione[TScheda::Totale].offset] = static_cast<char>(200);
    QCOMPARE(t.field(TScheda::Totale), QString(15, u'z'));
}

QTEST_GUILESS_MAIN(TestScheda)
#include "tst_scheda.moc"
