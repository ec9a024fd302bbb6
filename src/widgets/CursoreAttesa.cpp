#include "widgets/CursoreAttesa.h"

#include "files/FileSistema.h"

#include <QCursor>
#include <QGuiApplication>

void MostraAttesaDelleAltrePostazioni() {
    ImpostaAttesaBlocco([](bool inizio) {
        if (!inizio) {
            QGuiApplication::restoreOverrideCursor();
            return;
        }
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait blocks the event loop: the new pointer must reach the screen before it.
        QGuiApplication::sync();
    });
}
