#pragma once

#include "help/Collegamento.h"

// The about box, with the link that starts a mail to the maker.
class TfrmInfo final : public FinestraCollegamento {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmInfo)
public:
    TfrmInfo(Servizi& servizi, QWidget* owner);
    // Creates an about box owned by `owner`, shows it modally and destroys it.
    static void mostra(Servizi& servizi, QWidget* owner);
    // The subject and the body of the mail the link starts.
    static QString OggettoMail();
    static QString CorpoMail();

protected:
    QString destinazione() const override;
};
