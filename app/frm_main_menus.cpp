// The main window's menu bar: every command a button or a list offers, and help.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QUrl>

#include "app/clan_folders.h"
#include "app/clan_windows.h"
#include "app/frm_main.h"
#include "app/history_window.h"
#include "app/list_actions.h"
#include "app/list_document.h"
#include "app/list_exchange.h"
#include "app/prompts.h"
#include "app/roster_window.h"
#include "app/shortcuts_window.h"
#include "app/statistics_window.h"
#include "app/war_record.h"
#include "std_controls.h"
#include "tab_control.h"

namespace vl {
namespace {

// Builds the main window's File, Edit, View and Help menus and carries out most of their commands,
// along with the windows those commands open. Each entry goes through addCommand(), which files it
// by name in commands_, and later code finds it there to change its text, check mark or enabled
// state. File and View entries follow the tab shown. Edit commands are routed by focus: canEdit()
// decides whether a text box or a list answers, and runEdit() asks it again before acting. The
// clan commands need windows_, and the window's stored geometry is read and written at the end.
const QString kWindowSection = QStringLiteral("Window");
// The value under this key is the bytes of saveGeometry() as Base64 text. StoredGeometry() decodes
// it and rememberGeometry() encodes it, so a change of format has to be made in both.
const QString kGeometryKey = QStringLiteral("Geometry");

// Gives the platform's own bindings, which can be several or none. addCommand() takes the list
// whole, so an action may answer to more than one key.
QList<QKeySequence> Keys(QKeySequence::StandardKey key) {
    return QKeySequence::keyBindings(key);
}

// mimeData() may return null, hence the test before hasText(). Only the one-line box needs this;
// QPlainTextEdit has canPaste() for the same question.
bool ClipboardHasText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

}  // namespace

// Null until the window is first opened and again after it closes: WA_DeleteOnClose deletes it and
// the QPointer clears itself. The getters that follow work the same way.
ShortcutsWindow* frmMain::shortcutsWindow() const {
    return shortcutsWindow_;
}

RosterWindow* frmMain::rosterWindow() const {
    return rosterWindow_;
}

HistoryWindow* frmMain::historyWindow() const {
    return historyWindow_;
}

StatisticsWindow* frmMain::statisticsWindow() const {
    return statisticsWindow_;
}

WarsWindow* frmMain::warsWindow() const {
    return warsWindow_;
}

// An unknown name gives null. That includes "newClan", "openClan", "openClanWindow" and
// "moveRecords" when windows_ is null, because those entries are then not added.
QAction* frmMain::command(const QString& name) const {
    return commands_.value(name);
}

// `name` serves as both the object name and the key in commands_, so it must be unique: a second
// insert under the same name would replace the first action in the table while both stayed in the
// menu. The menu owns the action. An empty `keys` leaves it without a shortcut.
QAction* frmMain::addCommand(QMenu* menu, const QString& name, const QString& text,
                             const QList<QKeySequence>& keys) {
    auto* a = menu->addAction(text);
    a->setObjectName(name);
    a->setShortcuts(keys);
    commands_.insert(name, a);
    return a;
}

// The four menu objects and the tabs must exist before this runs, since the builders add to the
// menus and read the tab count and captions. The two list exchanges should be set as well, or
// Export and Import start out disabled and stay so until a tab is clicked.
void frmMain::buildMenus() {
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    buildHelpMenu();
}

void frmMain::buildFileMenu() {
    // Called first so that the clan entries stand at the top of the menu. Their handlers use
    // windows_ without testing it, so they may be added only when it is set.
    if (windows_) addClanCommands();
    connect(addCommand(fileMenu_, "saveAll", tr("&Save All"), Keys(QKeySequence::Save)), &QAction::triggered,
            this, &frmMain::saveAll);
    fileMenu_->addSeparator();
    QAction* exportList = addCommand(fileMenu_, "exportList", tr("&Export List…"), {});
    // The exchange is looked up when the action is triggered rather than captured here, so one
    // action serves both lists.
    connect(exportList, &QAction::triggered, this, [this] {
        if (ListExchange* exchange = currentExchange()) exchange->exportList();
    });
    QAction* importList = addCommand(fileMenu_, "importList", tr("&Import List…"), {});
    connect(importList, &QAction::triggered, this, [this] {
        if (ListExchange* exchange = currentExchange()) exchange->importList();
    });
    connect(addCommand(fileMenu_, "openFolder", tr("Open Records &Folder"), {}), &QAction::triggered, this,
            &frmMain::openRecordsFolder);
    if (windows_)
        connect(addCommand(fileMenu_, "moveRecords", tr("&Move These Records to a Folder…"), {}),
                &QAction::triggered, this, &frmMain::moveRecords);
    fileMenu_->addSeparator();
    connect(addCommand(fileMenu_, "quit", tr("&Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}),
            &QAction::triggered, this, &frmMain::cmdExit_Click);
    // Export and import name the list of the tab shown.
    auto follow = [this, exportList, importList] {
        // The pointer doubles as the enabled flag: on a tab without a list it is null and both
        // actions go grey.
        const ListExchange* exchange = currentExchange();
        exportList->setEnabled(exchange);
        importList->setEnabled(exchange);
        const int tab = SSTab1->currentIndex();
        const QString list = tab == kMembersTab    ? tr("Members")
                             : tab == kClanWarsTab ? tr("Clan Wars")
                                                   : QString();
        // With tab index 1 shown the entries read "Export Members…" and "Import into Members…";
        // with index 2 they name Clan Wars. On other tabs `list` is empty and the plain texts
        // return.
        exportList->setText(list.isEmpty() ? tr("&Export List…") : tr("&Export %1…").arg(list));
        importList->setText(list.isEmpty() ? tr("&Import List…") : tr("&Import into %1…").arg(list));
    };
    connect(SSTab1, &TabControl::Click, this, follow);
    // No click has happened yet for the tab shown at the start, so its state is set by hand once.
    follow();
}

void frmMain::buildEditMenu() {
    struct Entry {
        const char* name;
        QString text;
        QList<QKeySequence> keys;
        EditCommand command;
    };
    // Written out so that both keys apply on each platform; the standard Redo binding varies
    // between platforms.
    const QList<QKeySequence> redo{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    const Entry entries[] = {
        {"undo", tr("&Undo"), Keys(QKeySequence::Undo), EditCommand::Undo},
        {"redo", tr("&Redo"), redo, EditCommand::Redo},
        {"cut", tr("Cu&t"), Keys(QKeySequence::Cut), EditCommand::Cut},
        {"copy", tr("&Copy"), Keys(QKeySequence::Copy), EditCommand::Copy},
        {"paste", tr("&Paste"), Keys(QKeySequence::Paste), EditCommand::Paste},
        {"find", tr("&Find…"), Keys(QKeySequence::Find), EditCommand::Find},
    };
    for (const Entry& e : entries) {
        // Splits the menu into Undo and Redo, then Cut, Copy and Paste, then Find. A new entry
        // placed before Cut or Find in the table joins the group above it.
        if (e.command == EditCommand::Cut || e.command == EditCommand::Find) editMenu_->addSeparator();
        QAction* a = addCommand(editMenu_, e.name, e.text, e.keys);
        // The keys belong to the focused list or box, which answers them itself; here they are
        // shown, and work while the menu is open.
        a->setShortcutContext(Qt::WidgetShortcut);
        // Keeps the plain text, because the visible one may be replaced by a list's wording such
        // as "Undo Add". The aboutToShow handler starts from this copy at each opening, so an old
        // wording does not linger.
        a->setData(e.text);
        connect(a, &QAction::triggered, this, [this, command = e.command] { runEdit(command); });
    }
    // The enabled states are worked out only as the menu opens and can be out of date afterwards,
    // which is why runEdit() does not rely on them.
    connect(editMenu_, &QMenu::aboutToShow, this, [this] {
        for (const auto& [name, command] :
             {std::pair{"undo", EditCommand::Undo}, std::pair{"redo", EditCommand::Redo},
              std::pair{"cut", EditCommand::Cut}, std::pair{"copy", EditCommand::Copy},
              std::pair{"paste", EditCommand::Paste}, std::pair{"find", EditCommand::Find}}) {
            QAction* a = commands_.value(name);
            QString text = a->data().toString();
            a->setEnabled(canEdit(command, &text));
            a->setText(text);
        }
    });
}

void frmMain::buildViewMenu() {
    // An action group is exclusive by default, so checking one tab's entry unchecks the one before
    // it.
    auto* tabs = new QActionGroup(this);
    for (int i = 0; i < SSTab1->count(); ++i) {
        // Names and keys count from 1 while tab indexes count from 0: index 2 becomes "tab3" with
        // Alt+3. The key is found by adding to Key_1, which works up to the ninth tab.
        QAction* a = addCommand(viewMenu_, QStringLiteral("tab%1").arg(i + 1), SSTab1->caption(i),
                                {QKeySequence(Qt::ALT | (Qt::Key_1 + i))});
        a->setCheckable(true);
        a->setActionGroup(tabs);
        connect(a, &QAction::triggered, this, [this, i] { SSTab1->setCurrentIndex(i); });
    }
    // Keeps the check mark right when the tab is changed by other means than this menu.
    // setChecked() does not emit triggered(), so this does not lead back into setCurrentIndex().
    auto follow = [this] {
        if (QAction* a = commands_.value(QStringLiteral("tab%1").arg(SSTab1->currentIndex() + 1)))
            a->setChecked(true);
    };
    connect(SSTab1, &TabControl::Click, this, follow);
    follow();

    viewMenu_->addSeparator();
    connect(addCommand(viewMenu_, "rosterTable", tr("&Roster Table"), {QKeySequence(Qt::CTRL | Qt::Key_T)}),
            &QAction::triggered, this, &frmMain::showRosterTable);
    QAction* history = addCommand(viewMenu_, "history", tr("&History"),
                                  // Ctrl+H is Backspace in a text box.
                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)});
    // The lambda drops the signal's `checked` argument. Passed on, it could be taken for a member
    // id; without it the whole history is shown.
    connect(history, &QAction::triggered, this, [this] { showHistory(); });
    // Without the clan database there is no history to show; the roster table shows the list.
    history->setEnabled(false);
    connect(addCommand(viewMenu_, "statistics", tr("&Statistics"),
                       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)}),
            &QAction::triggered, this, &frmMain::showStatistics);
    QAction* wars = addCommand(viewMenu_, "warRecord", tr("&War Record"),
                               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)});
    connect(wars, &QAction::triggered, this, &frmMain::showWarRecord);
    // Starts disabled as History does, since showWarRecord() returns at once while clanHistory_ is
    // null.
    wars->setEnabled(false);
}

// Reads the boxes, not the saved values, so edits not yet saved show in the title. With only a
// name or only a tag, that one stands alone without a space; with neither, the result is empty.
QString frmMain::clanTitle() const {
    const QString name = txtClanName->Text().trimmed();
    const QString tag = txtCLanTag->Text().trimmed();
    return tag.isEmpty() ? name : name.isEmpty() ? tag : name + QLatin1Char(' ') + tag;
}

// One table at most: it is built on the first call, brought forward on later ones, and built anew
// after it was closed. The rank tags and the clan title are passed as callbacks, so the table can
// ask for their current values; the history pointer is the one held when the table is created, and
// may be null.
void frmMain::showRosterTable() {
    if (!rosterWindow_) {
        rosterWindow_ = new RosterWindow({*members_, [this] { return currentRankTags(); }, clanHistory_.get(),
                                          pendingDetails_, store_, prompts_,
                                          [this] {
                                              // Said over the table, which stays in front.
                                              const QScopedValueRollback<QPointer<QWidget>> over(
                                                  messageParent_, rosterWindow_.data());
                                              // Runs the same save as the main window's button.
                                              // The rollback puts messageParent_ back however the
                                              // save ends, so later messages are not tied to this
                                              // table.
                                              cmdSaveMembers_Click();
                                          },
                                          [this] { return clanTitle(); }},
                                         this);
        rosterWindow_->setAttribute(Qt::WA_DeleteOnClose);
        connect(rosterWindow_, &RosterWindow::timelineRequested, this,
                [this](qint64 id, const QString& name) { showHistory(id, name); });
    }
    rosterWindow_->show();
    rosterWindow_->raise();
    rosterWindow_->activateWindow();
}

// With a member, the window is pointed at that member's timeline; without one it reloads, so a
// window already open catches up with changes made since. HistoryWindow takes the history by
// reference, hence the early return when there is none.
void frmMain::showHistory(std::optional<qint64> member, const QString& name) {
    if (!clanHistory_) return;
    if (!historyWindow_) {
        historyWindow_ = new HistoryWindow(*clanHistory_, prompts_, store_, this);
        historyWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (member) {
        historyWindow_->showMember(*member, name);
    } else {
        historyWindow_->reload();
    }
    historyWindow_->show();
    historyWindow_->raise();
    historyWindow_->activateWindow();
}

// Unlike the history and war windows, this one opens without a clan history: it is handed the
// pointer, which may be null, beside the member list.
void frmMain::showStatistics() {
    if (!statisticsWindow_) {
        statisticsWindow_ = new StatisticsWindow(
            {clanHistory_.get(), *members_, [this] { return currentRankTags(); }, store_, prompts_}, this);
        statisticsWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    statisticsWindow_->show();
    statisticsWindow_->raise();
    statisticsWindow_->activateWindow();
}

void frmMain::showWarRecord() {
    if (!clanHistory_) return;
    if (!warsWindow_) {
        warsWindow_ =
            new WarsWindow({*clanHistory_, *clanWars_, prompts_, [this] { return clanTitle(); }}, this);
        warsWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    warsWindow_->show();
    warsWindow_->raise();
    warsWindow_->activateWindow();
}

void frmMain::buildHelpMenu() {
    connect(addCommand(helpMenu_, "shortcuts", tr("&Keyboard Shortcuts"),
                       {QKeySequence(Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_Question)}),
            &QAction::triggered, this, &frmMain::showShortcuts);
    helpMenu_->addSeparator();
    connect(addCommand(helpMenu_, "about", tr("&About Vorlund"), {}), &QAction::triggered, this,
            &frmMain::showAbout);
    connect(addCommand(helpMenu_, "aboutQt", tr("About &Qt"), {}), &QAction::triggered, qApp,
            &QApplication::aboutQt);
}

ListExchange* frmMain::currentExchange() const {
    switch (SSTab1->currentIndex()) {
        case kMembersTab:
            return memberExchange_;
        case kClanWarsTab:
            return warExchange_;
        default:
            return nullptr;
    }
}

// With `wholeTab` the scope is the list's entire tab page, so a text box beside the list counts
// too; otherwise it is the parent widget of the list's context menu. The narrow form reads menu()
// from both ListActions, so both must exist by then.
ListActions* frmMain::focusedList(bool wholeTab) const {
    QWidget* focused = focusWidget();
    if (!focused) return nullptr;
    const std::pair<int, ListActions*> lists[] = {{kMembersTab, memberActions_.get()},
                                                  {kClanWarsTab, clanWarActions_.get()}};
    for (const auto& [tab, actions] : lists) {
        QWidget* scope = wholeTab ? SSTab1->page(tab) : actions->menu()->parentWidget();
        // isAncestorOf() is false for the widget itself, so a focus on the scope is tested
        // separately.
        if (scope && (scope == focused || scope->isAncestorOf(focused))) return actions;
    }
    return nullptr;
}

namespace {

using EditCommand = frmMain::EditCommand;

// The list's own command for `command`; a list has no Cut (Copy, then Delete).
QAction* ListCommand(const ListActions* list, EditCommand command) {
    // `list` must not be null. There is no default case, so the compiler can warn when a command
    // is added to the enum and forgotten here.
    switch (command) {
        case EditCommand::Undo:
            return list->undoAction();
        case EditCommand::Redo:
            return list->redoAction();
        case EditCommand::Copy:
            return list->copyAction();
        case EditCommand::Paste:
            return list->pasteAction();
        case EditCommand::Find:
            return list->findAction();
        case EditCommand::Cut:
            break;
    }
    return nullptr;
}

// A one-line or a many-line text box: the same commands by the same names.
template <class Box>
void RunInBox(Box* box, EditCommand command) {
    switch (command) {
        case EditCommand::Undo:
            return box->undo();
        case EditCommand::Redo:
            return box->redo();
        case EditCommand::Cut:
            return box->cut();
        case EditCommand::Copy:
            return box->copy();
        case EditCommand::Paste:
            return box->paste();
        // Does nothing, as canEdit() refuses Find for both kinds of text box and runEdit() stops
        // before reaching this.
        case EditCommand::Find:
            return;
    }
}

}  // namespace

QLineEdit* frmMain::focusedLine(EditCommand command) const {
    auto* line = qobject_cast<QLineEdit*>(focusWidget());
    // An example: the focus is in the box for a new member's name and nothing has been typed, so
    // the box has no Undo. The result is null and Undo goes to the member list. Once something is
    // typed, the box keeps Undo for itself.
    const bool passesOn = line && ((command == EditCommand::Undo && !line->isUndoAvailable()) ||
                                   (command == EditCommand::Redo && !line->isRedoAvailable()));
    // A box outside the lists' tabs is returned even with nothing to undo; canEdit() then reports
    // Undo as unavailable.
    return passesOn && focusedList(true) ? nullptr : line;
}

// Asks in a fixed order: a one-line box, a many-line box, then a list. runEdit() goes through the
// same order, and the two must stay in step or a command could be enabled for one target and run
// on another. `text` is changed only for a list's Undo and Redo; otherwise the caller's wording
// stands.
bool frmMain::canEdit(EditCommand command, QString* text) const {
    if (QLineEdit* line = focusedLine(command)) {
        // QLineEdit does not copy or cut text that its echo mode hides, so a selection counts only
        // in Normal mode.
        const bool selected = line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
        switch (command) {
            case EditCommand::Undo:
                return line->isUndoAvailable();
            case EditCommand::Redo:
                return line->isRedoAvailable();
            case EditCommand::Cut:
                return !line->isReadOnly() && selected;
            case EditCommand::Copy:
                return selected;
            case EditCommand::Paste:
                return !line->isReadOnly() && ClipboardHasText();
            case EditCommand::Find:
                return false;
        }
    }
    if (auto* box = qobject_cast<QPlainTextEdit*>(focusWidget())) {
        switch (command) {
            case EditCommand::Undo:
                return box->document()->isUndoAvailable();
            case EditCommand::Redo:
                return box->document()->isRedoAvailable();
            case EditCommand::Cut:
                return !box->isReadOnly() && box->textCursor().hasSelection();
            case EditCommand::Copy:
                return box->textCursor().hasSelection();
            case EditCommand::Paste:
                return box->canPaste();
            case EditCommand::Find:
                return false;
        }
    }
    // Undo and Redo answer anywhere on a list's tab, as its keys do; the rest on the list itself.
    const bool history = command == EditCommand::Undo || command == EditCommand::Redo;
    // The scope depends on the command: with the focus in a box on a list's tab, Undo may reach
    // the list but Copy may not.
    const ListActions* list = focusedList(history);
    QAction* own = list ? ListCommand(list, command) : nullptr;
    if (!own) return false;
    // "Undo Add", as the list's own menu says it.
    if (text && history) *text = QLatin1Char('&') + own->text();
    return own->isEnabled();
}

void frmMain::runEdit(EditCommand command) {
    // This test also guards the last branch below: when neither kind of text box has the focus, it
    // passes only if focusedList() found a list with such a command, so the pointer given to
    // ListCommand() is not null.
    if (!canEdit(command)) return;
    if (QLineEdit* line = focusedLine(command)) {
        RunInBox(line, command);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(focusWidget())) {
        RunInBox(box, command);
    } else if (QAction* own = ListCommand(
                   focusedList(command == EditCommand::Undo || command == EditCommand::Redo), command)) {
        own->trigger();
    }
}

void frmMain::saveAll() {
    // Taken once before saving, so saveGroups() gets exactly the groups that held changes when the
    // command was given.
    const Unsaved u = unsaved();
    if (!u.any()) {
        prompts_.message(this, tr("Everything is saved already."), savedTitle());
        return;
    }
    const SaveOutcome outcome = saveGroups(u);
    QStringList parts;
    if (outcome.saved.any()) parts.append(tr("Saved %1.").arg(named(outcome.saved)));
    if (!outcome.failures.isEmpty())
        parts.append(tr("Not saved:\n%1").arg(outcome.failures.join(QLatin1Char('\n'))));
    parts += outcome.remarks;
    // One message covers the whole run. If the member list is saved and the notes fail, it reads
    // "Saved the member list.", a blank line, then "Not saved:" with the reasons. A single failure
    // is enough to make the title "Not saved".
    prompts_.message(this, parts.join(QStringLiteral("\n\n")),
                     outcome.failures.isEmpty() ? savedTitle() : tr("Not saved"));
}

void frmMain::addClanCommands() {
    connect(addCommand(fileMenu_, "newClan", tr("&New Clan…"), Keys(QKeySequence::New)), &QAction::triggered,
            this, &frmMain::newClan);
    // Both Open entries lead to openClan(); the flag alone decides whether this window changes its
    // clan or another one opens.
    connect(addCommand(fileMenu_, "openClan", tr("&Open Clan…"), Keys(QKeySequence::Open)),
            &QAction::triggered, this, [this] { openClan(false); });
    connect(addCommand(fileMenu_, "openClanWindow", tr("Open Clan in New &Window…"),
                       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}),
            &QAction::triggered, this, [this] { openClan(true); });
    QMenu* recent = fileMenu_->addMenu(tr("Open &Recent"));
    recent->setObjectName(QStringLiteral("recentClans"));
    // Read when it opens, not at the window's start: another window may have opened a clan since,
    // and each entry reads its clan's settings.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
    fileMenu_->addSeparator();
}

namespace {

// A folder name for a clan's name: what a file manager shows well and no path can be read into.
QString FolderNameFor(const QString& clan) {
    // Slashes, backslashes and control characters each become a hyphen, so the name stays a single
    // path component. For example, "../A/B" first becomes "..-A-B" and ends as "-A-B".
    QString name;
    for (const QChar c : clan)
        name.append(c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
                        ? QLatin1Char('-')
                        : c);
    // Leading dots go after the trim, so that a dot behind a space is caught too. They would hide
    // the folder on Unix, and "." or ".." would mean another folder. A name made only of dots ends
    // up empty and becomes "Clan".
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Clan") : name;
}

// Where the user keeps clans unless they choose otherwise.
QString ClansFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Vorlund"));
}

}  // namespace

// Cancelling either question leaves everything as it was. The clan is created on disk before the
// window turns to it, so if that fails the window stays with its present clan.
void frmMain::newClan() {
    const QString title = tr("New Clan");
    const QString name = prompts_.askText(this, title, tr("The new clan's name:"), {});
    if (name.isEmpty()) return;
    const QString folder = chooseClanFolder(tr("Where to Keep %1").arg(name), name);
    if (folder.isEmpty()) return;
    const ClanPlaces& places = windows_->places();
    const StoreResult made = places.createClan(folder, name);
    if (!made.ok) {
        prompts_.message(this, tr("The clan could not be made.\n%1").arg(made.error), title);
        return;
    }
    windows_->switchTo(this, places.placeOf(folder));
}

QString frmMain::chooseClanFolder(const QString& title, const QString& clanName) {
    const QString clans = ClansFolder();
    QDir().mkpath(clans);  // where the chooser starts
    const QString chosen = prompts_.chooseFolder(this, title, clans);
    if (chosen.isEmpty()) return {};
    // An empty folder the user made for the clan is its folder; anywhere else the clan gets a
    // folder of its own, named after it.
    const QString folder = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    // isEmpty() alone would not tell a missing folder from an empty one, so exists() is asked too.
    // Hidden and system entries count: a folder holding only a dotfile is not empty and gets a
    // subfolder.
    const bool empty = QDir(folder).exists() && QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                                     QDir::Hidden | QDir::System);
    // Two empty folders are still not taken as they are: the common clans folder, which would
    // otherwise become one clan's own, and a folder whose placeOf() is empty, which stands for the
    // first clan.
    if (empty && folder != QDir::cleanPath(clans) && !windows_->places().placeOf(folder).isEmpty())
        return folder;
    const QString base = QDir(folder).filePath(FolderNameFor(clanName));
    QString inside = base;
    // If "Night Owls" exists, "Night Owls 2" is tried, then "Night Owls 3", so the path returned
    // did not exist when it was checked. It is only a path; the folder is not created here.
    for (int n = 2; QFileInfo::exists(inside); ++n) inside = base + QStringLiteral(" %1").arg(n);
    return inside;
}

void frmMain::moveRecords() {
    const QString title = tr("Move These Records");
    // The move goes ahead only while this copy holds the records' folder, so that files another
    // copy is working on are not moved from under it.
    if (!keepsRecovery()) {
        prompts_.message(this, tr("Another copy of Vorlund is working on these records. Close it first."),
                         title);
        return;
    }
    // Used only to name the new folder. It comes from the saved name, not the box; if that is
    // blank, the present folder's name serves, or "Clan" for the first clan, which has no folder
    // name to borrow.
    QString name = savedClanName_.trimmed();
    if (name.isEmpty()) name = clanFolder_.isEmpty() ? tr("Clan") : QDir(clanFolder_).dirName();
    const QString folder = chooseClanFolder(title, name);
    if (folder.isEmpty()) return;
    windows_->moveClan(this, folder);
}

void frmMain::openClan(bool newWindow) {
    const QString title = newWindow ? tr("Open Clan in New Window") : tr("Open Clan");
    // Starts the chooser one level above the present clan's folder, where its neighbours are
    // likely to be: for "Vorlund/Night Owls" that is "Vorlund".
    const QString start = clanFolder_.isEmpty() ? ClansFolder() : QFileInfo(clanFolder_).absolutePath();
    const QString chosen = prompts_.chooseFolder(this, title, start);
    if (chosen.isEmpty()) return;
    const ClanPlaces& places = windows_->places();
    const QString folder = places.placeOf(chosen);
    // An empty result from placeOf() is not an error but the first clan, so it skips this check
    // and is opened like any other.
    if (!folder.isEmpty() && !ClanPlaces::HoldsAClan(folder)) {
        prompts_.message(this,
                         tr("%1 holds no clan's records. To start a clan there, choose New Clan.")
                             .arg(QDir::toNativeSeparators(chosen)),
                         title);
        return;
    }
    if (newWindow) {
        windows_->open(folder);
    } else {
        windows_->switchTo(this, folder);
    }
}

void frmMain::fillRecentMenu(QMenu* menu) {
    // The menu is filled again at each opening, so the old entries have to go first; clear() also
    // deletes the actions the menu owns.
    menu->clear();
    int n = 0;
    for (const ClanPlaces::Recent& r : windows_->places().recent()) {
        QString clan = ClanTitle(r.name.trimmed(), r.tag.trimmed());
        // A clan with neither name nor tag is shown by its folder's name, or as the first clan
        // when it has no folder.
        if (clan.isEmpty()) clan = r.folder.isEmpty() ? tr("The first clan") : QDir(r.folder).dirName();
        const QString where =
            r.folder.isEmpty() ? tr("beside the program") : QDir::toNativeSeparators(r.folder);
        // Both values go in through one arg() call, so a clan name that contains "%2" is not
        // mistaken for a place marker.
        QString text = tr("%1 — %2").arg(clan, where);
        if (r.missing) text = tr("%1 (missing)").arg(text);
        // Numbered from 1 to 9 and then 0, each number its mnemonic; an ampersand of the name stays one.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The tenth entry gets 0 and the eleventh 1 again, sharing its mnemonic with the first.
        // The text is inserted last, so percent signs in a clan's name are left alone.
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n % 10).arg(text));
        a->setCheckable(true);
        a->setChecked(r.folder == clanFolder_);
        a->setEnabled(!r.missing);
        // A copy for the handler, which runs long after the loop and its reference `r` are gone.
        const QString folder = r.folder;
        connect(a, &QAction::triggered, this, [this, folder] {
            // A click on the clan shown checks nothing off.
            if (QAction* clicked = qobject_cast<QAction*>(sender()))
                clicked->setChecked(folder == clanFolder_);
            if (folder != clanFolder_) windows_->switchTo(this, folder);
        });
    }
    // A disabled line stands in for the list, so the submenu does not open empty.
    if (n == 0) menu->addAction(tr("No clans opened yet"))->setEnabled(false);
}

void frmMain::openRecordsFolder() {
    const QString folder = store_.folder();
    // fromLocalFile() escapes characters such as "#" that would otherwise cut a path short when
    // read as a URL.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        prompts_.message(this,
                         tr("The records folder %1 could not be opened: no file manager answered.")
                             .arg(QDir::toNativeSeparators(folder)),
                         tr("Open Records Folder"));
    }
}

void frmMain::showShortcuts() {
    if (!shortcutsWindow_) {
        shortcutsWindow_ = new ShortcutsWindow(this);
        shortcutsWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Gathered afresh on each call, even for a window already open, so it shows the actions as
    // they are now. Both lists' actions must exist, since their context menus are read too.
    QList<ShortcutsWindow::Group> groups;
    for (QMenu* menu : {fileMenu_, editMenu_, viewMenu_, helpMenu_})
        groups.append({menu->title(), menu->actions()});
    groups.append({tr("Member list"), memberActions_->menu()->actions()});
    groups.append({tr("Clan war list"), clanWarActions_->menu()->actions()});
    shortcutsWindow_->setGroups(groups);
    shortcutsWindow_->show();
    shortcutsWindow_->raise();
    shortcutsWindow_->activateWindow();
}

void frmMain::showAbout() {
    if (!aboutBox_) {
        auto* box =
            new QMessageBox(QMessageBox::NoIcon, tr("About Vorlund"), QString(), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("aboutVorlund"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setIconPixmap(windowIcon().pixmap(64, 64));
        box->setTextFormat(Qt::RichText);
        // The box shows rich text, so the folder is escaped; a "<" or "&" in its path would
        // otherwise be read as markup. The two Qt versions may differ: the first is the one
        // compiled against, the second the one loaded at run time.
        box->setText(
            tr("<h3>Vorlund %1</h3><p>Keeps a game clan's roster, rank tags, clan wars and notes.</p>"
               "<p>Licensed under the GNU General Public License, version 3 or later.</p>"
               "<p>Records folder:<br>%2</p><p>Built with Qt %3, running on Qt %4.</p>")
                .arg(QStringLiteral(VORLUND_VERSION),
                     QDir::toNativeSeparators(store_.folder()).toHtmlEscaped(),
                     QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion())));
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Together with show() instead of exec(), this lets the user go on working while the box
        // is open.
        box->setWindowModality(Qt::NonModal);
        aboutBox_ = box;
    }
    aboutBox_->show();
    aboutBox_->raise();
    aboutBox_->activateWindow();
}

// A missing setting gives empty bytes, which placeOnScreen() takes to mean that no place was
// stored.
QByteArray frmMain::StoredGeometry(const SettingsSnapshot& settings) {
    return QByteArray::fromBase64(settings.value(kWindowSection, kGeometryKey).toLatin1());
}

void frmMain::placeOnScreen() {
    // Where the user left it last time; the designed place the first time, or when that place
    // is no longer on any screen.
    if (storedGeometry_.isEmpty() || !restoreGeometry(storedGeometry_)) Form::placeOnScreen();
}

void frmMain::rememberGeometry() {
    // Before loading and after unloading, the window's size and position are not the user's choice
    // and must not replace the stored ones.
    if (!isLoaded() || isUnloaded()) return;
    const QByteArray now = saveGeometry();
    if (now == storedGeometry_) return;
    // Nothing is written for a window left as it opened: a user who never moved it keeps a
    // settings file without a key of ours.
    const bool asOpened = storedGeometry_.isEmpty() && !isMaximized() && size() == designedSize() &&
                          (pos() - CentredPosition(designedSize())).manhattanLength() < 64;
    // The offset from the centre is the horizontal and vertical distance added together: 30 and 20
    // make 50, which counts as not moved, while 40 and 24 make 64, which counts as moved. Once a
    // geometry is stored this exception no longer applies, so moving the window back to the centre
    // is saved like any other move.
    if (asOpened) return;
    // The stored copy changes only when the write succeeds; after a failure the next call still
    // sees a difference and tries again.
    if (store_.WriteSetting(kWindowSection, kGeometryKey, QString::fromLatin1(now.toBase64())).ok)
        storedGeometry_ = now;
}

}  // namespace vl
