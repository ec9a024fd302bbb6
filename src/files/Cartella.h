#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

// A folder held open by its descriptor. Every name inside it is reached relative to that descriptor, so that what
// is written there stays there even if another account renames the folder or puts something else at its path
// meanwhile (a folder shared by several workstations can be written by other accounts).
class Cartella final {
public:
    Cartella() = default;
    ~Cartella();
    Cartella(Cartella&& altra) noexcept;
    Cartella& operator=(Cartella&& altra) noexcept;
    Cartella(const Cartella&) = delete;
    Cartella& operator=(const Cartella&) = delete;

    // The folder at `percorso`, the one the user chose (a link there is followed); false with errno set.
    bool apri(const QString& percorso);
    // The folder `nome` inside `genitore`, never through a link (ELOOP). When it is missing and `modo` is not 0 it
    // is made with that mode, set explicitly so that the umask does not decide. False with errno set.
    bool apriSotto(const Cartella& genitore, const QByteArray& nome, mode_t modo = 0);

    bool aperta() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The path it was opened by, ending with '/': for messages, never for reaching the folder again.
    const QString& percorso() const { return m_percorso; }
    QString percorsoDi(const QByteArray& nome) const;
    // A path that reaches `nome` inside this very folder whatever happens to the folder's own path, for a library
    // that opens its files by name: the folder's descriptor under /proc/self/fd.
    QByteArray percorsoStabile(const QByteArray& nome) const;
    // The folder as it was when opened.
    const struct stat& stato() const { return m_stato; }
    // Makes the names created, renamed or removed inside it durable; false (errno set) when the folder cannot be
    // flushed (some network file systems do not allow it).
    bool sincronizza() const;
    // The names inside it ("." and ".." aside), read through a descriptor of its own; empty when it cannot be read.
    QList<QByteArray> nomi() const;

private:
    bool adotta(int fd, const QString& percorso);

    int m_fd = -1;
    QString m_percorso;
    struct stat m_stato {};
};
