#pragma once

#include "help/HelpTexts.h"

#include <QWidget>

struct Servizi;

// The help window: a topic's title and text, and the link to the PDF guide.
class TfrmGuida final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmGuida)
public:
    TfrmGuida(Servizi& servizi, QWidget* owner);

    // Creates a help window owned by `owner`, fills it with the topic, shows it modally and destroys it.
    static void mostra(Servizi& servizi, QWidget* owner, ArgomentoGuida argomento);

private:
    Servizi& m_servizi;
};
