/*
 * Checks two helpers for files: a content hash that must not depend on how the bytes are split up,
 * and a writer that replaces a file only on commit. The writer is driven through open, write and
 * commit in that order, and the folder is inspected once it has been destroyed.
 */
#include "safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <random>

#include "fs_helpers.h"

namespace vl {
namespace {

TEST(ContentHash, SameBytesSameHashHoweverTheyArrive) {
    QByteArray bytes(10007, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& c : bytes) c = char(random());
    ContentHash whole;
    whole.add(bytes);
    // Sizes just below, at and above 8 and 32 make pieces start and end at shifting offsets; 10006
    // leaves a last piece of one byte.
    for (int cut : {1, 3, 7, 8, 9, 31, 32, 33, 4096, 10006}) {
        ContentHash pieces;
        for (qsizetype at = 0; at < bytes.size(); at += cut)
            pieces.add(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(cut, bytes.size() - at)));
        EXPECT_EQ(pieces.value(), whole.value()) << "pieces of " << cut;
    }
    // One changed byte, one more zero byte, or the same bytes in another order all differ.
    QByteArray changed = bytes;
    changed[5000] = char(changed[5000] ^ 1);
    QByteArray longer = bytes + QByteArray(1, '\0');
    QByteArray swapped = bytes.mid(8) + bytes.left(8);
    for (const QByteArray& other : {changed, longer, swapped}) {
        ContentHash h;
        h.add(other);
        EXPECT_NE(h.value(), whole.value());
    }
}

class SafeFileWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    QString path(const char* name) const { return dir_.filePath(name); }
};

TEST_F(SafeFileWriterTest, ReplacementKeepsThePermissionsAndLeavesNothingBehind) {
    ASSERT_TRUE(test::WriteBytes(path("f"), "old"));
    // A new file under the common umask 022 would get 0644, so finding 0640 afterwards shows the
    // mode was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(path("f")).constData(), 0640), 0);
    {
        SafeFileWriter w(path("f"));
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.write("new "));
        ASSERT_TRUE(w.write("bytes"));
        ASSERT_TRUE(w.commit());
        EXPECT_TRUE(w.stamp().sameVersionAs(StampOfFile(path("f")).stamp));
    }
    EXPECT_EQ(test::ReadBytes(path("f")), "new bytes");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path("f")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    {
        SafeFileWriter abandoned(path("f"));
        ASSERT_TRUE(abandoned.open());
        ASSERT_TRUE(abandoned.write("never"));
    }  // neither committed nor cancelled
    EXPECT_EQ(test::ReadBytes(path("f")), "new bytes");
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
}

}  // namespace
}  // namespace vl
