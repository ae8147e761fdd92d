#include "menus/UIMoreApps.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/OpenLink.h"
#include "engine/scene/SceneManager.h"
#include "menus/ScreenSwitch.h"
#include "progress/PPs.h"

namespace game {

void UIMoreApps::OnClickMoreAppsnNGameFurther() {
    // The market scheme is Android's store link, and "pub:" narrows the search to one publisher.
    engine::OpenLink::Open("market://search?q=pub:" + PPs::ACC4GAME);
}

// The dialog's root survives scene loads: every way out of the dialog hides its panel, or it
// would stay over whatever comes next.
void UIMoreApps::OnClickBackExit() {
    engine::Log::Line("I Quite");
    gameObject().SetActive(false);
    if (engine::Engine* e = engine::Engine::Current()) e->RequestQuit(0);
}

void UIMoreApps::OnClickBack() {
    engine::Log::Line("I Quite");
    gameObject().SetActive(false);
    engine::SceneManager::Get().LoadScene("Gameplay");
}

// Over the main menu it goes back to the menu; over a level's result panel (no menu there) it
// goes back to that panel.
void UIMoreApps::onClickNo() {
    if (screens::SceneIs("Mainmenu")) screens::Show("MainMneuCanv");
    gameObject().SetActive(false);
}

void UIMoreApps::Register() {
    engine::ClassRegistry::Register<UIMoreApps>("UIMoreApps")
        .Operation("OnClickMoreAppsnNGameFurther", &UIMoreApps::OnClickMoreAppsnNGameFurther)
        .Operation("OnClickBackExit", &UIMoreApps::OnClickBackExit)
        .Operation("OnClickBack", &UIMoreApps::OnClickBack)
        .Operation("onClickNo", &UIMoreApps::onClickNo);
}

} // namespace game
