// A save killed at any moment: the program saving the member list again and again in a child
// process, killed with SIGKILL at a random time, then started again. After each start the list
// file is whole and the clan database's members are exactly the file's entries.
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>

#include "app/clan_database.h"
#include "app/clan_history.h"
#include "app/list_document.h"
#include "app/list_history.h"
#include "main_window_fixture.h"

namespace vl {
namespace {

const char* const kFolderVariable = "VORLUND_CRASH_FOLDER";

class SaveCrash : public MainWindowTest {};

// The child: changes the roster and saves it, over and over, until it is killed.
TEST_F(SaveCrash, Child) {
    const QByteArray folder = qgetenv(kFolderVariable);
    if (folder.isEmpty()) GTEST_SKIP() << "run by SaveCrash.FilesAndDatabaseAgreeAfterEveryKill";
    folder_ = QString::fromLocal8Bit(folder);
    settingsFile_ = QDir(folder_).filePath("settings.ini");
    frmMain& f = open();
    showTab(1);
    EntryHistory& history = f.memberList()->history();
    QRandomGenerator random{quint32(QCoreApplication::applicationPid())};
    fprintf(stdout, "ready\n");
    fflush(stdout);
    for (int n = 0;; ++n) {
        const int count = int(f.memberList()->entries().size());
        // A join, a departure and a promotion at each save, and now and then many at once.
        history.append(
            {QStringLiteral("Name: M%1-%2 | Rank: [P]").arg(QCoreApplication::applicationPid()).arg(n)},
            "Add");
        if (count > 3) history.removeRows({int(random.bounded(count))}, "Delete");
        if (count > 0) {
            const int row = int(random.bounded(count));
            history.editRows({row}, {WithMemberRank(f.memberList()->entries().at(row), "[K]", {})},
                             "Set Rank");
        }
        if (n % 2 == 0) {
            QStringList many;
            for (int i = 0; i < 1000; ++i)
                many.append(QStringLiteral("Name: Bulk%1-%2 | Rank: [I]").arg(n).arg(i));
            history.append(many, "Paste", EntryHistory::Origin::Paste);
        }
        click("cmdSaveMembers");
        messages_.clear();
    }
}

TEST_F(SaveCrash, FilesAndDatabaseAgreeAfterEveryKill) {
    // Large enough that a save takes a while, so that the kills land in all of its parts.
    QByteArray roster;
    for (int i = 0; i < 5000; ++i) roster += "Name: Member " + QByteArray::number(i) + " | Rank: [P]\r\n";
    ASSERT_TRUE(WriteBytes(path("Members.dat"), roster));
    QRandomGenerator random(20261214);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFolderVariable, folder_);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SaveCrash.Child"});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(20000));
        // Somewhere in the middle of a save: the saves take a few milliseconds each.
        QThread::msleep(random.bounded(400));
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAll().toStdString();
        child.kill();  // SIGKILL: nothing of the program runs after it
        ASSERT_TRUE(child.waitForFinished());

        messages_.clear();
        frmMain& f = open();
        QApplication::processEvents();
        const ListDocument* list = f.memberList();
        ASSERT_EQ(list->fileState(), ListDocument::FileState::Known);
        // Why not, should it ever be missing: the start's notices say.
        QStringList said;
        for (const Message& m : messages_) said.append(m.title + ": " + m.text);
        ASSERT_NE(f.clanHistory(), nullptr) << said.join("\n").toStdString();
        QStringList inFile = list->entries().toStringList();
        QStringList inDatabase;
        for (const ClanHistory::Member& m : f.clanHistory()->members()) inDatabase.append(m.entry);
        inFile.sort();
        inDatabase.sort();
        EXPECT_EQ(inDatabase, inFile);
        QSqlQuery check(f.database()->database());
        ASSERT_TRUE(check.exec("PRAGMA integrity_check") && check.next());
        EXPECT_EQ(check.value(0).toString(), "ok");
        form_.reset();
    }
}

}  // namespace
}  // namespace vl
