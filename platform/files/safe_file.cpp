#include "safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vl {
namespace {

constexpr std::uint64_t kMulA = 0x9FB21C651E98DF25ull;
constexpr std::uint64_t kMulB = 0xC2B2AE3D27D4EB4Full;

std::uint64_t RotateLeft(std::uint64_t x, int n) {
    return (x << n) | (x >> (64 - n));
}

std::int64_t ModifiedNs(const struct stat& st) {
    return std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

FileStamp StampOf(const struct stat& st, std::uint64_t hash, bool hashed = true) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = std::int64_t(st.st_size);
    stamp.modifiedNs = ModifiedNs(st);
    stamp.device = std::uint64_t(st.st_dev);
    stamp.inode = std::uint64_t(st.st_ino);
    stamp.hash = hash;
    stamp.hashed = hashed;
    return stamp;
}

PathKind KindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return PathKind::RegularFile;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other;
}

// stat() with the broken link told apart from nothing at all.
PathKind Inspect(const QByteArray& native, struct stat& st, int& error) {
    error = 0;
    if (::stat(native.constData(), &st) == 0) return KindOf(st);
    error = errno;
    struct stat link;
    if (error == ENOENT && ::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        return PathKind::BrokenLink;
    }
    if (error == ENOENT) error = 0;
    return PathKind::Missing;
}

bool WriteAll(int fd, const char* data, std::int64_t size, std::int64_t offset, bool positioned) {
    while (size > 0) {
        const ssize_t n =
            positioned ? ::pwrite(fd, data, size_t(size), offset) : ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

QByteArray FolderOf(const QByteArray& file) {
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0) return ".";
    return slash == 0 ? QByteArray("/") : file.left(slash);
}

void SyncFolder(const QByteArray& folder) {
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

mode_t NewFileMode() {
    // Only the process's umask says what a new file may allow; reading it means setting it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void ContentHash::mix(const char* block) {
    for (int lane = 0; lane < kLanes; ++lane) {
        std::uint64_t w;
        std::memcpy(&w, block + 8 * lane, 8);
        state_[lane] = RotateLeft(state_[lane] ^ (w * kMulA), 31) * kMulB;
    }
}

void ContentHash::add(QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    length_ += std::uint64_t(n);
    while (pendingCount_ > 0 && pendingCount_ < kBlock && n > 0) {
        pending_[pendingCount_++] = static_cast<unsigned char>(*p++);
        --n;
    }
    if (pendingCount_ == kBlock) {
        mix(reinterpret_cast<const char*>(pending_));
        pendingCount_ = 0;
    }
    for (; n >= kBlock; p += kBlock, n -= kBlock) mix(p);
    while (n-- > 0) pending_[pendingCount_++] = static_cast<unsigned char>(*p++);
}

std::uint64_t ContentHash::value() const {
    std::uint64_t h = state_[0];
    for (int lane = 1; lane < kLanes; ++lane) h = RotateLeft(h ^ (state_[lane] * kMulA), 27) * kMulB;
    for (int i = 0; i < pendingCount_; ++i) h = RotateLeft(h ^ (pending_[i] * kMulA), 11) * kMulB;
    h ^= length_;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

PathKind KindOfPath(const QString& path) {
    struct stat st;
    int error;
    return Inspect(QFile::encodeName(path), st, error);
}

namespace {

// Opens a regular file (or a link to one) for reading, and says in `r` what stands at the path;
// -1 when there is nothing to read. Anything but a regular file is never opened.
int OpenForReading(const QByteArray& native, struct stat& st, FileReadResult& r) {
    r.kind = Inspect(native, st, r.error);
    if (r.kind != PathKind::RegularFile) return -1;
    // Without O_NONBLOCK a named pipe swapped in since the stat() would hang the open.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.error = errno;
        r.stamp = StampOf(st, 0, false);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        r.kind = KindOf(st);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FileReadResult ReadRegularFile(const QString& path, const ReadSliceHandler& onSlice) {
    FileReadResult r;
    struct stat st;
    const int fd = OpenForReading(QFile::encodeName(path), st, r);
    if (fd < 0) return r;
    // The size is a hint only: a file may grow while it is read. Each slice is hashed as soon
    // as it is read, while it is still in the cache.
    qsizetype have = 0;
    ContentHash hash;
    constexpr qsizetype kSlice = 1 << 18;
    // Exactly the room the file needs: resize() would round it up to the next power of two.
    r.bytes = QByteArray(std::max<qsizetype>(qsizetype(st.st_size) + 1, 4096), Qt::Uninitialized);
    for (;;) {
        if (have == r.bytes.size()) r.bytes.resize(r.bytes.size() * 2);
        const ssize_t n =
            ::read(fd, r.bytes.data() + have, size_t(std::min<qsizetype>(kSlice, r.bytes.size() - have)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = errno;
            r.bytes.clear();
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        const QByteArrayView slice(r.bytes.constData() + have, n);
        hash.add(slice);
        if (onSlice) onSlice(slice, have, qsizetype(st.st_size));
        have += n;
    }
    r.bytes.resize(have);
    r.stamp = StampOf(st, hash.value());
    r.stamp.size = have;
    ::close(fd);
    return r;
}

FileReadResult StampOfFile(const QString& path) {
    FileReadResult r = ReadRegularFile(path);
    r.bytes.clear();
    return r;
}

FileReadResult ScanRegularFile(const QString& path, const ScanSliceHandler& onSlice) {
    FileReadResult r;
    struct stat st;
    const int fd = OpenForReading(QFile::encodeName(path), st, r);
    if (fd < 0) return r;
    r.stamp = {};
    QByteArray buffer(1 << 18, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) r.error = errno;
        if (n <= 0 || !onSlice(QByteArrayView(buffer.constData(), n))) break;
    }
    ::close(fd);
    return r;
}

SafeFileWriter::SafeFileWriter(QString path) : path_(std::move(path)) {}

SafeFileWriter::~SafeFileWriter() {
    discard();
}

bool SafeFileWriter::fail(int error) {
    error_ = error ? error : EIO;
    discard();
    return false;
}

void SafeFileWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(temp_.constData());
        temp_.clear();
    }
    inPlaceBytes_.clear();
}

void SafeFileWriter::cancel() {
    discard();
}

bool SafeFileWriter::open() {
    const QByteArray native = QFile::encodeName(path_);
    struct stat st;
    int error;
    kind_ = Inspect(native, st, error);
    if (error) return fail(error);
    switch (kind_) {
        case PathKind::Missing:
            target_ = native;
            break;
        case PathKind::RegularFile: {
            char resolved[PATH_MAX];
            if (!::realpath(native.constData(), resolved)) return fail(errno);
            target_ = resolved;
            // Opening for writing without truncating changes nothing, and asks the file itself,
            // not its folder, whether it may be written.
            const int probe = ::open(target_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            if (probe < 0) {
                fileRefused_ = true;
                return fail(errno);
            }
            ::close(probe);
            break;
        }
        case PathKind::Folder:
            return fail(EISDIR);
        case PathKind::Other:
        case PathKind::BrokenLink:
            return fail(EINVAL);
    }

    const QByteArray folder = FolderOf(target_);
    temp_ = folder + "/." + target_.mid(target_.lastIndexOf('/') + 1) + ".XXXXXX";
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int why = errno;
        temp_.clear();
        if ((why == EACCES || why == EPERM) && kind_ == PathKind::RegularFile) return openInPlace();
        return fail(why);
    }
    const mode_t mode = kind_ == PathKind::RegularFile ? (st.st_mode & 07777)
                        : newFileMode_ >= 0            ? mode_t(newFileMode_)
                                                       : NewFileMode();
    if (::fchmod(fd_, mode) != 0) {
        // The new file keeps mkostemp's owner-only mode; the records are what matter.
    }
    return true;
}

bool SafeFileWriter::openInPlace() {
    inPlace_ = true;
    return true;
}

bool SafeFileWriter::write(QByteArrayView bytes) {
    if (error_) return false;
    hash_.add(bytes);
    written_ += bytes.size();
    if (inPlace_) {
        inPlaceBytes_.append(bytes);
        return true;
    }
    if (fd_ < 0) return fail(EBADF);
    return WriteAll(fd_, bytes.data(), bytes.size(), 0, false) || fail(errno);
}

bool SafeFileWriter::commit() {
    if (error_) return false;
    if (inPlace_) return commitInPlace();
    if (fd_ < 0) return fail(EBADF);

    struct stat st;
    if (::fsync(fd_) != 0) return fail(errno);
    if (::fstat(fd_, &st) != 0) return fail(errno);
    if (std::int64_t(st.st_size) != written_) return fail(EIO);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return fail(errno);
    if (::rename(temp_.constData(), target_.constData()) != 0) return fail(errno);
    temp_.clear();

    // The rename lives in the folder; until the folder is on disk too, a power cut can undo it.
    // Its result is not a failure of the save: the new file is whole and in place, and a power
    // cut could at worst bring back the old one, which is whole too.
    SyncFolder(FolderOf(target_));
    stamp_ = StampOf(st, hash_.value());
    return true;
}

bool SafeFileWriter::commitInPlace() {
    const int fd = ::open(target_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(errno);
    auto failWith = [&](int why) {
        ::close(fd);
        return fail(why);
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return failWith(errno);
    if (!S_ISREG(st.st_mode)) return failWith(EINVAL);
    const std::int64_t size = inPlaceBytes_.size();
    // Claiming the room first means a full disk is found before a single old byte is lost.
    if (size > st.st_size && ::fallocate(fd, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        const int why = errno;
        if (::ftruncate(fd, st.st_size) != 0) {
            // The old bytes are untouched either way; only the claimed room would stay.
        }
        return failWith(why);
    }
    if (!WriteAll(fd, inPlaceBytes_.constData(), size, 0, true)) return failWith(errno);
    if (::ftruncate(fd, size) != 0) return failWith(errno);
    if (::fsync(fd) != 0) return failWith(errno);
    if (::fstat(fd, &st) != 0) return failWith(errno);
    if (::close(fd) != 0) return fail(errno);
    inPlaceBytes_.clear();
    stamp_ = StampOf(st, hash_.value());
    return true;
}

SameBytesCheck::SameBytesCheck(const QString& path) {
    FileReadResult r;
    struct stat st;
    fd_ = OpenForReading(QFile::encodeName(path), st, r);
    stamp_ = r.stamp;
    if (fd_ < 0) return;
    size_ = std::int64_t(st.st_size);
    stamp_ = StampOf(st, 0);
}

SameBytesCheck::~SameBytesCheck() {
    if (fd_ >= 0) ::close(fd_);
}

bool SameBytesCheck::readNext(qsizetype n) {
    buffer_.resize(n);
    qsizetype have = 0;
    while (have < n) {
        const ssize_t got = ::pread(fd_, buffer_.data() + have, size_t(n - have), offset_ + have);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        have += got;
    }
    hash_.add(QByteArrayView(buffer_.constData(), have));
    offset_ += have;
    return have == n;
}

void SameBytesCheck::add(QByteArrayView bytes) {
    if (fd_ < 0 || !same_) return;
    // Past the old size the files differ; finish() reads the rest for the stamp.
    if (offset_ + bytes.size() > size_) {
        same_ = false;
        return;
    }
    same_ =
        readNext(bytes.size()) && std::memcmp(buffer_.constData(), bytes.data(), size_t(bytes.size())) == 0;
}

void SameBytesCheck::finish() {
    if (fd_ < 0 || finished_) return;
    finished_ = true;
    // Whatever the new bytes did not reach makes the files differ.
    if (offset_ != size_) same_ = false;
    // The size is a hint only: a file may grow while it is read.
    constexpr qsizetype kSlice = 1 << 18;
    while (readNext(kSlice)) {
    }
    if (offset_ != size_) same_ = false;  // it grew meanwhile
    stamp_.size = offset_;
    stamp_.hash = hash_.value();
    buffer_ = QByteArray();
}

int ModeOfFile(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

void SyncFolderOf(const QString& path) {
    SyncFolder(FolderOf(QFile::encodeName(path)));
}

int WriteScratchFile(const QString& path, QByteArrayView bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    const bool written = WriteAll(fd, bytes.data(), bytes.size(), 0, false);
    const int why = errno;
    if (::close(fd) != 0 && written) return errno;
    return written ? 0 : why;
}

QString DescribeFileError(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("the disk is full");
        case EFBIG:
            return QStringLiteral("the file would be larger than this system allows");
        case EACCES:
        case EPERM:
            return QStringLiteral("permission was denied");
        case EROFS:
            return QStringLiteral("the disk is read-only");
        case EIO:
            return QStringLiteral("the disk reported an input/output error");
        default: {
            QString text = QString::fromLocal8Bit(std::strerror(error));
            if (!text.isEmpty()) text[0] = text[0].toLower();
            return text;
        }
    }
}

}  // namespace vl
