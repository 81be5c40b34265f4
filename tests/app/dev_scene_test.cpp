// The development scene played headless through its buttons, as a player would in the window.
#include "app/app.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DevScene, ButtonsCountSwitchLanguageAndShowTheLoadingOverlayForTwoSeconds) {
    AppOptions o;
    o.headless = true;
    // Starts in Korean so that the language button has a visible change to make, to "en".
    o.lang = "ko";
    o.scene = "DevScene";
    App app(o);
    ASSERT_EQ(app.error(), "");
    Engine& e = app.engine();
    e.runFor(0.5);
    Scene& s = *e.scene();
    auto* counter = s.findComponent<UIText>("Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(e.touch("bt_ok"), TouchResult::Clicked);
    EXPECT_EQ(e.touch("bt_ok"), TouchResult::Clicked);
    // Two touches, hence 2: the counter goes up once for each.
    EXPECT_EQ(counter->text(), e.language().text("dev_counter") + " 2");
    // A disabled button answers with its own result, distinct from the Blocked of a covered one.
    EXPECT_EQ(e.touch("bt_disabled"), TouchResult::Disabled);

    auto* title = s.findComponent<UIText>("Title");
    // Held as a copy, because the title's text is replaced when the language changes.
    std::string korean = title->text();
    EXPECT_EQ(e.touch("bt_lang"), TouchResult::Clicked);
    EXPECT_EQ(e.language().locale(), "en");
    EXPECT_NE(title->text(), korean);

    Node* overlay = s.find("Loading");
    EXPECT_EQ(e.touch("bt_loading"), TouchResult::Clicked);
    EXPECT_TRUE(overlay->activeInHierarchy());
    EXPECT_EQ(e.touch("bt_ok"), TouchResult::Blocked);  // the overlay's dim layer covers the buttons
    // The two waits bracket the two seconds: the overlay is still up at 1.9 s and gone at 2.1 s.
    e.runFor(1.9);
    EXPECT_TRUE(overlay->activeInHierarchy());
    e.runFor(0.2);
    EXPECT_FALSE(overlay->activeInHierarchy());
    EXPECT_EQ(e.touch("bt_ok"), TouchResult::Clicked);
}

TEST(DevScene, TheBackKeyEndsTheProgram) {
    AppOptions o;
    o.headless = true;
    o.scene = "DevScene";
    App app(o);
    Engine& e = app.engine();
    e.runFor(0.2);
    e.pressBack();
    // A single frame after the key press has to be enough for the program to be quitting.
    e.step();
    EXPECT_TRUE(e.quitting());
}

}  // namespace
}  // namespace velmora
