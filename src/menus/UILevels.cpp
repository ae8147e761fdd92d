/*
 * Runs the level grid: on start it makes the buttons of the reachable levels interactable, then
 * puts the lock sprite on those that are still not interactable. The order matters, because the
 * second pass reads the flag that the first one sets. A chosen level goes into GameLoader and the
 * preferences before the GamePlay scene is loaded.
 */
#include "menus/UILevels.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menus/ScreenSwitch.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"

#include <string>

namespace game {

void UILevels::Start() {
    canvTrans = &gameObject();
    setLevelAccessible();
    setAllLFalse();
}

// If a step of the path is absent the result is null with a warning, and both callers then return
// without changing a button.
engine::GameObject* UILevels::Buttons() const {
    engine::GameObject* first = gameObject().GetChild(0);
    engine::GameObject* outer = first ? first->FindChild("btnb") : nullptr;
    engine::GameObject* inner = outer ? outer->FindChild("btnb") : nullptr;
    if (!inner)
        engine::Log::Warn("menus", "level selection has no button container (child 0/btnb/btnb)");
    return inner;
}

void UILevels::setLevelAccessible() {
    engine::GameObject* buttons = Buttons();
    if (!buttons) return;
    // Child i stands for level i + 1, so a MaxLevel of 3 opens children 0 to 2. Nothing is
    // switched off here: later buttons keep the state the scene gave them.
    for (int i = 0; i < GameLoader::MaxLevel && i < static_cast<int>(buttons->childCount()); ++i)
        if (engine::Button* b = buttons->GetChild(i)->GetComponent<engine::Button>())
            b->interactable = true;
}

void UILevels::setAllLFalse() {
    engine::GameObject* buttons = Buttons();
    if (!buttons) return;
    for (int i = 0; i < PPs::TOTAL_LEVEL && i < static_cast<int>(buttons->childCount()); ++i) {
        engine::GameObject* child = buttons->GetChild(i);
        const engine::Button* b = child->GetComponent<engine::Button>();
        engine::Image* image = child->GetComponent<engine::Image>();
        // Changes only the picture; a child without a Button or an Image is passed over.
        if (b && !b->interactable && image) image->sprite = levelLock;
    }
}

void UILevels::OnclickBack() {
    screens::Switch("MainMneuCanv", gameObject());
}

void UILevels::OnClickLevelSelection(int Levelno) {
    // Must be set before the scene loads, since StartMsgPanel reads CurrentLevel in its Start.
    GameLoader::CurrentLevel = Levelno;
    engine::Prefs::SetInt(PPs::PPCURR_LEVEL, Levelno);
    engine::Prefs::Save();
    auto& scenes = engine::SceneManager::Get();
    const auto load = scenes.LoadSceneAsync("GamePlay");
    screens::Show("CanvLoader");
    if (load && load->isDone()) scenes.LoadScene("GamePlay");
}

void UILevels::Register() {
    engine::ClassRegistry::Register<UILevels>("UILevels")
        .Field("levelLock", &UILevels::levelLock)
        .Operation("setLevelAccessible", &UILevels::setLevelAccessible)
        .Operation("setAllLFalse", &UILevels::setAllLFalse)
        .Operation("OnclickBack", &UILevels::OnclickBack)
        .Operation("OnClickLevelSelection", &UILevels::OnClickLevelSelection);
}

} // namespace game
