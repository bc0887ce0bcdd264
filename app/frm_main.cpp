#include "frm_main.h"

#include <QCloseEvent>
#include <QDir>
#include <QTimer>

#include "app/control_kinds.h"
#include "app/list_actions.h"
#include "app/list_document.h"
#include "app/list_exchange.h"
#include "app/prompts.h"
#include "app/version_restore.h"
#include "controls/button/button.h"
#include "std_controls.h"
#include "tab_control.h"

namespace vl {
namespace {

constexpr int kMembersTab = 1;
constexpr int kClanWarsTab = 2;
const char* const kRankBoxNames[5] = {"one", "two", "three", "four", "five"};
const QString kSavedTitle = QStringLiteral("Saved");

}  // namespace

frmMain::frmMain(ClanStore store, Prompts& prompts)
    : Form(QStringLiteral(":/vorlund/frmMain.json")), store_(std::move(store)), prompts_(prompts) {
    InitAppResources();
}

frmMain::~frmMain() = default;

void frmMain::wireControls() {
    SSTab1 = control<TabControl>("SSTab1");
    txtClanName = control<TextBox>("txtClanName");
    txtCLanTag = control<TextBox>("txtCLanTag");
    lblNoClanMembers = control<Label>("lblNoClanMembers");
    lstMembers = control<ListBox>("lstMembers");
    for (int i = 0; i < 5; ++i) rankBoxes[i] = control<TextBox>(kRankBoxNames[i]);
    txtAddMember = control<TextBox>("txtAddMember");
    txtAddMemberClanTag = control<DropDownList>("txtAddMemberClanTag");
    lstClanWars = control<ListBox>("lstClanWars");
    txtAddClanWarName = control<TextBox>("txtAddClanWarName");
    txtAddClanWarTag = control<TextBox>("txtAddClanWarTag");
    txtNotes = control<MultiLineTextBox>("txtNotes");

    auto onClick = [this](const char* name, void (frmMain::*handler)()) {
        connect(control<Button>(name), &Button::Click, this, handler);
    };
    onClick("cmdAddMember", &frmMain::cmdAddMember_Click);
    onClick("cmdDelMember", &frmMain::cmdDelMember_Click);
    onClick("cmdSaveMembers", &frmMain::cmdSaveMembers_Click);
    onClick("cmdAddClanWar", &frmMain::cmdAddClanWar_Click);
    onClick("cmdDelClanWar", &frmMain::cmdDelClanWar_Click);
    onClick("cmdSaveClanWar", &frmMain::cmdSaveClanWar_Click);
    onClick("cmdSaveClanName", &frmMain::cmdSaveClanName_Click);
    onClick("cmdSaveClanTag", &frmMain::cmdSaveClanTag_Click);
    onClick("cmdSaveNotes", &frmMain::cmdSaveNotes_Click);
    onClick("cmdExit", &frmMain::cmdExit_Click);
    for (TextBox* box : rankBoxes) connect(box, &TextBox::Change, this, &frmMain::RefillRanks);
    connect(SSTab1, &TabControl::Click, this, &frmMain::SSTab1_Click);
}

void frmMain::OnLoad() {
    wireControls();
    members_ = new ListDocument(ListKind::Members, lstMembers, store_, prompts_);
    clanWars_ = new ListDocument(ListKind::ClanWars, lstClanWars, store_, prompts_);
    const SettingsSnapshot settings = store_.ReadSettings();
    txtClanName->SetText(settings.value("General", "Clan Name"));
    txtCLanTag->SetText(settings.value("General", "Clan Tag"));
    for (ListDocument* list : {members_, clanWars_}) {
        if (const QString failure = list->load(); !failure.isEmpty()) loadFailures_.append(failure);
    }
    wireLists();
    for (int i = 0; i < 5; ++i) rankBoxes[i]->SetText(settings.value("Members", QString::number(i + 1)));
    RefillRanks();
    txtNotes->SetText(settings.value("Notes", "Text"));

    if (!settings.ok) {
        loadFailures_.append(tr("The clan name, clan tag, rank tags and notes could not be loaded.\n%1.\n"
                                "Saving any of them will not be possible until the file can be read.")
                                 .arg(settings.error));
    } else if (settings.damaged) {
        const DamagedCopy copy = store_.KeepDamagedSettingsCopy();
        const QString file = QDir::toNativeSeparators(store_.settingsFile());
        loadFailures_.append(
            copy.ok ? tr("The settings file %1 is damaged: some of its lines could not be read, and what is "
                         "shown is what could be.\nIts exact contents were kept in %2. The next Save of the "
                         "clan name, clan tag, rank tags or notes rewrites %1 without the lines that could "
                         "not be read.")
                          .arg(file, QDir::toNativeSeparators(copy.path))
                    : tr("The settings file %1 is damaged: some of its lines could not be read, and what is "
                         "shown is what could be.\nNo copy of it could be kept (%2), so no Save will change "
                         "it.")
                          .arg(file, copy.error));
    }

    folderLock_ = store_.LockFolder();
    if (folderLock_.heldByOther) {
        startNotices_.append(
            tr("Another copy of Vorlund (process %1) is already working on the records in %2.\n"
               "You can look at them here. If both copies save the same list, you will be "
               "asked before one replaces what the other saved.")
                .arg(folderLock_.otherPid)
                .arg(QDir::toNativeSeparators(store_.folder())));
    }

    if (folderLock_.folderReadOnly) {
        const QString folder = QDir::toNativeSeparators(store_.folder());
        const bool inPlace =
            store_.CanRewriteInPlace(kMembersFile) && store_.CanRewriteInPlace(kClanWarsFile);
        startNotices_.append(
            (inPlace
                 ? tr("Vorlund cannot create files in its folder %1, where it keeps Members.dat and "
                      "ClanWars.dat.\nA Save there rewrites the lists in place, and a crash or power cut "
                      "during that Save could damage them.")
                 : tr("Vorlund cannot save the member list or the clan wars: its folder %1, where it keeps "
                      "Members.dat and ClanWars.dat, cannot be written to."))
                .arg(folder) +
            tr("\nTo keep your lists safe, install Vorlund into a folder of your own (\"make install\" puts "
               "it in "
               "~/.local/opt/vorlund), or ask for write access to %1.")
                .arg(folder));
    }

    if (!loadFailures_.isEmpty() || !startNotices_.isEmpty()) {
        // Said once the window is up, so the user sees what the message is about.
        QTimer::singleShot(0, this, &frmMain::showStartNotices);
    }
}

void frmMain::showStartNotices() {
    const QString title = !loadFailures_.isEmpty()  ? tr("Not loaded")
                          : folderLock_.heldByOther ? tr("Already running")
                                                    : tr("Read-only folder");
    prompts_.message(this, (loadFailures_ + startNotices_).join("\n\n"), title);
    loadFailures_.clear();
    startNotices_.clear();
}

void frmMain::wireLists() {
    // After the lists are loaded: what the files held is where the histories start.
    auto rankTags = [this] {
        QStringList tags;
        for (TextBox* box : rankBoxes) tags.append(box->Text());
        return tags;
    };
    auto chosenRank = [this] { return txtAddMemberClanTag->Text(); };
    memberActions_ = std::make_unique<ListActions>(
        *members_, ListActions::Setup{rankTags, chosenRank, SSTab1->page(kMembersTab)});
    clanWarActions_ =
        std::make_unique<ListActions>(*clanWars_, ListActions::Setup{{}, {}, SSTab1->page(kClanWarsTab)});

    // Kept versions and CSV files, on each list's menu.
    auto* memberExchange = new ListExchange(*members_, {rankTags, chosenRank});
    memberActions_->addToMenu({VersionRestore::ForList(*members_)->action(), memberExchange->exportAction(),
                               memberExchange->importAction()});
    auto* warExchange = new ListExchange(*clanWars_, {});
    clanWarActions_->addToMenu({VersionRestore::ForList(*clanWars_)->action(), warExchange->exportAction(),
                                warExchange->importAction()});
    VersionRestore::ForNotes(txtNotes, store_, prompts_);
}

void frmMain::RefillRanks() {
    txtAddMemberClanTag->Clear();
    for (TextBox* box : rankBoxes) txtAddMemberClanTag->AddItem(box->Text());
    txtAddMemberClanTag->SetListIndex(-1);
}

void frmMain::SSTab1_Click(int previousTab) {
    if (previousTab == kMembersTab) setMemberCount(lstMembers->ListCount());
}

void frmMain::setMemberCount(int n) {
    lblNoClanMembers->SetCaption(QString::number(n));
    // The label was laid out for one digit; a larger roster must not lose its leading digits.
    lblNoClanMembers->resize(std::max(lblNoClanMembers->width(), lblNoClanMembers->sizeHint().width()),
                             lblNoClanMembers->height());
}

void frmMain::cmdAddMember_Click() {
    memberActions_->add(MemberEntryText({txtAddMember->Text(), txtAddMemberClanTag->Text()}));
    txtAddMember->SetText(QString());
}

void frmMain::cmdDelMember_Click() {
    memberActions_->deleteSelected();
}

void frmMain::cmdAddClanWar_Click() {
    clanWarActions_->add(ClanWarEntryText({txtAddClanWarName->Text(), txtAddClanWarTag->Text()}));
    txtAddClanWarName->SetText(QString());
    txtAddClanWarTag->SetText(QString());
}

void frmMain::cmdDelClanWar_Click() {
    clanWarActions_->deleteSelected();
}

void frmMain::cmdSaveMembers_Click() {
    const std::optional<StoreResult> saved = members_->save();
    if (!saved) return;
    const StoreResult& list = *saved;
    QList<SettingEntry> ranks;
    for (int i = 0; i < 5; ++i) ranks.append({"Members", QString::number(i + 1), rankBoxes[i]->Text()});
    const StoreResult tags = store_.WriteSettings(ranks);

    if (list.ok && tags.ok) {
        confirmSave("Members", list);
    } else if (!list.ok) {
        prompts_.message(
            this,
            tr("Members could not be saved.\n\n%1\n\n%2")
                .arg(list.error, tags.ok
                                     ? tr("The five rank tags were saved.")
                                     : tr("The five rank tags were not saved either: %1").arg(tags.error)),
            tr("Not saved"));
    } else {
        prompts_.message(
            this,
            tr("The member list was saved to %1, but the five rank tags could not be saved.\n\n%2")
                .arg(kMembersFile, tags.error),
            tr("Not saved"));
    }
}

void frmMain::cmdSaveClanWar_Click() {
    if (const std::optional<StoreResult> saved = clanWars_->save()) reportSave("Clan Wars", *saved);
}

void frmMain::cmdSaveClanName_Click() {
    reportSave("Clan Name", store_.WriteSetting("General", "Clan Name", txtClanName->Text()));
}

void frmMain::cmdSaveClanTag_Click() {
    reportSave("Clan Tag", store_.WriteSetting("General", "Clan Tag", txtCLanTag->Text()));
}

void frmMain::cmdSaveNotes_Click() {
    reportSave("Notes", store_.SaveNotes(txtNotes->Text()));
}

void frmMain::reportSave(const QString& subject, const StoreResult& result) {
    if (result.ok) {
        confirmSave(subject, result);
        return;
    }
    prompts_.message(this, tr("%1 could not be saved.\n\n%2").arg(subject, result.error), tr("Not saved"));
}

void frmMain::confirmSave(const QString& subject, const StoreResult& result) {
    QString text = subject + " Succesfully Saved!";
    if (result.inPlace) {
        text += tr("\n\nThe folder %1 does not let Vorlund create files, so the file was rewritten in place: "
                   "this save could not be made safe against an interruption.")
                    .arg(QDir::toNativeSeparators(store_.folder()));
    }
    if (result.backup.state == BackupOutcome::State::Failed)
        text += tr("\n\nNo backup was kept of the version this save replaced: %1.").arg(result.backup.error);
    prompts_.message(this, text, kSavedTitle);
}

void frmMain::cmdExit_Click() {
    prompts_.endProgram();
}

void frmMain::closeEvent(QCloseEvent* e) {
    // No other window remains, so closing this one by any other means ends the program too.
    e->accept();
    prompts_.endProgram();
}

}  // namespace vl
