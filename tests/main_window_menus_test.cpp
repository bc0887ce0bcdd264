/*
 * Runs the main window's menu commands and checks what they leave behind. Each test opens a window
 * through the fixture, then triggers commands by name or by key press and looks at the controls,
 * the recorded messages, the clipboard, or the settings and files in the store. Commands are
 * looked up by string with `command()`, so renaming one shows up here at run time, not when
 * compiling. Message counts add up within a test, which is why `messages_` is cleared before a
 * step whose messages are counted.
 */
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>

#include "app/list_document.h"
#include "app/shortcuts_window.h"
#include "main_window_fixture.h"

namespace vl {
namespace {

// Takes the desktop's "open this folder" for the length of a test.
class FolderOpener : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the name "open", so that function must stay a slot taking a QUrl; a
    // rename would still compile. The registration holds for the whole process, hence the unset in
    // the destructor.
    FolderOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FolderOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

using MainWindowMenus = MainWindowTest;

TEST_F(MainWindowMenus, EveryMenuShowsItsCommandsWithTheirKeys) {
    frmMain& f = open();
    QStringList titles;
    for (QAction* a : f.menuBar()->actions()) titles.append(a->text());
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&View", "&Help"}));
    const std::pair<const char*, const char*> keyed[] = {
        {"saveAll", "Ctrl+S"}, {"quit", "Ctrl+Q"}, {"undo", "Ctrl+Z"}, {"copy", "Ctrl+C"},
        {"find", "Ctrl+F"},    {"tab1", "Alt+1"},  {"tab5", "Alt+5"},  {"shortcuts", "F1"},
    };
    // The assert stops the test on a missing command, since the next line dereferences it.
    for (const auto& [name, keys] : keyed) {
        QAction* a = f.command(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->shortcut().toString(), keys) << name;
    }
    // For these it is enough that the command exists; their keys are not compared here.
    for (const char* name :
         {"exportList", "importList", "openFolder", "about", "aboutQt", "redo", "cut", "paste"})
        EXPECT_NE(f.command(name), nullptr) << name;
}

TEST_F(MainWindowMenus, KeysOfTheWindowReachTheirCommands) {
    frmMain& f = open();
    auto* tabs = ctl<TabControl>("SSTab1");
    ctl<TextBox>("txtClanName")->setFocus();
    // No number repeats the one before, so each key press has to change the tab. Alt+3 must give
    // index 2, as keys count from 1 and tabs from 0. The run ends with 2, the members tab, which
    // the import text below relies on.
    for (int i : {3, 1, 5, 2}) {
        QTest::keyClick(&f, static_cast<Qt::Key>(Qt::Key_0 + i), Qt::AltModifier);
        EXPECT_EQ(tabs->currentIndex(), i - 1);
        EXPECT_TRUE(f.command(QStringLiteral("tab%1").arg(i))->isChecked());
    }
    // Export and import follow the tab: a list's tab has them, the notes' has none.
    EXPECT_TRUE(f.command("exportList")->isEnabled());
    EXPECT_EQ(f.command("importList")->text(), "&Import into Members…");
    QTest::keyClick(&f, Qt::Key_4, Qt::AltModifier);
    EXPECT_FALSE(f.command("exportList")->isEnabled());

    QTest::keyClick(&f, Qt::Key_F1);
    ASSERT_NE(f.shortcutsWindow(), nullptr);
    EXPECT_TRUE(f.shortcutsWindow()->isVisible());

    QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier);  // nothing unsaved: ends at once
    EXPECT_EQ(exits_, 1);
    EXPECT_TRUE(prompts_.saveQuestions.empty());
}

TEST_F(MainWindowMenus, SaveAllSavesEveryChangedGroupWithOneMessage) {
    frmMain& f = open();
    // With nothing changed the command still answers, with one message.
    f.command("saveAll")->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Everything is saved already.");

    // Changes three groups, the name, the members and the notes, so that one save has to report
    // them together.
    ctl<TextBox>("txtClanName")->SetText("Night Owls");
    showTab(1);
    ctl<TextBox>("txtAddMember")->SetText("Ørjan");
    click("cmdAddMember");
    ctl<MultiLineTextBox>("txtNotes")->ReplaceAll("war on friday");
    EXPECT_TRUE(f.isWindowModified());
    messages_.clear();
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Saved the clan name, the member list and the notes.");
    EXPECT_EQ(messages_[0].title, "Saved");
    EXPECT_FALSE(f.isWindowModified());
    EXPECT_EQ(store().ReadSetting("General", "Clan Name"), "Night Owls");
    EXPECT_EQ(store().LoadListFile(kMembersFile).lines.size(), 1);

    // A list that cannot be written is named with its reason; what could be saved still is.
    ctl<TextBox>("txtCLanTag")->SetText("NO");
    showTab(2);
    ctl<TextBox>("txtAddClanWarName")->SetText("Foes");
    click("cmdAddClanWar");
    // A folder under the file's name makes writing the list fail. The file has to go first, or
    // mkdir would fail; whether there was one to remove doesn't matter.
    QFile::remove(path(kClanWarsFile));
    ASSERT_TRUE(QDir(folder_).mkdir(kClanWarsFile));
    messages_.clear();
    f.command("saveAll")->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Not saved");
    // Only the beginning is compared, which leaves the wording of the reason open.
    EXPECT_TRUE(messages_[0].text.startsWith("Saved the clan tag.\n\nNot saved:\nThe clan wars: "))
        << messages_[0].text.toStdString();
    // The clan wars are still unsaved, so the window stays marked as changed although the tag has
    // reached the store.
    EXPECT_TRUE(f.isWindowModified());
    EXPECT_EQ(store().ReadSetting("General", "Clan Tag"), "NO");
}

TEST_F(MainWindowMenus, EditActsOnTheFocusedBoxOrList) {
    frmMain& f = open();
    QAction* undo = f.command("undo");
    // Finds the Edit menu through its Undo action: the first object the action was added to must
    // be that menu. Anything else there gives null and ends the test at the assert.
    QMenu* edit =
        undo->associatedObjects().isEmpty() ? nullptr : qobject_cast<QMenu*>(undo->associatedObjects()[0]);
    ASSERT_NE(edit, nullptr);
    // Emitting the signal stands in for opening the menu, so the commands can be checked without a
    // popup on screen.
    auto shown = [&] { emit edit->aboutToShow(); };

    auto* name = ctl<TextBox>("txtClanName");
    name->setFocus();
    // Four typed letters must go with a single undo.
    QTest::keyClicks(name, "Owls");
    shown();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(f.command("find")->isEnabled());
    undo->trigger();
    EXPECT_EQ(name->Text(), "");

    showTab(1);
    ctl<TextBox>("txtAddMember")->SetText("Ana");
    click("cmdAddMember");
    auto* list = ctl<ListBox>("lstMembers");
    list->setFocus();
    list->SetListIndex(0);
    shown();
    EXPECT_EQ(undo->text(), "&Undo Add");
    EXPECT_TRUE(f.command("copy")->isEnabled());
    EXPECT_FALSE(f.command("cut")->isEnabled());
    f.command("copy")->trigger();
    // `value(0)` gives an empty string for an empty list where `[0]` would be out of range.
    EXPECT_EQ(QApplication::clipboard()->text(), items("lstMembers").value(0));
    f.command("find")->trigger();
    auto* find = list->findChild<QLineEdit*>("findField");
    EXPECT_TRUE(find->isVisible());
    // Undo goes to whatever has the focus, so the search field is put away and the list focused
    // again before it is triggered.
    find->hide();
    list->setFocus();
    undo->trigger();
    EXPECT_TRUE(items("lstMembers").isEmpty());
    shown();
    EXPECT_EQ(undo->text(), "&Undo");
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(MainWindowMenus, HelpListsEveryShortcutAndTellsWhatRuns) {
    frmMain& f = open();
    f.command("shortcuts")->trigger();
    const QStringList rows = f.shortcutsWindow()->rows();
    // Each entry must equal a whole row: a bare heading, or a command and its keys parted by a
    // tab, with alternative keys joined by "or".
    for (const char* row : {"File", "Save All\tCtrl+S", "Quit\tCtrl+Q", "Redo\tCtrl+Y or Ctrl+Shift+Z",
                            "View", "Clan Wars\tAlt+3", "Keyboard Shortcuts\tF1 or Ctrl+?", "Member list",
                            "Sort by Rank\tCtrl+R", "Clan war list", "Move Up\tAlt+Up"})
        EXPECT_TRUE(rows.contains(row)) << row << "\n" << rows.join('\n').toStdString();
    // Commands without a key are not listed, nor the keys few keyboards have.
    EXPECT_FALSE(rows.join('\n').contains("About Vorlund"));
    EXPECT_FALSE(rows.join('\n').contains("F14"));

    f.command("about")->trigger();
    auto* about = qobject_cast<QMessageBox*>(f.aboutBox());
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    // The box must not block the window, and the test itself goes on while it is open.
    EXPECT_FALSE(about->isModal());
    // `qVersion()` names the Qt library loaded at run time, which may differ from the one compiled
    // against.
    for (const QString& part :
         {QStringLiteral("Vorlund " VORLUND_VERSION), QStringLiteral("version 3 or later"),
          QDir::toNativeSeparators(folder_), QString::fromLatin1(qVersion())})
        EXPECT_TRUE(about->text().contains(part)) << part.toStdString();

    // Must exist before the command is triggered, or the folder would open on the real desktop.
    // The list comparison also fails if the folder is opened twice.
    FolderOpener opener;
    f.command("openFolder")->trigger();
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(folder_)});
}

TEST_F(MainWindowMenus, EnlargedTheListsAndNotesGrowAndTheRestFollowsItsEdge) {
    frmMain& f = open();
    struct Case {
        const char* name;
        int dx, dy, dw, dh;  // per pixel the window grows: 0 stays, 1 follows
    };
    const Case cases[] = {
        {"SSTab1", 0, 0, 1, 1},           {"cmdExit", 0, 1, 1, 0},        {"lstMembers", 0, 0, 1, 1},
        {"cmdDelMember", 1, 0, 0, 0},     {"three", 1, 0, 0, 0},          {"txtAddMember", 0, 1, 1, 0},
        {"cmdAddMember", 1, 1, 0, 0},     {"cmdSaveMembers", 0, 1, 1, 0}, {"lstClanWars", 0, 0, 1, 1},
        {"txtNotes", 0, 0, 1, 1},         {"cmdSaveNotes", 0, 1, 1, 0},   {"txtClanName", 0, 0, 0, 0},
        {"lblNoClanMembers", 0, 0, 0, 0},
    };
    // Geometry at the opening size, the base for all the growths below.
    std::vector<QRect> designed;
    for (const Case& c : cases) designed.push_back(f.control(c.name)->geometry());
    const QSize small = f.size();
    // Each growth counts from the opening size, not from the step before. The zero in the middle
    // shows that controls return exactly to their places; the last one grows the two directions
    // unevenly.
    for (const QSize growth : {QSize(200, 150), QSize(0, 0), QSize(31, 400)}) {
        f.resize(small + growth);
        QApplication::processEvents();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            // `adjusted` moves edges, so the right and bottom ones take the shift plus the growth.
            // For cmdExit (0, 1, 1, 0) grown by 200x150, the top and bottom move down 150 and the
            // right edge moves 200: lower, wider, same height.
            const QRect expected =
                designed[i].adjusted(c.dx * growth.width(), c.dy * growth.height(),
                                     (c.dx + c.dw) * growth.width(), (c.dy + c.dh) * growth.height());
            EXPECT_EQ(f.control(c.name)->geometry(), expected)
                << c.name << " grown by " << growth.width() << "x" << growth.height();
        }
    }
    // The tabs share the strip's whole width.
    auto* tabs = ctl<TabControl>("SSTab1");
    // `QRect::right()` is the last pixel inside the rectangle, hence the width less one.
    EXPECT_EQ(tabs->tabRect(2).right(), tabs->width() - 1);
    EXPECT_EQ(f.menuBar()->width(), f.width());
}

TEST_F(MainWindowMenus, WhereTheUserLeftTheWindowItOpensAgain) {
    frmMain& f = open();
    f.command("quit")->trigger();  // left as it opened: nothing of ours is written
    EXPECT_EQ(store().ReadSetting("Window", "Geometry"), "");

    frmMain& g = open();
    // Must differ from the opening size, since a window quit as it opened writes no geometry.
    const QSize larger = g.size() + QSize(120, 90);
    g.resize(larger);
    QApplication::processEvents();
    g.command("quit")->trigger();
    EXPECT_NE(store().ReadSetting("Window", "Geometry"), "");
    EXPECT_EQ(store().ReadSetting("General", "Clan Name"), "");  // the records' own keys untouched

    frmMain& h = open();
    // Compares the size alone; the position is not checked.
    EXPECT_EQ(h.size(), larger);
}

}  // namespace
}  // namespace vl

#include "main_window_menus_test.moc"
