#pragma once

#include <QString>
#include <QStringList>

namespace vl {

// The outcome of a store call that can fail; `error` is a readable reason for the user.
struct StoreResult {
    bool ok = true;
    QString error;

    static StoreResult Success() { return {}; }
    static StoreResult Failure(QString why) { return {false, std::move(why)}; }
};

struct ListLoadResult {
    bool ok = true;
    QStringList lines;  // empty whenever ok is false
    QString error;
};

// The clan's records: eight entries in the per-user settings store of application "Quelbax",
// and the two line files in the program's folder. The store keeps no state between calls; each
// call opens what it needs and closes it again.
class ClanStore {
public:
    // `folder` holds the line files. An empty `settingsFile` means the user's own settings
    // store; tests pass a file of their own.
    ClanStore(QString folder, QString settingsFile = {});

    // The store the program uses: the folder of the program file and the user's settings.
    static ClanStore ForProgram();

    const QString& folder() const { return folder_; }

    // The value of (section, key), or "" when there is none.
    QString ReadSetting(const QString& section, const QString& key) const;
    StoreResult WriteSetting(const QString& section, const QString& key, const QString& value) const;

    // One entry per line, in file order. A missing file is an empty list (a first run has
    // none); a file that cannot be read gives ok = false and no lines.
    ListLoadResult LoadListFile(const QString& fileName) const;
    // Writes every line followed by CR LF. The old file is replaced only once every byte has
    // been written, so a failed save leaves it whole.
    StoreResult SaveListFile(const QString& fileName, const QStringList& lines) const;

private:
    QString folder_;
    QString settingsFile_;
};

// Splits file bytes into entries: a line ends at CR or CR LF, a lone LF belongs to the line,
// the last line needs no terminator and a final terminator adds no empty entry.
QStringList SplitListFile(QByteArrayView bytes);

inline const QString kMembersFile = QStringLiteral("Members.dat");
inline const QString kClanWarsFile = QStringLiteral("ClanWars.dat");

}  // namespace vl
