#pragma once

#include "register/archive/Scheda.h"
#include "room/OrarioPasti.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The restaurant's room as every workstation shares it: its tables with their seats, the tables that may be joined,
// the default length of each meal and what the kitchen can take. Kept in "sala.json" in the data folder (FileSala).

struct TavoloSala {
    QString nome; // as the register writes it in a booking's tables: "12", "Terrazza 3", "bancone"
    QString area; // "Sala", "Terrazza"; may be empty
    int posti = 0;
    friend bool operator==(const TavoloSala&, const TavoloSala&) = default;
};

struct UnioneSala {
    QStringList tavoli; // the names of two or more tables of the room
    int posti = 0;      // the seats of the tables once joined
    friend bool operator==(const UnioneSala&, const UnioneSala&) = default;
};

struct ImpostazioniSala {
    // The version of the file's format this program writes. A file of a later one is read for what this program
    // knows of it.
    static constexpr int Versione = 1;

    QList<TavoloSala> tavoli; // in the order the room is walked
    QList<UnioneSala> unioni;
    DurataPasti durate;
    std::optional<int> copertiPasto;  // the most covers of one meal of a day; none: no limit
    std::optional<int> copertiQuarto; // the most new covers arriving in one quarter of an hour; none: no limit
    // How many months a guest's intolerances are kept after the booking; none: for ever.
    std::optional<int> conservaIntolleranze;
    int versione = Versione;
    // What the file holds that this version does not know, written back as it was.
    QJsonObject altro;

    friend bool operator==(const ImpostazioniSala&, const ImpostazioniSala&) = default;
};

// The key by which a table's name is compared with the tables a booking names (TavoliIndicati): "Tavolo 12" and
// "12" are one table, "Terrazza 3" another. Empty when the name names no table or more than one ("2+3").
QString ChiaveTavolo(const QString& nome);

// The text the register writes for a join: its tables' names with "+" between them, ordered so that the text reads
// back as those very tables (a plain number before a name with a room: "2+Terrazza 1").
QString TestoUnione(const QStringList& tavoli);

// The settings as the file holds them: a JSON object, written indented so that a person can read it.
QByteArray JsonSala(const ImpostazioniSala& sala);

// What reading the file's bytes gave.
struct LetturaJsonSala {
    std::optional<ImpostazioniSala> sala; // none: the bytes are no settings (motivo says why)
    QString motivo;                       // why the settings cannot be used: "il tavolo «4» è indicato due volte"
};
// Reads the settings from the file's bytes. Fields that an earlier version did not write take their defaults. The
// settings are returned even when they break a rule of the room (a table named twice, a join of unknown tables), with
// the broken rule in motivo, so that the window can show them for correction; the register does not use them.
LetturaJsonSala SalaDaJson(const QByteArray& json);

// A rule of the room that the settings break, and where: a cell of a grid (row 0-based), or a field.
struct ErroreSala {
    enum class Dove { Tavoli, Unioni, Campo };
    Dove dove = Dove::Campo;
    int riga = -1;
    int colonna = -1;
    QString campo; // the field's object name, for Dove::Campo
    QString messaggio;
};

// The rules of the room: every table named, once, by a name that names one table; seats a whole number above zero;
// every join of two or more tables of the room, once, with its seats; the meal lengths between 1 minute and a day.
std::optional<ErroreSala> ControllaSala(const ImpostazioniSala& sala);

// The window's texts, as typed: each table row "Tavolo", "Area", "Posti", each join row "Tavoli", "Posti", and the
// fields (minutes, covers, months; an empty covers or months field is no limit).
struct ModuloSala {
    QList<QStringList> tavoli;
    QList<QStringList> unioni;
    QString durataColazione, durataPranzo, durataCena, durataAltro;
    QString copertiPasto, copertiQuarto, conservaIntolleranze;
};
// The window's texts for the settings.
ModuloSala ModuloDaSala(const ImpostazioniSala& sala);
// The settings the window's texts describe; a number that is not one is taken as none, which ControllaSala refuses.
// `base` gives what the window does not show (the file's version and what this version does not know).
ImpostazioniSala SalaDaModulo(const ModuloSala& modulo, const ImpostazioniSala& base = {});

// One table or join that a party can be given, as the free-table list shows it and the register writes it.
struct PostoSala {
    QString testo; // what the register writes in the booking's tables: "12", "2+3"
    QString area;
    int posti = 0;
    bool unione = false;
    QStringList chiavi; // the keys of its tables (ChiaveTavolo)
};
// Every table, then every join, in the room's order.
QList<PostoSala> PostiSala(const ImpostazioniSala& sala);

// The tables a booking's tables text names that the room does not have, as they were read ("14", "sala interna").
QStringList TavoliSconosciuti(const ImpostazioniSala& sala, const QString& tavoli);
// The seats of the tables a text names: a join's when they are exactly a join of the room, else the sum of each
// table's. None when the text names no table or one the room does not have.
std::optional<int> PostiDeiTavoli(const ImpostazioniSala& sala, const QString& tavoli);

// The questions the register asks before it saves a booking into a known room; each ends with "Si vuole salvare
// comunque la scheda?". Empty when there is nothing to ask.
QString DomandaTavoliSconosciuti(const QStringList& sconosciuti);
QString DomandaPostiInsufficienti(const ImpostazioniSala& sala, const TScheda& scheda);

// Whether a stored booking, saved again, changed in what the room's questions look at: its date, times, meal,
// persons, tables or state. A booking saved again only for its total or its notes is not asked about again.
bool CambiataPerLaSala(const TScheda& prima, const TScheda& dopo);
