#include "menus/PlayPauseExit.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "menus/ScreenSwitch.h"
#include "menus/UIPlayPauseExit.h"
#include "progress/PPs.h"
#include "shared/Referee.h"

namespace game {

void PlayPauseExit::Awake() {
    engine::World& world = gameObject().world();
    if (PPE_obj.Get() && PPE_obj.Get() != this)
        world.Destroy(gameObject());
    else
        PPE_obj = this;
    world.DontDestroyOnLoad(gameObject());
}

// Once a level is decided (won or lost) the back key no longer pauses it, so the pause's MAIN
// MENU can never leave a finished level before its result panel has stored the progress. A
// pause that was opened in the very frame the level was decided is closed again at once.
void PlayPauseExit::Update() {
    const bool decided = Referee::isGameOver || Referee::isLevelFinish;
    engine::GameObject* panel = gameObject().GetChild(0);
    if (decided && panel && panel->activeSelf() && screens::SceneIs("GamePlay"))
        if (auto* buttons = panel->GetComponent<UIPlayPauseExit>()) buttons->OnClickPlay();
    if (!engine::Input::backKeyDown()) return;
    if (Pause()) return;
    if (!screens::SceneIs("Mainmenu")) return;
    engine::GameObject* root = gameObject().world().Find("MainMneuCanv");
    engine::GameObject* menu = root ? root->GetChild(0) : nullptr;
    if (!menu || !menu->activeSelf()) return;
    engine::Log::Line("-->More Apps.. I Quite");
    if (engine::Engine* e = engine::Engine::Current()) e->RequestQuit(0);
}

bool PlayPauseExit::Pause() {
    if (!screens::SceneIs("GamePlay") || Referee::isGameOver || Referee::isLevelFinish)
        return false;
    if (engine::GameObject* panel = gameObject().GetChild(0)) panel->SetActive(true);
    if (engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE) == 1) engine::AudioListener::SetVolume(0.0f);
    engine::Time::SetTimeScale(0.0f);
    return true;
}

void PlayPauseExit::Register() {
    engine::ClassRegistry::Register<PlayPauseExit>("PlayPauseExit");
}

} // namespace game
