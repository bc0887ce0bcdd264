/*
 * Ties one list box to its file through a clan store, and tracks whether the two agree. Loading
 * fills the list box and a successful save writes it out; both end in markSaved, which records the
 * stamp, a copy of the entries and a clean undo stack. Later saves hand that stamp to the store,
 * so a file changed on disk is noticed and the user asked before it is replaced. The modified
 * state combines the undo stack with a flag for changes the history could not follow.
 */
#include "list_document.h"

#include <QDir>

#include "app/prompts.h"
#include "std_controls.h"

namespace vl {
namespace {

QString FileNameOf(ListKind kind) {
    return kind == ListKind::Members ? kMembersFile : kClanWarsFile;
}

const char* WhatOf(ListKind kind) {
    return kind == ListKind::Members ? QT_TR_NOOP("member list") : QT_TR_NOOP("clan-war list");
}

}  // namespace

// The list box is the QObject parent and so deletes the document; the store and prompts are held
// by reference and must outlive it.
ListDocument::ListDocument(ListKind kind, ListBox* list, const ClanStore& store, Prompts& prompts)
    : QObject(list),
      kind_(kind),
      fileName_(FileNameOf(kind)),
      what_(tr(WhatOf(kind))),
      list_(list),
      store_(store),
      prompts_(prompts),
      history_(list->Model()) {
    connect(&history_.stack(), &QUndoStack::cleanChanged, this,
            [this] { emit modifiedChanged(isModified()); });
    connect(&history_, &EntryHistory::forgotten, this, [this] { setChangedOutsideHistory(true); });
}

ListDocument::~ListDocument() {
    // The history's stack says it is clean once more as it goes; nobody is to hear of that.
    QObject::disconnect(&history_.stack(), nullptr, this, nullptr);
    // The connection from forgotten is still in place here, so blocking signals keeps
    // modifiedChanged from going out through it.
    blockSignals(true);
}

EntryListModel& ListDocument::model() {
    return list_->Model();
}

const EntryList& ListDocument::entries() const {
    return list_->Entries();
}

bool ListDocument::isModified() const {
    return changedOutsideHistory_ || !history_.stack().isClean();
}

// Emits only when the combined answer flips: with undo steps already unsaved, setting the flag
// leaves isModified() true and nothing is sent.
void ListDocument::setChangedOutsideHistory(bool changed) {
    const bool was = isModified();
    changedOutsideHistory_ = changed;
    if (isModified() != was) emit modifiedChanged(isModified());
}

void ListDocument::markSaved(const FileStamp& stamp) {
    state_ = FileState::Known;
    stamp_ = stamp;
    // Copied before setClean, whose signal may reach listeners that read savedEntries() or
    // stamp().
    saved_ = entries();
    history_.stack().setClean();
    setChangedOutsideHistory(false);
}

// On failure only the file state changes, and that state decides how a later save() behaves.
QString ListDocument::load() {
    ListEntriesLoad loaded = store_.LoadListEntries(fileName_);
    if (!loaded.ok) {
        state_ = loaded.notAFile ? FileState::NotAFile : FileState::Unread;
        return loaded.notAFile ? tr("The %1 could not be loaded.\n%2\nIt will not be read or replaced; move "
                                    "it out of the "
                                    "way and start Vorlund again to work on this list.")
                                     .arg(what_, loaded.error)
                               : tr("The %1 could not be loaded.\n%2\nThe list is shown empty. Before a Save "
                                    "replaces %3, "
                                    "you will be asked.")
                                     .arg(what_, loaded.error, fileName_);
    }
    // The list must be filled first, because markSaved copies its saved version from there.
    list_->SetEntries(std::move(loaded.entries));
    markSaved(loaded.stamp);
    return {};
}

std::optional<StoreResult> ListDocument::save() {
    const EntryList& lines = entries();
    const QString title = tr("Replace %1?").arg(fileName_);
    if (state_ == FileState::Unread &&
        !prompts_.question(
            list_->window(),
            tr("%1 could not be read when Vorlund started, so what it holds now is unknown.\n\n"
               "Replace it with the %2 entries shown here? Whatever it holds now will be lost.")
                .arg(fileName_)
                .arg(lines.size()),
            title)) {
        return std::nullopt;
    }
    // Something that is not a file has no version to compare; the store refuses it and says why.
    const std::optional<FileStamp> expected =
        state_ == FileState::Known ? std::optional<FileStamp>(stamp_) : std::nullopt;
    StoreResult result = store_.SaveListEntries(fileName_, lines, expected);
    if (result.changedOnDisk) {
        if (!prompts_.question(
                list_->window(),
                tr("%1 has been changed on disk since Vorlund loaded or last saved it, perhaps by another "
                   "copy of the program.\n\nReplace it with the %2 entries shown here? The version on disk "
                   "is "
                   "first kept among the backups in %3, where \"Restore an earlier version…\" finds it.")
                    .arg(fileName_)
                    .arg(lines.size())
                    .arg(QDir::toNativeSeparators(store_.backups().folder())),
                title)) {
            return std::nullopt;
        }
        // Without an expected stamp, since the user has just agreed to replace whatever version is
        // there.
        result = store_.SaveListEntries(fileName_, lines);
    }
    // A failed write leaves stamp, saved copy and modified state untouched, so the list still
    // counts as unsaved.
    if (!result.ok) return result;
    // The replaced version has to be gathered now: markSaved overwrites state_, stamp_ and saved_,
    // and moves the clean point sinceClean() counts from.
    SavedVersion version;
    if (onSaved_) {
        version.beforeKnown = state_ == FileState::Known;
        version.before = saved_;
        version.beforeStamp = stamp_;
        version.provenance = history_.sinceClean();
        // One change outside the history is enough to make the account of how the entries came
        // about incomplete.
        version.provenance.known = version.provenance.known && !changedOutsideHistory_;
    }
    markSaved(result.stamp);
    if (onSaved_) {
        version.after = saved_;
        version.afterStamp = stamp_;
        onSaved_(version);
    }
    return result;
}

void ListDocument::replaceAll(EntryList entries, const QString& stepName, EntryHistory::Origin how) {
    history_.replaceAll(std::move(entries), stepName, -1, -1, how);
}

}  // namespace vl
