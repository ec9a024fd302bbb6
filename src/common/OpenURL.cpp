#include "common/OpenURL.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {

QString& launcherProgram() {
    static QString program = QStringLiteral("xdg-open");
    return program;
}

bool hasScheme(const QString& target) {
    // Two letters at least, so that nothing is mistaken for a drive letter.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

} // namespace

QString TMisc::target(const QString& sCommand) {
    QString t = sCommand;
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        t = t.mid(1, t.size() - 2);
    return t;
}

QStringList TMisc::arguments(const QString& sCommand) {
    const QString t = target(sCommand);
    if (t.trimmed().isEmpty())
        return {};
    if (hasScheme(t))
        return {t};
    return {QFileInfo(t).absoluteFilePath()};
}

void TMisc::setLauncher(const QString& program) {
    launcherProgram() = program;
}

QString TMisc::launcher() {
    return launcherProgram();
}

bool TMisc::Open(const QString& sCommand) {
    const QStringList args = arguments(sCommand);
    if (args.isEmpty())
        return false;
    // The opener is started with an argument list, never through a shell, so quotes, semicolons and $(...) in
    // a path or address stay inert text. What it then does is not looked at.
    if (QProcess::startDetached(launcher(), args))
        return true;
    // No desktop opener installed: Qt's own desktop service, which does not use a shell either.
    const QString t = args.first();
    return QDesktopServices::openUrl(hasScheme(t) ? QUrl(t, QUrl::TolerantMode) : QUrl::fromLocalFile(t));
}
