#include "app/Applicazione.h"

#include "access/Password.h"
#include "app/Aspetto.h"
#include "app/Programma.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/OpenURL.h"
#include "common/Servizi.h"
#include "report/QtPrintService.h"

#include <QApplication>
#include <QLocale>

void Applicazione::impostaConversioni() {
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

int Applicazione::run(int argc, char* argv[]) {
    // 1. The software renderer: widgets draw in software already; anything that would use OpenGL does too.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    // 2. The toolkit.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ornelta"));
    QApplication::setApplicationVersion(QStringLiteral(ORNELTA_VERSION));
    // The program ends only through the login's "Esci", the main menu's exit or closing the main menu, never
    // because every window happens to be hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    impostaConversioni();
    Aspetto::impostaIcona();
    Aspetto::caricaTraduzioni();

    QtDialogs dialogs;
    DesktopOpener opener;
    SystemClock clock;
    QtPrintService printer;
    Servizi servizi{dialogs,
                    opener,
                    clock,
                    printer,
                    QCoreApplication::applicationDirPath() + u'/',
                    [] { QCoreApplication::quit(); }};

    // 3. The long-lived windows, in their order; none is shown yet.
    Programma programma(servizi);
    // 4. The event loop, starting with the main window: the login.
    programma.finestre().password->show();
    return app.exec();
}
