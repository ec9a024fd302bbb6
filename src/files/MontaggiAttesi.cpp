/*
 * Checks whether a data folder lies under a mount that this machine declares but has not mounted
 * now. MontaggioMancanteDi resolves the folder's real path and gathers the declared mounts from
 * /etc/fstab and from the .mount and .automount units, parsed by LeggiFstab and
 * LeggiUnitaMontaggio. MontaggioMancante then picks the deepest declared point covering that path
 * and looks for it in /proc/self/mountinfo through montatoA. When that point is missing, it is
 * touched once so that an automount can mount, and the check is repeated.
 * MessaggioMontaggioMancante turns the result into the Italian warning.
 */
#include "files/MontaggiAttesi.h"

#include "files/TipoFileSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace {

// "/" covers every path; any other point must match whole or be followed by a slash, so "/mnt/nas"
// covers "/mnt/nas/dati" but not "/mnt/nasbis".
bool sotto(const QString& percorso, const QString& punto) {
    return punto == QLatin1String("/") || percorso == punto ||
           percorso.startsWith(punto.endsWith(u'/') ? punto : punto + u'/');
}

// A file that cannot be opened gives an empty string, which the parsers below read as holding no
// entries.
QString leggiFile(const QString& nome) {
    QFile f(nome);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// The path as the kernel names it: the existing part with its links followed, then the missing names.
QString percorsoReale(const QString& cartella) {
    QString esistente = QDir::cleanPath(QDir(cartella).absolutePath());
    QStringList mancanti;
    // Climbs to the nearest existing ancestor: for "/mnt/nas/a/b" where only "/mnt/nas" exists,
    // mancanti becomes ["a", "b"] and esistente "/mnt/nas".
    while (!QFileInfo::exists(esistente) && esistente != QLatin1String("/")) {
        mancanti.prepend(QFileInfo(esistente).fileName());
        esistente = QFileInfo(esistente).absolutePath();
    }
    QString reale = QFileInfo(esistente).canonicalFilePath();
    // canonicalFilePath gives an empty string when the path cannot be resolved; the cleaned path
    // is then used as it stands.
    if (reale.isEmpty())
        reale = esistente;
    for (const QString& nome : mancanti)
        reale = QDir::cleanPath(reale + u'/' + nome);
    return reale;
}

QList<MontaggioDichiarato> dichiaratiQui() {
    const QString fstab = QStringLiteral("/etc/fstab");
    QList<MontaggioDichiarato> dichiarati = LeggiFstab(leggiFile(fstab), fstab);
    const QDir unita(QStringLiteral("/etc/systemd/system"));
    // Only readable regular files are taken, and a unit whose Where= is unusable adds nothing.
    for (const QFileInfo& f : unita.entryInfoList({QStringLiteral("*.mount"), QStringLiteral("*.automount")},
                                                  QDir::Files | QDir::Readable)) {
        if (const auto m = LeggiUnitaMontaggio(leggiFile(f.absoluteFilePath()), f.absoluteFilePath()))
            dichiarati << *m;
    }
    return dichiarati;
}

// Whether a file system is mounted at `punto`; an automount's placeholder (autofs) does not count.
bool montatoA(const QString& punto, const QString& mountinfo) {
    for (const QString& riga : mountinfo.split(u'\n', Qt::SkipEmptyParts)) {
        const std::optional<Montaggio> m = LeggiMontaggio(riga);
        // Mount points are cleaned before comparing, because `punto` was cleaned when it was
        // parsed.
        if (m && QDir::cleanPath(m->puntoMontaggio) == punto && m->tipo != QLatin1String("autofs"))
            return true;
    }
    return false;
}

} // namespace

QList<MontaggioDichiarato> LeggiFstab(const QString& testo, const QString& origine) {
    // Static, so the pattern is built once and shared by every call.
    static const QRegularExpression spazi(QStringLiteral("\\s+"));
    QList<MontaggioDichiarato> dichiarati;
    for (const QString& riga : testo.split(u'\n')) {
        const QString pulita = riga.trimmed();
        if (pulita.isEmpty() || pulita.startsWith(u'#'))
            continue;
        const QStringList campi = pulita.split(spazi);
        // An entry needs fs_spec, fs_file and fs_vfstype; a shorter line is skipped.
        if (campi.size() < 3)
            continue;
        const QString punto = QDir::cleanPath(SenzaEscape(campi[1]));
        // A cleaned mount point that does not start with '/', such as "none", fails the first
        // test.
        if (!punto.startsWith(u'/') || punto == QLatin1String("/") || campi[2] == QLatin1String("swap"))
            continue;
        dichiarati.append({punto, SenzaEscape(campi[0]), campi[2], origine});
    }
    return dichiarati;
}

std::optional<MontaggioDichiarato> LeggiUnitaMontaggio(const QString& testo, const QString& origine) {
    MontaggioDichiarato m;
    m.origine = origine;
    for (const QString& riga : testo.split(u'\n')) {
        const QString pulita = riga.trimmed();
        // Lines without '=', such as section headers, are skipped. Only the first '=' splits the
        // line, so a value may itself contain '='.
        const qsizetype uguale = pulita.indexOf(u'=');
        if (uguale < 0)
            continue;
        const QString chiave = pulita.left(uguale).trimmed();
        const QString valore = pulita.mid(uguale + 1).trimmed();
        if (chiave == QLatin1String("Where"))
            m.punto = QDir::cleanPath(valore);
        else if (chiave == QLatin1String("What"))
            m.sorgente = valore;
        else if (chiave == QLatin1String("Type"))
            m.tipo = valore;
    }
    // A unit with no Where= leaves punto empty, and the '/' test rejects it.
    if (!m.punto.startsWith(u'/') || m.punto == QLatin1String("/"))
        return std::nullopt;
    return m;
}

std::optional<MontaggioDichiarato>
MontaggioMancante(const QString& percorso, const QList<MontaggioDichiarato>& dichiarati, const QString& mountinfo) {
    std::optional<MontaggioDichiarato> atteso;
    // The longest covering point wins: of "/srv" and "/srv/nas", a path "/srv/nas/dati" keeps
    // "/srv/nas". For equal points, a later entry replaces only one that has no source.
    for (const MontaggioDichiarato& m : dichiarati) {
        if (!sotto(percorso, m.punto))
            continue;
        // A unit and an fstab line for one point: what either says of it is kept.
        if (!atteso || m.punto.size() > atteso->punto.size() ||
            (m.punto == atteso->punto && atteso->sorgente.isEmpty()))
            atteso = m;
    }
    // Only the deepest point is checked: if it is mounted, an unmounted shallower point is not
    // reported.
    if (!atteso || montatoA(atteso->punto, mountinfo))
        return std::nullopt;
    return atteso;
}

std::optional<MontaggioDichiarato> MontaggioMancanteDi(const QString& cartella) {
    const QString percorso = percorsoReale(cartella);
    const QList<MontaggioDichiarato> dichiarati = dichiaratiQui();
    std::optional<MontaggioDichiarato> mancante =
        MontaggioMancante(percorso, dichiarati, leggiFile(QStringLiteral("/proc/self/mountinfo")));
    if (mancante) {
        // An automount point mounts its share when it is first reached.
        struct stat st;
        (void)::stat(QFile::encodeName(mancante->punto + QStringLiteral("/.")).constData(), &st);
        // mountinfo is read again, so an automount that mounted in response to the stat now counts
        // as mounted. The stat's own result is ignored.
        mancante = MontaggioMancante(percorso, dichiarati, leggiFile(QStringLiteral("/proc/self/mountinfo")));
    }
    return mancante;
}

QString MessaggioMontaggioMancante(const QString& cartella, const MontaggioDichiarato& montaggio) {
    // Without a source, the share is named generically in the message.
    const QString cosa = montaggio.sorgente.isEmpty() ? QStringLiteral("la condivisione")
                                                      : QStringLiteral("la condivisione «%1»").arg(montaggio.sorgente);
    return QStringLiteral("Attenzione: non è possibile usare la cartella dei dati\n\n") +
           QDir::toNativeSeparators(QDir::cleanPath(cartella)) + QStringLiteral("\n\n") +
           QStringLiteral("La cartella si trova su %1, che secondo %2 va montata su %3, ma ora non è montata: una "
                          "cartella creata qui starebbe sul disco di questa postazione, e la condivisione la "
                          "nasconderebbe una volta montata. Non è stato scritto nulla.")
               .arg(cosa, montaggio.origine, QDir::toNativeSeparators(montaggio.punto)) +
           QStringLiteral("\n\n") +
           QStringLiteral("Montare la condivisione (per esempio con «mount %1»), poi avviare di nuovo il programma.")
               .arg(montaggio.punto);
}
