/*
 * Sends each press in the exit dialog on to one engine or screen call, a store search, a quit
 * request, a scene load or a screen switch, and keeps nothing between presses.
 */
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

void UIMoreApps::OnClickBackExit() {
    engine::Log::Line("I Quite");
    // With no current engine the press only writes its log line.
    if (engine::Engine* e = engine::Engine::Current()) e->RequestQuit(0);
}

void UIMoreApps::OnClickBack() {
    engine::Log::Line("I Quite");
    engine::SceneManager::Get().LoadScene("Gameplay");
}

void UIMoreApps::onClickNo() {
    screens::Switch("MainMneuCanv", gameObject());
}

void UIMoreApps::Register() {
    engine::ClassRegistry::Register<UIMoreApps>("UIMoreApps")
        .Operation("OnClickMoreAppsnNGameFurther", &UIMoreApps::OnClickMoreAppsnNGameFurther)
        .Operation("OnClickBackExit", &UIMoreApps::OnClickBackExit)
        .Operation("OnClickBack", &UIMoreApps::OnClickBack)
        .Operation("onClickNo", &UIMoreApps::onClickNo);
}

} // namespace game
