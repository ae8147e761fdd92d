// The screens' rules on the smallest scenes that show them: loop bounds of the level buttons, a
// one-weapon carousel, the sound button's odd stored values, and the pause panel's edges.
#include "MenuFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "menus/UILevels.h"
#include "menus/UIPlayPauseExit.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"

#include <string>

namespace {

using game::PPs;
using menutest::MenuTest;

// A level-selection panel with `buttons` level buttons, every one bound and non-interactable.
std::string LevelsScene(int buttons) {
    // The nesting must stay in step with the test below, which reaches the buttons through
    // Panel/Holder/btnb/btnb: the inner of the two objects named btnb is the container, and its
    // children are the level buttons in order.
    std::string list;
    for (int i = 1; i <= buttons; ++i) {
        // The comma goes before each entry but the first, so the joined list is valid JSON with no
        // trailing comma.
        if (i > 1) list += ",";
        list += R"({"name": "L)" + std::to_string(i) + R"(", "components": [{"type": "Image"},
            {"type": "Button", "interactable": false}]})";
    }
    return R"({"scene": "Test", "objects": [{"name": "Panel", "components": [{"type": "UILevels",
        "levelLock": "textures/ui/icon_lock.png"}], "children": [{"name": "Holder", "children": [
        {"name": "btnb", "children": [{"name": "btnb", "children": [)" +
           list + "]}]}]}]}]}";
}

TEST_F(MenuTest, LevelButtonsOpenUpToTheHighestLevelAndLeaveASixteenthAlone) {
    struct Case {
        int highest, buttons, open;
    };
    // The rows cover the lowest progress (only L1 open), full progress with one button too many, a
    // middle value, and fewer buttons than open levels. In the last row the highest level is 15
    // but there are 4 buttons, so the panel has to stop at the children it really has.
    for (const Case c : {Case{1, 15, 1}, Case{15, 16, 15}, Case{9, 15, 9}, Case{15, 4, 4}}) {
        SCOPED_TRACE(std::to_string(c.highest) + " of " + std::to_string(c.buttons));
        Fresh();
        // The highest level is shared static state, so each row sets it before its scene is loaded
        // and stepped.
        game::GameLoader::MaxLevel = c.highest;
        ASSERT_TRUE(h->LoadText(LevelsScene(c.buttons)));
        h->Step();
        engine::GameObject* container = h->Find("Panel/Holder/btnb/btnb");
        // The picture is compared with the lock sprite the panel itself loaded, so the test does
        // not depend on how sprites are looked up by path.
        const engine::Sprite& lock = h->Find("Panel")->GetComponent<game::UILevels>()->levelLock;
        for (int i = 0; i < c.buttons; ++i) {
            engine::GameObject* b = container->GetChild(i);
            // Child i is level i + 1. With a highest level of 9, child 8 (level 9) is open and
            // child 9 (level 10) is locked.
            const bool open = i < c.open;
            EXPECT_EQ(b->GetComponent<engine::Button>()->interactable, open) << i;
            // Past the level count a button keeps its own picture, open or not.
            EXPECT_EQ(b->GetComponent<engine::Image>()->sprite == lock,
                      !open && i < PPs::TOTAL_LEVEL)
                << i;
        }
    }
}

// With a single weapon the first position is also the last, so both step buttons must be off while
// Select stays on.
TEST_F(MenuTest, ACarouselOfOneWeaponCannotStep) {
    Fresh();
    // The pistol starts inactive on purpose: finding it active after one frame shows that the
    // panel switched it on.
    ASSERT_TRUE(h->LoadText(R"({"scene": "Test", "objects": [
        {"name": "Prev", "components": [{"type": "Button"}]}, {"name": "Next", "components": [{"type": "Button"}]},
        {"name": "Select", "components": [{"type": "Button"}]},
        {"name": "Reward", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Weapons", "children": [{"name": "Pistol", "active": false}]},
        {"name": "Panel", "components": [{"type": "UIWeaponSelection", "weaponParantObj": "@Weapons",
          "btnPrev": "@Prev#Button", "btnNxt": "@Next#Button", "btnselection": "@Select#Button",
          "btnreward": "@Reward#Button"}]}]})"));
    h->Step();
    EXPECT_FALSE(h->Find("Prev")->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(h->Find("Next")->GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(h->Find("Select")->GetComponent<engine::Button>()->interactable);
    // The reward button is hidden by disabling its Image component, so the component's own flag is
    // read here and not whether the object is active.
    EXPECT_FALSE(h->Find("Reward")->GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(h->Find("Weapons/Pistol")->activeSelf());
}

TEST_F(MenuTest, AStoredSoundValueOtherThanZeroOrOneIsSilentAndThePressOnlySaves) {
    LaunchPastLoading({{PPs::PPAUDIO_TOGGLE, 2}});
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    // The count is taken after the launch, so saves made while starting up do not mix with the one
    // made by the press.
    const int saves = engine::Prefs::Store().SaveCount();
    ASSERT_TRUE(h->Tap("btnSound"));
    EXPECT_EQ(engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE), 2);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(engine::Prefs::Store().SaveCount(), saves + 1);
}

TEST_F(MenuTest, ThePausePanelLeavesOnlyFromALevelAndGivesBackOnlyTheSoundItTook) {
    Fresh();
    // The scene is loaded under the name of the main menu, where the exit button has nowhere to
    // leave to: the panel stays and time stays stopped.
    ASSERT_TRUE(h->LoadText(R"({"scene": "Mainmenu", "objects": [
        {"name": "Pause", "components": [{"type": "UIPlayPauseExit"}]}]})",
                            "Mainmenu"));
    h->Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f); // its first run stops time
    auto* pause = h->Find("Pause")->GetComponent<game::UIPlayPauseExit>();
    pause->OnClickExit();
    EXPECT_TRUE(h->Find("Pause") != nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    struct Case {
        int stored;
        float before, after;
    };
    // Play gives sound back only if it is switched on in the stored value and the volume is 0, so
    // 0 becomes 1. A volume of 0.5 is left as it is, and a stored 0 keeps the game silent.
    for (const Case c : {Case{1, 0.0f, 1.0f}, Case{1, 0.5f, 0.5f}, Case{0, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.before);
        engine::Prefs::SetInt(PPs::PPAUDIO_TOGGLE, c.stored);
        engine::AudioListener::SetVolume(c.before);
        // Play hides the panel but does not destroy it, so it is shown again for each row and the
        // pointer taken above stays valid.
        h->world().FindRoot("Pause")->SetActive(true);
        pause->OnClickPlay();
        EXPECT_EQ(engine::AudioListener::volume(), c.after);
        // In the first row time still stands at 0 from the panel's first run, so the 1 here comes
        // from the press.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(h->world().FindRoot("Pause")->activeSelf());
    }
}

} // namespace
