#include "common/OpenURL.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

QString TMisc::target(const QString& sCommand) {
    QString t = sCommand;
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        t = t.mid(1, t.size() - 2);
    return t;
}

void TMisc::Open(const QString& sCommand) {
    const QString t = target(sCommand);
    if (t.isEmpty())
        return;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // Addresses go as they are (already percent-encoded); anything else is a local document.
    // QDesktopServices starts the desktop's opener with an argument list, never through a shell.
    const QUrl url = scheme.match(t).hasMatch() && !t.startsWith(u'/') ? QUrl::fromEncoded(t.toUtf8(), QUrl::StrictMode)
                                                                      : QUrl::fromLocalFile(t);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}
