#include "platform/form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "platform/tab_control.h"

namespace vl {
namespace {

// A design with a three-tab control and one label placed by the case.
QByteArray DesignWithLabel(const QJsonObject& placement) {
    QJsonObject label{{"kind", "Label"}, {"name", "lblName"}, {"caption", "Name:"}, {"left", 240},
                      {"top", 900},      {"width", 975},      {"height", 255}};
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
    const QJsonObject caption{{"kind", "Label"}, {"name", "lblTitle"}, {"caption", "Vorlund"}};
    const QJsonObject design{{"name", "frmTest"},
                             {"clientWidth", 7095},
                             {"clientHeight", 5025},
                             {"controls", QJsonArray{tabs, caption, label}}};
    return QJsonDocument(design).toJson();
}

TEST(Form, ControlsLandOnTheirTabOrElseOnTheForm) {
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
        QWidget* label = form->control("lblName");
        ASSERT_NE(label, nullptr);
        auto* tabs = form->control<TabControl>("SSTab1");
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(label->parentWidget(), c.page == kForm ? form.get() : tabs->page(c.page));
        // 240 and 900 twips at 15 to the pixel, from the corner of whatever holds it.
        EXPECT_EQ(label->pos(), QPoint(16, 60));
        EXPECT_EQ(QApplication::topLevelWidgets(), QWidgetList{form.get()});
    }
}

}  // namespace
}  // namespace vl
