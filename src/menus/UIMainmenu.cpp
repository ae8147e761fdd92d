/*
 * Drives the menu buttons and the sound toggle from one stored number, PPAUDIO_TOGGLE, where 1 is
 * on and other values count as off. SetAudioToggle and OnClickAudioToggle go through ShowAudio,
 * which sets volume and icon, whereas OnEnable calls ShowAudioIcon alone. The remaining handlers
 * either switch from this instance's panel to a named screen or open an address built from the
 * settings.
 */
#include "menus/UIMainmenu.h"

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

void UIMainmenu::Start() {
    canv_trans = &gameObject();
    // Brings the listener in line with the stored setting at start, so a player who turned sound
    // off gets silence without tapping again.
    SetAudioToggle();
    StartRoutine(wait2EnableMoreGamesBtn());
}

engine::Routine UIMainmenu::wait2EnableMoreGamesBtn() {
    co_await engine::wait(2.0f);
}

// The listener's volume is shared by the whole game, so a call from one screen's instance holds
// for the others as well.
void UIMainmenu::ShowAudio(bool on) const {
    engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    ShowAudioIcon(on);
}

// Both the main menu and the settings screen carry a sound toggle: whichever is shown tells the
// stored setting, also after the other one changed it.
void UIMainmenu::OnEnable() {
    ShowAudioIcon(engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE) == 1);
}

void UIMainmenu::ShowAudioIcon(bool on) const {
    // Each step of the lookup may yield null, in which case the picture stays as it is.
    engine::GameObject* holder = gameObject().GetChild(0);
    engine::GameObject* button = holder ? holder->FindChild("btnSound") : nullptr;
    engine::Image* image = button ? button->GetComponent<engine::Image>() : nullptr;
    if (image) image->sprite = on ? sprtOnAudio : sprtOffAudio;
}

void UIMainmenu::SetAudioToggle() {
    ShowAudio(engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE) == 1);
}

// Flips and stores the setting, then applies it: from 1 it stores 0 and calls ShowAudio(false),
// from 0 it stores 1 and calls ShowAudio(true). Values outside these two are left untouched.
void UIMainmenu::OnClickAudioToggle() {
    const int stored = engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE);
    if (stored == 1 || stored == 0) {
        engine::Prefs::SetInt(PPs::PPAUDIO_TOGGLE, stored == 1 ? 0 : 1);
        ShowAudio(stored == 0);
    }
    // Written out at once, so the choice does not depend on a later save.
    engine::Prefs::Save();
}

void UIMainmenu::OnClickPlay() {
    screens::Switch("WeaponSelectionMenu", gameObject());
}
// Has the same target as OnClickLevels; both skip the weapon screen that OnClickPlay opens.
void UIMainmenu::OnClickww() {
    screens::Switch("CanvLevels", gameObject());
}
void UIMainmenu::OnClickLevels() {
    screens::Switch("CanvLevels", gameObject());
}
void UIMainmenu::OnClickInfo() {
    screens::Switch("CanInfo", gameObject());
}
void UIMainmenu::OnClickAchivements() {
    screens::Switch("CanvMissionAchivements", gameObject());
}
void UIMainmenu::OnClickExit() {
    screens::Switch("CanvMoreApps", gameObject());
}
void UIMainmenu::OnClickSettingButton() {
    screens::Switch("CansSetting", gameObject());
}
// The way back for screens that carry their own instance: the object handed over is that screen's,
// not the main menu's.
void UIMainmenu::OnClickinfo_Close() {
    screens::Switch("MainMneuCanv", gameObject());
}

void UIMainmenu::OnClickRateUs() {
    // Joins the address text from the settings directly to the bundle id, so a separator has to be
    // part of the setting.
    engine::OpenLink::Open(engine::Settings::Text("store_app_details") + PPs::BNDLID);
}

void UIMainmenu::OnClickMoreApps() {
    engine::OpenLink::Open(engine::Settings::Text("store_developer_page"));
}

void UIMainmenu::Register() {
    engine::ClassRegistry::Register<UIMainmenu>("UIMainmenu")
        .Field("sprtOnAudio", &UIMainmenu::sprtOnAudio)
        .Field("sprtOffAudio", &UIMainmenu::sprtOffAudio)
        .Operation("SetAudioToggle", &UIMainmenu::SetAudioToggle)
        .Operation("OnClickAudioToggle", &UIMainmenu::OnClickAudioToggle)
        .Operation("OnClickPlay", &UIMainmenu::OnClickPlay)
        .Operation("OnClickww", &UIMainmenu::OnClickww)
        .Operation("OnClickLevels", &UIMainmenu::OnClickLevels)
        .Operation("OnClickInfo", &UIMainmenu::OnClickInfo)
        .Operation("OnClickAchivements", &UIMainmenu::OnClickAchivements)
        .Operation("OnClickExit", &UIMainmenu::OnClickExit)
        .Operation("OnClickSettingButton", &UIMainmenu::OnClickSettingButton)
        .Operation("OnClickinfo_Close", &UIMainmenu::OnClickinfo_Close)
        .Operation("OnClickRateUs", &UIMainmenu::OnClickRateUs)
        .Operation("OnClickMoreApps", &UIMainmenu::OnClickMoreApps);
}

} // namespace game
