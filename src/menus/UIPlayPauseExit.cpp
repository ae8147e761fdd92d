#include "menus/UIPlayPauseExit.h"

#include "ads/AdsControl.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "menus/ScreenSwitch.h"
#include "menus/StartMsgPanel.h"
#include "progress/PPs.h"

namespace game {
namespace {

// Leaving the pause gives the sound back only if the pause took it.
void RestoreVolume() {
    // The test for exactly 0 leaves a partial volume, say 0.4, as it is.
    if (engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE) == 1 && engine::AudioListener::volume() == 0.0f)
        engine::AudioListener::SetVolume(1.0f);
}

} // namespace

void UIPlayPauseExit::Start() {
    engine::Time::SetTimeScale(0.0f);
}

void UIPlayPauseExit::OnClickPlay() {
    // A level still waiting for START stays held: only the start message lets its clock run.
    engine::Time::SetTimeScale(StartMsgPanel::Holding() ? 0.0f : 1.0f);
    gameObject().SetActive(false);
    RestoreVolume();
}

void UIPlayPauseExit::OnClickExit() {
    if (!screens::SceneIs("GamePlay")) return;
    engine::Time::SetTimeScale(1.0f);
    gameObject().SetActive(false);
    engine::SceneManager::Get().LoadScene("Mainmenu");
    RestoreVolume();
    if (AdsControl* ads = AdsControl::Instance.Get()) ads->Show_Banner_Ads();
}

void UIPlayPauseExit::Register() {
    engine::ClassRegistry::Register<UIPlayPauseExit>("UIPlayPauseExit")
        .Operation("OnClickPlay", &UIPlayPauseExit::OnClickPlay)
        .Operation("OnClickExit", &UIPlayPauseExit::OnClickExit);
}

} // namespace game
