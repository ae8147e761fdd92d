// UIGameOver: the result screen that closes every level, on the result panel (the first child of
// "CanvasGameOver"), which the referee opens one second after the outcome is decided. On opening
// it shows the outcome, advances and saves the progress after a finished level, stops time and
// paces the interstitial adverts. An interstitial the cadence calls for waits until the panel has
// been up for `adDelay` seconds of real time, or until one of its buttons is pressed, so the
// player sees the result before any advert covers it. Its buttons replay the level, go on to the
// next one, return to the main menu or open the more-apps dialog. This is the only place where
// progress is gained. Depends on: GameOver (outcome), GameLoader and PPs (levels, keys),
// GameplayLoader (in-scene restart), AdsControl (adverts), JsonLoading (catalogue), engine core,
// prefs, ui, audio.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace game {

class UIGameOver : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> canvTrans; // the panel itself; its children are the controls
    std::string strGameResult;                 // the result line: the loss reason, or empty
    std::string strReason4GameOver;            // GameOver's reason, copied when the panel opens
    std::string strGreeting;                   // the greeting after a finished level

    // Interstitial cadence (class-wide, kept across scene loads).
    static inline int incrementShowAds = 0; // result screens since the last interstitial request
    static inline int min1 = 1;             // lower bound (included) of the cadence draw
    static inline int max1 = 2;      // upper bound (excluded), and the count that always asks
    static inline int isAdsTurn = 1; // turn counter 1 -> 2 -> 3 -> 1, for the log only

    // The scene's cadence: when above 0, written to `min1` / `max1` as the panel opens.
    int sceneMin1 = 0;
    int sceneMax1 = 0;
    float adDelay = 2.0f; // real seconds the panel is up before a due interstitial is asked for

    // Headless runs print one "result: ..." line each time the panel opens (set by the app).
    static inline bool printResultLines = false;

    static constexpr const char* kCompleted = "COMPLETED";
    static constexpr const char* kAllCompleted = "COMPLETED \n Wait for new levels";

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Buttons of the panel.
    void OnClickReplayBtn();
    void OnClickNextLvl();
    void OnClickMainMenu();
    void OnClickMoreGames();
    void OnClickFBShare();
    void ShowPartnerVidAd();
    // In-scene restart of the current level, without reloading the scene.
    void ResetAll();

    // The headless report of one result: `result: level N, greeting "...", result "..."`, with
    // line breaks written as \n.
    static std::string ResultLine(int level, const std::string& greeting,
                                  const std::string& result);

    static void ResetShared();
    static void Register();

private:
    void SetNextLevel();
    void ShowAds();
    void RequestDueAdvert(); // asks for the interstitial the cadence called for, if any

    bool adDue_ = false;
    double adAt_ = 0.0; // unscaled time
    void SetLabel(const char* child, const std::string& text) const;
    void ShowChild(const char* child, bool shown) const;
};

} // namespace game
