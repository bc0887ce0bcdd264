/*
 * Runs the window of one clan's records: it fills the controls from the clan's store, tracks what
 * differs from the saved state, saves it group by group and decides whether the window may close.
 * OnLoad drives the start in a fixed order: controls, lists and settings, the saved state to
 * compare with, then the folder lock, on which the history database and the recovery file depend.
 * Every change signal ends in updateModified, which sets the title's mark and starts a timer that
 * writes the unsaved groups to the recovery file. The Save buttons and the question on closing go
 * through the same save functions, which move the saved state forward only on success. Two flags
 * steer the end: keepingWork_ holds back recovery writes while older work awaits an answer, and
 * leaving_ keeps a settled ending from being asked about or written again.
 */
#include "frm_main.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QMenuBar>
#include <QSessionManager>
#include <QTextDocument>
#include <QTimer>

#include "app/clan_database.h"
#include "app/clan_folders.h"
#include "app/clan_history.h"
#include "app/clan_windows.h"
#include "app/control_kinds.h"
#include "app/history_window.h"
#include "app/list_actions.h"
#include "app/list_document.h"
#include "app/list_entries.h"
#include "app/list_exchange.h"
#include "app/list_history.h"
#include "app/member_details.h"
#include "app/prompts.h"
#include "app/roster_window.h"
#include "app/running_copy.h"
#include "app/statistics_window.h"
#include "app/version_restore.h"
#include "app/war_record.h"
#include "controls/button/button.h"
#include "std_controls.h"
#include "tab_control.h"

namespace vl {
namespace {

// In rank order: the box at index i shows the setting "i+1" of the Members section, so "three" is
// index 2 and is stored under the key "3". Reordering these names would swap the users' rank tags.
const char* const kRankBoxNames[5] = {"one", "two", "three", "four", "five"};

}  // namespace

// recovery_ asks the member store_ for the folder, as the parameter is moved from by then. Members
// are initialised in the order of their declaration, so store_ has to be declared before
// recovery_. No list or setting is read here; that is OnLoad's work.
frmMain::frmMain(ClanStore store, Prompts& prompts, ClanWindows* windows, QString folder)
    : Form(QStringLiteral(":/vorlund/frmMain.json")),
      store_(std::move(store)),
      prompts_(prompts),
      windows_(windows),
      clanFolder_(std::move(folder)),
      recovery_(store_.folder()) {
    InitAppResources();
    // Above the designed client area; its menus are filled once the lists are loaded, but are
    // there from the start, so the bar has its height when the window is built.
    auto* bar = new QMenuBar(this);
    fileMenu_ = bar->addMenu(tr("&File"));
    editMenu_ = bar->addMenu(tr("&Edit"));
    viewMenu_ = bar->addMenu(tr("&View"));
    helpMenu_ = bar->addMenu(tr("&Help"));
    setMenuBar(bar);
    // Starting a running timer begins its interval again, so keepUnsavedWork runs once after
    // kRecoveryDelay without a change, not once for each keystroke.
    recoveryTimer_.setSingleShot(true);
    recoveryTimer_.setInterval(kRecoveryDelay);
    connect(&recoveryTimer_, &QTimer::timeout, this, &frmMain::keepUnsavedWork);
}

frmMain::~frmMain() {
    // The controls go after this window's own members, and must not call back into it on the way.
    for (ListDocument* list : {members_, clanWars_}) {
        if (list) list->disconnect(this);
    }
    // The document's signals lead to updateModified, which reads the text fields and both lists,
    // and those may already be gone while the controls are being destroyed.
    if (txtNotes) txtNotes->document()->disconnect(this);
    for (ListBox* list : {lstMembers, lstClanWars}) {
        if (list) list->Model().disconnect(this);
    }
}

// Must run before anything else in OnLoad: the rest of the class uses these pointers without
// testing them, apart from the destructor.
void frmMain::wireControls() {
    SSTab1 = control<TabControl>("SSTab1");
    txtClanName = control<TextBox>("txtClanName");
    txtCLanTag = control<TextBox>("txtCLanTag");
    lblNoClanMembers = control<Label>("lblNoClanMembers");
    lstMembers = control<ListBox>("lstMembers");
    for (int i = 0; i < 5; ++i) rankBoxes[i] = control<TextBox>(kRankBoxNames[i]);
    txtAddMember = control<TextBox>("txtAddMember");
    // Holds ranks, whatever its name says: RefillRanks fills it from the rank boxes, and
    // cmdAddMember_Click puts its text into the new entry as the rank.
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
    for (TextBox* box : rankBoxes) {
        connect(box, &TextBox::Change, this, &frmMain::RefillRanks);
        connect(box, &TextBox::Change, this, [this] {
            if (rosterWindow_) rosterWindow_->ranksChanged();
            if (statisticsWindow_) statisticsWindow_->reload();
        });
    }
    // Enter in the fields of an Add row adds, as its button does.
    connect(txtAddMember, &QLineEdit::returnPressed, this, &frmMain::cmdAddMember_Click);
    for (TextBox* box : {txtAddClanWarName, txtAddClanWarTag})
        connect(box, &QLineEdit::returnPressed, this, &frmMain::cmdAddClanWar_Click);
    // On editingFinished, so when Enter is pressed or the box loses the focus, and not on Change:
    // otherwise each letter typed on the way to a new tag would bring up the rename question.
    for (int i = 0; i < 5; ++i)
        connect(rankBoxes[i], &QLineEdit::editingFinished, this, [this, i] { offerRankRename(i); });
}

// The tags as they stand in the boxes, saved or not; savedRankTags_ holds what the settings file
// has. There are five in box order with empty ones kept, so an index here is also the index of a
// box.
QStringList frmMain::currentRankTags() const {
    QStringList tags;
    for (const TextBox* box : rankBoxes) tags.append(box->Text());
    return tags;
}

// The order of the steps carries meaning. Whatever is put into the controls before watchChanges
// counts as saved, and the lists must be loaded before their histories start and before the
// database compares them. Recovery comes last, because it compares the kept work with what was
// loaded. Failures do not stop the start; their texts are collected and shown by afterShown.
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
    // Has to exist before watchChanges, which connects to it and, through unsaved(), asks whether
    // it is empty.
    pendingDetails_ = new PendingDetails(this);
    wireLists();
    for (int i = 0; i < 5; ++i) rankBoxes[i]->SetText(settings.value("Members", QString::number(i + 1)));
    RefillRanks();
    txtNotes->SetText(settings.value("Notes", "Text"));
    // From here on a differing text counts as unsaved, so settings must not be filled into the
    // controls after this call.
    watchChanges();
    buildMenus();
    storedGeometry_ = StoredGeometry(settings);

    if (!settings.ok) {
        loadFailures_.append(tr("The clan name, clan tag, rank tags and notes could not be loaded.\n%1.\n"
                                "Saving any of them will not be possible until the file can be read.")
                                 .arg(settings.error));
    } else if (settings.damaged) {
        // Taken at load, before any Save can rewrite the file without its unreadable lines.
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

    // The result is kept in a member because keepsRecovery() goes by it for as long as the window
    // lives. Without the lock the window still opens and can save, but it opens no database,
    // starts no RunningCopy and leaves the recovery file alone.
    folderLock_ = store_.LockFolder();
    if (folderLock_.heldByOther) {
        startNotices_.append(
            tr("Another copy of Vorlund (process %1) is already working on the records in %2.\n"
               "You can look at them here. If both copies save the same list, you will be "
               "asked before one replaces what the other saved.")
                .arg(folderLock_.otherPid)
                .arg(QDir::toNativeSeparators(store_.folder())));
    }

    if (folderLock_.inTheWay) {
        startNotices_.append(
            tr("%1 is not a file, so Vorlund cannot tell whether another copy of it is working on these "
               "records.\nMove it out of the way and start Vorlund again; until then, two copies could save "
               "over each other.")
                .arg(QDir::toNativeSeparators(folderLock_.lockPath)));
    }

    if (folderLock_.folderReadOnly && !clanFolder_.isEmpty()) {
        // A folder the user chose: installing elsewhere would not help.
        const QString folder = QDir::toNativeSeparators(store_.folder());
        startNotices_.append(
            tr("Vorlund cannot save this clan's records safely: the clan's folder %1 cannot be "
               "written to.\nAsk for write access to it, or copy the folder where you can write "
               "and open the clan from there.")
                .arg(folder));
    } else if (folderLock_.folderReadOnly) {
        const QString folder = QDir::toNativeSeparators(store_.folder());
        // The milder text needs both files to be rewritable. If Members.dat can be rewritten and
        // ClanWars.dat cannot, the user is told that saving is not possible.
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

    // The clan database is this copy's to write while it holds the folder; without it the
    // program works on, only the history of the lists waits.
    if (keepsRecovery()) openDatabase();

    // A copy started later on these records brings this window forward instead of opening its own.
    if (keepsRecovery()) {
        auto* running = new RunningCopy(store_.folder(), this);
        connect(running, &RunningCopy::comeForward, this, &frmMain::comeForward);
    }

    // Work a crash or the end of a session left behind, unless another copy is working here now.
    if (keepsRecovery()) {
        RecoveryFile::Found found = recovery_.read();
        if (found.state == RecoveryFile::Found::State::Unreadable) {
            const QString aside = recovery_.setAside();
            loadFailures_.append(
                tr("The changes not saved when Vorlund last closed could not be read from %1 (%2).\n%3")
                    .arg(QDir::toNativeSeparators(recovery_.path()), found.error,
                         aside.isEmpty()
                             ? tr("The file was left where it is.")
                             : tr("The file was kept as %1.").arg(QDir::toNativeSeparators(aside))));
        } else if (found.state == RecoveryFile::Found::State::Whole) {
            // Groups equal to what was just loaded are dropped, so the user is asked only about
            // work that would change something.
            UnsavedWork work = stillUnsaved(std::move(found.work));
            if (work.isEmpty()) {
                recovery_.remove();  // saved after all, before the program went
            } else {
                // Only put by here; the question waits for afterShown, when there is a window for
                // it to stand over.
                pendingRecovery_ = std::move(work);
                pendingWritten_ = found.written;
            }
        }
    }
    // False while recovered work waits for an answer. keepUnsavedWork would otherwise find nothing
    // unsaved in the freshly loaded window and remove the very file the question is about.
    // offerRecovery sets it to true once the question is answered.
    keepingWork_ = !pendingRecovery_;
    // However else the program comes to end, what is unsaved is kept for the next start.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // After leave() the user has already saved or discarded. Writing the file again here would
        // offer discarded changes at the next start.
        if (leaving_) return;
        leaving_ = true;
        keepUnsavedWork();
    });
#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        if (!unsaved().any()) return;
        // Asked as Exit asks, where the desktop lets us; otherwise kept for the next start.
        if (!session.allowsInteraction()) {
            // leaving_ stays false here, as the window may live on if the session does not end
            // after all.
            keepUnsavedWork();
            return;
        }
        // mayClose() shows its question inside the session manager's interaction, which
        // allowsInteraction() granted and release() below gives back so that other programs can
        // ask theirs.
        if (mayClose()) {
            leaving_ = true;
            // Everything is saved or discarded by now. While an older recovery is still
            // unanswered, keepingWork_ is false and its file stays.
            if (keepingWork_) recovery_.remove();
        } else {
            session.cancel();
        }
        session.release();
    });
#endif

    if (!loadFailures_.isEmpty() || !startNotices_.isEmpty() || pendingRecovery_) {
        // Said once the window is up, so the user sees what the message is about.
        QTimer::singleShot(0, this, &frmMain::afterShown);
    }
}

// Needs the lists loaded, savedRankTags_ set by watchChanges and warDetails_ made by wireLists. On
// failure clanHistory_ stays null, which is what the rest of the class tests before it touches the
// history.
void frmMain::openDatabase() {
    database_ = std::make_unique<ClanDatabase>(store_.folder());
    const ClanDatabase::Opened opened = database_->open();
    const QString file = QDir::toNativeSeparators(database_->path());
    if (!opened.setAside.isEmpty()) {
        databaseNotice_ =
            tr("The clan database %1 was damaged. It was kept as %2, and a new one was made: the "
               "history of the lists starts again from now.")
                .arg(file, QDir::toNativeSeparators(opened.setAside));
    }
    if (!opened.ok) {
        databaseNotice_ =
            tr("The clan database could not be opened: %1\nVorlund works on without it; the lists "
               "and settings are not affected, only their history is not kept.")
                .arg(opened.error);
        // The object that failed to open is dropped, and clanHistory_ is not made, so the commands
        // below are disabled.
        database_.reset();
    } else {
        clanHistory_ = std::make_unique<ClanHistory>(*database_);
        // Whatever changed in the files without the program, since the database last saw them.
        QStringList failures;
        for (ListDocument* list : {members_, clanWars_}) {
            // catchUp compares a list with what the database last saw, so a list whose file state
            // is not Known is left out rather than have its entries taken for the file's contents.
            if (list->fileState() != ListDocument::FileState::Known) continue;
            const QString why =
                clanHistory_->catchUp(list->kind(), list->savedEntries(), list->stamp(), savedRankTags_);
            if (!why.isEmpty()) failures.append(why);
        }
        if (!failures.isEmpty()) {
            databaseNotice_ = tr("The changes made to the lists since Vorlund last ran could not be recorded "
                                 "in the clan's history: %1\nThey will be recorded when it can.")
                                  .arg(failures.join(QLatin1Char(' ')));
        }
    }
    // Also kept on its own in databaseNotice_: showStartNotices compares the two to see whether
    // the database is the only thing to report, and picks its title by that.
    if (!databaseNotice_.isEmpty()) startNotices_.append(databaseNotice_);
    command(QStringLiteral("history"))->setEnabled(clanHistory_ != nullptr);
    command(QStringLiteral("warRecord"))->setEnabled(clanHistory_ != nullptr);
    warDetails_->setEnabled(clanHistory_ != nullptr);
    for (ListDocument* list : {members_, clanWars_}) {
        // Recorded once the whole group is saved: on a disk with little room left, what the
        // records are (the list, the rank tags) goes before their history.
        list->setOnSaved([this, list](const ListDocument::SavedVersion& saved) {
            unrecorded_.push_back({list->kind(), saved});
        });
    }
}

// The queue is emptied before the first save is recorded, so each save is handed on once, and one
// queued while this loop runs waits for the next call instead of changing the vector being walked.
void frmMain::recordSaves() {
    for (auto& [list, saved] : std::exchange(unrecorded_, {})) recordSaved(list, saved);
}

void frmMain::recordSaved(ListKind list, const ListDocument::SavedVersion& saved) {
    if (!clanHistory_) return;
    if (const QString why = clanHistory_->recordSave(list, saved, currentRankTags()); !why.isEmpty()) {
        // The file is saved; its history waits for the next start, which compares the file with
        // what the database last saw.
        historyNote_ = tr("The changes could not be recorded in the clan's history (%1). They will be "
                          "recorded when Vorlund next starts.")
                           .arg(why);
    } else if (list == ListKind::Members) {
        // The details wait for the members they belong to, whom the records know by now.
        if (const QString failed = pendingDetails_->write(*clanHistory_); !failed.isEmpty()) {
            historyNote_ = tr("The members' details could not be saved (%1). They are still shown, and "
                              "the next Save of the member list tries again.")
                               .arg(failed);
        }
    }
    // The open windows are reloaded even when recording failed. Only the one that shows the saved
    // list is concerned among the roster and the wars, while history and statistics follow both
    // lists.
    if (rosterWindow_ && list == ListKind::Members) rosterWindow_->reload();
    if (historyWindow_) historyWindow_->reload();
    if (statisticsWindow_) statisticsWindow_->reload();
    if (warsWindow_ && list == ListKind::ClanWars) warsWindow_->reload();
}

QWidget* frmMain::messageParent() {
    return messageParent_ ? messageParent_.data() : static_cast<QWidget*>(this);
}

// Hands the note over once and clears it, so that it goes with the message about the save that
// caused it and is not repeated under a later one.
QString frmMain::takeHistoryNote() {
    return std::exchange(historyNote_, QString());
}

QString frmMain::withHistoryNote(QString text) {
    if (const QString note = takeHistoryNote(); !note.isEmpty()) text += QStringLiteral("\n\n") + note;
    return text;
}

void frmMain::comeForward() {
    // Raising a minimised window does not restore it, so that has to come first.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

// Notices come before the recovery question, so the user knows of a file that could not be loaded
// before deciding about work that would replace its contents on screen.
void frmMain::afterShown() {
    if (!loadFailures_.isEmpty() || !startNotices_.isEmpty()) showStartNotices();
    if (pendingRecovery_) offerRecovery();
}

// True while this copy holds the folder's lock. The recovery file, the database and RunningCopy
// all hang on this, as two copies writing one recovery file would replace each other's work.
bool frmMain::keepsRecovery() const {
    return folderLock_.lock != nullptr;
}

// A group without unsaved changes stays unset, which is how offerRecovery tells what to name and
// restore. Pending details alone also mark the member list, so its entries are then included
// though unchanged; stillUnsaved drops them at the next start if the file still holds the same.
UnsavedWork frmMain::unsavedWork() const {
    const Unsaved u = unsaved();
    UnsavedWork work;
    if (u.clanName) work.clanName = txtClanName->Text();
    if (u.clanTag) work.clanTag = txtCLanTag->Text();
    if (u.rankTags) work.rankTags = currentRankTags();
    if (u.memberList) work.members = members_->entries();
    if (u.clanWars) work.clanWars = clanWars_->entries();
    if (u.notes) work.notes = txtNotes->Text();
    if (!pendingDetails_->isEmpty()) work.memberDetails = pendingDetails_->encode();
    return work;
}

void frmMain::keepUnsavedWork() {
    // This is also called directly, at the end of the program or session, and a timer still
    // running would only do the work twice.
    recoveryTimer_.stop();
    if (!keepsRecovery() || !keepingWork_) return;
    const UnsavedWork work = unsavedWork();
    if (work.isEmpty()) {
        // Everything has been saved or changed back since the last write. A file left here would
        // offer old work at the next start.
        recovery_.remove();
        return;
    }
    // Logged and not shown, because this runs from a timer while the user types and also while the
    // program is quitting.
    if (const QString why = recovery_.write(work); !why.isEmpty())
        qWarning("The unsaved changes could not be kept: %s", qPrintable(why));
}

// An unset optional does not equal any text, so the plain comparisons leave absent groups alone.
// Suppose the kept work holds a clan name and notes, and the name was saved before the crash: the
// name equals the loaded one and is reset, and only the notes remain.
UnsavedWork frmMain::stillUnsaved(UnsavedWork work) const {
    if (work.clanName == txtClanName->Text()) work.clanName.reset();
    if (work.clanTag == txtCLanTag->Text()) work.clanTag.reset();
    if (work.rankTags == currentRankTags()) work.rankTags.reset();
    if (work.members && *work.members == members_->entries()) work.members.reset();
    if (work.clanWars && *work.clanWars == clanWars_->entries()) work.clanWars.reset();
    if (work.notes == txtNotes->Text()) work.notes.reset();
    if (work.memberDetails && *work.memberDetails == pendingDetails_->encode()) work.memberDetails.reset();
    return work;
}

void frmMain::offerRecovery() {
    // Moved out and cleared before the question is shown, so that the same work cannot be offered
    // a second time.
    const UnsavedWork work = std::move(*pendingRecovery_);
    pendingRecovery_.reset();
    Unsaved groups;
    groups.clanName = work.clanName.has_value();
    groups.clanTag = work.clanTag.has_value();
    groups.rankTags = work.rankTags.has_value();
    // Details are saved with the member list and have no name of their own, so details alone are
    // announced as changes to the member list.
    groups.memberList = work.members.has_value() || work.memberDetails.has_value();
    groups.clanWars = work.clanWars.has_value();
    groups.notes = work.notes.has_value();
    const QString text = tr("Recover the changes not saved when Vorlund last closed?") +
                         tr("\n\nThey are changes to %1, kept at %2.")
                             .arg(named(groups), QLocale().toString(pendingWritten_, QLocale::ShortFormat));
    const bool recover = prompts_.offer(this, text, tr("Recover unsaved changes"));
    // Told to stop while the question was open: the work stays in its file for the next start.
    if (leaving_) return;
    if (recover) {
        applyRecovered(work);
    } else {
        recovery_.remove();
    }
    // Only now may the recovery file be written again. The updateModified call after it starts the
    // timer, which replaces the file with the recovered work as it then stands.
    keepingWork_ = true;
    updateModified();
}

void frmMain::applyRecovered(const UnsavedWork& work) {
    // Put back as changes not yet saved: the title shows them, and each list's Undo takes its
    // recovered entries back to what the file holds.
    if (work.clanName) txtClanName->SetText(*work.clanName);
    if (work.clanTag) txtCLanTag->SetText(*work.clanTag);
    if (work.rankTags) {
        for (int i = 0; i < 5; ++i) rankBoxes[i]->SetText(work.rankTags->value(i));
        // Recovered tags count as settled. Without this, leaving a box whose tag went from
        // "Member" to "Recruit" by recovery would offer to rename members, though the user has
        // typed nothing.
        settledRanks_ = *work.rankTags;
    }
    if (work.members) members_->replaceAll(*work.members, tr("Recover"), EntryHistory::Origin::Recover);
    if (work.clanWars) clanWars_->replaceAll(*work.clanWars, tr("Recover"), EntryHistory::Origin::Recover);
    // Notes are judged unsaved by the document's modified flag and not by comparing texts, so the
    // replacement has to count as an edit.
    if (work.notes) txtNotes->ReplaceAll(*work.notes);
    if (work.memberDetails) pendingDetails_->decode(*work.memberDetails);
}

void frmMain::endSession() {
    keepForNextStart();
    prompts_.endProgram();
}

// Ends without a question: the work goes to the recovery file and leaving_ is set. closeEvent then
// accepts at once, and the aboutToQuit handler does not write again.
void frmMain::keepForNextStart() {
    if (leaving_) return;
    leaving_ = true;
    keepUnsavedWork();
    rememberGeometry();
}

// For an ending the user has agreed to, after mayClose(). Unlike keepForNextStart it removes the
// recovery file, since what is still unsaved was discarded. An older recovery not yet answered is
// spared through keepingWork_.
void frmMain::leave() {
    leaving_ = true;
    recoveryTimer_.stop();
    rememberGeometry();
    if (keepsRecovery() && keepingWork_) recovery_.remove();
    // With a ClanWindows the end of this window is reported there; without one this is the only
    // window, and the program ends with it.
    if (windows_) {
        windows_->closed(this);
    } else {
        prompts_.endProgram();
    }
}

void frmMain::showStartNotices() {
    // The first condition that holds gives the title, and the text carries all notices. With a
    // list that failed to load and another copy running, the title is "Not loaded" and both are
    // explained below it.
    const QString title = !loadFailures_.isEmpty()                        ? tr("Not loaded")
                          : folderLock_.heldByOther                       ? tr("Already running")
                          : folderLock_.inTheWay                          ? tr("Lock in the way")
                          : startNotices_ == QStringList{databaseNotice_} ? tr("Clan database")
                                                                          : tr("Read-only folder");
    prompts_.message(this, (loadFailures_ + startNotices_).join("\n\n"), title);
    loadFailures_.clear();
    startNotices_.clear();
}

void frmMain::wireLists() {
    // After the lists are loaded: what the files held is where the histories start.
    auto rankTags = [this] { return currentRankTags(); };
    // Passed as functions, not as values: the rank is read when an action runs, so it is the one
    // chosen at that moment.
    auto chosenRank = [this] { return txtAddMemberClanTag->Text(); };
    memberActions_ = std::make_unique<ListActions>(
        *members_, ListActions::Setup{rankTags, chosenRank, SSTab1->page(kMembersTab)});
    clanWarActions_ =
        std::make_unique<ListActions>(*clanWars_, ListActions::Setup{{}, {}, SSTab1->page(kClanWarsTab)});

    // Kept versions and CSV files, on each list's menu.
    memberExchange_ =
        new ListExchange(*members_, {rankTags, chosenRank, [this](const QString& entry, const QDate& joined) {
                                         // Imported dates do not go straight to the database. They
                                         // wait in pendingDetails_, mark the member list as
                                         // unsaved, and are written by recordSaved after the next
                                         // Save of that list has been recorded.
                                         pendingDetails_->setForEntry(entry, {joined, std::nullopt});
                                     }});
    memberActions_->addToMenu({VersionRestore::ForList(*members_)->action(), memberExchange_->exportAction(),
                               memberExchange_->importAction()});
    warExchange_ = new ListExchange(*clanWars_, {});
    // A war's record, kept in the clan's database beside the list.
    warDetails_ = new QAction(tr("War &Details…"), this);
    warDetails_->setObjectName(QStringLiteral("warDetails"));
    // Stays disabled when openDatabase does not run, as happens in a copy without the folder's
    // lock.
    warDetails_->setEnabled(false);
    connect(warDetails_, &QAction::triggered, this, [this] {
        if (!clanHistory_) return;
        if (EditWarOfRow(*clanHistory_, *clanWars_, clanWars_->list()->ListIndex(), prompts_, this) &&
            warsWindow_)
            warsWindow_->reload();
    });
    clanWarActions_->addToMenu({warDetails_, VersionRestore::ForList(*clanWars_)->action(),
                                warExchange_->exportAction(), warExchange_->importAction()});
    VersionRestore::ForNotes(txtNotes, store_, prompts_);
}

// Takes the current contents as the saved state that unsaved() compares with, then connects the
// signals that report changes. Filling controls after the connections would run the handlers for
// each value loaded.
void frmMain::watchChanges() {
    savedClanName_ = txtClanName->Text();
    savedClanTag_ = txtCLanTag->Text();
    savedRankTags_ = currentRankTags();
    settledRanks_ = savedRankTags_;
    // Read once, before updateTitle first replaces the window title. Read later, it would already
    // contain the clan and the mark.
    programTitle_ = windowTitle();
    updateTitle();
    for (TextBox* box : {txtClanName, txtCLanTag})
        connect(box, &TextBox::Change, this, &frmMain::updateModified);
    for (TextBox* box : rankBoxes) connect(box, &TextBox::Change, this, &frmMain::updateModified);
    for (ListDocument* list : {members_, clanWars_})
        connect(list, &ListDocument::modifiedChanged, this, &frmMain::updateModified);
    connect(pendingDetails_, &PendingDetails::changed, this, &frmMain::updateModified);
    connect(txtNotes->document(), &QTextDocument::modificationChanged, this, &frmMain::updateModified);
    // modificationChanged fires only when the flag flips, so at the first edit. contentsChanged
    // follows each edit after it and keeps restarting the recovery timer.
    connect(txtNotes->document(), &QTextDocument::contentsChanged, this, &frmMain::updateModified);
    // Every change of a list, not only the first, so that the recovery file follows it.
    for (ListBox* list : {lstMembers, lstClanWars}) {
        OnEveryChange(list->Model(), this, [this] { updateModified(); });
    }

    // The count on the General tab is the roster's size at every moment, not only once the
    // Members tab has been left.
    EntryListModel& roster = lstMembers->Model();
    auto recount = [this] { setMemberCount(lstMembers->ListCount()); };
    connect(&roster, &QAbstractItemModel::rowsInserted, this, recount);
    connect(&roster, &QAbstractItemModel::rowsRemoved, this, recount);
    connect(&roster, &QAbstractItemModel::modelReset, this, recount);
    // The lists were filled before these connections were made, so the first count has to be asked
    // for.
    recount();
    updateModified();
}

// Uses the saved name and tag, so the title follows a Save and not the typing. Without a clan
// folder it is the program's title alone; with a folder "Ravens" and neither name nor tag saved,
// the clan is shown as "Ravens".
void frmMain::updateTitle() {
    QString title = programTitle_;
    if (!clanFolder_.isEmpty()) {
        QString clan = ClanTitle(savedClanName_.trimmed(), savedClanTag_.trimmed());
        if (clan.isEmpty()) clan = QDir(clanFolder_).dirName();
        title = tr("%1 — %2").arg(programTitle_, clan);
    }
    // The desktop's mark of unsaved work: a "*" before the title while there is any.
    setWindowTitle(QStringLiteral("[*]") + title);
}

void frmMain::updateModified() {
    setWindowModified(unsaved().any());
    // Kept a moment after the last change: a crash loses at most that moment's typing.
    if (keepingWork_ && keepsRecovery() && !leaving_) recoveryTimer_.start();
}

// The text fields are compared by content, so typing a letter and deleting it again leaves nothing
// unsaved. Pending member details count as a change to the member list, because only its Save
// writes them.
frmMain::Unsaved frmMain::unsaved() const {
    Unsaved u;
    u.clanName = txtClanName->Text() != savedClanName_;
    u.clanTag = txtCLanTag->Text() != savedClanTag_;
    u.memberList = members_->isModified() || !pendingDetails_->isEmpty();
    for (int i = 0; i < 5; ++i) u.rankTags = u.rankTags || rankBoxes[i]->Text() != savedRankTags_.value(i);
    u.clanWars = clanWars_->isModified();
    u.notes = txtNotes->document()->isModified();
    return u;
}

QStringList frmMain::Unsaved::names() const {
    QStringList n;
    if (clanName) n.append(tr("the clan name"));
    if (clanTag) n.append(tr("the clan tag"));
    // The rank tags are saved with the member list, by the same Save.
    if (memberList) {
        n.append(tr("the member list"));
    } else if (rankTags) {
        n.append(tr("the rank tags"));
    }
    if (clanWars) n.append(tr("the clan wars"));
    if (notes) n.append(tr("the notes"));
    return n;
}

// Needs at least one group, as it takes the last name without a test; both callers make sure of
// that first. Three groups read "the clan name, the clan wars and the notes", and one stands
// alone.
QString frmMain::named(const Unsaved& groups) {
    const QStringList names = groups.names();
    return names.size() == 1
               ? names.first()
               : tr("%1 and %2").arg(names.mid(0, names.size() - 1).join(tr(", ")), names.last());
}

// Returns true when the window may go: nothing was unsaved, the user discarded it, or every group
// was saved. It only asks and saves; removing the recovery file is left to the caller.
bool frmMain::mayClose() {
    const Unsaved u = unsaved();
    if (!u.any()) return true;
    switch (prompts_.saveChanges(this, tr("Save changes to %1 before closing?").arg(named(u)),
                                 tr("Unsaved changes"))) {
        case Prompts::SaveChoice::Discard:
            return true;
        case Prompts::SaveChoice::Cancel:
            return false;
        case Prompts::SaveChoice::Save:
            break;
    }
    // Every unsaved group through the same store calls as its Save button; one that fails keeps
    // the window open, and says so.
    const QStringList failures = saveGroups(u).failures;
    if (failures.isEmpty()) return true;
    prompts_.message(
        this,
        tr("Vorlund stays open, because not everything could be saved.\n\n%1").arg(failures.join("\n\n")),
        tr("Not saved"));
    return false;
}

// Tries each group marked in the argument, and a failure in one does not keep the others from
// being saved. In the result, `saved` marks the groups written, `failures` holds those that were
// not, and `remarks` what the user should know about saves that did succeed.
frmMain::SaveOutcome frmMain::saveGroups(const Unsaved& u) {
    SaveOutcome outcome;
    auto check = [&](bool& saved, const QString& group, const StoreResult& r) {
        if (!r.ok) {
            outcome.failures.append(tr("%1: %2").arg(group, r.error));
            return;
        }
        saved = true;
        if (r.inPlace) {
            outcome.remarks.append(
                tr("%1 was rewritten in place, as the folder %2 does not let Vorlund create "
                   "files: this save could not be made safe against an interruption.")
                    .arg(group, QDir::toNativeSeparators(store_.folder())));
        }
        if (r.backup.state == BackupOutcome::State::Failed)
            outcome.remarks.append(tr("%1: no backup was kept of the version this save replaced: %2.")
                                       .arg(group, r.backup.error));
    };
    // Choosing not to replace a file counts as a failure here, so on closing the window stays open
    // with those changes still in it.
    auto declined = [&](const QString& group, const QString& file) {
        outcome.failures.append(tr("%1: you chose not to replace %2.").arg(group, file));
    };
    Unsaved& saved = outcome.saved;
    if (u.clanName) check(saved.clanName, tr("The clan name"), saveClanName());
    if (u.clanTag) check(saved.clanTag, tr("The clan tag"), saveClanTag());
    if (u.memberList || u.rankTags) {
        if (const std::optional<MembersSaved> result = saveMembers()) {
            // The list is written with the tags even when only they changed, and may fail too.
            bool listSaved = false;
            check(listSaved, tr("The member list"), result->list);
            // Reported as saved only if the list itself had changes. When only a tag changed, the
            // list file is written too, but the outcome names just the rank tags.
            saved.memberList = listSaved && u.memberList;
            check(saved.rankTags, tr("The rank tags"), result->tags);
        } else {
            declined(tr("The member list"), kMembersFile);
        }
    }
    if (u.clanWars) {
        if (const std::optional<StoreResult> result = saveClanWars()) {
            check(saved.clanWars, tr("The clan wars"), *result);
        } else {
            declined(tr("The clan wars"), kClanWarsFile);
        }
    }
    if (u.notes) check(saved.notes, tr("The notes"), saveNotes());
    // Taken after all groups, because saving the members and saving the clan wars can each leave a
    // note.
    if (const QString note = takeHistoryNote(); !note.isEmpty()) outcome.remarks.append(note);
    return outcome;
}

// `saved` refers to savedClanName_ or savedClanTag_ and moves forward only when the write
// succeeded, so after a failure the field still counts as unsaved. The title is built from those
// members and therefore has to be updated last.
StoreResult frmMain::saveGeneral(const QString& key, const TextBox* box, QString& saved) {
    const QString text = box->Text();
    const StoreResult r = store_.WriteSetting(QStringLiteral("General"), key, text);
    if (r.ok) saved = text;
    updateModified();
    updateTitle();
    return r;
}

StoreResult frmMain::saveClanName() {
    return saveGeneral(QStringLiteral("Clan Name"), txtClanName, savedClanName_);
}

StoreResult frmMain::saveClanTag() {
    return saveGeneral(QStringLiteral("Clan Tag"), txtCLanTag, savedClanTag_);
}

// Returns nothing if the user chose not to replace the list file; the tags are then not written
// either. If writing the list fails, the tags are still tried, which is why the two results are
// kept apart.
std::optional<frmMain::MembersSaved> frmMain::saveMembers() {
    std::optional<StoreResult> list = members_->save();
    if (!list) return std::nullopt;
    QList<SettingEntry> ranks;
    QStringList tags;
    for (int i = 0; i < 5; ++i) {
        tags.append(rankBoxes[i]->Text());
        ranks.append({"Members", QString::number(i + 1), tags.last()});
    }
    MembersSaved saved{*list, store_.WriteSettings(ranks)};
    if (saved.tags.ok) savedRankTags_ = tags;
    // After both writes, so that list and tags are on disk before their history. members_->save()
    // only queues the saved version through the callback set in openDatabase.
    recordSaves();
    updateModified();
    return saved;
}

std::optional<StoreResult> frmMain::saveClanWars() {
    std::optional<StoreResult> saved = clanWars_->save();
    recordSaves();
    return saved;
}

StoreResult frmMain::saveNotes() {
    const StoreResult r = store_.SaveNotes(txtNotes->Text());
    // Clears what unsaved() goes by for the notes. After a failed save it is left alone, so
    // closing still asks about them.
    if (r.ok) txtNotes->MarkUnchanged();
    return r;
}

// An item's position equals its box's, as empty tags are added too. The list is rebuilt with
// nothing selected, so editing any rank box drops the rank chosen for the next member.
void frmMain::RefillRanks() {
    txtAddMemberClanTag->Clear();
    for (TextBox* box : rankBoxes) txtAddMemberClanTag->AddItem(box->Text());
    txtAddMemberClanTag->SetListIndex(-1);
}

// The width only ever grows: once widened for 120 members it stays so when the count falls back to
// 9.
void frmMain::setMemberCount(int n) {
    lblNoClanMembers->SetCaption(QString::number(n));
    // The label was laid out for one digit; a larger roster must not lose its leading digits.
    lblNoClanMembers->resize(std::max(lblNoClanMembers->width(), lblNoClanMembers->sizeHint().width()),
                             lblNoClanMembers->height());
}

// The rank chosen stays as it is, so several members of one rank can be added by typing names
// alone.
void frmMain::cmdAddMember_Click() {
    memberActions_->add(MemberEntryText({txtAddMember->Text(), txtAddMemberClanTag->Text()}));
    txtAddMember->SetText(QString());
    // Ready for the next name.
    txtAddMember->setFocus(Qt::OtherFocusReason);
}

// Compares a box with its tag when it was last left, and offers to carry a change into the
// entries. From "Member" to "Recruit", each entry with the rank "Member" is collected with its new
// text, and the user is asked once for all of them. The result is an ordinary unsaved edit of the
// list.
void frmMain::offerRankRename(int box) {
    const QString before = settledRanks_.value(box);
    const QString now = rankBoxes[box]->Text();
    // Settled before the question is asked: the dialog takes the focus from the box, which can
    // emit editingFinished again, and that second call then finds no change. A declined rename is
    // not offered again for the same reason.
    settledRanks_[box] = now;
    // A blank on either side is no rename. Clearing "Member", leaving the box and later typing
    // "Recruit" asks nothing, as the tag settled in between was empty.
    if (before.trimmed().isEmpty() || now.trimmed().isEmpty() || before.trimmed() == now.trimmed()) return;
    EntryHistory::Rows rows;
    QStringList renamed;
    const EntryList& entries = members_->entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString entry = entries.at(i);
        if (!HasRank(entry, before)) continue;
        // `rows` and `renamed` are filled in step: the text at an index belongs to the row at the
        // same index. The list is changed only after the loop, so the row numbers stay right.
        rows.append(static_cast<int>(i));
        renamed.append(WithRank(entry, before, now));
    }
    if (rows.isEmpty()) return;
    const QString text =
        rows.size() == 1 ? tr("1 member has the rank %1. Rename it to %2 in their entry?").arg(before, now)
                         : tr("%1 members have the rank %2. Rename it to %3 in their entries?")
                               .arg(rows.size())
                               .arg(before, now);
    if (prompts_.question(this, text, tr("Rename Rank")))
        members_->history().editRows(rows, renamed, tr("Rename Rank"));
}

void frmMain::cmdDelMember_Click() {
    memberActions_->deleteSelected();
}

void frmMain::cmdAddClanWar_Click() {
    clanWarActions_->add(ClanWarEntryText({txtAddClanWarName->Text(), txtAddClanWarTag->Text()}));
    txtAddClanWarName->SetText(QString());
    txtAddClanWarTag->SetText(QString());
    txtAddClanWarName->setFocus(Qt::OtherFocusReason);
}

void frmMain::cmdDelClanWar_Click() {
    clanWarActions_->deleteSelected();
}

void frmMain::cmdSaveMembers_Click() {
    const std::optional<MembersSaved> saved = saveMembers();
    // The user chose not to replace the file, so nothing was written and there is nothing to
    // report.
    if (!saved) return;
    const auto& [list, tags] = *saved;

    if (list.ok && tags.ok) {
        confirmSave("Members", list);
    } else if (!list.ok) {
        prompts_.message(
            messageParent(),
            tr("Members could not be saved.\n\n%1\n\n%2")
                .arg(list.error, tags.ok
                                     ? tr("The five rank tags were saved.")
                                     : tr("The five rank tags were not saved either: %1").arg(tags.error)),
            tr("Not saved"));
    } else {
        // The list did reach the disk here, so a note about its history belongs in this message as
        // well.
        prompts_.message(
            messageParent(),
            withHistoryNote(
                tr("The member list was saved to %1, but the five rank tags could not be saved.\n\n%2")
                    .arg(kMembersFile, tags.error)),
            tr("Not saved"));
    }
}

void frmMain::cmdSaveClanWar_Click() {
    if (const std::optional<StoreResult> saved = saveClanWars()) reportSave("Clan Wars", *saved);
}

void frmMain::cmdSaveClanName_Click() {
    reportSave("Clan Name", saveClanName());
}

void frmMain::cmdSaveClanTag_Click() {
    reportSave("Clan Tag", saveClanTag());
}

void frmMain::cmdSaveNotes_Click() {
    reportSave("Notes", saveNotes());
}

void frmMain::reportSave(const QString& subject, const StoreResult& result) {
    if (result.ok) {
        confirmSave(subject, result);
        return;
    }
    prompts_.message(messageParent(), tr("%1 could not be saved.\n\n%2").arg(subject, result.error),
                     tr("Not saved"));
}

// A save that succeeded can still carry warnings, and they are added to the one message: a rewrite
// in place, a backup that failed, and the history note, which withHistoryNote uses up.
void frmMain::confirmSave(const QString& subject, const StoreResult& result) {
    QString text = subject + " Succesfully Saved!";
    if (result.inPlace) {
        text += tr("\n\nThe folder %1 does not let Vorlund create files, so the file was rewritten in place: "
                   "this save could not be made safe against an interruption.")
                    .arg(QDir::toNativeSeparators(store_.folder()));
    }
    if (result.backup.state == BackupOutcome::State::Failed)
        text += tr("\n\nNo backup was kept of the version this save replaced: %1.").arg(result.backup.error);
    prompts_.message(messageParent(), withHistoryNote(text), savedTitle());
}

void frmMain::cmdExit_Click() {
    // Exit ends the program: every clan's window goes, each asked about as closing it asks.
    if (windows_) {
        windows_->closeAll();
    } else if (mayClose()) {
        leave();
    }
}

void frmMain::closeEvent(QCloseEvent* e) {
    // The ending was already decided by leave() or keepForNextStart(), so closing the window now
    // must not ask a second time.
    if (leaving_) {
        e->accept();
        return;
    }
    if (!mayClose()) {
        e->ignore();
        return;
    }
    // The program's one window, or the last clan's: closing it by any other means ends the
    // program too.
    e->accept();
    leave();
}

}  // namespace vl
