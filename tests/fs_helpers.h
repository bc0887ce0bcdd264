#pragma once

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <ostream>

// How a failed comparison shows a text: as the text, not as its bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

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

// A small file system of its own, so a test can fill it to the brim: a tmpfs mounted over a
// fresh folder. Mounting needs root; where it is refused, ok() is false and the folder is an
// ordinary one.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes) {
        const QByteArray where = QFile::encodeName(dir_.path());
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
        mounted_ = ::mount("vorlund-test", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    bool ok() const { return mounted_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Fills the disk, then gives back about `freeBytes` of it.
    void leaveFree(qint64 freeBytes) {
        const QByteArray filler = QFile::encodeName(dir_.filePath(".filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const QByteArray block(64 * 1024, 'f');
        qint64 size = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n <= 0) break;
            size += n;
        }
        if (::ftruncate(fd, std::max<qint64>(0, size - freeBytes)) != 0) size = 0;
        ::close(fd);
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

}  // namespace vl::test
