#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstring>

// One booking as it lies in the yearly archive: 27 length-prefixed 8-bit text fields, 1935 bytes.
// The record keeps its bytes; a field is decoded only when it is asked for.
class TScheda final {
public:
    enum Campo : int {
        GiornoRit,
        MeseRit,
        AnnoRit,
        DataRit,
        OreRit,
        MinutiRit,
        OraRit,
        GiornoRic,
        MeseRic,
        AnnoRic,
        DataRic,
        OreRic,
        MinutiRic,
        OraRic,
        Stato,
        Cliente,
        Recapito,
        Persone,
        Menu,
        Email,
        Segnalazioni,
        Intolleranze,
        Preferenze,
        Tavoli,
        Cameriere,
        Note,
        Totale
    };
    static constexpr int NumeroCampi = 27;
    static constexpr int Dimensione = 1935;

    struct Layout {
        int offset;   // byte offset of the length byte
        int maxChars; // room of the text
    };
    static constexpr std::array<Layout, NumeroCampi> Disposizione = {{
        {0, 2},     {3, 10},    {14, 4},    {19, 10},   {30, 2},     {33, 2},     {36, 5},    {42, 2},     {45, 10},
        {56, 4},    {61, 10},   {72, 2},    {75, 2},    {78, 5},     {84, 50},    {135, 50},  {186, 50},   {237, 3},
        {241, 250}, {492, 120}, {613, 250}, {864, 250}, {1115, 250}, {1366, 250}, {1617, 50}, {1668, 250}, {1919, 15},
    }};

    TScheda() { m_bytes.fill(0); }

    // The field's text, decoded and trimmed. A length byte beyond the room reads as the whole room.
    QString field(Campo c) const;
    // Trims the text, converts it to Windows-1252 ("?" for what it cannot hold) and cuts it to the room.
    void setField(Campo c, const QString& text);
    // The stored bytes of the field (capped at its room), trimmed of bytes up to and including the space.
    QByteArrayView rawField(Campo c) const;

    const char* data() const { return m_bytes.data(); }
    char* data() { return m_bytes.data(); }
    void assign(const char* bytes) { std::memcpy(m_bytes.data(), bytes, Dimensione); }

    static QString nomeCampo(Campo c);

    friend bool operator==(const TScheda& a, const TScheda& b) { return a.m_bytes == b.m_bytes; }

private:
    std::array<char, Dimensione> m_bytes;
};
