#pragma once

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <csignal>

namespace vl::test {

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// File permissions mean nothing to root, and CI runs as root: while this lives, file access
// of this thread is checked as the unprivileged user "nobody".
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() {
        if (geteuid() == 0) {
            setfsgid(65534);
            setfsuid(65534);
            dropped_ = true;
        }
    }
    ~AsUnprivilegedUser() {
        if (dropped_) {
            setfsuid(0);
            setfsgid(0);
        }
    }

private:
    bool dropped_ = false;
};

// Makes every write that would grow a file past `bytes` fail, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace vl::test
