#pragma once

#include "register/archive/Scheda.h"
#include "search/RigaRiepilogo.h"
#include "service/Coperti.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

// Which bookings of a year a summary lists, built from the service calendar's fields (each already trimmed).
// Comparisons are exact and case-sensitive; they run on the stored bytes, so that a record is decoded only
// as far as its tests need.
class Selezione final {
public:
    enum class Tipo { Giorno, Mese, Intervallo };
    enum class Esito {
        Scartata, // the record is not in the period
        Elencata, // the record is listed
        Errore,   // a date that cannot be converted: the loading stops here
    };

    // A day (the today and the day summaries): day "01".."31", month name, four-digit year.
    static Selezione Giorno(const QString& giorno, const QString& mese, const QString& anno);
    static Selezione Mese(const QString& mese, const QString& anno);
    // An interval of days of one year, both ends included; day and month numbers as two-digit texts.
    static Selezione Intervallo(const QString& giornoInizio, const QString& meseInizio, const QString& giornoFine,
                                const QString& meseFine, const QString& anno);

    Tipo tipo() const { return m_tipo; }
    // The title the window shows until a record passes the tests that stand before the title.
    QString titoloIniziale() const;

    // Tests one record. As soon as it passes the tests before the title, `titolo` becomes the title that the
    // record gives; the year of its booking date is tested after that.
    Esito prova(const TScheda& scheda, QString& titolo) const;

private:
    explicit Selezione(Tipo tipo) : m_tipo(tipo) {}
    static bool uguale(QByteArrayView stored, const std::optional<QByteArray>& wanted);
    bool annoDataUguale(const TScheda& scheda) const;

    Tipo m_tipo;
    std::optional<QByteArray> m_giorno; // none: the calendar text has a character no record can hold
    std::optional<QByteArray> m_mese;
    std::optional<QByteArray> m_anno;
    QString m_inizioTesto;
    QString m_fineTesto;
    std::optional<QDate> m_inizio;
    std::optional<QDate> m_fine;
};

// The result of reading a year's archive for one summary.
struct Riepilogo {
    RigheRiepilogo righe;  // the list lines, in archive order
    double somma = 0;      // running sum of the amounts added so far
    qsizetype sommate = 0; // lines whose amount is in the sum
    Coperti coperti;       // the covers of the listed bookings
    QString titolo;        // the title last set; empty while no record passed the tests before the title
    bool completo = false; // false: the loading stopped early (archive not accessible, read error, bad amount or date)
};

// Opens the archive (creating it empty when missing), lists the bookings that the selection keeps and adds up
// their amounts; stops at the first failure, or when `ferma` asks, keeping what was done. The archive is always
// closed.
Riepilogo CaricaRiepilogo(const QString& percorso, const Selezione& selezione, std::stop_token ferma = {});

// The total as the window shows it: "€ " and the sum with up to four decimals and at least two ("€ 20,00",
// "€ 10,125"). A loading that stopped shows the running sum unformatted, or "0,00" when nothing was added.
QString TestoTotale(const Riepilogo& riepilogo);
// "Il presente riepilogo contiene <n> prenotazioni."
QString RigaConteggioPrenotazioni(qsizetype n);
// The printout's title: "Tipologia riepilogo: " + the trimmed window title.
QString TitoloStampaRiepilogo(const QString& titolo);
// The printed lines: the list lines, a rule of 26 hyphens and "TOTALE:" with the trimmed total text.
QStringList RigheStampaRiepilogo(const QStringList& righe, const QString& totale);
