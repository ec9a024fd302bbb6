#include "app/Cartelle.h"

#include "access/PasswordIniziale.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kOpzioneCartella = QStringLiteral("cartella");
const QString kVariabileCartella = QStringLiteral("ORNELTA_CARTELLA");

QString conBarra(const QString& cartella) {
    QString c = QDir::cleanPath(cartella);
    if (!c.endsWith(u'/'))
        c += u'/';
    return c;
}

QString testoAiuto() {
    return QStringLiteral("Uso: ornelta [--cartella CARTELLA]\n"
                          "\n"
                          "Ornelta: il registro delle prenotazioni dei tavoli del ristorante.\n"
                          "\n"
                          "Opzioni:\n"
                          "  --cartella CARTELLA  la cartella dei dati: archivi annuali, password e foglio\n"
                          "                       esportato (per esempio una cartella condivisa in rete da\n"
                          "                       più postazioni); viene creata se non esiste.\n"
                          "  -h, --help           mostra questo aiuto ed esce.\n"
                          "  -v, --version        mostra la versione ed esce.\n"
                          "\n"
                          "Variabili d'ambiente:\n"
                          "  ORNELTA_CARTELLA     come --cartella; l'opzione ha la precedenza.\n"
                          "  XDG_DATA_HOME        il programma installato, senza una cartella indicata,\n"
                          "                       tiene i dati in $XDG_DATA_HOME/ornelta\n"
                          "                       (~/.local/share/ornelta se la variabile non è impostata).\n");
}

QString testoVersione() {
    return QStringLiteral("Ornelta " ORNELTA_VERSION "\n");
}

struct Opzioni {
    QCommandLineParser parser;
    QCommandLineOption aiuto{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption versione{{QStringLiteral("v"), QStringLiteral("version")}};
    QCommandLineOption cartella{kOpzioneCartella, QString(), QStringLiteral("CARTELLA")};

    Opzioni() {
        // "-help" and "-version" read as the long options: a toolkit option such as "-stylesheet" is never taken
        // for a cluster of one-letter options.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({aiuto, versione, cartella});
    }
};

QString erroreArgomenti(const Opzioni& o, bool analizzati) {
    QString motivo;
    if (!analizzati) {
        const QStringList sconosciute = o.parser.unknownOptionNames();
        motivo = sconosciute.isEmpty() ? QStringLiteral("manca il nome della cartella dopo --cartella.")
                                       : QStringLiteral("opzione non riconosciuta: ") + sconosciute.join(u' ') + u'.';
    } else if (!o.parser.positionalArguments().isEmpty()) {
        motivo = QStringLiteral("argomento non previsto: ") + o.parser.positionalArguments().join(u' ') + u'.';
    } else {
        motivo = QStringLiteral("il nome della cartella dopo --cartella è vuoto.");
    }
    return QStringLiteral("ornelta: ") + motivo + QStringLiteral("\nUsare --help per l'elenco delle opzioni.\n");
}

// The per-user data folder of the XDG base directory rules: a relative XDG_DATA_HOME is ignored.
std::optional<QString> cartellaUtente(const QProcessEnvironment& ambiente) {
    const QString xdg = ambiente.value(QStringLiteral("XDG_DATA_HOME"));
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return conBarra(xdg + QStringLiteral("/ornelta"));
    const QString home = ambiente.value(QStringLiteral("HOME"));
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return std::nullopt;
    return conBarra(home + QStringLiteral("/.local/share/ornelta"));
}

// Creates the folder and its missing parents with the given mode (less the umask).
bool creaCartella(const QString& cartella, mode_t modo) {
    const QFileInfo info(cartella);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink())
        return false;
    const QString genitore = QFileInfo(QDir::cleanPath(cartella)).path();
    if (genitore != cartella && !creaCartella(genitore, modo))
        return false;
    return ::mkdir(QFile::encodeName(cartella).constData(), modo) == 0 ||
           (errno == EEXIST && QFileInfo(cartella).isDir());
}

} // namespace

QString CartellaFile(const QString& cartellaEseguibile) {
    const QString condivisa = QDir::cleanPath(cartellaEseguibile + QStringLiteral("/../share/ornelta"));
    return conBarra(QFileInfo(condivisa).isDir() ? condivisa : cartellaEseguibile);
}

bool CartellaScrivibile(const QString& cartella) {
    return ::access(QFile::encodeName(cartella).constData(), W_OK | X_OK) == 0;
}

std::optional<QString> AiutoOVersione(const QStringList& argomenti) {
    Opzioni o;
    (void)o.parser.parse(argomenti); // unknown options may be the toolkit's, taken out later
    if (o.parser.isSet(o.aiuto))
        return testoAiuto();
    if (o.parser.isSet(o.versione))
        return testoVersione();
    return std::nullopt;
}

Cartelle DecidiCartelle(const QStringList& argomenti, const QProcessEnvironment& ambiente,
                        const QString& cartellaEseguibile, bool eseguibileScrivibile) {
    Cartelle c;
    Opzioni o;
    const bool analizzati = o.parser.parse(argomenti);
    if (analizzati && o.parser.isSet(o.aiuto)) {
        c.azione = Cartelle::Azione::Aiuto;
        c.testo = testoAiuto();
        return c;
    }
    if (analizzati && o.parser.isSet(o.versione)) {
        c.azione = Cartelle::Azione::Versione;
        c.testo = testoVersione();
        return c;
    }
    const bool opzione = analizzati && o.parser.isSet(o.cartella);
    if (!analizzati || !o.parser.positionalArguments().isEmpty() || (opzione && o.parser.value(o.cartella).isEmpty())) {
        c.azione = Cartelle::Azione::Errore;
        c.testo = erroreArgomenti(o, analizzati);
        return c;
    }

    const QString eseguibile = conBarra(cartellaEseguibile);
    c.file = CartellaFile(cartellaEseguibile);
    const QString indicata = opzione ? o.parser.value(o.cartella) : ambiente.value(kVariabileCartella);
    if (!indicata.isEmpty()) {
        c.tipo = TipoAvvio::Indicato;
        c.dati = conBarra(QDir(indicata).absolutePath());
    } else if (eseguibileScrivibile && c.file == eseguibile) {
        c.tipo = TipoAvvio::Portatile;
        c.dati = eseguibile;
    } else if (const auto utente = cartellaUtente(ambiente)) {
        c.tipo = TipoAvvio::Installato;
        c.dati = *utente;
    } else {
        c.azione = Cartelle::Azione::Errore;
        c.testo = QStringLiteral("ornelta: la cartella dei dati non si può stabilire: HOME e XDG_DATA_HOME non sono "
                                 "impostate. Indicarla con --cartella.\n");
    }
    return c;
}

std::optional<QString> PreparaCartellaDati(const Cartelle& cartelle) {
    if (cartelle.tipo == TipoAvvio::Portatile)
        return std::nullopt;
    // The per-user folder holds the customers' names and telephones: only its owner may enter it. A folder named
    // explicitly is often shared by several users and keeps the usual mode.
    const mode_t modo = cartelle.tipo == TipoAvvio::Installato ? 0700 : 0777;
    if (!creaCartella(cartelle.dati, modo) || !CartellaScrivibile(cartelle.dati) ||
        CreaStoreIniziale(cartelle.dati) == StoreIniziale::Errore)
        return MessaggioCartellaDati(cartelle.dati);
    return std::nullopt;
}
