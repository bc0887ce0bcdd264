#pragma once

#include <functional>
#include <memory>

#include "app/clan_store.h"
#include "platform/form.h"

namespace vl {

class Button;
class DropDownList;
class Label;
class ListActions;
class ListBox;
class MultiLineTextBox;
class TabControl;
class TextBox;

// The main window: the clan's records on five tabs, each group saved by its own Save button.
// Its controls hold the only copy of the records in memory.
class frmMain : public Form {
    Q_OBJECT

public:
    explicit frmMain(ClanStore store);
    ~frmMain() override;

    // How Exit ends the program; tests put their own here.
    std::function<void()> EndProgram;

protected:
    void OnLoad() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void wireControls();
    void RefillRanks();
    void SSTab1_Click(int previousTab);
    void cmdAddMember_Click();
    void cmdDelMember_Click();
    void cmdSaveMembers_Click();
    void cmdAddClanWar_Click();
    void cmdDelClanWar_Click();
    void cmdSaveClanWar_Click();
    void cmdSaveClanName_Click();
    void cmdSaveClanTag_Click();
    void cmdSaveNotes_Click();
    void cmdExit_Click();

    // What the window knows of a list file since it was loaded or last saved.
    struct ListFile {
        enum class State { Known, Unread, NotAFile };
        QString name;
        QString what;  // "member list"
        State state = State::Known;
        FileStamp stamp;
    };

    void wireListActions();
    void loadSettings();
    void loadList(ListFile& file, ListBox* list);
    // Asks before a Save replaces a file whose contents the window does not know: one that
    // could not be read at start, or one changed on disk since. False when the user said No.
    bool mayReplace(const ListFile& file, int entries);
    StoreResult saveList(ListFile& file, const EntryList& lines);
    // Confirms a save, or says what could not be saved and why.
    void reportSave(const QString& subject, const StoreResult& result);
    void confirmSave(const QString& subject, const StoreResult& result);
    void showStartNotices();
    void setMemberCount(int n);

    ClanStore store_;
    ListFile membersFile_;
    ListFile clanWarsFile_;
    FolderLock folderLock_;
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

    // Keys, context menu, find and undo history of each list.
    std::unique_ptr<ListActions> memberActions_;
    std::unique_ptr<ListActions> clanWarActions_;
};

}  // namespace vl
