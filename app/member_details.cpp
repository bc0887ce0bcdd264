#include "member_details.h"

namespace vl {

namespace {

// What is set later goes over what was set before; what it leaves out stays.
void Merge(PendingDetails::Details& into, const PendingDetails::Details& d) {
    if (d.joined) into.joined = d.joined;
    if (d.notes) into.notes = d.notes;
}

}  // namespace

void PendingDetails::set(qint64 id, const Details& details) {
    Merge(byId_[id], details);
    emit changed();
}

void PendingDetails::setForEntry(const QString& entry, const Details& details) {
    Merge(byEntry_[entry], details);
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
            Details d = *it;
            Merge(d, all.value(id));
            all.insert(id, d);
        }
    }
    if (const QString why = history.setDetails(all); !why.isEmpty()) return why;
    clear();
    return {};
}

}  // namespace vl
