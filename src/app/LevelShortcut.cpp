#include "app/LevelShortcut.h"

#include "app/Options.h"
#include "engine/scene/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"

namespace app {

static_assert(kLastLevel == game::PPs::TOTAL_LEVEL, "--level must accept exactly the game's levels");

void LevelShortcut::EndFrame() {
    if (done_) return;
    done_ = true;
    game::GameLoader::CurretnLevel = level_;
    engine::Prefs::SetInt(game::PPs::PPCURR_LEVEL, level_);
    engine::Prefs::Save();
    engine::SceneManager::Get().LoadScene("GamePlay");
}

} // namespace app
