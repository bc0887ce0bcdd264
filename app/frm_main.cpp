#include "frm_main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

#include "app/control_kinds.h"
#include "controls/button/button.h"
#include "platform/std_controls.h"
#include "platform/tab_control.h"

namespace vl {
namespace {

constexpr int kMembersTab = 1;
const char* const kRankBoxNames[5] = {"one", "two", "three", "four", "five"};
const QString kSavedTitle = QStringLiteral("Saved");

}  // namespace

frmMain::frmMain(ClanStore store)
    : Form(QStringLiteral(":/vorlund/frmMain.json")),
      EndProgram([] { QCoreApplication::exit(0); }),
      store_(std::move(store)) {
    InitAppResources();
}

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
    txtClanName->SetText(store_.ReadSetting("General", "Clan Name"));
    txtCLanTag->SetText(store_.ReadSetting("General", "Clan Tag"));
    loadList(kMembersFile, lstMembers, tr("member list"));
    loadList(kClanWarsFile, lstClanWars, tr("clan-war list"));
    for (int i = 0; i < 5; ++i) rankBoxes[i]->SetText(store_.ReadSetting("Members", QString::number(i + 1)));
    RefillRanks();
    txtNotes->SetText(store_.ReadSetting("Notes", "Text"));

    if (!loadFailures_.isEmpty()) {
        // Said once the window is up, so the user sees what the message is about.
        QTimer::singleShot(0, this, [this] {
            MsgBox(this, loadFailures_.join("\n\n"), tr("Not loaded"));
            loadFailures_.clear();
        });
    }
}

void frmMain::loadList(const QString& file, ListBox* list, const QString& what) {
    const ListLoadResult loaded = store_.LoadListFile(file);
    if (!loaded.ok) {
        loadFailures_.append(
            tr("The %1 could not be loaded.\n%2\nSaving it now would replace %3 with the list shown.")
                .arg(what, loaded.error, file));
        return;
    }
    list->AddItems(loaded.lines);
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
    lstMembers->AddItem("Name: " + txtAddMember->Text() + " | Rank: " + txtAddMemberClanTag->Text());
    txtAddMember->SetText(QString());
}

void frmMain::cmdDelMember_Click() {
    if (lstMembers->ListCount() > 0 && lstMembers->ListIndex() >= 0)
        lstMembers->RemoveItem(lstMembers->ListIndex());
}

void frmMain::cmdAddClanWar_Click() {
    lstClanWars->AddItem("Clan Name: " + txtAddClanWarName->Text() +
                         " | Clan Tag: " + txtAddClanWarTag->Text());
    txtAddClanWarName->SetText(QString());
    txtAddClanWarTag->SetText(QString());
}

void frmMain::cmdDelClanWar_Click() {
    if (lstClanWars->ListCount() > 0 && lstClanWars->ListIndex() >= 0) {
        lstClanWars->RemoveItem(lstClanWars->ListIndex());
    }
}

void frmMain::cmdSaveMembers_Click() {
    QStringList failures;
    if (StoreResult r = store_.SaveListFile(kMembersFile, lstMembers->Items()); !r.ok)
        failures.append(r.error);
    for (int i = 0; i < 5; ++i) {
        StoreResult r = store_.WriteSetting("Members", QString::number(i + 1), rankBoxes[i]->Text());
        if (!r.ok) {
            failures.append(r.error);
            break;  // the other rank tags would fail for the same reason
        }
    }
    reportSave("Members", failures);
}

void frmMain::cmdSaveClanWar_Click() {
    QStringList failures;
    if (StoreResult r = store_.SaveListFile(kClanWarsFile, lstClanWars->Items()); !r.ok)
        failures.append(r.error);
    reportSave("Clan Wars", failures);
}

void frmMain::cmdSaveClanName_Click() {
    const StoreResult r = store_.WriteSetting("General", "Clan Name", txtClanName->Text());
    reportSave("Clan Name", r.ok ? QStringList() : QStringList{r.error});
}

void frmMain::cmdSaveClanTag_Click() {
    const StoreResult r = store_.WriteSetting("General", "Clan Tag", txtCLanTag->Text());
    reportSave("Clan Tag", r.ok ? QStringList() : QStringList{r.error});
}

void frmMain::cmdSaveNotes_Click() {
    const StoreResult r = store_.WriteSetting("Notes", "Text", txtNotes->Text());
    reportSave("Notes", r.ok ? QStringList() : QStringList{r.error});
}

void frmMain::reportSave(const QString& subject, const QStringList& failures) {
    if (failures.isEmpty()) {
        MsgBox(this, subject + " Succesfully Saved!", kSavedTitle);
        return;
    }
    MsgBox(this, tr("%1 could not be saved.\n\n%2").arg(subject, failures.join("\n")), tr("Not saved"));
}

void frmMain::cmdExit_Click() {
    EndProgram();
}

void frmMain::closeEvent(QCloseEvent* e) {
    // No other window remains, so closing this one by any other means ends the program too.
    e->accept();
    EndProgram();
}

}  // namespace vl
