#pragma once

#include <QHash>
#include <QObject>
#include <optional>

#include "app/clan_history.h"

namespace vl {

// Members' details changed in the roster table and not saved yet. They belong to the member
// list's unsaved changes, and its Save writes them, after the list and its events.
class PendingDetails : public QObject {
    Q_OBJECT

public:
    using Details = ClanHistory::Details;
    using QObject::QObject;

    // A member the records know.
    void set(qint64 id, const Details& details);
    // A member the records do not know yet (added since the last save, or imported with the
    // date they joined), found by their entry once the save has recorded them.
    void setForEntry(const QString& entry, const Details& details);
    std::optional<Details> forMember(qint64 id) const;
    std::optional<Details> forEntry(const QString& entry) const;
    bool isEmpty() const { return byId_.isEmpty() && byEntry_.isEmpty(); }
    void clear();

    // As the recovery file keeps them, and back; false for bytes that are no such thing.
    QByteArray encode() const;
    bool decode(const QByteArray& bytes);

    // Writes them to the records. Empty, or why not; what could not be written stays pending.
    QString write(ClanHistory& history);

signals:
    void changed();

private:
    QHash<qint64, Details> byId_;
    QHash<QString, Details> byEntry_;
};

}  // namespace vl
