#pragma once

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

#include "app/clan_store.h"
#include "app/list_document.h"
#include "app/recovery.h"
#include "form.h"

class QLineEdit;

namespace vl {

class Button;
class ClanDatabase;
class ClanWindows;
class ClanHistory;
class DropDownList;
class Label;
class ListActions;
class ListExchange;
class HistoryWindow;
class StatisticsWindow;
class WarsWindow;
class ListBox;
class PendingDetails;
class RosterWindow;
class MultiLineTextBox;
class Prompts;
class ShortcutsWindow;
class TabControl;
class TextBox;

// The main window: the clan's records on five tabs, each group saved by its own Save button.
// Its controls hold the only copy of the records in memory.
class frmMain : public Form {
    Q_OBJECT

public:
    // `prompts` shows the window's messages and questions, and ends the program. A window among
    // `windows` keeps the clan in `folder` (empty: the first clan) and ends only itself, unless
    // it is the last; without them it is the program's one window.
    frmMain(ClanStore store, Prompts& prompts, ClanWindows* windows = nullptr, QString folder = {});
    ~frmMain() override;

    // The two lists as documents, once the window has loaded.
    ListDocument* memberList() const { return members_; }
    ListDocument* clanWarList() const { return clanWars_; }

    // The program is told to stop (the desktop session ends, SIGTERM): nothing is saved and
    // nothing asked, and the unsaved work goes to the recovery file, offered at the next start.
    void endSession();
    // The same, without ending the program.
    void keepForNextStart();
    // The clan's folder; empty for the first clan.
    const QString& clanFolder() const { return clanFolder_; }
    // Before the window goes: true when nothing unsaved is left behind, because there is none,
    // the user saved it, or the user chose to discard it.
    bool mayClose();
    // The user has decided about the unsaved work; the window goes.
    void leave();
    // Another copy was started on these records, or the clan was asked for again: this window
    // is the one the user wants.
    void comeForward();
    // How long after the last change the unsaved work is kept in the recovery file.
    static constexpr std::chrono::milliseconds kRecoveryDelay{2000};
    void setRecoveryDelay(std::chrono::milliseconds delay) { recoveryTimer_.setInterval(delay); }

    // What the Edit menu does to the focused box or list.
    enum class EditCommand { Undo, Redo, Cut, Copy, Paste, Find };

    // The menu bar's commands, by the name each has in the program: "saveAll", "quit", "undo"…
    QAction* command(const QString& name) const;
    ShortcutsWindow* shortcutsWindow() const;
    // The clan database, once the window holds the records' folder and could open it.
    ClanDatabase* database() const { return database_.get(); }
    ClanHistory* clanHistory() const { return clanHistory_.get(); }
    QWidget* aboutBox() const { return aboutBox_; }
    // The roster table and the history, once opened.
    RosterWindow* rosterWindow() const;
    HistoryWindow* historyWindow() const;
    StatisticsWindow* statisticsWindow() const;
    WarsWindow* warsWindow() const;
    PendingDetails* pendingDetails() const { return pendingDetails_; }
    void showRosterTable();
    // The clan's name and tag as the boxes hold them: "Night Owls [NO]".
    QString clanTitle() const;
    // The whole history, or one member's timeline.
    void showHistory(std::optional<qint64> member = std::nullopt, const QString& name = {});
    void showStatistics();
    void showWarRecord();

protected:
    void OnLoad() override;
    void placeOnScreen() override;
    void closeEvent(QCloseEvent* e) override;

private:
    static constexpr int kMembersTab = 1;
    static constexpr int kClanWarsTab = 2;
    static QString savedTitle() { return QStringLiteral("Saved"); }

    void wireControls();
    // The five rank boxes' tags as they stand.
    QStringList currentRankTags() const;
    void RefillRanks();
    void cmdAddMember_Click();
    // A rank box edited from one tag to another: offers to rename the tag in the entries that
    // carry the old one.
    void offerRankRename(int box);
    void cmdDelMember_Click();
    void cmdSaveMembers_Click();
    void cmdAddClanWar_Click();
    void cmdDelClanWar_Click();
    void cmdSaveClanWar_Click();
    void cmdSaveClanName_Click();
    void cmdSaveClanTag_Click();
    void cmdSaveNotes_Click();
    void cmdExit_Click();

    void wireLists();
    // Follows every group's unsaved changes in the window title, and the roster's size in the
    // member count.
    void watchChanges();
    void updateModified();

    // Each group's save, through the store, taking what it saved as the group's unchanged state.
    // An entry of section "General" from its box.
    StoreResult saveGeneral(const QString& key, const TextBox* box, QString& saved);
    StoreResult saveClanName();
    StoreResult saveClanTag();
    // The list, then the rank tags; nothing when the user would not have the file replaced.
    struct MembersSaved {
        StoreResult list;
        StoreResult tags;
    };
    std::optional<MembersSaved> saveMembers();
    StoreResult saveNotes();

    // Which groups hold changes not saved yet.
    struct Unsaved {
        bool clanName = false;
        bool clanTag = false;
        bool memberList = false;
        bool rankTags = false;
        bool clanWars = false;
        bool notes = false;
        bool any() const { return clanName || clanTag || memberList || rankTags || clanWars || notes; }
        // As a question names them: "the member list", "the notes".
        QStringList names() const;
    };
    Unsaved unsaved() const;
    // The groups named, as a sentence does: "the member list and the notes".
    static QString named(const Unsaved& groups);

    // The recovery file is this copy's to keep while it holds the records' folder.
    bool keepsRecovery() const;
    UnsavedWork unsavedWork() const;
    // Writes the unsaved work to the recovery file, or takes the file away when there is none.
    void keepUnsavedWork();
    // What of a recovered work differs from what the window holds.
    UnsavedWork stillUnsaved(UnsavedWork work) const;
    void offerRecovery();
    void applyRecovered(const UnsavedWork& work);
    void afterShown();
    // Opens the clan database, or says why the program works on without it, and has it catch up
    // with what the lists' files hold.
    void openDatabase();
    // Records in the clan's history what a save of a list changed.
    void recordSaved(ListKind list, const ListDocument::SavedVersion& saved);
    // Records the saves made since the last call.
    void recordSaves();
    std::optional<StoreResult> saveClanWars();
    // What the user should know of the history after a save: empty when all went well.
    QString takeHistoryNote();
    // Where a save's message shows: over the window the save was asked from.
    QWidget* messageParent();
    // A message about a save, with that said at its end.
    QString withHistoryNote(QString text);
    // Confirms a save, or says what could not be saved and why.
    void reportSave(const QString& subject, const StoreResult& result);
    void confirmSave(const QString& subject, const StoreResult& result);
    void showStartNotices();
    void setMemberCount(int n);

    // The menu bar; its entries act on the records as the buttons do.
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildHelpMenu();
    // New, Open and Open Recent, where the window is one of several clans' windows.
    void addClanCommands();
    void newClan();
    void openClan(bool newWindow);
    void fillRecentMenu(QMenu* menu);
    void moveRecords();
    // The folder a new clan, or this one moved, is kept in; empty when the user cancelled.
    QString chooseClanFolder(const QString& title, const QString& clanName);
    // The title names the clan as saved, except the first clan's, which is the program's name.
    void updateTitle();
    QAction* addCommand(QMenu* menu, const QString& name, const QString& text,
                        const QList<QKeySequence>& keys);
    // Every group that holds changes, in one go, with one message saying how it went.
    void saveAll();
    void openRecordsFolder();
    void showShortcuts();
    void showAbout();
    // The CSV exchange of the list on the current tab, if it shows one.
    ListExchange* currentExchange() const;
    void runEdit(EditCommand command);
    // Whether `command` would do anything to what has the focus now; `text` is what the menu
    // should call it.
    bool canEdit(EditCommand command, QString* text = nullptr) const;
    // The list whose tab holds the focus (`wholeTab` false: the list itself has it).
    ListActions* focusedList(bool wholeTab) const;
    // The focused text box, unless it has no Undo or Redo of its own to give and a list's tab
    // holds it: then the list's history answers.
    QLineEdit* focusedLine(EditCommand command) const;
    void rememberGeometry();
    // Where the user last left the window, as the settings keep it; empty when they do not.
    static QByteArray StoredGeometry(const SettingsSnapshot& settings);

    // What saving a set of groups came to.
    struct SaveOutcome {
        Unsaved saved;
        QStringList failures;
        // Saved, with something the user should know (no backup kept, rewritten in place).
        QStringList remarks;
    };
    SaveOutcome saveGroups(const Unsaved& groups);

    ClanStore store_;
    Prompts& prompts_;
    ClanWindows* windows_ = nullptr;
    QString clanFolder_;
    QString programTitle_;
    // What the text groups held when loaded or last saved.
    QString savedClanName_;
    QString savedClanTag_;
    QStringList savedRankTags_;
    // The rank tags as they stood before the edit of a box began.
    QStringList settledRanks_;
    FolderLock folderLock_;
    RecoveryFile recovery_;
    std::unique_ptr<ClanDatabase> database_;
    std::unique_ptr<ClanHistory> clanHistory_;
    QString databaseNotice_;
    QString historyNote_;
    std::vector<std::pair<ListKind, ListDocument::SavedVersion>> unrecorded_;
    QTimer recoveryTimer_;
    // Work found at the start, waiting for the user's answer; until then the file is not touched.
    std::optional<UnsavedWork> pendingRecovery_;
    QDateTime pendingWritten_;
    bool keepingWork_ = false;
    // Set once the program ends, or the user decided at the end of the session.
    bool leaving_ = false;
    QStringList loadFailures_;
    QStringList startNotices_;

    TabControl* SSTab1 = nullptr;
    TextBox* txtClanName = nullptr;
    TextBox* txtCLanTag = nullptr;
    Label* lblNoClanMembers = nullptr;
    ListBox* lstMembers = nullptr;
    TextBox* rankBoxes[5] = {};
    TextBox* txtAddMember = nullptr;
    DropDownList* txtAddMemberClanTag = nullptr;
    ListBox* lstClanWars = nullptr;
    TextBox* txtAddClanWarName = nullptr;
    TextBox* txtAddClanWarTag = nullptr;
    MultiLineTextBox* txtNotes = nullptr;

    // Each list's file, history and unsaved state (children of their lists), and its keys,
    // context menu and find: those watch the list's events, so they go before the list does.
    ListDocument* members_ = nullptr;
    ListDocument* clanWars_ = nullptr;
    std::unique_ptr<ListActions> memberActions_;
    std::unique_ptr<ListActions> clanWarActions_;
    ListExchange* memberExchange_ = nullptr;
    ListExchange* warExchange_ = nullptr;

    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QHash<QString, QAction*> commands_;
    QPointer<ShortcutsWindow> shortcutsWindow_;
    QPointer<QWidget> aboutBox_;
    QPointer<RosterWindow> rosterWindow_;
    QPointer<QWidget> messageParent_;
    QPointer<HistoryWindow> historyWindow_;
    QPointer<StatisticsWindow> statisticsWindow_;
    QPointer<WarsWindow> warsWindow_;
    QAction* warDetails_ = nullptr;
    PendingDetails* pendingDetails_ = nullptr;
    // Where the user last left the window, as the settings store keeps it.
    QByteArray storedGeometry_;
};

}  // namespace vl
