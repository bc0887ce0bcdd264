/*
 * Collects partial changes to members' details in two maps, one keyed by record id and one by
 * entry text, until a save hands them to the clan history. Setting and decoding both go through
 * one merge, so a field left out never wipes one given earlier. Encoding and decoding carry both
 * maps through JSON. Writing must follow the recording of the list, because only then can entries
 * be resolved to ids.
 */
#include "member_details.h"

#include <QJsonDocument>
#include <QJsonObject>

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
    // An already empty store emits no signal, so a write with nothing pending stays silent too.
    if (isEmpty()) return;
    byId_.clear();
    byEntry_.clear();
    emit changed();
}

namespace {

QJsonObject Encoded(const PendingDetails::Details& d) {
    QJsonObject o;
    // A date cleared is kept as null, a date not set not at all.
    if (d.joined)
        o.insert("joined", d.joined->isValid() ? QJsonValue(d.joined->toString(Qt::ISODate)) : QJsonValue());
    if (d.notes) o.insert("notes", *d.notes);
    return o;
}

PendingDetails::Details Decoded(const QJsonObject& o) {
    PendingDetails::Details d;
    // A null reads back as an empty string, which parses to an invalid date; the optional is still
    // set, so a cleared date stays distinct from an untouched one.
    if (o.contains("joined")) d.joined = QDate::fromString(o.value("joined").toString(), Qt::ISODate);
    if (o.contains("notes")) d.notes = o.value("notes").toString();
    return d;
}

}  // namespace

QByteArray PendingDetails::encode() const {
    QJsonObject byId;
    for (auto it = byId_.cbegin(); it != byId_.cend(); ++it)
        byId.insert(QString::number(it.key()), Encoded(*it));
    QJsonObject byEntry;
    for (auto it = byEntry_.cbegin(); it != byEntry_.cend(); ++it) byEntry.insert(it.key(), Encoded(*it));
    return QJsonDocument(QJsonObject{{"members", byId}, {"entries", byEntry}}).toJson(QJsonDocument::Compact);
}

bool PendingDetails::decode(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Rejected bytes return before either map is touched; accepted ones merge over what is already
    // pending.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject members = doc.object().value("members").toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        bool number = false;
        const qint64 id = it.key().toLongLong(&number);
        // JSON keys are text, so ids are parsed back from decimal, and a key that isn't a number
        // is skipped.
        if (number) Merge(byId_[id], Decoded(it.value().toObject()));
    }
    const QJsonObject entries = doc.object().value("entries").toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        Merge(byEntry_[it.key()], Decoded(it.value().toObject()));
    emit changed();
    return true;
}

QString PendingDetails::write(ClanHistory& history) {
    if (isEmpty()) return {};
    QHash<qint64, Details> all = byId_;
    // Members saved just now have their ids only since this save recorded them; an entry that
    // did not make it into the saved list has nobody to give its details to.
    for (auto it = byEntry_.cbegin(); it != byEntry_.cend(); ++it) {
        for (qint64 id : history.membersWithEntry(it.key())) {
            // Details held by id win over those held by entry: with a date and notes "a" under the
            // entry and only notes "b" under the id, the member gets that date and "b".
            Details d = *it;
            Merge(d, all.value(id));
            all.insert(id, d);
        }
    }
    // The merging was done on a copy, so a failure leaves both maps as they were for another try.
    if (const QString why = history.setDetails(all); !why.isEmpty()) return why;
    clear();
    return {};
}

}  // namespace vl
