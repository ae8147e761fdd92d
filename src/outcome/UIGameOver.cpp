/*
 * Fills the result panel whenever it is enabled: it picks the text and button from the referee's
 * flags, moves progress on after a finish, stops the game clock and counts towards the next
 * advert. The buttons then load a scene, while ResetAll restarts the level in place. An advert
 * that has fallen due is requested once, by whichever comes first of the delay in Update, a button
 * that leaves or opens more games, and the panel being disabled.
 */
#include "outcome/UIGameOver.h"
#include "shared/Missing.h"

#include "ads/AdsControl.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/GameplayLoader.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "promo/JsonLoading.h"
#include "targets/ScoreCollection.h"
#include "weapon/PlayerTendency.h"

namespace game {
namespace {

// The first child of a root object found by name, or null.
engine::GameObject* FirstChildOf(const char* root) {
    engine::GameObject* object = engine::World::Current()->Find(root);
    return object ? object->GetChild(0) : nullptr;
}

// Keeps the result on one line for tools that read it: a line break becomes a backslash and an n.
// Quotes and backslashes pass through as they are.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

} // namespace

void UIGameOver::OnEnable() {
    strReason4GameOver = GameOver::strReason4GameOver;
    // Set before any ShowChild or SetLabel call, since both search from this object.
    canvTrans = &gameObject();
    // Taken before SetNextLevel moves CurrentLevel on, so the printed line names the level just
    // played.
    const int levelPlayed = GameLoader::CurrentLevel;

    // Both go first, so a button left from an earlier opening cannot stand beside the right one.
    ShowChild("btnreplay", false);
    ShowChild("btnnextLevel", false);

    // A loss is tested first, because a player shot just after finishing has both flags set.
    if (GameOver::isGameOver) {
        strGameResult = strReason4GameOver;
        ShowChild("btnreplay", true);
    } else if (GameOver::isLevelFinish) {
        strGameResult.clear();
        // The last level has no successor, so progress is left untouched and replay is offered.
        if (GameLoader::CurrentLevel == PPs::TOTAL_LEVEL) {
            strGreeting = kAllCompleted;
            ShowChild("btnreplay", true);
        } else {
            SetNextLevel();
            strGreeting = kCompleted;
            ShowChild("btnnextLevel", true);
        }
    } else {
        strGameResult.clear();
        strGreeting.clear();
    }

    SetLabel("txtgreeting", strGreeting);
    SetLabel("txtresult", strGameResult);
    if (printResultLines) // read by tools: on standard error
        engine::Log::Line(engine::LogLevel::Info,
                          ResultLine(levelPlayed, strGreeting, strGameResult));

    // The advert delay has to use the unscaled clock because of this stop.
    engine::Time::SetTimeScale(0.0f);
    // The scene's bounds count only as a pair; if either is 0 or less, the current ones stay.
    if (sceneMin1 > 0 && sceneMax1 > 0) {
        min1 = sceneMin1;
        max1 = sceneMax1;
    }
    ShowAds();
}

void UIGameOver::Update() {
    if (adDue_ && engine::Time::UnscaledNow() >= adAt_) RequestDueAdvert();
}

void UIGameOver::OnDisable() {
    RequestDueAdvert(); // the panel went without a button (a restart in the scene)
}

void UIGameOver::RequestDueAdvert() {
    if (!adDue_) return;
    // Cleared before the request, so a button press followed by OnDisable asks once. The turn is
    // used up even when there is no AdsControl.
    adDue_ = false;
    if (AdsControl* ads = AdsControl::Instance.Get()) ads->Show_Interstitial();
}

// Unlocks the next level and steps on to it. With 4 as the highest, finishing 4 makes both 5,
// while replaying 2 moves the current level to 3 and leaves the highest at 4. The highest must be
// raised first, as the test compares it with the level just played.
void UIGameOver::SetNextLevel() {
    int& current = GameLoader::CurrentLevel;
    int& highest = GameLoader::MaxLevel;
    if (current == highest && current < PPs::TOTAL_LEVEL) {
        ++highest;
        engine::Prefs::SetInt(PPs::PPMAX_LEVEL, highest);
        engine::Prefs::Save();
        engine::Log::Line("Max Level : " + std::to_string(engine::Prefs::GetInt(PPs::PPMAX_LEVEL)));
    }
    if (current < PPs::TOTAL_LEVEL) {
        ++current;
        // A level played past the highest (a developer's --level) unlocks nothing: the stored
        // current level stays one the player has reached.
        if (current <= highest) engine::Prefs::SetInt(PPs::PPCURR_LEVEL, current);
    }
    engine::Prefs::Save();
}

// Decides by count and chance whether this opening brings an advert. With bounds 1 and 2, the
// first opening brings one if the draw is 1; otherwise the second does without luck, because the
// count has reached max1.
void UIGameOver::ShowAds() {
    ++incrementShowAds;
    const int r = engine::Random::Range(min1, max1);
    if (r != incrementShowAds && incrementShowAds != max1) return;

    engine::Log::Line("Ads Turn : " + std::to_string(isAdsTurn));
    // Goes round 1, 2, 3 and back to 1; an unexpected value also returns to 1.
    isAdsTurn = isAdsTurn == 1 ? 2 : isAdsTurn == 2 ? 3 : 1;

    // Asked for once the panel has been seen (Update) or a button is pressed.
    adDue_ = true;
    adAt_ = engine::Time::UnscaledNow() + adDelay;
    // Starts the count over, so the next opening is again number 1.
    incrementShowAds = 0;
    engine::Log::Line("Shown.. " + std::to_string(incrementShowAds));
}

// Does nothing, and logs nothing, when the panel, the child or its Text is absent.
void UIGameOver::SetLabel(const char* child, const std::string& text) const {
    engine::GameObject* panel = canvTrans.Get();
    engine::GameObject* object = panel ? panel->FindChild(child) : nullptr;
    engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    if (label) label->text = text;
}

void UIGameOver::ShowChild(const char* child, bool shown) const {
    engine::GameObject* panel = canvTrans.Get();
    if (engine::GameObject* object = panel ? panel->FindChild(child) : nullptr)
        object->SetActive(shown);
}

// CurrentLevel has not moved after a loss or the last level, so loading the scene again plays the
// same level. OnEnable stopped the clock, so it is set running here.
void UIGameOver::OnClickReplayBtn() {
    RequestDueAdvert();
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::Get().LoadScene("GamePlay");
}

// OnEnable has already moved CurrentLevel on, so the same scene now plays the next level.
void UIGameOver::OnClickNextLvl() {
    RequestDueAdvert();
    engine::SceneManager::Get().LoadScene("GamePlay");
}

void UIGameOver::OnClickMainMenu() {
    RequestDueAdvert();
    engine::SceneManager::Get().LoadScene("MainMenu");
    engine::Time::SetTimeScale(1.0f);
    if (AdsControl* ads = AdsControl::Instance.Get()) ads->Show_Banner_Ads();
}

void UIGameOver::OnClickMoreGames() {
    // Asked for even if the dialog then cannot open.
    RequestDueAdvert();
    if (!JsonLoading::isJsonLoaded) {
        engine::Log::Line("Internet Connection !! Not Available..");
        return;
    }
    engine::GameObject* dialog = FirstChildOf("CanvMoreApps");
    if (!dialog) return Missing(logtag::kOutcome, "UIGameOver::OnClickMoreGames", "dialog");
    // The dialog draws over the result panel, which stays beneath it: the dialog's NO leads back
    // to it (hiding and showing it again would open the result a second time).
    dialog->SetActive(true);
}

// Sharing has no target on this platform; the button is kept for the layout.
void UIGameOver::OnClickFBShare() {}

// No partner video service is wired to the result screen.
void UIGameOver::ShowPartnerVidAd() {}

// Restarts the level without loading a scene, undoing what GameOver::PrepareGameOver did to the
// overlay, the music and the panel. A missing object ends the restart there, with the steps before
// it already done, so the order matters.
void UIGameOver::ResetAll() {
    strGameResult.clear();
    strGreeting.clear();
    strReason4GameOver.clear();

    engine::GameObject* inputCanvas = FirstChildOf("CanvasInput");
    if (!inputCanvas) return Missing(logtag::kOutcome, "UIGameOver::ResetAll", "input canvas");
    inputCanvas->SetActive(true);
    // The referee hid the play overlay itself and spent the fire button: bring both back, and
    // start the counts over, or the restarted level would end at once.
    if (engine::GameObject* overlay = inputCanvas->GetChild(0)) {
        overlay->SetActive(true);
        if (engine::GameObject* fire = overlay->FindChild("btnshoot"))
            if (engine::Button* button = fire->GetComponent<engine::Button>())
                button->interactable = true;
    }
    PlayerTendency::playerBulletCount = 0;
    ScoreCollection::score = 0;

    engine::GameObject* resultPanel = FirstChildOf("CanvasGameOver");
    if (!resultPanel) return Missing(logtag::kOutcome, "UIGameOver::ResetAll", "result panel");
    resultPanel->SetActive(false);

    engine::GameObject* scripts = engine::World::Current()->Find("Scripts");
    GameplayLoader* loader = scripts ? scripts->GetComponent<GameplayLoader>() : nullptr;
    if (!loader) return Missing(logtag::kOutcome, "UIGameOver::ResetAll", "loader");
    loader->setAllNewStart();

    engine::GameObject* music = engine::World::Current()->Find("Bakcground_musics");
    engine::AudioSource* source = music ? music->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) return Missing(logtag::kOutcome, "UIGameOver::ResetAll", "source");
    source->Play();
    // Comes last, after the other objects are back in play.
    gameObject().SetActive(false);
}

// A loss on level 4 by time, with no greeting, gives: result: level 4, greeting "", result "Time
// UP".
std::string UIGameOver::ResultLine(int level, const std::string& greeting,
                                   const std::string& result) {
    return "result: level " + std::to_string(level) + ", greeting \"" + Escaped(greeting) +
           "\", result \"" + Escaped(result) + "\"";
}

// Returns the advert rhythm to its start; a scene with bounds of its own puts them back when the
// panel next opens.
void UIGameOver::ResetShared() {
    incrementShowAds = 0;
    min1 = 1;
    max1 = 2;
    isAdsTurn = 1;
}

void UIGameOver::Register() {
    // The names "min1" and "max1" fill sceneMin1 and sceneMax1; OnEnable copies these over the
    // working bounds.
    engine::ClassRegistry::Register<UIGameOver>("UIGameOver")
        .Field("min1", &UIGameOver::sceneMin1)
        .Field("max1", &UIGameOver::sceneMax1)
        .Field("adDelay", &UIGameOver::adDelay)
        .Operation("OnClickReplayBtn", &UIGameOver::OnClickReplayBtn)
        .Operation("OnClickNextLvl", &UIGameOver::OnClickNextLvl)
        .Operation("OnClickMainMenu", &UIGameOver::OnClickMainMenu)
        .Operation("OnClickMoreGames", &UIGameOver::OnClickMoreGames)
        .Operation("OnClickFBShare", &UIGameOver::OnClickFBShare)
        .Operation("ShowPartnerVidAd", &UIGameOver::ShowPartnerVidAd)
        .Operation("ResetAll", &UIGameOver::ResetAll);
}

} // namespace game
