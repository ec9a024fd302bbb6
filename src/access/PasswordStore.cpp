#include "access/PasswordStore.h"

#include "access/Crypt.h"
#include "access/PasswordIniziale.h"
#include "common/Helpers.h"
#include "files/Cartella.h"
#include "files/CartellaDati.h"
#include "files/FileNellaCartella.h"
#include "files/FileSistema.h"
#include "files/FileTemporaneo.h"
#include "files/MotivoErrore.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PasswordStore {

namespace {

const QByteArray kSection = QByteArrayLiteral("Accesso");
const QByteArray kKey = QByteArrayLiteral("Valore");
// The mark of a store that holds the initial password: a digest of the stored hash, written beside it by whoever
// stores that password (it has the password in hand then), so that whether the initial password is still in use is
// known without hashing anything. Tied to the hash it was written with, it no longer counts once another program
// (an older one, on another workstation) has replaced the hash and left the mark.
const QByteArray kMarkKey = QByteArrayLiteral("Iniziale");
const QByteArray kHashPrefix = QByteArrayLiteral("$argon2");

// The store holds one short line; anything much larger is not a store, and reading or checking it could keep the
// login waiting.
constexpr qint64 kMaxStoreBytes = 4096;
// The check runs with whatever cost the stored hash names: a hash asking for more than four times what this program
// itself writes (2 passes over 64 MiB, about 0.1 s) is not one of ours, and each login attempt would cost its time
// and its memory. The work grows with passes times memory, so that product is bounded too: within it a check costs
// at most four times ours (256 MiB at the most), whichever of the two a tampered store raises.
constexpr unsigned long long kCosto = 4;
constexpr unsigned long long kMaxOpsLimit = kCosto * crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr unsigned long long kMaxMemoryKiB = kCosto * crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
constexpr unsigned long long kMaxWorkKiB =
    kCosto * crypto_pwhash_OPSLIMIT_INTERACTIVE * (crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024);

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray trimmedBytes(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= ' ')
        --end;
    return bytes.sliced(begin, end - begin).toByteArray();
}

// The file as it was read, cut into lines that keep their own line ends, so that everything but the one value is
// written back byte for byte.
struct IniFile {
    QList<QByteArray> lines;
    qsizetype sectionLine = -1; // the "[Accesso]" header
    qsizetype keyLine = -1;     // the "Valore=" line inside it
    QByteArray value;           // trimmed, without surrounding quotes
    qsizetype markLine = -1;    // the "Iniziale=" line inside it
    QByteArray mark;

    QByteArray lineEnd() const {
        for (const QByteArray& line : lines) {
            if (line.endsWith("\r\n"))
                return QByteArrayLiteral("\r\n");
        }
        return QByteArrayLiteral("\n");
    }
};

QByteArray withoutBom(const QByteArray& line, qsizetype index) {
    return index == 0 && line.startsWith("\xEF\xBB\xBF") ? line.mid(3) : line;
}

// Sections and keys are matched without regard to case, as the INI files of other systems are; the first
// occurrence counts.
IniFile parse(const QByteArray& content) {
    IniFile ini;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        end = end < 0 ? content.size() : end + 1;
        ini.lines.append(content.mid(start, end - start));
        start = end;
    }
    bool inSection = false;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const QByteArray line = trimmedBytes(withoutBom(ini.lines[i], i));
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArray name = trimmedBytes(line.mid(1, close < 0 ? -1 : close - 1));
            inSection = name.compare(kSection, Qt::CaseInsensitive) == 0;
            if (inSection && ini.sectionLine < 0)
                ini.sectionLine = i;
            continue;
        }
        if (!inSection || line.startsWith(';') || line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = trimmedBytes(line.left(equals));
        const bool isValue = key.compare(kKey, Qt::CaseInsensitive) == 0;
        const bool isMark = key.compare(kMarkKey, Qt::CaseInsensitive) == 0;
        if ((!isValue || ini.keyLine >= 0) && (!isMark || ini.markLine >= 0))
            continue;
        QByteArray value = trimmedBytes(line.mid(equals + 1));
        // Quoted by whoever wrote it to keep the commas of a hash from reading as a list: the quotes are not part
        // of the value. A line written by hand without them reads the same.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        (isValue ? ini.keyLine : ini.markLine) = i;
        (isValue ? ini.value : ini.mark) = value;
    }
    return ini;
}

enum class Lettura { Letto, Mancante, Errore };

// Read through the data folder's one way of opening a file: what another account may have put at the store's name
// (a link, a FIFO that would keep the login waiting for ever, a second name of a file elsewhere) is refused and named
// in `motivo`.
Lettura readStore(const QString& file, IniFile& ini, QString* motivo = nullptr) {
    const QFileInfo info(file);
    Cartella folder;
    const std::optional<QByteArray> content =
        folder.apri(info.absolutePath()) ? LeggiFilePiccolo(folder, QFile::encodeName(info.fileName()), kMaxStoreBytes)
                                         : std::nullopt;
    if (!content) {
        if (errno == ENOENT)
            return Lettura::Mancante;
        if (motivo && NomeRifiutato(errno))
            *motivo = RigaErrore(QStringLiteral("Il file"), file, errno);
        return Lettura::Errore;
    }
    ini = parse(*content);
    return Lettura::Letto;
}

// Only the value itself changes: the key's spelling and indentation, the blanks around the value and the line end
// stay as they were.
QByteArray valueLine(const QByteArray& oldLine, const QByteArray& value) {
    const auto blank = [&oldLine](qsizetype i) { return static_cast<unsigned char>(oldLine[i]) <= ' '; };
    qsizetype end = oldLine.size();
    if (oldLine.endsWith('\n'))
        end -= oldLine.endsWith("\r\n") ? 2 : 1;
    qsizetype begin = oldLine.indexOf('=') + 1;
    while (begin < end && blank(begin))
        ++begin;
    while (end > begin && blank(end - 1))
        --end;
    return oldLine.left(begin) + '"' + value + '"' + oldLine.mid(end);
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes the whole new store under a temporary name beside it, flushes it and renames it over the store, so that
// the store is replaced whole or not at all; a link at the store's name is replaced, never written through. A new
// store gives nothing to other accounts (0600, or 0660 in a folder shared by a group); the user's existing store
// keeps its mode. What an interrupted change left behind goes first.
bool replaceFile(const QString& file, const QByteArray& text, bool exists) {
    const QFileInfo info(file);
    Cartella folder;
    if (!folder.apri(info.absolutePath()))
        return false;
    const QByteArray name = QFile::encodeName(info.fileName());
    RimuoviTemporaneiAbbandonati(folder, {name});
    mode_t mode = ModiPerCartella(folder.stato()).file;
    struct stat st;
    if (exists && ::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid())
        mode = st.st_mode & 07777;
    FileTemporaneo temporary;
    if (!temporary.crea(folder, name, mode) || !writeAll(temporary.fd(), text) || !temporary.sincronizza() ||
        !temporary.sostituisci(folder, name))
        return false;
    (void)folder.sincronizza();
    return true;
}

// Replaces the value, or adds the key or the whole section, and writes the file in one atomic step; the mark is
// written beside the value, or taken away when there is none. Every other byte stays as it was, the end of the file
// included: a file whose last line had no line end still ends without one, and a line gains a line end only when a
// new line must follow it.
bool writeStore(const QString& file, IniFile ini, const QByteArray& value, bool exists,
                const std::optional<QByteArray>& mark) {
    const QByteArray eol = ini.lineEnd();
    const bool openEnd = !ini.lines.isEmpty() && !ini.lines.last().endsWith('\n');
    if (openEnd)
        ini.lines.last() += eol;
    const auto insert = [&ini](qsizetype at, const QByteArray& line) {
        ini.lines.insert(at, line);
        for (qsizetype* index : {&ini.sectionLine, &ini.keyLine, &ini.markLine})
            if (*index >= at)
                ++*index;
    };
    if (ini.keyLine >= 0) {
        ini.lines[ini.keyLine] = valueLine(ini.lines[ini.keyLine], value);
    } else {
        if (ini.sectionLine < 0) {
            ini.lines.append('[' + kSection + ']' + eol);
            ini.sectionLine = ini.lines.size() - 1;
        }
        insert(ini.sectionLine + 1, kKey + "=\"" + value + '"' + eol);
        ini.keyLine = ini.sectionLine + 1;
    }
    if (mark && ini.markLine >= 0)
        ini.lines[ini.markLine] = valueLine(ini.lines[ini.markLine], *mark);
    else if (mark)
        insert(ini.keyLine + 1, kMarkKey + "=\"" + *mark + '"' + eol);
    else if (ini.markLine >= 0)
        ini.lines.removeAt(ini.markLine);
    if (openEnd)
        ini.lines.last().chop(ini.lines.last().endsWith("\r\n") ? 2 : 1);
    QByteArray text;
    for (const QByteArray& line : ini.lines)
        text += line;
    return replaceFile(file, text, exists);
}

std::optional<QByteArray> hashOf(const QString& form) {
    if (!sodiumReady())
        return std::nullopt;
    const QByteArray utf8 = form.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return QByteArray(hash);
}

bool isHash(const QByteArray& value) {
    return value.startsWith(kHashPrefix);
}

// The mark that goes with a stored hash.
QByteArray markOf(const QByteArray& hash) {
    unsigned char digest[16];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(hash.constData()),
                       static_cast<unsigned long long>(hash.size()), nullptr, 0);
    return QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex();
}

// The mark to store with the hash of a password's comparison form: only the initial password has one.
std::optional<QByteArray> markFor(const QString& form, const QByteArray& hash) {
    if (form != comparisonForm(PasswordIniziale()))
        return std::nullopt;
    return markOf(hash);
}

// A hash text that the library cannot even parse is damaged, which is not the same as a wrong password.
bool isWellFormedHash(const QByteArray& value) {
    return crypto_pwhash_str_needs_rehash(value.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0;
}

char charAt(const QByteArray& text, qsizetype pos) {
    return pos < text.size() ? text[pos] : '\0';
}

// Reads "<name>=<digits>" at `pos`; nullopt for anything else or a number too large to mean anything.
std::optional<unsigned long long> costField(const QByteArray& text, qsizetype& pos, char name) {
    if (charAt(text, pos) != name || charAt(text, pos + 1) != '=')
        return std::nullopt;
    pos += 2;
    unsigned long long n = 0;
    int digits = 0;
    for (char c = charAt(text, pos); c >= '0' && c <= '9'; c = charAt(text, ++pos)) {
        if (++digits > 12)
            return std::nullopt;
        n = n * 10 + static_cast<unsigned long long>(c - '0');
    }
    if (digits == 0)
        return std::nullopt;
    return n;
}

// "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$…" (or "$argon2i$", with or without the version): true when the
// time and the memory it names, and their product, stay within what the login can afford.
bool costWithinCeiling(const QByteArray& value) {
    qsizetype pos = value.indexOf('$', 1);
    if (pos < 0)
        return false;
    ++pos;
    if (charAt(value, pos) == 'v') {
        pos = value.indexOf('$', pos);
        if (pos < 0)
            return false;
        ++pos;
    }
    const auto memory = costField(value, pos, 'm');
    if (!memory || charAt(value, pos++) != ',')
        return false;
    const auto passes = costField(value, pos, 't');
    return passes && *memory <= kMaxMemoryKiB && *passes <= kMaxOpsLimit && *memory * *passes <= kMaxWorkKiB;
}

} // namespace

QString path(const QString& programFolder) {
    return programFolder + QLatin1String("unins000.dll");
}

QString comparisonForm(const QString& typed) {
    return Trimmed(UpperCased(typed));
}

Esito verify(const QString& programFolder, const QString& typed, bool upgradeLegacy) {
    IniFile ini;
    switch (readStore(path(programFolder), ini)) {
    case Lettura::Errore:
        return Esito::ErroreLettura;
    case Lettura::Mancante:
        return Esito::NonCorrisponde;
    case Lettura::Letto:
        break;
    }
    const QString form = comparisonForm(typed);
    if (ini.value.isEmpty() || form.isEmpty())
        return Esito::NonCorrisponde;
    if (isHash(ini.value)) {
        if (!sodiumReady() || !isWellFormedHash(ini.value) || !costWithinCeiling(ini.value))
            return Esito::ErroreLettura;
        const QByteArray utf8 = form.toUtf8();
        return crypto_pwhash_str_verify(ini.value.constData(), utf8.constData(),
                                        static_cast<unsigned long long>(utf8.size())) == 0
                   ? Esito::Corrisponde
                   : Esito::NonCorrisponde;
    }
    const auto stored = Decrypt(QString::fromLatin1(ini.value));
    if (!stored)
        return Esito::ErroreLettura;
    if (Trimmed(*stored) != form)
        return Esito::NonCorrisponde;
    // The former enciphered form gives the password away to anyone who can read the file: replace it now. The
    // login succeeds even when the folder cannot be written; the next one tries again.
    if (!upgradeLegacy)
        return Esito::Corrisponde;
    if (const auto hash = hashOf(form))
        writeStore(path(programFolder), ini, *hash, true, markFor(form, *hash));
    return Esito::Corrisponde;
}

bool change(const QString& programFolder, const QString& newPassword) {
    const QString form = comparisonForm(newPassword);
    // A blank password could never be typed at the login: storing it would lock everyone out.
    if (form.isEmpty())
        return false;
    IniFile ini;
    const Lettura letta = readStore(path(programFolder), ini);
    if (letta == Lettura::Errore)
        return false;
    // A store is never made in a data folder that is no longer the one the program started on.
    if (letta != Lettura::Letto && CartellaDatiCambiata(programFolder))
        return false;
    const auto hash = hashOf(form);
    return hash && writeStore(path(programFolder), ini, *hash, letta == Lettura::Letto, markFor(form, *hash));
}

bool holdsInitial(const QString& programFolder) {
    IniFile ini;
    if (readStore(path(programFolder), ini) != Lettura::Letto || ini.value.isEmpty())
        return false;
    if (isHash(ini.value))
        return sodiumReady() && !ini.mark.isEmpty() && ini.mark == markOf(ini.value);
    // The former enciphered form is read back without any cost.
    const auto stored = Decrypt(QString::fromLatin1(ini.value));
    return stored && Trimmed(*stored) == comparisonForm(PasswordIniziale());
}

QString refusal(const QString& programFolder) {
    IniFile ini;
    QString motivo;
    (void)readStore(path(programFolder), ini, &motivo);
    return motivo;
}

void tidy(const QString& programFolder) {
    Cartella folder;
    if (folder.apri(programFolder))
        RimuoviTemporaneiAbbandonati(folder, {QFile::encodeName(QFileInfo(path(programFolder)).fileName())});
}

} // namespace PasswordStore
