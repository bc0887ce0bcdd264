/*
 * Drives a real main window for tests, as a user would, over a temporary folder. open() builds the
 * window on a store made from folder_ and settingsFile_, so files and paths are set up first. The
 * helpers that find, click and read controls need that window open. What it says or asks is
 * recorded in prompts_, which tests reach through the references below.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "app/control_kinds.h"
#include "app/frm_main.h"
#include "controls/button/button.h"
#include "fs_helpers.h"
#include "std_controls.h"
#include "tab_control.h"
#include "test_prompts.h"

namespace vl {

using test::Message;
using test::ReadBytes;
using test::WriteBytes;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterControlKinds(); }
    void TearDown() override { form_.reset(); }

    ClanStore store() const { return ClanStore(folder_, settingsFile_); }
    QString path(const QString& name) const { return QDir(folder_).filePath(name); }

    // The returned reference ends with the next open() or form_.reset().
    frmMain& open() {
        form_.reset();  // a window still open would hold the records' folder
        form_ = std::make_unique<frmMain>(store(), prompts_);
        form_->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return *form_;
    }

    // A missing control records a failure but still returns null, which the helpers below would
    // dereference.
    template <class T>
    T* ctl(const char* name) {
        T* w = form_->findControl<T>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void showTab(int i) {
        ctl<TabControl>("SSTab1")->setCurrentIndex(i);
        QApplication::processEvents();
    }
    // The button must be visible, so its tab has to be shown first.
    void click(const char* button) {
        auto* b = ctl<Button>(button);
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    QStringList items(const char* list) { return ctl<ListBox>(list)->Items(); }
    QStringList rankChoices() {
        auto* d = ctl<DropDownList>("txtAddMemberClanTag");
        QStringList out;
        for (int i = 0; i < d->ListCount(); ++i) out << d->List(i);
        return out;
    }

    // Stays ahead of folder_ and settingsFile_, which are initialised from it.
    QTemporaryDir dir_;
    // Where the window's store keeps its records; a test may move them before open().
    QString folder_ = dir_.path();
    QString settingsFile_ = dir_.filePath("settings.ini");
    // Declared before the window, which asks through it until it is gone.
    test::RecordingPrompts prompts_;
    std::vector<Message>& messages_ = prompts_.messages;
    std::vector<Message>& questions_ = prompts_.questions;
    bool& answer_ = prompts_.answer;
    int& exits_ = prompts_.exits;
    std::unique_ptr<frmMain> form_;
};

}  // namespace vl
