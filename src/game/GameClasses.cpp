#include "game/GameClasses.h"

#include "ads/AdsManager.h"
#include "ads/Ads_Cantroal.h"
#include "ads/GameIDsnLinks.h"
#include "ads/Relay_Ads_Cantroal.h"
#include "engine/EngineClasses.h"
#include "engine/core/Layers.h"
#include "game/ButtonClicks.h"
#include "level/GampPlayLoader.h"
#include "menus/Demo.h"
#include "menus/Loding_Screen.h"
#include "menus/MissionBoard.h"
#include "menus/Panel_Cantroal.h"
#include "menus/PlayPauseExit.h"
#include "menus/StartMsgPanel.h"
#include "menus/ToastMsgOff.h"
#include "menus/UILevels.h"
#include "menus/UIMainmenu.h"
#include "menus/UIMoreApps.h"
#include "menus/UIPauseButton.h"
#include "menus/UIPlayPauseExit.h"
#include "menus/UIWeaponSelection.h"
#include "menus/msg_off.h"
#include "outcome/GameOver.h"
#include "outcome/HitFeedback.h"
#include "outcome/LevelButtonStars.h"
#include "outcome/LevelStars.h"
#include "outcome/UIGameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "promo/CatalogueShown.h"
#include "promo/ChekerForInstallEntry.h"
#include "promo/JsonLoading.h"
#include "promo/JsonStoreImg.h"
#include "promo/ReadJson.h"
#include "promo/ReadJson2Btn.h"
#include "targets/BottleDestroy.h"
#include "targets/BulletScripts.h"
#include "targets/EnemyTendency.h"
#include "targets/GlassBurst.h"
#include "targets/MuzzleGlint.h"
#include "targets/RBExplosion.h"
#include "targets/ScoreCollectin.h"
#include "targets/destroyObject.h"
#include "targets/destroyTotime.h"
#include "targets/fan.h"
#include "weapon/BulletCam.h"
#include "weapon/Crosshairs.h"
#include "weapon/PlayerTendency.h"
#include "weapon/Scope_On_Off.h"
#include "weapon/Touch_ScreenMove.h"

#include <mutex>
#include <utility>

namespace game {

void RegisterGameClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::RegisterEngineClasses();
        // The game's layers, as its scene files name them; rays pass the player's bullets by.
        for (const auto& [layer, name] : {std::pair{8, "Player"}, std::pair{9, "Enemy"},
                                          std::pair{10, "Props"}, std::pair{11, "Effects"}})
            engine::DeclareLayer(layer, name);
        engine::DeclareLayer(12, "Player Bullets", /*raysPass=*/true);
        // Each subsystem registers its behaviours here.
        PPs::Register();
        GameLoader::Register();
        GampPlayLoader::Register();
        GameOver::Register();
        UIGameOver::Register();
        EnemyTendency::Register();
        PlayerTendency::Register();
        Touch_ScreenMove::Register();
        Scope_On_Off::Register();
        Crosshairs::Register();
        BulletCam::Register();
        BulletScripts::Register();
        BottleDestroy::Register();
        GlassBurst::Register();
        ScoreCollectin::Register();
        RBExplosion::Register();
        destroyTotime::Register();
        MuzzleGlint::Register();
        HitFeedback::Register();
        LevelStars::Register();
        LevelButtonStars::Register();
        ButtonClicks::Register();
        destroyObject::Register();
        fan::Register();
        GameIDsnLinks::Register();
        Ads_Cantroal::Register();
        AdsManager::Register();
        Relay_Ads_Cantroal::Register();
        UIMainmenu::Register();
        UILevels::Register();
        UIWeaponSelection::Register();
        PlayPauseExit::Register();
        UIPlayPauseExit::Register();
        UIPauseButton::Register();
        UIMoreApps::Register();
        StartMsgPanel::Register();
        ToastMsgOff::Register();
        msg_off::Register();
        Loding_Screen::Register();
        Panel_Cantroal::Register();
        Demo::Register();
        MissionBoard::Register();
        JsonLoading::Register();
        JsonStoreImg::Register();
        ReadJson2Btn::Register();
        CatalogueShown::Register();
        ReadJson::Register();
        ChekerForInstallEntry::Register();
    });
}

void ResetSharedState() {
    PPs::ResetShared();
    GameLoader::ResetShared();
    GampPlayLoader::ResetShared();
    GameOver::ResetShared();
    UIGameOver::ResetShared();
    EnemyTendency::ResetShared();
    PlayerTendency::ResetShared();
    Crosshairs::ResetShared();
    Touch_ScreenMove::ResetShared();
    JsonLoading::ResetShared();
    GameIDsnLinks::ResetShared();
    JsonStoreImg::ResetShared();
    ReadJson2Btn::ResetShared();
    Ads_Cantroal::ResetShared();
    AdsManager::ResetShared();
    Relay_Ads_Cantroal::ResetShared();
    ScoreCollectin::ResetShared();
    UIWeaponSelection::ResetShared();
    PlayPauseExit::ResetShared();
    Loding_Screen::ResetShared();
    StartMsgPanel::ResetShared();
    UIMainmenu::isFirsttime = true;
}

} // namespace game
