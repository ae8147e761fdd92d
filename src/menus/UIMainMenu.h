// UIMainMenu: the buttons of the main menu and of the screens it leads to (information,
// settings, missions, each carrying its own instance so that a switch hides the right panel).
// It applies and flips the stored sound setting through the sound button, switches screens and
// opens this game's store page and the maker's developer page.
// Depends on: PPs (keys, bundle id), menus screen convention, engine core, prefs, audio, ui,
// platform (OpenLink), settings (store addresses).
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class UIMainMenu : public engine::Behaviour {
public:
    engine::Sprite sprtOnAudio;  // the sound button while sound is on
    engine::Sprite sprtOffAudio; // the sound button while sound is off
    static inline bool isFirsttime = true;

    void Start() override;
    void OnEnable() override;

    void SetAudioToggle();
    void OnClickAudioToggle();
    void OnClickPlay();
    void OnClickww();
    void OnClickLevels();
    void OnClickInfo();
    void OnClickAchievements();
    void OnClickExit();
    void OnClickSettingButton();
    void OnClickinfo_Close();
    void OnClickRateUs();
    void OnClickMoreApps();

    static void Register();

private:
    engine::Routine wait2EnableMoreGamesBtn();
    void ShowAudio(bool on) const;
    void ShowAudioIcon(bool on) const;

    engine::Ref<engine::GameObject> canv_trans;
};

} // namespace game
