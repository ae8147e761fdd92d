/*
 * Gathers the two jobs that concern all the game's subsystems at once: making their classes known
 * to the class registry, and putting their shared values back. Registration runs once per process
 * and is never undone here, whereas the reset can be repeated as often as needed. The work itself
 * lies in each class's own Register and ResetShared, so a new behaviour needs its Register call
 * added here before a scene can name it.
 */
#include "game/GameClasses.h"

#include "ads/AdsControl.h"
#include "ads/AdsManager.h"
#include "ads/GameIdsAndLinks.h"
#include "ads/RelayAdsControl.h"
#include "engine/EngineClasses.h"
#include "engine/platform/OpenLink.h"
#include "game/ButtonClicks.h"
#include "level/GameplayLoader.h"
#include "menus/Demo.h"
#include "menus/LoadingScreen.h"
#include "menus/MessageOff.h"
#include "menus/MissionBoard.h"
#include "menus/PanelControl.h"
#include "menus/PlayPauseExit.h"
#include "menus/StartMsgPanel.h"
#include "menus/ToastMsgOff.h"
#include "menus/UILevels.h"
#include "menus/UIMainMenu.h"
#include "menus/UIMoreApps.h"
#include "menus/UIPauseButton.h"
#include "menus/UIPlayPauseExit.h"
#include "menus/UIWeaponSelection.h"
#include "outcome/GameOver.h"
#include "outcome/HitFeedback.h"
#include "outcome/LevelButtonStars.h"
#include "outcome/LevelStars.h"
#include "outcome/UIGameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "promo/CatalogueShown.h"
#include "promo/CheckerForInstallEntry.h"
#include "promo/JsonLoading.h"
#include "promo/JsonStoreImg.h"
#include "promo/ReadJson.h"
#include "promo/ReadJson2Btn.h"
#include "targets/BottleDestroy.h"
#include "targets/BottleMesh.h"
#include "targets/BulletScripts.h"
#include "targets/DestroyAfterTime.h"
#include "targets/DestroyObject.h"
#include "targets/EnemyTendency.h"
#include "targets/Fan.h"
#include "targets/GlassBurst.h"
#include "targets/MuzzleGlint.h"
#include "targets/RBExplosion.h"
#include "targets/ScoreCollection.h"
#include "weapon/BulletCam.h"
#include "weapon/Crosshairs.h"
#include "weapon/GunMeshes.h"
#include "weapon/PlayerTendency.h"
#include "weapon/ScopeOnOff.h"
#include "weapon/TouchScreenMove.h"

#include <mutex>

namespace game {

void RegisterGameClasses() {
    static std::once_flag once;
    // Later calls return without doing anything, and a call from another thread waits until the
    // first has finished. If the lambda throws, the flag stays unset and the next call starts
    // again from the top. Nothing called inside may call RegisterGameClasses itself, since it
    // would wait on its own unfinished run.
    std::call_once(once, [] {
        // Brings in the engine's classes too, so one call to this function is enough before
        // loading a scene.
        engine::RegisterEngineClasses();
        // The game's own shapes, for scenes to name beside the engine's primitives.
        RegisterTargetMeshes();
        RegisterWeaponMeshes();
        // Each subsystem registers its behaviours here.
        PPs::Register();
        GameLoader::Register();
        GameplayLoader::Register();
        GameOver::Register();
        UIGameOver::Register();
        EnemyTendency::Register();
        PlayerTendency::Register();
        TouchScreenMove::Register();
        ScopeOnOff::Register();
        Crosshairs::Register();
        BulletCam::Register();
        BulletScripts::Register();
        BottleDestroy::Register();
        GlassBurst::Register();
        ScoreCollection::Register();
        RBExplosion::Register();
        DestroyAfterTime::Register();
        MuzzleGlint::Register();
        HitFeedback::Register();
        LevelStars::Register();
        LevelButtonStars::Register();
        ButtonClicks::Register();
        DestroyObject::Register();
        Fan::Register();
        GameIdsAndLinks::Register();
        AdsControl::Register();
        AdsManager::Register();
        RelayAdsControl::Register();
        UIMainMenu::Register();
        UILevels::Register();
        UIWeaponSelection::Register();
        PlayPauseExit::Register();
        UIPlayPauseExit::Register();
        UIPauseButton::Register();
        UIMoreApps::Register();
        StartMsgPanel::Register();
        ToastMsgOff::Register();
        MessageOff::Register();
        LoadingScreen::Register();
        PanelControl::Register();
        Demo::Register();
        MissionBoard::Register();
        JsonLoading::Register();
        JsonStoreImg::Register();
        ReadJson2Btn::Register();
        CatalogueShown::Register();
        ReadJson::Register();
        CheckerForInstallEntry::Register();
    });
}

// Leaves the registrations alone: the once flag stays set and the classes remain known. A class
// that gains a static value which must not leak from one test into the next has to clear it in its
// ResetShared, and that call has to be in this list.
void ResetSharedState() {
    PPs::ResetShared();
    GameLoader::ResetShared();
    GameplayLoader::ResetShared();
    GameOver::ResetShared();
    UIGameOver::ResetShared();
    EnemyTendency::ResetShared();
    PlayerTendency::ResetShared();
    Crosshairs::ResetShared();
    TouchScreenMove::ResetShared();
    JsonLoading::ResetShared();
    GameIdsAndLinks::ResetShared();
    JsonStoreImg::ResetShared();
    ReadJson2Btn::ResetShared();
    AdsControl::ResetShared();
    AdsManager::ResetShared();
    RelayAdsControl::ResetShared();
    ScoreCollection::ResetShared();
    UIWeaponSelection::ResetShared();
    PlayPauseExit::ResetShared();
    LoadingScreen::ResetShared();
    StartMsgPanel::ResetShared();
    // This flag is written directly instead of through a ResetShared, so if its initial value ever
    // changes, this line must change with it.
    UIMainMenu::isFirsttime = true;
    // The link state belongs to the engine, so none of the game classes above resets it.
    engine::OpenLink::Reset();
}

} // namespace game
