/*
 * Applies the stored sound setting and sends the menu's buttons to other screens or to store
 * pages. The value under PPAUDIO_TOGGLE decides the sound: Start sets volume and icon from it,
 * OnEnable refreshes the icon alone, and a tap flips it and applies the result. A value of 1 means
 * on, and anything else is shown as off. Screen buttons pass Switch the target's name and this
 * instance's own object.
 */
#include "menus/UIMainMenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/platform/OpenLink.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Image.h"
#include "menus/ScreenSwitch.h"
#include "progress/PPs.h"

namespace game {

void UIMainMenu::Start() {
    canv_trans = &gameObject();
    SetAudioToggle();
    StartRoutine(wait2EnableMoreGamesBtn());
}

engine::Routine UIMainMenu::wait2EnableMoreGamesBtn() {
    co_await engine::wait(2.0f);
}

// Volume is either full or silent, and the icon is set in the same call so that the two change
// together.
void UIMainMenu::ShowAudio(bool on) const {
    engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    ShowAudioIcon(on);
}

// Both the main menu and the settings screen carry a sound toggle: whichever is shown tells the
// stored setting, also after the other one changed it.
void UIMainMenu::OnEnable() {
    // The volume is left alone here, because the instance that flipped the setting has already
    // changed it for the whole game.
    ShowAudioIcon(engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE) == 1);
}

void UIMainMenu::ShowAudioIcon(bool on) const {
    engine::GameObject* holder = gameObject().GetChild(0);
    engine::GameObject* button = holder ? holder->FindChild("btnSound") : nullptr;
    engine::Image* image = button ? button->GetComponent<engine::Image>() : nullptr;
    // An instance whose first child has no "btnSound" skips the picture, while ShowAudio still
    // sets the volume.
    if (image) image->sprite = on ? sprtOnAudio : sprtOffAudio;
}

void UIMainMenu::SetAudioToggle() {
    ShowAudio(engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE) == 1);
}

void UIMainMenu::OnClickAudioToggle() {
    const int stored = engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE);
    // Only 0 and 1 are flipped; with another stored value the tap changes neither setting nor
    // sound.
    if (stored == 1 || stored == 0) {
        engine::Prefs::SetInt(PPs::PPAUDIO_TOGGLE, stored == 1 ? 0 : 1);
        // The argument is the new state: a stored 0 has just become 1, so sound goes on.
        ShowAudio(stored == 0);
    }
    engine::Prefs::Save();
}

// Play leads through the weapon choice, while OnClickww and OnClickLevels go straight to the
// levels.
void UIMainMenu::OnClickPlay() {
    screens::Switch("WeaponSelectionMenu", gameObject());
}
void UIMainMenu::OnClickww() {
    screens::Switch("CanvLevels", gameObject());
}
void UIMainMenu::OnClickLevels() {
    screens::Switch("CanvLevels", gameObject());
}
void UIMainMenu::OnClickInfo() {
    screens::Switch("CanInfo", gameObject());
}
void UIMainMenu::OnClickAchievements() {
    screens::Switch("CanvMissionAchivements", gameObject());
}
// Does not quit by itself: it opens the exit dialog, where UIMoreApps requests the quit.
void UIMainMenu::OnClickExit() {
    screens::Switch("CanvMoreApps", gameObject());
}
void UIMainMenu::OnClickSettingButton() {
    screens::Switch("CansSetting", gameObject());
}
void UIMainMenu::OnClickinfo_Close() {
    screens::Switch("MainMneuCanv", gameObject());
}

void UIMainMenu::OnClickRateUs() {
    // The bundle id is appended with nothing in between, so the setting's text must end exactly
    // where the id begins.
    engine::OpenLink::Open(engine::Settings::Text("store_app_details") + PPs::BNDLID);
}

void UIMainMenu::OnClickMoreApps() {
    engine::OpenLink::Open(engine::Settings::Text("store_developer_page"));
}

void UIMainMenu::Register() {
    engine::ClassRegistry::Register<UIMainMenu>("UIMainmenu")
        .Field("sprtOnAudio", &UIMainMenu::sprtOnAudio)
        .Field("sprtOffAudio", &UIMainMenu::sprtOffAudio)
        .Operation("SetAudioToggle", &UIMainMenu::SetAudioToggle)
        .Operation("OnClickAudioToggle", &UIMainMenu::OnClickAudioToggle)
        .Operation("OnClickPlay", &UIMainMenu::OnClickPlay)
        .Operation("OnClickww", &UIMainMenu::OnClickww)
        .Operation("OnClickLevels", &UIMainMenu::OnClickLevels)
        .Operation("OnClickInfo", &UIMainMenu::OnClickInfo)
        .Operation("OnClickAchivements", &UIMainMenu::OnClickAchievements)
        .Operation("OnClickExit", &UIMainMenu::OnClickExit)
        .Operation("OnClickSettingButton", &UIMainMenu::OnClickSettingButton)
        .Operation("OnClickinfo_Close", &UIMainMenu::OnClickinfo_Close)
        .Operation("OnClickRateUs", &UIMainMenu::OnClickRateUs)
        .Operation("OnClickMoreApps", &UIMainMenu::OnClickMoreApps);
}

} // namespace game
