#pragma once

#include <QString>
#include <QStringList>

// Hands a document, a web address or a mailto address to the desktop.
class TMisc final {
public:
    TMisc() = delete;
    // Returns at once. Enclosing double quotes are removed; no shell is involved. False when there is no program on
    // this computer to hand the target to (no desktop opener installed): the caller may say so.
    static bool Open(const QString& sCommand);
    // The target as handed to the desktop: without its enclosing double quotes.
    static QString target(const QString& sCommand);
    // The argument list given to the desktop's opener: one argument, the address as it is or the document's
    // absolute path (so that it can never be read as an option). Empty when there is nothing to open.
    static QStringList arguments(const QString& sCommand);
    // The desktop's opener program, "xdg-open" unless replaced (tests put a recorder in its place).
    static void setLauncher(const QString& program);
    static QString launcher();
};

// The seam through which windows reach TMisc::Open; tests record the arguments instead. False when nothing could
// take the target.
class Opener {
public:
    virtual ~Opener() = default;
    virtual bool open(const QString& command) = 0;
};

class DesktopOpener final : public Opener {
public:
    bool open(const QString& command) override { return TMisc::Open(command); }
};
