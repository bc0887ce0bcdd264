// Going back to a version a Save kept, on the main window: the list's and the notes' restore,
// each one step that Undo takes back and nothing written until Save; and a Save that could
// keep no copy saying so.
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "app/list_actions.h"
#include "app/restore_dialog.h"
#include "app/version_restore.h"
#include "main_window_fixture.h"

namespace vl {
namespace {

using BackupRestoreTest = MainWindowTest;

// Collects column 1 of each row, top to bottom. In these tests that column holds the size of the
// kept version: "3" for a file of three members, "2" for notes of two lines.
QStringList VersionRows(RestoreDialog* d) {
    QStringList rows;
    for (int i = 0; i < d->versionList()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = d->versionList()->topLevelItem(i);
        rows << item->text(1);
    }
    return rows;
}

// Three contents are kept apart here: the kept version (Ann, Bob, Cid), the saved file (Bob, Cid)
// and the unsaved list (Bob, Cid, Dan). Restoring must show the first, leave the second on disk,
// and let one undo bring back the third.
TEST_F(BackupRestoreTest, ListRestoreIsOneUndoableStepAndWritesNothing) {
    // The line break after Cid ends the last row and doesn't start a fourth, so the version counts
    // as 3.
    const QByteArray first = "Name: Ann | Rank: [K]\r\nName: Bob | Rank: [CL]\r\nName: Cid | Rank: [I]\r\n";
    ASSERT_TRUE(WriteBytes(path("Members.dat"), first));
    open().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    showTab(1);
    auto* list = ctl<ListBox>("lstMembers");
    // An accidental delete, saved: the file that Save replaced is kept.
    list->SetListIndex(0);
    // Removes Ann, the row selected at index 0. The single message counted below belongs to the
    // save, so the delete must raise none.
    click("cmdDelMember");
    click("cmdSaveMembers");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Members Succesfully Saved!");
    // Taken after the save, to prove later that restoring left the file alone.
    const QByteArray saved = ReadBytes(path("Members.dat"));
    // This row is never saved, so an undo that merely reloaded the file would lose it and fail the
    // comparison with before.
    list->AddItem("Name: Dan | Rank: [P]");
    const QStringList before = list->Items();

    auto* restore = list->findChild<VersionRestore*>();
    ASSERT_NE(restore, nullptr);
    ASSERT_TRUE(list->findChild<QMenu*>("listMenu")->actions().contains(restore->action()));
    EXPECT_EQ(restore->action()->text(), "Restore an earlier version…");
    restore->action()->trigger();
    RestoreDialog* dialog = restore->dialog();
    ASSERT_NE(dialog, nullptr);
    QTRY_VERIFY(dialog->isVisible());
    EXPECT_EQ(VersionRows(dialog), QStringList{"3"});
    EXPECT_EQ(dialog->previewBox()->toPlainText(),
              "Name: Ann | Rank: [K]\nName: Bob | Rank: [CL]\nName: Cid | Rank: [I]");
    QTest::mouseClick(dialog->restoreButton(), Qt::LeftButton);
    // The dialog is gone once this reads null, so the local dialog pointer must not be used from
    // here on.
    QTRY_VERIFY(restore->dialog() == nullptr);

    EXPECT_EQ(list->Items(),
              (QStringList{"Name: Ann | Rank: [K]", "Name: Bob | Rank: [CL]", "Name: Cid | Rank: [I]"}));
    EXPECT_EQ(ReadBytes(path("Members.dat")), saved);
    // undoText names the step that the next undo would take back, here the whole replacement of
    // the rows.
    EXPECT_EQ(list->findChild<ListActions*>()->history().stack().undoText(), "Restore");
    // The dialog may have taken the activation, and the key strokes below need the form active and
    // the list focused.
    form_->activateWindow();
    QTRY_VERIFY(form_->isActiveWindow());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->Items(), before);
    // Redo brings the restored rows back, and only the save after it writes them, matching the
    // first file byte for byte.
    QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
    click("cmdSaveMembers");
    EXPECT_EQ(ReadBytes(path("Members.dat")), first);
}

// With no kept version, the action answers with a message and creates no dialog.
TEST_F(BackupRestoreTest, NothingKeptYetSaysSo) {
    open();
    showTab(2);
    auto* restore = ctl<ListBox>("lstClanWars")->findChild<VersionRestore*>();
    ASSERT_NE(restore, nullptr);
    restore->action()->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith("No earlier version of the clan-war list has been kept yet."))
        << messages_[0].text.toStdString();
    EXPECT_EQ(restore->dialog(), nullptr);
}

TEST_F(BackupRestoreTest, NotesRestoreFromTheirMenuIsOneUndoOfTheBox) {
    ASSERT_TRUE(store().WriteSetting("Notes", "Text", "war on friday\r\nbring potions").ok);
    open().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    showTab(3);
    auto* notes = ctl<MultiLineTextBox>("txtNotes");
    // With everything selected, the typing replaces the old notes, so "peace" becomes the whole
    // text.
    notes->selectAll();
    QTest::keyClicks(notes, "peace");
    click("cmdSaveNotes");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Notes Succesfully Saved!");
    // Typed after the save, so the box holds "peace now" while the store still holds "peace".
    QTest::keyClicks(notes, " now");

    auto* restore = notes->findChild<VersionRestore*>();
    ASSERT_NE(restore, nullptr);
    // The signal is emitted directly in place of a right click; the menu is fetched only
    // afterwards.
    emit notes->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = restore->menu();
    ASSERT_NE(menu, nullptr);
    QTRY_VERIFY(menu->isVisible());
    QAction* item = menu->actions().last();
    EXPECT_EQ(item->text(), "Restore an earlier version…");
    // The item is triggered after its menu closes, so closing must not destroy the action at once.
    menu->close();
    item->trigger();
    RestoreDialog* dialog = restore->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(VersionRows(dialog), QStringList{"2"});
    // The preview separates lines with a bare newline, while the box's Text() gives them back with
    // CR LF.
    EXPECT_EQ(dialog->previewBox()->toPlainText(), "war on friday\nbring potions");
    QTest::mouseClick(dialog->restoreButton(), Qt::LeftButton);
    EXPECT_EQ(notes->Text(), "war on friday\r\nbring potions");
    EXPECT_EQ(store().ReadSetting("Notes", "Text"), "peace");
    form_->activateWindow();
    QTRY_VERIFY(form_->isActiveWindow());
    notes->setFocus();
    // A single undo must return to "peace now", unsaved typing included, and not to the saved
    // "peace".
    QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notes->Text(), "peace now");
}

TEST_F(BackupRestoreTest, SaveThatCouldKeepNoCopySaysSoAndSaves) {
    ASSERT_TRUE(WriteBytes(path("ClanWars.dat"), "Clan Name: A | Clan Tag: [A]\r\n"));
    // A plain file takes the name of the backups folder, so the folder can't be created and no
    // copy can be kept.
    ASSERT_TRUE(WriteBytes(path("backups"), "a file in the way"));
    open();
    showTab(2);
    ctl<ListBox>("lstClanWars")->AddItem("Clan Name: B | Clan Tag: [B]");
    click("cmdSaveClanWar");
    // Success and the missing backup are told in one message, not two.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Saved");
    EXPECT_TRUE(messages_[0].text.startsWith("Clan Wars Succesfully Saved!\n\nNo backup was kept"))
        << messages_[0].text.toStdString();
    EXPECT_TRUE(messages_[0].text.contains("in the way of the backups folder"))
        << messages_[0].text.toStdString();
    // Both rows reach the file, so failing to keep a copy doesn't stop the save.
    EXPECT_EQ(ReadBytes(path("ClanWars.dat")),
              "Clan Name: A | Clan Tag: [A]\r\nClan Name: B | Clan Tag: [B]\r\n");
}

}  // namespace
}  // namespace vl
