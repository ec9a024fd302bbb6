#pragma once

class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmPrenotazioni;
class TfrmCalendarioServizi;
class TfrmRiepAnnuale;
class TfrmRiepGiornaliero;
class TfrmRiepMensile;
class TfrmRiepIntervallo;

// The long-lived windows, created once at start-up in this order; each window reaches the others through here.
struct Finestre {
    TfrmPassword* password = nullptr;
    TfrmAvvio* avvio = nullptr;
    TfrmCambiaPassword* cambiaPassword = nullptr;
    TfrmPrenotazioni* prenotazioni = nullptr;
    TfrmCalendarioServizi* calendarioServizi = nullptr;
    TfrmRiepAnnuale* riepAnnuale = nullptr;
    TfrmRiepGiornaliero* riepGiornaliero = nullptr;
    TfrmRiepMensile* riepMensile = nullptr;
    TfrmRiepIntervallo* riepIntervallo = nullptr;
};
