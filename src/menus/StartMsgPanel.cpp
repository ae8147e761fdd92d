/*
 * Stops the game clock when the panel first runs, fills its labels from the level tables, and lets
 * the clock run again once start is tapped. A shared reference records the panel that has started.
 * Holding reads it together with the panel's active state, which is how the pause screen knows
 * whether a resume may restart time.
 */
#include "menus/StartMsgPanel.h"

#include "ads/AdsControl.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "menus/ScreenSwitch.h"
#include "progress/GameLoader.h"

#include <string>
#include <string_view>

namespace game {

void StartMsgPanel::Start() {
    engine::Time::SetTimeScale(0.0f);
    showing_ = this;
    const int level = GameLoader::CurrentLevel;
    SetLabel("txtStartLevel", "LEVEL " + std::to_string(level));
    // The rule value is shown as a plain number with a unit, so 60 reads "60 s".
    SetLabel("txtStartTime",
             std::to_string(GameLoader::LevelRule(GameLoader::LevelFinishTime, level)) + " s");
    SetLabel("txtStartBottles",
             std::to_string(GameLoader::LevelRule(GameLoader::LevelFinishNeedShoot, level)));
    SetLabel("txtStartBullets",
             std::to_string(GameLoader::LevelRule(GameLoader::LevelGivenBullet, level)));
}

void StartMsgPanel::SetLabel(const char* child, const std::string& text) const {
    engine::GameObject* object = screens::FindBelow(gameObject(), child);
    engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    if (label) label->text = text;
}

void StartMsgPanel::OnDisable() {
    // Clears the shared reference only if it is this panel's own; otherwise an old panel going
    // away would erase a newer one that has already started.
    if (showing_.Get() == this) showing_ = engine::Ref<StartMsgPanel>();
}

bool StartMsgPanel::Holding() {
    const StartMsgPanel* panel = showing_.Get();
    return panel && panel->gameObject().activeInHierarchy();
}

void StartMsgPanel::onClickStartGame() {
    engine::Time::SetTimeScale(1.0f);
    gameObject().SetActive(false);
    // The level is played without the banner, which would lie over the view and the scope
    // picture; the ways back to the main menu show it again.
    if (AdsControl* ads = AdsControl::Instance.Get()) ads->Hide_Banner_Ads();
}

void StartMsgPanel::Register() {
    engine::ClassRegistry::Register<StartMsgPanel>("StartMsgPanel")
        .Operation("onClickStartGame", &StartMsgPanel::onClickStartGame);
}

} // namespace game
