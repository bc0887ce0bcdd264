#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "app/clan_store.h"
#include "app/list_entries.h"
#include "app/list_history.h"

namespace vl {

class ListBox;
class Prompts;

// One list of the clan's records as a document: its file, the version of the file it was
// loaded from or last saved as, its undo history, whether it holds changes not yet saved, and
// when a Save may replace the file. The entries themselves stay in the list box's model, the
// only copy of them; the window, the list commands, the restore and the CSV exchange all work
// on them through here.
class ListDocument : public QObject {
    Q_OBJECT

public:
    // What the document knows of its file.
    enum class FileState {
        Known,     // loaded or saved: the stamp says which version
        Unread,    // could not be read at start, so what it holds is unknown
        NotAFile,  // something other than a regular file stands there; never read or replaced
    };

    ListDocument(ListKind kind, ListBox* list, const ClanStore& store, Prompts& prompts);
    ~ListDocument() override;

    ListKind kind() const { return kind_; }
    // "Members.dat"
    const QString& fileName() const { return fileName_; }
    // "member list", as messages name it.
    const QString& what() const { return what_; }
    ListBox* list() const { return list_; }
    EntryListModel& model();
    const EntryList& entries() const;
    EntryHistory& history() { return history_; }
    const ClanStore& store() const { return store_; }
    Prompts& prompts() const { return prompts_; }
    FileState fileState() const { return state_; }

    // Whether the entries differ from what was loaded or last saved; an undo back to that
    // point counts as no change.
    bool isModified() const;

    // Reads the file into the list. Empty, or what the user must be told about a file that
    // could not be read.
    QString load();
    // Writes the list to its file, asking first where the file holds what the document does
    // not know: one that could not be read at start, or one changed on disk since. Nothing when
    // the user said No.
    std::optional<StoreResult> save();

    // The entries as the file holds them, as far as the document knows: what it loaded or last
    // saved, and the stamp of that version.
    const EntryList& savedEntries() const { return saved_; }
    const FileStamp& stamp() const { return stamp_; }

    // A version the document saved: the one it replaced as the document knew it (not `known`
    // when the file could not be read), the one it wrote, and how the changes between came.
    struct SavedVersion {
        bool beforeKnown = true;
        EntryList before;
        FileStamp beforeStamp;
        EntryList after;
        FileStamp afterStamp;
        EntryHistory::Provenance provenance;
    };
    // Called after each save that wrote the file.
    void setOnSaved(std::function<void(const SavedVersion&)> onSaved) { onSaved_ = std::move(onSaved); }

    // Puts a whole list in place of the entries, as one step of the history.
    void replaceAll(EntryList entries, const QString& stepName, EntryHistory::Origin how);

signals:
    void modifiedChanged(bool modified);

private:
    void markSaved(const FileStamp& stamp);
    void setChangedOutsideHistory(bool changed);

    ListKind kind_;
    QString fileName_;
    QString what_;
    ListBox* list_;
    const ClanStore& store_;
    Prompts& prompts_;
    EntryHistory history_;
    FileState state_ = FileState::Known;
    FileStamp stamp_;
    EntryList saved_;
    std::function<void(const SavedVersion&)> onSaved_;
    // Set by a change the history could not follow; only a load or a save clears it.
    bool changedOutsideHistory_ = false;
};

}  // namespace vl
