#include "app/Dipendenze.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

QString esegui(const QString& programma, const QStringList& argomenti) {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(ambiente);
    p.start(programma, argomenti);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "libc6 (>= 2.34)" -> "libc6"; "foo:any" -> "foo".
QString soloNome(const QString& voce) {
    return voce.trimmed().section(u' ', 0, 0).section(u'(', 0, 0).section(u':', 0, 0).trimmed();
}

} // namespace

QStringList FileUsati(const QString& traccia) {
    static const QRegularExpression riga(QStringLiteral("^(\\d+)\\s+(.*)$"));
    static const QRegularExpression apertura(
        QStringLiteral("^(?:openat\\((?:AT_FDCWD|-?\\d+), |open\\()\"([^\"]*)\"[^)]*\\)\\s*=\\s*(\\d+)"));
    static const QRegularExpression mappa(
        QStringLiteral("^mmap\\([^,]*, [^,]*, ([A-Z_|]+), [A-Z_|]+, (\\d+), [^)]*\\)\\s*=\\s*0x"));
    static const QRegularExpression avvio(QStringLiteral("^execve\\(\"([^\"]*)\".*\\)\\s*=\\s*0$"));
    QHash<QString, QString> sospese;     // pid -> the start of a call another thread interrupted
    QHash<QString, QString> descrittori; // "pid fd" -> path
    QStringList usati;
    for (const QString& grezza : traccia.split(u'\n')) {
        const auto m = riga.match(grezza);
        if (!m.hasMatch())
            continue;
        const QString pid = m.captured(1);
        QString chiamata = m.captured(2);
        if (chiamata.endsWith(QLatin1String("<unfinished ...>"))) {
            sospese.insert(pid, chiamata.chopped(16));
            continue;
        }
        if (chiamata.startsWith(QLatin1String("<... "))) {
            const qsizetype dopo = chiamata.indexOf(QLatin1String("resumed>"));
            chiamata = sospese.take(pid) + chiamata.mid(dopo + 8);
        }
        if (const auto a = apertura.match(chiamata); a.hasMatch()) {
            const QString percorso = a.captured(1);
            descrittori.insert(pid + u' ' + a.captured(2), percorso);
            // A shared object counts when it is mapped to run, below.
            if (percorso.startsWith(u'/') && !percorso.contains(QLatin1String(".so")))
                usati << percorso;
        } else if (const auto x = mappa.match(chiamata); x.hasMatch()) {
            if (x.captured(1).contains(QLatin1String("PROT_EXEC")))
                if (const QString p = descrittori.value(pid + u' ' + x.captured(2)); p.startsWith(u'/'))
                    usati << p;
        } else if (const auto e = avvio.match(chiamata); e.hasMatch()) {
            usati << e.captured(1);
        }
    }
    usati.removeDuplicates();
    usati.sort();
    return usati;
}

QHash<QString, QStringList> Proprietari(const QStringList& percorsi) {
    // Each path, and the file it resolves to, whose name the package holds.
    QHash<QString, QString> cercato; // the name asked for -> the path of the caller
    for (const QString& p : percorsi) {
        cercato.insert(p, p);
        const QString vero = QFileInfo(p).canonicalFilePath();
        if (!vero.isEmpty() && vero != p)
            cercato.insert(vero, p);
        if (p.startsWith(QLatin1String("/lib")) || p.startsWith(QLatin1String("/bin")) ||
            p.startsWith(QLatin1String("/sbin")))
            cercato.insert(QStringLiteral("/usr") + p, p);
    }
    QHash<QString, QStringList> proprietari;
    const QString uscita = esegui(QStringLiteral("dpkg-query"), QStringList{QStringLiteral("-S")} + cercato.keys());
    for (const QString& r : uscita.split(u'\n')) {
        // "pkg1, pkg2: /path"; "diversion by ..." lines name no owner.
        const qsizetype due = r.indexOf(QLatin1String(": /"));
        if (due < 0 || r.startsWith(QLatin1String("diversion")))
            continue;
        const QString percorso = r.mid(due + 2);
        if (!cercato.contains(percorso))
            continue;
        for (const QString& pacchetto : r.left(due).split(u','))
            proprietari[cercato.value(percorso)] << soloNome(pacchetto);
    }
    return proprietari;
}

QSet<QString> ChiusuraDipendenze(const QString& depends) {
    struct Installato {
        QString depends;
        bool essenziale = false;
    };
    QHash<QString, Installato> installati;
    const QString elenco = esegui(QStringLiteral("dpkg-query"),
                                  {QStringLiteral("-W"), QStringLiteral("-f"),
                                   QStringLiteral("${Package}\\t${Depends}, ${Pre-Depends}\\t${Essential}\\n")});
    for (const QString& r : elenco.split(u'\n')) {
        const QStringList campi = r.split(u'\t');
        if (campi.size() == 3)
            installati.insert(campi[0], {campi[1], campi[2] == QLatin1String("yes")});
    }
    QSet<QString> chiusura;
    QStringList daVedere;
    const auto aggiungi = [&](const QString& dipendenze) {
        for (const QString& gruppo : dipendenze.split(u',', Qt::SkipEmptyParts)) {
            if (gruppo.contains(u'|'))
                continue;
            const QString nome = soloNome(gruppo);
            // A virtual package names no package of its own.
            if (!nome.isEmpty() && installati.contains(nome) && !chiusura.contains(nome)) {
                chiusura.insert(nome);
                daVedere << nome;
            }
        }
    };
    aggiungi(depends);
    for (auto it = installati.cbegin(); it != installati.cend(); ++it)
        if (it->essenziale)
            aggiungi(it.key());
    while (!daVedere.isEmpty())
        aggiungi(installati.value(daVedere.takeLast()).depends);
    return chiusura;
}
