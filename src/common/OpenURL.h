#pragma once

#include <QString>

// Hands a document, a web address or a mailto address to the desktop.
class TMisc final {
public:
    TMisc() = delete;
    // Returns at once; a failure shows nothing. Enclosing double quotes are removed; no shell is involved.
    static void Open(const QString& sCommand);
    // The target as handed to the desktop: without its enclosing double quotes.
    static QString target(const QString& sCommand);
};

// The seam through which windows reach TMisc::Open; tests record the arguments instead.
class Opener {
public:
    virtual ~Opener() = default;
    virtual void open(const QString& command) = 0;
};

class DesktopOpener final : public Opener {
public:
    void open(const QString& command) override { TMisc::Open(command); }
};
