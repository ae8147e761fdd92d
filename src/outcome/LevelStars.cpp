/*
 * Rates a decided level and fills its part of the result panel in two steps. Update first copies
 * the level, time and counts when an outcome flag rises, then fills the panel once when it opens.
 * The copy has to come first: opening the panel runs UIGameOver::OnEnable, which may already move
 * GameLoader::CurrentLevel on to the next level.
 */
#include "outcome/LevelStars.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/GameplayLoader.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "targets/ScoreCollection.h"
#include "weapon/PlayerTendency.h"

#include <algorithm>

namespace game {

// The second star of a 60 s level is won with 30 s left but not with 20 s. With 12 bullets given
// and 6 needed, 6 are spare, so 3 misses keep the last star and 4 lose it. The halving rounds
// down, so a single spare bullet allows no miss.
int LevelStars::StarsFor(const StarInput& in) {
    int stars = 1;
    if (in.timeLimit > 0.0f && in.timeLeft >= 0.4f * in.timeLimit) ++stars;
    const int spare = std::max(0, in.bulletsGiven - in.bulletsNeeded);
    const int missed = std::max(0, in.bulletsUsed - in.bulletsNeeded);
    if (missed <= spare / 2) ++stars;
    return stars;
}

// The stored stars are found by this text alone; changing it loses sight of those already saved.
std::string LevelStars::KeyFor(int level) {
    return PPs::BNDLID + ".stars_level_" + std::to_string(level);
}

// 0 stands for a level with no stars stored; the clamp keeps a damaged value within what can be
// shown.
int LevelStars::Best(int level) {
    return std::clamp(engine::Prefs::GetInt(KeyFor(level), 0), 0, 3);
}

int LevelStars::KeepBest(int level, int stars) {
    const int best = Best(level);
    if (stars <= best) return best;
    engine::Prefs::SetInt(KeyFor(level), stars);
    engine::Prefs::Save();
    return stars;
}

std::string LevelStars::FriendlyLine(int stars) {
    if (stars >= 3) return "Quick and clean: three stars";
    return stars == 2 ? "Well shot: one more star to win" : "Made it: go faster for more stars";
}

std::string LevelStars::ProgressLine(int broken, int needed) {
    // Raised to 0 first because std::clamp needs its lower bound not above its upper one. Then 7
    // broken of 6 reads "6 of 6 bottles".
    needed = std::max(needed, 0);
    broken = std::clamp(broken, 0, needed);
    return std::to_string(broken) + " of " + std::to_string(needed) +
           (needed == 1 ? " bottle" : " bottles");
}

void LevelStars::SetText(engine::GameObject* object, const std::string& text) {
    if (auto* label = object ? object->GetComponent<engine::Text>() : nullptr) label->text = text;
}

void LevelStars::Paint(const std::vector<engine::Ref<engine::GameObject>>& images, int earned,
                       bool visible) {
    for (size_t i = 0; i < images.size(); ++i) {
        engine::GameObject* star = images[i].Get();
        // An empty entry still takes up its place in the count, so the gold stars do not shift.
        if (!star) continue;
        star->SetActive(visible);
        if (auto* picture = star->GetComponent<engine::Image>())
            picture->color = static_cast<int>(i) < earned ? glm::vec4(1.0f, 0.8f, 0.2f, 1.0f)
                                                          : glm::vec4(0.22f, 0.24f, 0.3f, 0.9f);
    }
}

void LevelStars::Note() {
    level_ = GameLoader::CurrentLevel;
    noted_ = {};
    noted_.timeLimit = GameplayLoader::timer;
    // The countdown may end slightly below zero, hence the floor at 0.
    if (const auto* referee = engine::World::Current()->FindObjectOfType<GameOver>())
        noted_.timeLeft = std::max(0.0f, referee->tmr);
    // Levels count from 1 and the tables from 0. Outside the tables the bullet figures stay 0.
    if (level_ >= 1 && level_ <= PPs::TOTAL_LEVEL) {
        const size_t i = static_cast<size_t>(level_ - 1);
        if (i < GameLoader::LevelGivenBullet.size())
            noted_.bulletsGiven = GameLoader::LevelGivenBullet[i];
        if (i < GameLoader::LevelFinishNeedShoot.size())
            noted_.bulletsNeeded = GameLoader::LevelFinishNeedShoot[i];
    }
    noted_.bulletsUsed = PlayerTendency::playerBulletCount;
    broken_ = ScoreCollection::score;
}

// The flags are read now, not at the copy, so a shot in the second before the panel opens still
// costs the stars.
void LevelStars::Fill() {
    // A finish that a gunman's round turned into a loss counts as the loss.
    const bool finished = GameOver::isLevelFinish && !GameOver::isGameOver;
    int earned = 0;
    if (finished) {
        earned = StarsFor(noted_);
        if (level_ >= 1 && level_ <= PPs::TOTAL_LEVEL) KeepBest(level_, earned);
    }
    Paint(stars, earned, finished);
    // After a loss the panel's reason is the one line of text; the progress fills the room a
    // finish's greeting takes.
    SetText(line.Get(), finished ? FriendlyLine(earned) : "");
    SetText(progress.Get(), finished ? "" : ProgressLine(broken_, noted_.bulletsNeeded));
}

void LevelStars::Update() {
    const bool decided = GameOver::isGameOver || GameOver::isLevelFinish;
    if (decided && !decided_) Note();
    // Cleared only while no outcome stands, so hiding and reopening the panel does not fill it
    // again.
    if (!decided) shown_ = false;
    decided_ = decided;
    const engine::GameObject* p = panel.Get();
    const bool open = p && p->activeInHierarchy();
    if (open && !shown_) {
        shown_ = true;
        Fill();
    }
}

void LevelStars::Register() {
    engine::ClassRegistry::Register<LevelStars>("LevelStars")
        .Field("panel", &LevelStars::panel)
        .Field("stars", &LevelStars::stars)
        .Field("line", &LevelStars::line)
        .Field("progress", &LevelStars::progress);
}

} // namespace game
