#include "app/LevelShortcut.h"

#include "app/Options.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "menus/LoadingScreen.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"

namespace app {

static_assert(kLastLevel == game::PPs::TOTAL_LEVEL,
              "--level must accept exactly the game's levels");

void LevelShortcut::EndFrame() {
    if (done_) return;
    done_ = true;
    game::GameLoader::CurrentLevel = level_;
    // A level the player has reached is stored as level selection stores it; a locked one is
    // played for this run only, so the player's store never holds a level they cannot reach.
    if (level_ <= game::GameLoader::MaxLevel) {
        engine::Prefs::SetInt(game::PPs::PPCURR_LEVEL, level_);
        engine::Prefs::Save();
    }
    PutAwayLoadingScreen();
    engine::SceneManager::Get().LoadScene("GamePlay");
}

void LevelShortcut::PutAwayLoadingScreen() {
    if (game::LoadingScreen* loading = game::LoadingScreen::instance.Get())
        if (engine::GameObject* panel = loading->gameObject().GetChild(0)) panel->SetActive(false);
}

} // namespace app
