#include "member_details.h"

namespace vl {

void PendingDetails::set(qint64 id, const Details& details) {
    byId_.insert(id, details);
    emit changed();
}

void PendingDetails::setForEntry(const QString& entry, const Details& details) {
    byEntry_.insert(entry, details);
    emit changed();
}

std::optional<PendingDetails::Details> PendingDetails::forMember(qint64 id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? std::nullopt : std::optional<Details>(*it);
}

std::optional<PendingDetails::Details> PendingDetails::forEntry(const QString& entry) const {
    const auto it = byEntry_.find(entry);
    return it == byEntry_.end() ? std::nullopt : std::optional<Details>(*it);
}

void PendingDetails::clear() {
    if (isEmpty()) return;
    byId_.clear();
    byEntry_.clear();
    emit changed();
}

QString PendingDetails::write(ClanHistory& history) {
    if (isEmpty()) return {};
    QHash<qint64, Details> all = byId_;
    // Members saved just now have their ids only since this save recorded them; an entry that
    // did not make it into the saved list has nobody to give its details to.
    for (auto it = byEntry_.cbegin(); it != byEntry_.cend(); ++it) {
        for (qint64 id : history.membersWithEntry(it.key())) {
            if (!all.contains(id)) all.insert(id, *it);
        }
    }
    if (const QString why = history.setDetails(all); !why.isEmpty()) return why;
    clear();
    return {};
}

}  // namespace vl
