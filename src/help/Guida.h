#pragma once

#include "help/Collegamento.h"
#include "help/HelpTexts.h"

class QPlainTextEdit;

// The help window: a topic's title and text, and the link to the PDF guide in the program folder.
class TfrmGuida final : public FinestraCollegamento {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmGuida)
public:
    TfrmGuida(Servizi& servizi, QWidget* owner);

    // Creates a help window owned by `owner`, fills it with the topic, shows it modally and destroys it.
    static void mostra(Servizi& servizi, QWidget* owner, ArgomentoGuida argomento);
    // Title and text of a topic, the paragraphs separated by CR LF CR LF.
    void imposta(ArgomentoGuida argomento);

protected:
    QString destinazione() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* lblTitolo;
    QPlainTextEdit* txtGuida;
};
