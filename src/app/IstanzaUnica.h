#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One program for each user and data folder on a workstation: a second start on the same folder asks the running
// program to bring its window forward, and ends, rather than opening a second login over the first. The two meet
// through a local socket in the user's own runtime folder, named after the data folder; another data folder is
// another program. A socket left by a program that ended without closing it is taken over.
class IstanzaUnica final : public QObject {
    Q_OBJECT
public:
    // `cartellaDati`: the data folder, absolute.
    explicit IstanzaUnica(const QString& cartellaDati, QObject* parent = nullptr);

    // True when a program already runs on this data folder: it has been asked to come forward.
    bool altraInCorso();
    // Answers the later starts from now on; false when the socket cannot be made (the program then runs on its own).
    bool ascolta();
    // The socket's full name.
    const QString& nome() const { return m_nome; }

Q_SIGNALS:
    // A later start on the same folder asks for the window.
    void richiesta();

private:
    QString m_nome;
    QLocalServer m_server;
};
