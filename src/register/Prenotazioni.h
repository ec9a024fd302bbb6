#pragma once

#include "register/Scheda.h"

#include <QWidget>

struct Servizi;
struct Finestre;

// The register of bookings: the year panel and the working panel with the booking form.
class TfrmPrenotazioni final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPrenotazioni)
public:
    TfrmPrenotazioni(Servizi& servizi, Finestre& finestre, QWidget* parent = nullptr);

    // Puts the 27 fields of a booking (each trimmed) into the form and its position into lblPosizione,
    // without running any field handler.
    void MostraScheda(const TScheda& scheda, qint64 posizione);
    // Empties the form for a new booking.
    void PulisciScheda();
    // The booking built from the form, each text trimmed and cut to its room.
    TScheda RaccogliScheda() const;
    // The open year's archive path: the trimmed text of the state slot lblFile.
    QString percorsoArchivio() const;

private:
    Servizi& m_servizi;
    Finestre& m_finestre;
};
