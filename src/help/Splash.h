#pragma once

#include "help/Collegamento.h"

// The credits window, with the link to the maker's website.
class TfrmSplash final : public FinestraCollegamento {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSplash)
public:
    TfrmSplash(Servizi& servizi, QWidget* owner);
    // Creates a credits window owned by `owner`, shows it modally and destroys it.
    static void mostra(Servizi& servizi, QWidget* owner);
    // The website address as shown: without its scheme.
    static QString IndirizzoSenzaSchema();

protected:
    QString destinazione() const override;
};
