/*
 * Builds forms from small JSON designs and checks where their controls end up and how bad designs
 * or names are handled. Design bytes go through Form::FromDesign, while the death test also opens
 * designs by path; Load is called before a control is looked up or measured. Positions and sizes
 * in a design are in twips, 15 to the pixel. Two kinds of lookup are told apart: findControl gives
 * null for an unknown name, whereas control and timer end the process and so run under
 * EXPECT_DEATH.
 */
#include "form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>

#include "tab_control.h"

namespace vl {
namespace {

// A design with a three-tab control and one label placed by the case.
QByteArray DesignWithLabel(const QJsonObject& placement) {
    QJsonObject label{{"kind", "Label"}, {"name", "lblName"}, {"caption", "Name:"}, {"left", 240},
                      {"top", 900},      {"width", 975},      {"height", 255}};
    // Inserting a key that is already there replaces its value, so a placement could also override
    // the label's position or size.
    for (auto it = placement.begin(); it != placement.end(); ++it) label.insert(it.key(), it.value());
    const QJsonObject tabs{{"kind", "TabControl"},
                           {"name", "SSTab1"},
                           {"left", 120},
                           {"top", 120},
                           {"width", 6855},
                           {"height", 4335},
                           {"tabs", QJsonArray{"General", "Members", "Notes"}},
                           {"tabsPerRow", 3},
                           {"tabHeight", 295}};
    // A named control without pages, so a case can give it as the container and expect the label
    // on the form instead.
    const QJsonObject caption{{"kind", "Label"}, {"name", "lblTitle"}, {"caption", "Vorlund"}};
    const QJsonObject design{{"name", "frmTest"},
                             {"clientWidth", 7095},
                             {"clientHeight", 5025},
                             {"controls", QJsonArray{tabs, caption, label}}};
    return QJsonDocument(design).toJson();
}

TEST(Form, ControlsLandOnTheirTabOrElseOnTheForm) {
    // Page indexes run from 0 to 2, so -1 cannot be confused with a real page.
    constexpr int kForm = -1;
    struct Case {
        const char* name;
        QJsonObject placement;
        int page;  // the tab whose page holds the label, or kForm
    };
    const Case cases[] = {
        {"no container", {}, kForm},
        {"first tab", {{"container", "SSTab1"}, {"tab", 0}}, 0},
        {"last tab", {{"container", "SSTab1"}, {"tab", 2}}, 2},
        {"tab past the last", {{"container", "SSTab1"}, {"tab", 5}}, kForm},
        {"negative tab", {{"container", "SSTab1"}, {"tab", -1}}, kForm},
        {"container of no such name", {{"container", "SSTab9"}, {"tab", 0}}, kForm},
        {"container that is no tab control", {{"container", "lblTitle"}, {"tab", 0}}, kForm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Form> form = Form::FromDesign(DesignWithLabel(c.placement));
        form->Load();
        QWidget* label = form->findControl("lblName");
        ASSERT_NE(label, nullptr);
        auto* tabs = form->findControl<TabControl>("SSTab1");
        ASSERT_NE(tabs, nullptr);
        // On a tab the parent must be the page widget, not the tab control around it.
        EXPECT_EQ(label->parentWidget(), c.page == kForm ? form.get() : tabs->page(c.page));
        // 240 and 900 twips at 15 to the pixel, from the corner of whatever holds it.
        EXPECT_EQ(label->pos(), QPoint(16, 60));
        // A control built without a parent would be a window of its own and appear in this list.
        // The form of the previous round must be gone as well, which its unique_ptr ensures.
        EXPECT_EQ(QApplication::topLevelWidgets(), QWidgetList{form.get()});
    }
}

// A window's own design and the names its code looks up are the program's, not the user's: a
// mistake in either stops the program with the name in the message.
TEST(Form, AMissingDesignOrNameStopsTheProgramNamingIt) {
    // In this style the child process starts the test binary afresh and runs this test up to the
    // death check, instead of carrying on from a bare fork. The child therefore makes a temporary
    // folder of its own, and the patterns below match the file name without its folder.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notJson = dir.filePath("broken_design.json");
    const QString notAnObject = dir.filePath("list_design.json");
    // The first text breaks off inside an object and fails to parse; the second parses, but its
    // top level is a list.
    for (const auto& [file, bytes] :
         {std::pair{notJson, QByteArray("{\"name\": ")}, std::pair{notAnObject, QByteArray("[]")}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The returned pointer is a temporary that lives to the end of the full expression, so the
    // form is still there during the lookup chained to it.
    const auto loaded = [] {
        std::unique_ptr<Form> form = Form::FromDesign(DesignWithLabel({}));
        form->Load();
        return form;
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* message;
    };
    const Case cases[] = {
        {"design resource missing", [] { Form(":/vorlund/frmNoSuch.json").Load(); },
         ":/vorlund/frmNoSuch\\.json"},
        {"design not JSON", [&] { Form(notJson).Load(); }, "broken_design\\.json"},
        {"design not a JSON object", [&] { Form(notAnObject).Load(); }, "list_design\\.json"},
        {"control of no such name", [&] { loaded()->control("lblNoSuch"); }, "control named \"lblNoSuch\""},
        {"control of another kind", [&] { loaded()->control<TabControl>("lblName"); },
         "control named \"lblName\" of kind vl::TabControl"},
        {"timer of no such name", [&] { loaded()->timer("Timer1"); }, "timer named \"Timer1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The act runs in a child process, so its end leaves this loop free to go on. The message
        // is a regular expression looked for in the child's error output, hence the escaped dots.
        EXPECT_DEATH(c.act(), c.message);
    }
}

// Unlike a design opened by path, unusable bytes must give a form without the label, not end the
// process.
TEST(Form, DesignBytesOfAnyKindBuildAFormWithoutStopping) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"no bytes", QByteArray()},
        {"not JSON", QByteArray("\x01{{")},
        {"a JSON list", QByteArray("[1, 2]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Form> form = Form::FromDesign(c.bytes);
        form->Load();
        EXPECT_EQ(form->findControl("lblName"), nullptr);
    }
}

TEST(Form, ASizableFormMovesAndGrowsWhatFollowsItsEdges) {
    const QJsonObject box{{"kind", "TextBox"},
                          {"name", "txtBox"},
                          {"left", 150},
                          {"top", 150},
                          {"width", 1500},
                          {"height", 300},
                          {"anchor", QJsonArray{"left", "top", "right"}}};
    const QJsonObject corner{{"kind", "Label"},
                             {"name", "lblCorner"},
                             {"left", 3000},
                             {"top", 3000},
                             {"width", 600},
                             {"height", 255},
                             {"anchor", QJsonArray{"right", "bottom"}}};
    const QJsonObject fixed{{"kind", "Label"},
                            {"name", "lblFixed"},
                            {"left", 150},
                            {"top", 600},
                            {"width", 600},
                            {"height", 255},
                            {"anchor", QJsonArray{"left", "top"}}};
    const QJsonObject design{{"name", "frmSizable"},
                             {"clientWidth", 4500},
                             {"clientHeight", 3600},
                             {"sizable", true},
                             {"controls", QJsonArray{box, corner, fixed}}};
    const std::unique_ptr<Form> form = Form::FromDesign(QJsonDocument(design).toJson());
    form->Load();
    EXPECT_EQ(form->size(), QSize(300, 240));
    EXPECT_EQ(form->minimumSize(), QSize(300, 240));
    // The form grows by 40 pixels across and 60 down. The text box, held left and right, widens
    // from 100 to 140; the corner label moves from (200, 200) to (240, 260); the fixed label stays
    // put.
    form->resize(340, 300);
    form->show();
    // A hidden widget may get its resize event as late as when it is shown, so the geometry is
    // read after that.
    QApplication::processEvents();
    EXPECT_EQ(form->control("txtBox")->geometry(), QRect(10, 10, 140, 20));
    EXPECT_EQ(form->control("lblCorner")->geometry(), QRect(240, 260, 40, 17));
    EXPECT_EQ(form->control("lblFixed")->geometry(), QRect(10, 40, 40, 17));
}

}  // namespace
}  // namespace vl
