#include "app/Cartelle.h"

#include "access/PasswordIniziale.h"
#include "files/FileSistema.h"
#include "files/MontaggiAttesi.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
                          "                       (~/.local/share/ornelta se la variabile non è impostata).\n"
                          "\n"
                          "Primo accesso:\n"
                          "  una cartella dei dati nuova riceve la password iniziale \"") +
           PasswordIniziale() +
           QStringLiteral("\";\n"
                          "  si consiglia di cambiarla subito con \"Cambia password\" nella finestra di accesso.\n"
                          "\n"
                          "Copie di sicurezza:\n"
                          "  ogni giorno, prima della prima modifica, l'archivio dell'anno viene copiato nella\n"
                          "  sottocartella backup della cartella dei dati.\n"
                          "\n"
                          "Altre informazioni: man ornelta, /usr/share/doc/ornelta/README e la guida del\n"
                          "programma.\n");
}

QString testoVersione() {
    return QStringLiteral("Ornelta " ORNELTA_VERSION "\n");
}

// The toolkit's own options, which it reads and takes out of the arguments itself: known here, so that the check
// made before the toolkit starts does not call them unknown. Those that take a value, then the switches.
const QStringList& opzioniToolkitConValore() {
    static const QStringList o{QStringLiteral("platform"),
                               QStringLiteral("platformpluginpath"),
                               QStringLiteral("platformtheme"),
                               QStringLiteral("plugin"),
                               QStringLiteral("qwindowgeometry"),
                               QStringLiteral("qwindowicon"),
                               QStringLiteral("qwindowtitle"),
                               QStringLiteral("session"),
                               QStringLiteral("style"),
                               QStringLiteral("stylesheet"),
                               QStringLiteral("qmljsdebugger"),
                               QStringLiteral("display"),
                               QStringLiteral("geometry"),
                               QStringLiteral("title"),
                               QStringLiteral("icon"),
                               QStringLiteral("name"),
                               QStringLiteral("visual"),
                               QStringLiteral("dialogs"),
                               QStringLiteral("fontengine")};
    return o;
}
const QStringList& opzioniToolkitSemplici() {
    static const QStringList o{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("sync"),
                               QStringLiteral("nograb"),  QStringLiteral("dograb"),      QStringLiteral("testability")};
    return o;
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
        for (const QString& nome : opzioniToolkitConValore())
            parser.addOption(QCommandLineOption(nome, QString(), QStringLiteral("valore")));
        for (const QString& nome : opzioniToolkitSemplici())
            parser.addOption(QCommandLineOption(nome));
    }
};

// The option whose value is missing: the last argument names an option that takes one and gives none.
QString senzaValore(const QStringList& argomenti) {
    if (argomenti.size() < 2)
        return {};
    QString ultimo = argomenti.last();
    if (!ultimo.startsWith(u'-') || ultimo.contains(u'='))
        return {};
    while (ultimo.startsWith(u'-'))
        ultimo.remove(0, 1);
    return ultimo == kOpzioneCartella || opzioniToolkitConValore().contains(ultimo) ? ultimo : QString();
}

// The unknown options as they were typed, dashes included ("--pippo", "-x"), without a value given with "=".
QStringList comeScritte(const QStringList& nomi, const QStringList& argomenti) {
    QStringList scritte;
    for (const QString& nome : nomi) {
        QString scritta = u'-' + nome;
        for (const QString& a : argomenti.mid(1)) {
            QString senzaTrattini = a.section(u'=', 0, 0);
            const QString opzione = senzaTrattini;
            while (senzaTrattini.startsWith(u'-'))
                senzaTrattini.remove(0, 1);
            if (a.startsWith(u'-') && senzaTrattini == nome) {
                scritta = opzione;
                break;
            }
        }
        scritte << scritta;
    }
    return scritte;
}

QString erroreArgomenti(const Opzioni& o, const QStringList& argomenti, bool analizzati) {
    QString motivo;
    if (!analizzati) {
        const QStringList sconosciute = comeScritte(o.parser.unknownOptionNames(), argomenti);
        const QString manca = senzaValore(argomenti);
        if (!sconosciute.isEmpty())
            motivo = QStringLiteral("opzione non riconosciuta: ") + sconosciute.join(u' ') + u'.';
        else if (manca == kOpzioneCartella)
            motivo = QStringLiteral("manca il nome della cartella dopo --cartella.");
        else if (!manca.isEmpty())
            motivo = QStringLiteral("manca il valore dopo -") + manca + u'.';
        else
            motivo = QStringLiteral("riga di comando non valida.");
    } else if (!o.parser.positionalArguments().isEmpty()) {
        motivo = QStringLiteral("argomento non previsto: ") + o.parser.positionalArguments().join(u' ') + u'.';
    } else {
        motivo = QStringLiteral("il nome della cartella dopo --cartella è vuoto.");
    }
    return QStringLiteral("ornelta: ") + motivo + QStringLiteral("\nUsare --help per l'elenco delle opzioni.\n");
}

// A leading "~" is the user's home folder and "~name" that user's, as a shell makes them; nullopt when the home
// folder is not known.
std::optional<QString> espandiTilde(const QString& nome, const QProcessEnvironment& ambiente) {
    if (!nome.startsWith(u'~'))
        return nome;
    const qsizetype barra = nome.indexOf(u'/');
    const QString utente = nome.mid(1, barra < 0 ? -1 : barra - 1);
    const QString resto = barra < 0 ? QString() : nome.mid(barra);
    QString casa;
    if (utente.isEmpty()) {
        casa = ambiente.value(QStringLiteral("HOME"));
    } else {
        struct passwd pw;
        struct passwd* trovato = nullptr;
        std::array<char, 4096> buffer{};
        if (::getpwnam_r(QFile::encodeName(utente).constData(), &pw, buffer.data(), buffer.size(), &trovato) == 0 &&
            trovato)
            casa = QFile::decodeName(trovato->pw_dir);
    }
    if (casa.isEmpty() || !QDir::isAbsolutePath(casa))
        return std::nullopt;
    return casa + resto;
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

class Descrittore final {
public:
    explicit Descrittore(int fd = -1) : m_fd(fd) {}
    ~Descrittore() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descrittore(Descrittore&& altro) noexcept : m_fd(std::exchange(altro.m_fd, -1)) {}
    Descrittore& operator=(Descrittore&& altro) noexcept {
        std::swap(m_fd, altro.m_fd);
        return *this;
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The way from the root to a data folder, each folder on it held open, so that the folders made on the way can be
// created and, when the data folder cannot be used after all, removed again by their parent, however long the path.
class Cammino final {
public:
    // Opens the folder, creating it and its missing parents, component by component from the root. A new folder
    // gets the mode its parent calls for (ModiPerCartella), set on the folder itself once it is made so that the
    // umask does not decide it; it is opened without following a link and must belong to the user, so nobody can
    // put another folder in its place between its creation and its mode. An existing folder is taken as it is, a
    // link to one included (a mounted share is often reached so).
    bool crea(const QString& cartella) {
        // Held as paths only (O_PATH): a folder on the way may let the user through without letting them list it.
        m_aperte.emplace_back(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (m_aperte.back().fd() < 0)
            return false;
        for (const QString& parte : QDir::cleanPath(cartella).split(u'/', Qt::SkipEmptyParts)) {
            const int genitore = m_aperte.back().fd();
            const QByteArray nome = QFile::encodeName(parte);
            Descrittore prossimo(::openat(genitore, nome.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (prossimo.fd() < 0 && errno == ENOENT && !creaCartella(genitore, nome, prossimo)) {
                if (m_primaNuova == m_nomi.size()) // made, but it could not be given its mode
                    ::unlinkat(genitore, nome.constData(), AT_REMOVEDIR);
                return false;
            }
            if (prossimo.fd() < 0)
                return false;
            m_nomi.push_back(nome);
            m_aperte.push_back(std::move(prossimo));
        }
        return true;
    }

    // Removes the folders made by crea, the deepest first; only empty ones go.
    void annulla() {
        for (size_t i = m_nomi.size(); i-- > 0;) {
            if (i < m_primaNuova)
                break;
            ::unlinkat(m_aperte[i].fd(), m_nomi[i].constData(), AT_REMOVEDIR);
        }
    }

private:
    bool creaCartella(int genitore, const QByteArray& nome, Descrittore& nuova) {
        struct stat st;
        if (::fstat(genitore, &st) != 0)
            return false;
        const mode_t modo = ModiPerCartella(st).cartella;
        if (::mkdirat(genitore, nome.constData(), 0700) != 0) {
            // Made meanwhile by someone else: it is not ours to set or to remove.
            if (errno != EEXIST)
                return false;
            nuova = Descrittore(::openat(genitore, nome.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            return true;
        }
        m_primaNuova = std::min(m_primaNuova, m_nomi.size());
        nuova = Descrittore(::openat(genitore, nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        return nuova.fd() >= 0 && ::fstat(nuova.fd(), &st) == 0 && st.st_uid == ::geteuid() &&
               ::fchmod(nuova.fd(), modo) == 0;
    }

    std::vector<Descrittore> m_aperte; // the root, then each folder of the way
    std::vector<QByteArray> m_nomi;    // the name of each folder of the way in the one before it
    size_t m_primaNuova = SIZE_MAX;    // the first folder of the way made by crea
};

} // namespace

QString CartellaFile(const QString& cartellaEseguibile) {
    const QString condivisa = QDir::cleanPath(cartellaEseguibile + QStringLiteral("/../share/ornelta"));
    return conBarra(QFileInfo(condivisa).isDir() ? condivisa : cartellaEseguibile);
}

bool CartellaScrivibile(const QString& cartella) {
    return ::access(QFile::encodeName(cartella).constData(), W_OK | X_OK) == 0;
}

Cartelle LeggiRigaDiComando(const QStringList& argomenti) {
    Cartelle c;
    Opzioni o;
    const bool analizzati = o.parser.parse(argomenti);
    if (analizzati && o.parser.isSet(o.aiuto)) {
        c.azione = Cartelle::Azione::Aiuto;
        c.testo = testoAiuto();
    } else if (analizzati && o.parser.isSet(o.versione)) {
        c.azione = Cartelle::Azione::Versione;
        c.testo = testoVersione();
    } else if (!analizzati || !o.parser.positionalArguments().isEmpty() ||
               (o.parser.isSet(o.cartella) && o.parser.value(o.cartella).isEmpty())) {
        c.azione = Cartelle::Azione::Errore;
        c.testo = erroreArgomenti(o, argomenti, analizzati);
    }
    return c;
}

Cartelle DecidiCartelle(const QStringList& argomenti, const QProcessEnvironment& ambiente,
                        const QString& cartellaEseguibile, bool eseguibileScrivibile) {
    Cartelle c = LeggiRigaDiComando(argomenti);
    if (c.azione != Cartelle::Azione::Avvia)
        return c;
    Opzioni o;
    (void)o.parser.parse(argomenti);

    const QString eseguibile = conBarra(cartellaEseguibile);
    c.file = CartellaFile(cartellaEseguibile);
    const QString indicata =
        o.parser.isSet(o.cartella) ? o.parser.value(o.cartella) : ambiente.value(kVariabileCartella);
    if (!indicata.isEmpty()) {
        const std::optional<QString> espansa = espandiTilde(indicata, ambiente);
        if (!espansa) {
            c.azione = Cartelle::Azione::Errore;
            c.testo = QStringLiteral("ornelta: la cartella dei dati ") + indicata +
                      QStringLiteral(" non si può stabilire: la cartella personale dell'utente non è nota.\n");
            return c;
        }
        c.tipo = TipoAvvio::Indicato;
        c.dati = conBarra(QDir(*espansa).absolutePath());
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
    // A byte that is not UTF-8 in the name given reached the program as U+FFFD: the folder written would be another
    // one, with a fresh store in it, so it is refused.
    if (cartelle.dati.contains(QChar::ReplacementCharacter))
        return MessaggioCartellaDati(cartelle.dati);
    // A share that the machine mounts and that is not mounted now leaves a bare folder of the local disk at its place:
    // nothing is made there.
    if (const auto mancante = MontaggioMancanteDi(cartelle.dati))
        return MessaggioMontaggioMancante(cartelle.dati, *mancante);
    Cammino cammino;
    if (!cammino.crea(cartelle.dati) || !CartellaScrivibile(cartelle.dati) ||
        CreaStoreIniziale(cartelle.dati) == StoreIniziale::Errore) {
        cammino.annulla();
        return MessaggioCartellaDati(cartelle.dati);
    }
    return std::nullopt;
}
