// UIWeaponSelection: the weapon carousel ("WeaponSelectionMenu"). Each weapon unlocks as its row
// of kWeapons says (Weapons.h): the pistol is always there; the rifles unlock when the highest
// unlocked level reaches 3, 6 and 11, and the first two also after 2 and 3 watched reward videos.
// A locked weapon shows what to finish; where videos unlock it, its reward button is offered with
// the number of videos still to watch; select-and-go hands the weapon to the next level and moves
// on to level selection.
// Depends on: PPs, Weapons (the weapon table), AdsControl, menus screen convention, engine core,
// prefs, ui.
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "weapon/Weapons.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class UIWeaponSelection : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> weaponParentObj; // children: the displays of weapons 0..3
    static inline int selectWeapon = 0;              // the weapon on display
    engine::Ref<engine::Button> btnPrev;
    engine::Ref<engine::Button> btnNxt;
    engine::Ref<engine::Button> btnselection; // select and go: only for an unlocked weapon
    engine::Ref<engine::Button> btnreward;    // the reward button of a locked weapon
    engine::Ref<engine::Image> btnreward_;    // shown past the pistol once weapon 1 is unlocked
    engine::Ref<engine::Text> txtSelectionMsg;
    engine::Ref<engine::Text> txtSelectionMsg_;
    // Watched reward videos that unlock weapons 1 and 2 (0: none do); the scene may change the
    // table's counts for these two.
    int vidViewForRifle1 = kWeapons[1].rewardVideos;
    int vidViewForRifle2 = kWeapons[2].rewardVideos;
    engine::Sprite Board; // the reward button's picture for weapons 1 to 3
    // Shown when the reward button of a weapon no video unlocks is pressed (weapon 3).
    engine::Ref<engine::GameObject> rewardToast;

    void Start() override;
    void Update() override;

    void onClickNext();
    void onClickPrev();
    void UpdateString();
    void UnlockWeaponProceed();
    void rewardThingsToPlayer();
    void onClickSelectAndGo();
    void onclickDirectLevel();
    void onClickBackToMenu();
    // The reward button: a video for a weapon that videos unlock, the toast for another rifle.
    void onClickReward();

    // Whether weapon `index` may be chosen now: the stored highest level against its row's
    // unlock level, or its stored reward count against `videosNeeded` (its row's count unless
    // given).
    static bool Unlocked(int index, int videosNeeded);
    static bool Unlocked(int index);

    static void ResetShared() { selectWeapon = 0; }
    static void Register();

private:
    void setAllOff_weaponParent();
    void setWeaponAvailable();
    void setWeaponUnavailable();
    void ShowRewardedAd();
    void LoadSpecifiedLevel();
    void ShowWeapon(int index, bool shown) const;
    void ShowRewardImage(bool shown) const;
    void SetButton(const engine::Ref<engine::Button>& button, bool interactable) const;
    void SetRewardPicture(bool shown) const;
    // Reward videos that unlock weapon `index` here: the scene's two fields for weapons 1 and 2,
    // the table's count for the others.
    int VideosNeeded(int index) const;
    // Reward videos still to watch before they unlock weapon `index` (0: none, or no video does).
    int VideosLeft(int index) const;
    // The reward button's label "txtVideos": shown with the count, hidden at 0.
    void ShowVideosLeft(int left) const;

public:
    static std::string VideosLeftText(int left);

private:
    int tot_weapon = 0;
    std::string strSelectionMsg;
    std::string strSelectionMsg_;
};

} // namespace game
