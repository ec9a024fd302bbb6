#include "app/IstanzaUnica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <unistd.h>

IstanzaUnica::IstanzaUnica(const QString& cartellaDati, QObject* parent) : QObject(parent) {
    // The runtime folder is the user's alone (0700), so no other account can put a socket at the name.
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QByteArray impronta = QCryptographicHash::hash(QDir::cleanPath(QDir(cartellaDati).absolutePath()).toUtf8(),
                                                         QCryptographicHash::Sha256)
                                    .toHex()
                                    .left(16);
    if (!cartella.isEmpty())
        m_nome =
            cartella + QStringLiteral("/ornelta-") + QString::number(::getuid()) + u'-' + QString::fromLatin1(impronta);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = m_server.nextPendingConnection()) {
            s->disconnectFromServer();
            s->deleteLater();
        }
        Q_EMIT richiesta();
    });
}

bool IstanzaUnica::altraInCorso() {
    if (m_nome.isEmpty())
        return false;
    QLocalSocket s;
    s.connectToServer(m_nome);
    if (!s.waitForConnected(2000))
        return false;
    s.disconnectFromServer();
    return true;
}

bool IstanzaUnica::ascolta() {
    if (m_nome.isEmpty())
        return false;
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(m_nome))
        return true;
    // No program answered there: what is at the name was left by one that ended.
    QLocalServer::removeServer(m_nome);
    return m_server.listen(m_nome);
}
