#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>

namespace vl {

// What stands at a path, links followed.
enum class PathKind { Missing, RegularFile, Folder, Other, BrokenLink };

// Enough of a file to tell whether anyone has changed it: a rewrite changes the time or the
// size, a replacement the file number, and the hash catches a same-sized rewrite on a disk
// whose clock is too coarse to show it.
struct FileStamp {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t hash = 0;
    // A file this user may write but not read has no hash; the rest must then do.
    bool hashed = false;

    // Whether both stamps were taken of the same version of the file: nothing that either can
    // tell has changed. Where one of them has no hash, the rest must do.
    bool sameVersionAs(const FileStamp& o) const {
        return exists == o.exists && size == o.size && modifiedNs == o.modifiedNs && device == o.device &&
               inode == o.inode && (!hashed || !o.hashed || hash == o.hash);
    }
};

// A fast 64-bit hash of a byte stream that gives the same value however the stream is cut
// into pieces, so a file can be hashed while it is written and again when it is read whole.
class ContentHash {
public:
    void add(QByteArrayView bytes);
    std::uint64_t value() const;

private:
    // Four lanes, each fed every fourth word, so that the multiplications of one block do not
    // wait on each other: a million-member roster is hashed at the speed memory gives it.
    static constexpr int kLanes = 4;
    static constexpr int kBlock = 8 * kLanes;
    void mix(const char* block);

    std::uint64_t state_[kLanes] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                                    0x2545F4914F6CDD1Dull};
    std::uint64_t length_ = 0;
    unsigned char pending_[kBlock] = {};
    int pendingCount_ = 0;
};

PathKind KindOfPath(const QString& path);

// Reads a whole regular file (or a link to one). Anything else (a folder, a named pipe, a
// device) is never opened for reading: a pipe would block for good and a device never ends.
struct FileReadResult {
    PathKind kind = PathKind::Missing;
    int error = 0;  // errno of the failed step, 0 when the file was read or is missing
    QByteArray bytes;
    FileStamp stamp;

    bool ok() const { return error == 0 && (kind == PathKind::RegularFile || kind == PathKind::Missing); }
};
// `onSlice`, when given, sees each slice of the file as it is read (its bytes and where they
// start), while they are still in the cache, so that whoever parses the file need not walk it
// again; `sizeHint` is the file's size as it stood when reading began.
using ReadSliceHandler = std::function<void(QByteArrayView slice, qsizetype offset, qsizetype sizeHint)>;
FileReadResult ReadRegularFile(const QString& path, const ReadSliceHandler& onSlice = {});

// The stamp of the file as it is on disk now; reads the file to hash it.
FileReadResult StampOfFile(const QString& path);

// Reads a regular file as ReadRegularFile does, but keeps none of it: `onSlice` sees each slice
// in turn and returns false once it has seen enough. The result holds no bytes, and no stamp.
using ScanSliceHandler = std::function<bool(QByteArrayView slice)>;
FileReadResult ScanRegularFile(const QString& path, const ScanSliceHandler& onSlice);

// Replaces a file so that it is either wholly the old one or wholly the new one, whatever
// happens on the way: the bytes go to a temporary file beside it, every write and the final
// flush to disk are checked, and only then is it renamed over the old one and the folder
// flushed too. A link to a regular file keeps the link and replaces the file it points to.
//
// Where the folder refuses a new file for want of permission but the file itself may be
// written, the file is rewritten in place instead; that cannot be made safe against an
// interruption, and `wroteInPlace()` says so. Room for the new bytes is claimed first, so a
// full disk fails before the old bytes are touched.
class SafeFileWriter {
public:
    explicit SafeFileWriter(QString path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // The permission bits a file made anew gets, instead of what the user's umask allows: a copy
    // takes those of what it copies. Call before open().
    void setNewFileMode(unsigned mode) { newFileMode_ = int(mode & 07777); }

    bool open();
    bool write(QByteArrayView bytes);
    bool commit();
    void cancel();

    // errno of the step that failed; ENOTDIR-like kinds are reported through `kind()`.
    int error() const { return error_; }
    // What stood at the path when it was opened; only a regular file or nothing is replaced.
    PathKind kind() const { return kind_; }
    // True when the existing file refused to be written (read-only), as opposed to its folder.
    bool fileRefused() const { return fileRefused_; }
    bool wroteInPlace() const { return inPlace_; }
    // The stamp of the new file, once committed.
    const FileStamp& stamp() const { return stamp_; }

private:
    bool fail(int error);
    bool openInPlace();
    bool commitInPlace();
    void discard();

    QString path_;
    QByteArray target_;  // the file actually replaced, links resolved, in the local encoding
    QByteArray temp_;
    int fd_ = -1;
    int error_ = 0;
    PathKind kind_ = PathKind::Missing;
    int newFileMode_ = -1;
    bool fileRefused_ = false;
    bool inPlace_ = false;
    QByteArray inPlaceBytes_;
    std::int64_t written_ = 0;
    ContentHash hash_;
    FileStamp stamp_;
};

// Reads the file that a save replaces alongside the new bytes, once: tells whether the new
// bytes, given slice by slice, are exactly what it holds, and takes its stamp as a load would,
// so the save can tell whether anyone changed the file since it was loaded. The file is read
// into one small buffer rather than whole.
class SameBytesCheck {
public:
    explicit SameBytesCheck(const QString& path);
    ~SameBytesCheck();
    SameBytesCheck(const SameBytesCheck&) = delete;
    SameBytesCheck& operator=(const SameBytesCheck&) = delete;

    void add(QByteArrayView bytes);
    // Reads whatever of the file the new bytes did not reach, for its stamp.
    void finish();
    // A regular file with at least one byte stood at the path and could be read.
    bool hadBytes() const { return fd_ >= 0 && size_ > 0; }
    // Every byte given matches the file, and the file holds no more; ask before finish().
    bool same() const { return fd_ >= 0 && same_ && (finished_ || offset_ == size_); }
    // The file as it stood, once finished; `exists` is false when there was none.
    const FileStamp& stamp() const { return stamp_; }

private:
    // Reads `n` bytes at the current offset into the buffer and hashes them; false at the end
    // of the file or on an error.
    bool readNext(qsizetype n);

    int fd_ = -1;
    std::int64_t size_ = 0;
    std::int64_t offset_ = 0;
    bool same_ = true;
    bool finished_ = false;
    QByteArray buffer_;
    ContentHash hash_;
    FileStamp stamp_;
};

// The permission bits of the file at `path`, links followed; -1 when there is none.
int ModeOfFile(const QString& path);

// Flushes the folder that holds `path` to disk, so that a name just made there survives a power
// cut; a folder that cannot be flushed is left as it is.
void SyncFolderOf(const QString& path);

// Writes a new scratch file that needs no durability (a private copy), every write checked.
// Returns 0 or the errno of the failed step.
int WriteScratchFile(const QString& path, QByteArrayView bytes);

// The cause of a failed file operation in plain words, for a message to the user: "the disk is
// full", "permission was denied".
QString DescribeFileError(int error);

}  // namespace vl
