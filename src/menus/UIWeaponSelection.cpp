/*
 * Shows one weapon card at a time and lets the player page through the weapons, earn them by
 * videos, or pick one. Paging changes selectWeapon, and UpdateString then rebuilds messages and
 * buttons for that index, with UnlockWeaponProceed deciding between the locked and the open look.
 * A weapon opens through the stored highest level or through enough watched videos. Rewards arrive
 * as a pending count, which Update turns into stored video counts. Update also copies both message
 * strings to their labels each frame, so other methods only change the strings.
 */
#include "menus/UIWeaponSelection.h"

#include "ads/AdsControl.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/ScreenSwitch.h"
#include "progress/PPs.h"

#include <algorithm>

namespace game {
namespace {

// "2nd", "5th", "10th", "21st".
std::string Ordinal(int n) {
    const int lastTwo = n % 100;
    const int last = n % 10;
    const char* suffix = "th";
    // Numbers ending in 11, 12 or 13 keep "th" whatever their last digit: 111 has lastTwo 11 and
    // gives "111th", while 21 has last 1 and gives "21st".
    if (lastTwo < 11 || lastTwo > 13)
        suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

} // namespace

void UIWeaponSelection::Start() {
    selectWeapon = 0;
    UpdateString();
    // Switches on card 0 only; the other cards keep their scene state until the first paging step
    // hides them all.
    ShowWeapon(selectWeapon, true);
    tot_weapon = weaponParentObj ? static_cast<int>(weaponParentObj->childCount()) : 0;
    // With a single weapon 0 equals 1 - 1, so Next goes off here and Prev on the line after.
    if (selectWeapon == tot_weapon - 1) SetButton(btnNxt, false);
    if (selectWeapon == 0) SetButton(btnPrev, false);
}

void UIWeaponSelection::Update() {
    // A reward earned while this screen shows is given to the weapon on display.
    if (AdsControl::pendingRewards > 0) {
        // One reward is used up per frame, so three pending ones take three frames.
        --AdsControl::pendingRewards;
        rewardThingsToPlayer();
    }
    if (engine::Text* t = txtSelectionMsg.Get()) t->text = strSelectionMsg;
    if (engine::Text* t = txtSelectionMsg_.Get()) t->text = strSelectionMsg_;
}

void UIWeaponSelection::ShowWeapon(int index, bool shown) const {
    engine::GameObject* parent = weaponParentObj.Get();
    // The index must not be negative, as the cast would turn -1 into a huge position; paging stops
    // at 0 to keep to this.
    engine::GameObject* display = parent ? parent->GetChild(static_cast<size_t>(index)) : nullptr;
    if (display) display->SetActive(shown);
}

void UIWeaponSelection::ShowRewardImage(bool shown) const {
    if (engine::Image* image = btnreward_.Get()) image->gameObject().SetActive(shown);
}

void UIWeaponSelection::SetButton(const engine::Ref<engine::Button>& button,
                                  bool interactable) const {
    if (engine::Button* b = button.Get()) b->interactable = interactable;
}

// Turns off only the Image component, so the button's object and its "txtVideos" child stay
// active. ShowRewardImage differs: it hides a whole object.
void UIWeaponSelection::SetRewardPicture(bool shown) const {
    engine::Button* b = btnreward.Get();
    engine::Image* image = b ? b->gameObject().GetComponent<engine::Image>() : nullptr;
    if (image) image->SetEnabled(shown);
}

// Each card tells its own weapon's lines: the pistol's are empty, whatever card came before.
void UIWeaponSelection::UpdateString() {
    // Card 0 is open without a look at its table entry or at stored progress.
    if (selectWeapon == 0) {
        setWeaponAvailable();
        strSelectionMsg_.clear();
        SetRewardPicture(false);
        ShowRewardImage(false);
        ShowVideosLeft(0);
        return;
    }
    const Weapon* weapon = FindWeapon(selectWeapon);
    if (!weapon) return;
    engine::Button* b = btnreward.Get();
    if (engine::Image* image = b ? b->gameObject().GetComponent<engine::Image>() : nullptr)
        image->sprite = Board;
    // While locked: what to finish (the level before the one that unlocks it), and what the
    // weapon gives.
    strSelectionMsg = "Finish " + Ordinal(weapon->unlockLevel - 1) + " Level";
    // A zoomName of "4x" gives "....4x Zoom....", and a null one leaves just the dots and the
    // word.
    strSelectionMsg_ =
        std::string("....") + (weapon->zoomName ? weapon->zoomName : "") + " Zoom....";
    // Has to come last: for an open weapon it clears the "Finish ..." message set above, while the
    // zoom line stays for both states.
    UnlockWeaponProceed();
}

// Tests run from cheap to specific: no entry means locked, an unlockLevel of 0 or less means open,
// then the highest level counts, then the videos. With unlockLevel 6 and 3 videos needed, a
// highest level of 5 opens the weapon only once 3 videos are stored. The check for videosNeeded
// above 0 matters, because a stored 0 would otherwise satisfy a need of 0.
bool UIWeaponSelection::Unlocked(int index, int videosNeeded) {
    const Weapon* weapon = FindWeapon(index);
    if (!weapon) return false;
    if (weapon->unlockLevel <= 0) return true;
    if (engine::Prefs::GetInt(PPs::PPMAX_LEVEL) >= weapon->unlockLevel) return true;
    return weapon->rewardKey && videosNeeded > 0 &&
           engine::Prefs::GetInt(*weapon->rewardKey) >= videosNeeded;
}

// Takes the video count from the weapon table, whereas this screen asks VideosNeeded, which reads
// the panel's own fields for weapons 1 and 2.
bool UIWeaponSelection::Unlocked(int index) {
    const Weapon* weapon = FindWeapon(index);
    return weapon && Unlocked(index, weapon->rewardVideos);
}

void UIWeaponSelection::UnlockWeaponProceed() {
    const Weapon* weapon = FindWeapon(selectWeapon);
    if (!weapon || selectWeapon < 1) return;
    const int highest = engine::Prefs::GetInt(PPs::PPMAX_LEVEL);
    engine::Log::Line(std::to_string(highest) + " >= " + std::to_string(weapon->unlockLevel));
    if (!Unlocked(selectWeapon, VideosNeeded(selectWeapon))) {
        setWeaponUnavailable();
        // The reward button is offered only where videos unlock the weapon, with how many are
        // still to watch.
        const int left = VideosLeft(selectWeapon);
        // A locked weapon with no videos left has no video path at all, since a completed count
        // would have passed Unlocked. The reward button that setWeaponUnavailable just enabled is
        // therefore taken back.
        if (left == 0) {
            SetButton(btnreward, false);
            SetRewardPicture(false);
        }
        ShowVideosLeft(left);
        if (selectWeapon == 1) {
            engine::Log::Line("else");
            ShowRewardImage(false);
        }
        return;
    }
    engine::Log::Line("UNLOCKING...");
    setWeaponAvailable();
    ShowVideosLeft(0);
    if (selectWeapon == 1) ShowRewardImage(true);
}

// Weapons 1 and 2 use counts set on the panel through registered fields; the rest use their table
// entry.
int UIWeaponSelection::VideosNeeded(int index) const {
    if (index == 1) return vidViewForRifle1;
    if (index == 2) return vidViewForRifle2;
    const Weapon* weapon = FindWeapon(index);
    return weapon ? weapon->rewardVideos : 0;
}

int UIWeaponSelection::VideosLeft(int index) const {
    const Weapon* weapon = FindWeapon(index);
    const int needed = VideosNeeded(index);
    if (!weapon || !weapon->rewardKey || needed <= 0) return 0;
    // Needing 3 with 1 stored leaves 2, and with 5 stored the result is held at 0 instead of -2.
    // The early return gives 0 too, so 0 alone does not tell a finished count from a weapon
    // without videos.
    return std::max(0, needed - engine::Prefs::GetInt(*weapon->rewardKey));
}

// Gives "WATCH 1 VIDEO" but "WATCH 2 VIDEOS".
std::string UIWeaponSelection::VideosLeftText(int left) {
    return "WATCH " + std::to_string(left) + (left == 1 ? " VIDEO" : " VIDEOS");
}

void UIWeaponSelection::ShowVideosLeft(int left) const {
    engine::Button* b = btnreward.Get();
    engine::GameObject* label = b ? screens::FindBelow(b->gameObject(), "txtVideos") : nullptr;
    if (!label) return;
    // The label is hidden at 0 and its text left as it was, so "WATCH 0 VIDEOS" does not appear.
    label->SetActive(left > 0);
    if (auto* text = label->GetComponent<engine::Text>(); text && left > 0)
        text->text = VideosLeftText(left);
}

// Clears the unlock message, so it must run after that message is written.
void UIWeaponSelection::setWeaponAvailable() {
    strSelectionMsg.clear();
    SetButton(btnselection, true);
    SetButton(btnreward, false);
    SetRewardPicture(false);
}

// Offers the reward button for every locked weapon; UnlockWeaponProceed withdraws it where videos
// do not help.
void UIWeaponSelection::setWeaponUnavailable() {
    SetButton(btnselection, false);
    SetButton(btnreward, true);
    SetRewardPicture(true);
}

void UIWeaponSelection::setAllOff_weaponParent() {
    // Relies on the count taken in Start; while tot_weapon is 0 no card is hidden.
    for (int i = 0; i < tot_weapon; ++i)
        ShowWeapon(i, false);
}

void UIWeaponSelection::onClickNext() {
    SetButton(btnPrev, true);
    // With 3 weapons, a tap at index 1 moves to 2 and turns Next off, as 2 is the last index. A
    // tap at the last card leaves the index alone and only refreshes the texts.
    if (selectWeapon < tot_weapon - 1) {
        setAllOff_weaponParent();
        ++selectWeapon;
        ShowWeapon(selectWeapon, true);
        if (selectWeapon >= tot_weapon - 1) SetButton(btnNxt, false);
    }
    UpdateString();
}

void UIWeaponSelection::onClickPrev() {
    SetButton(btnNxt, true);
    engine::Log::Line("Prev :: " + std::to_string(selectWeapon));
    // Stops the index from going below 0, which ShowWeapon relies on.
    if (selectWeapon < 1) return;
    setAllOff_weaponParent();
    --selectWeapon;
    ShowWeapon(selectWeapon, true);
    if (selectWeapon <= 0) SetButton(btnPrev, false);
    UpdateString();
}

// Adds one watched video to the weapon on display; one without a rewardKey gains nothing. The
// refresh at the end lets the card open at once: with 2 needed, a stored 1 becomes 2 and Unlocked
// turns true.
void UIWeaponSelection::rewardThingsToPlayer() {
    if (const Weapon* weapon = FindWeapon(selectWeapon); weapon && weapon->rewardKey) {
        const std::string& key = *weapon->rewardKey;
        engine::Prefs::SetInt(key, engine::Prefs::GetInt(key) + 1);
    }
    engine::Prefs::Save();
    UpdateString();
}

void UIWeaponSelection::ShowRewardedAd() {
    AdsControl* ads = AdsControl::Instance.Get();
    if (!ads) {
        engine::Log::Warn("menus", "no advert controller: no reward video to show");
        return;
    }
    // No reward is given here; it is counted when Update finds pendingRewards above 0, for
    // whichever card shows then.
    ads->Show_RewardedAd();
}

void UIWeaponSelection::onClickReward() {
    const Weapon* weapon = FindWeapon(selectWeapon);
    // Card 0 and indexes without a table entry have nothing to earn, so the tap ends here.
    if (!weapon || selectWeapon < 1) return;
    if (weapon->rewardKey) {
        ShowRewardedAd();
        return;
    }
    if (engine::GameObject* toast = rewardToast.Get()) {
        // Shown again while showing, it starts its count afresh.
        toast->SetActive(false);
        toast->SetActive(true);
    }
}

void UIWeaponSelection::LoadSpecifiedLevel() {
    screens::Show("CanvLevels");
    // The panel is looked up by its screen name rather than taken from this object, and is hidden
    // after the level screen is shown.
    if (engine::GameObject* panel = screens::PanelOf("WeaponSelectionMenu"))
        panel->SetActive(false);
}

void UIWeaponSelection::onClickSelectAndGo() {
    // Held in a static member and not written to the preferences here, so the choice outlives this
    // panel but is not stored by this step.
    PPs::sttcSelectedWeaponNumber = selectWeapon;
    engine::Log::Line("Selected Weapon ==> " + std::to_string(PPs::sttcSelectedWeaponNumber));
    LoadSpecifiedLevel();
    if (AdsControl* ads = AdsControl::Instance.Get()) ads->Show_Interstitial();
}

// Goes to the levels without recording the card on display, so the previously selected weapon
// number stays in force.
void UIWeaponSelection::onclickDirectLevel() {
    screens::Switch("CanvLevels", gameObject());
}
void UIWeaponSelection::onClickBackToMenu() {
    screens::Switch("MainMneuCanv", gameObject());
}

void UIWeaponSelection::Register() {
    // Two registered names are spelled unlike their members, "weaponParantObj" and
    // "UnlockWeaponProced"; data bound by name needs these exact strings, so a rename in C++ must
    // leave them as they are.
    engine::ClassRegistry::Register<UIWeaponSelection>("UIWeaponSelection")
        .Field("weaponParantObj", &UIWeaponSelection::weaponParentObj)
        .Field("btnPrev", &UIWeaponSelection::btnPrev)
        .Field("btnNxt", &UIWeaponSelection::btnNxt)
        .Field("btnselection", &UIWeaponSelection::btnselection)
        .Field("btnreward", &UIWeaponSelection::btnreward)
        .Field("btnreward_", &UIWeaponSelection::btnreward_)
        .Field("txtSelectionMsg", &UIWeaponSelection::txtSelectionMsg)
        .Field("txtSelectionMsg_", &UIWeaponSelection::txtSelectionMsg_)
        .Field("vidViewForRifle1", &UIWeaponSelection::vidViewForRifle1)
        .Field("vidViewForRifle2", &UIWeaponSelection::vidViewForRifle2)
        .Field("Board", &UIWeaponSelection::Board)
        .Field("rewardToast", &UIWeaponSelection::rewardToast)
        .Operation("onClickNext", &UIWeaponSelection::onClickNext)
        .Operation("onClickPrev", &UIWeaponSelection::onClickPrev)
        .Operation("UpdateString", &UIWeaponSelection::UpdateString)
        .Operation("UnlockWeaponProced", &UIWeaponSelection::UnlockWeaponProceed)
        .Operation("rewardThingsToPlayer", &UIWeaponSelection::rewardThingsToPlayer)
        .Operation("onClickSelectAndGo", &UIWeaponSelection::onClickSelectAndGo)
        .Operation("onclickDirectLevel", &UIWeaponSelection::onclickDirectLevel)
        .Operation("onClickBackToMenu", &UIWeaponSelection::onClickBackToMenu)
        .Operation("onClickReward", &UIWeaponSelection::onClickReward);
}

} // namespace game
