#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "entry_list.h"

namespace vl {

// What the window holds that is not saved yet, group by group; a group left out holds nothing
// unsaved.
struct UnsavedWork {
    std::optional<QString> clanName;
    std::optional<QString> clanTag;
    std::optional<QStringList> rankTags;  // the five, in order
    std::optional<EntryList> members;
    std::optional<EntryList> clanWars;
    std::optional<QString> notes;
    // Members' details set in the roster table, as PendingDetails encodes them.
    std::optional<QByteArray> memberDetails;

    bool isEmpty() const;
    bool operator==(const UnsavedWork&) const = default;
};

// The bytes of a recovery file: a first line naming the format, then each group as a line with
// its name and byte length and its bytes (text as UTF-8, lists as their list files hold them),
// then a closing "end", so that a file cut short is never taken for a whole one.
QByteArray EncodeUnsavedWork(const UnsavedWork& work);
// Nothing when the bytes are not a whole recovery file.
std::optional<UnsavedWork> DecodeUnsavedWork(const QByteArray& bytes);

// The file in the records folder that keeps the unsaved work where a crash, a kill or the end
// of the desktop session cannot take it, until the next start offers it back.
class RecoveryFile {
public:
    explicit RecoveryFile(const QString& folder);

    const QString& path() const { return path_; }

    // Replaces the file with `work`, through the safe writer, readable by the user alone: the
    // notes may be private. Empty, or why it could not be written.
    QString write(const UnsavedWork& work) const;
    void remove() const;

    struct Found {
        enum class State { None, Whole, Unreadable };
        State state = State::None;
        UnsavedWork work;
        QDateTime written;
        QString error;
    };
    Found read() const;
    // Moves an unreadable file out of the way, so that it is offered no more, and says where.
    QString setAside() const;

private:
    QString path_;
};

}  // namespace vl
