#include "app/Applicazione.h"

#include "access/Password.h"
#include "access/PasswordStore.h"
#include "app/Aspetto.h"
#include "app/CartellaCondivisa.h"
#include "app/Cartelle.h"
#include "app/IstanzaUnica.h"
#include "app/Programma.h"
#include "common/Clock.h"
#include "common/OpenURL.h"
#include "files/CartellaPrivata.h"
#include "guests/Conservazione.h"
#include "report/QtPrintService.h"
#include "widgets/Conventions.h"
#include "widgets/Dialogs.h"
#include "widgets/LavoroConAvanzamento.h"
#include "widgets/Servizi.h"

#include <QApplication>
#include <cstdio>

namespace {

void scrivi(std::FILE* flusso, const QString& testo) {
    std::fputs(testo.toLocal8Bit().constData(), flusso);
    std::fflush(flusso);
}

} // namespace

int Applicazione::run(int argc, char* argv[]) {
    // The command line is read before the window system is started, so that --help, --version and a mistake are
    // answered on any terminal, with or without a display.
    QStringList grezzi;
    for (int i = 0; i < argc; ++i)
        grezzi << QString::fromLocal8Bit(argv[i]);
    if (const Cartelle riga = LeggiRigaDiComando(grezzi); riga.azione != Cartelle::Azione::Avvia) {
        const bool errore = riga.azione == Cartelle::Azione::Errore;
        scrivi(errore ? stderr : stdout, riga.testo);
        return errore ? 2 : 0;
    }

    // 1. The software renderer: widgets draw in software already; anything that would use OpenGL does too.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    // 2. The toolkit.
    QApplication app(argc, argv);
    Aspetto::impostaNumeriC();
    QApplication::setApplicationName(QStringLiteral("Ornelta"));
    QApplication::setApplicationVersion(QStringLiteral(ORNELTA_VERSION));
    // The program ends only through the login's "Esci", the main menu's exit or closing the main menu, never
    // because every window happens to be hidden.
    QApplication::setQuitOnLastWindowClosed(false);

    // Where the data live, decided once from the arguments the toolkit left, the environment and the executable's
    // place; every window reaches the data through the services below.
    const QString cartellaEseguibile = QCoreApplication::applicationDirPath();
    const Cartelle cartelle = DecidiCartelle(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(),
                                             cartellaEseguibile, CartellaScrivibile(cartellaEseguibile));
    switch (cartelle.azione) {
    case Cartelle::Azione::Avvia:
        break;
    case Cartelle::Azione::Aiuto:
    case Cartelle::Azione::Versione:
        scrivi(stdout, cartelle.testo);
        return 0;
    case Cartelle::Azione::Errore:
        scrivi(stderr, cartelle.testo);
        return 2;
    }
    // A second start on the same data folder brings the running program's window forward instead.
    IstanzaUnica istanza(cartelle.dati);
    if (istanza.altraInCorso()) {
        scrivi(stdout, QStringLiteral("Ornelta è già aperto sulla cartella dei dati ") + cartelle.dati +
                           QStringLiteral(": la sua finestra è stata portata in primo piano.\n"));
        return 0;
    }
    impostaConversioni();
    Aspetto::impostaIcona();
    Aspetto::caricaTraduzioni();

    QtDialogs dialogs;
    if (const auto errore = PreparaCartellaDati(cartelle)) {
        // Nothing has been written: the program ends before any window exists.
        scrivi(stderr, QStringLiteral("ornelta: ") + *errore + u'\n');
        dialogs.plain(nullptr, *errore);
        return 1;
    }
    CartellaCondivisa condivisione;
    if (!condivisione.prepara(cartelle.dati, dialogs))
        return 1;
    // An export or a daily copy that a crash cut short is finished or removed before anyone looks at the folder, and
    // so is a change of password.
    if (const auto avviso = RiordinaCartellaPrivata(cartelle.dati))
        dialogs.information(nullptr, *avviso);
    PasswordStore::tidy(cartelle.dati);
    SystemClock clock;
    // Once a day, at the first start on any workstation: the daily copies past their days go, and the intolerances
    // past the period the room's settings give are emptied.
    // The first run after the period is set may rewrite many bookings: a dialog shows it past a moment, and its
    // Annulla leaves the rest for the next day. Without a period only the expired copies go, at once.
    {
        QString errore;
        std::optional<EsitoRiscritture> conservazione;
        const std::optional<int> mesi = MesiConservazione(cartelle.dati);
        if (!mesi) {
            conservazione = ConservazioneDelGiorno(cartelle.dati, mesi, clock.now(), &errore);
        } else {
            LavoroConAvanzamento lavoro(nullptr, {QStringLiteral("Cancellazione delle intolleranze oltre il periodo "
                                                                 "di conservazione in corso...")});
            lavoro.esegui([&](LavoroConAvanzamento::Avanzamento& avanzamento) {
                conservazione =
                    ConservazioneDelGiorno(cartelle.dati, mesi, clock.now(), &errore, avanzamento.arresto());
            });
        }
        if (const auto avviso = AvvisoConservazione(conservazione, errore))
            dialogs.warning(nullptr, *avviso);
    }
    DesktopOpener opener;
    QtPrintService printer;
    Servizi servizi{dialogs, opener, clock, printer, cartelle.dati, [] { QCoreApplication::quit(); }, cartelle.file};

    // 3. The long-lived windows, in their order: the login first, the others as soon as it is on the screen.
    Programma programma(servizi, Programma::Creazione::LoginPrima);
    QObject::connect(&istanza, &IstanzaUnica::richiesta, [&programma] { programma.finestre().portaInPrimoPiano(); });
    istanza.ascolta();
    // 4. The event loop, starting with the main window: the login.
    programma.finestre().password->show();
    return app.exec();
}
