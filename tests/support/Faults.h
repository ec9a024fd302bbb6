#pragma once

#include <QString>
#include <functional>
#include <sys/resource.h>

// Real write faults for tests that run as root, where permission bits stop nothing.

// While alive, files of this process cannot grow beyond `bytes`; a write past it fails with EFBIG.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_saved;
    void (*m_savedHandler)(int);
};

// Runs fn in a forked child and returns its exit code (fn's result), or -1 when the child could not run.
int runInChild(const std::function<int()>& fn);
// In a child: becomes the unprivileged user "nobody" (uid and gid 65534). False when that fails.
bool dropPrivileges();
// Makes a folder that the unprivileged user can enter but not write.
bool makeReadOnlyFolderForNobody(const QString& path);

QString testDataPath(const QString& relative);
