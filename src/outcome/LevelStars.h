// LevelStars: one to three stars for a finished level, from the time and the bullets left, and
// a friendly line under the result panel's own text; after a loss, instead, how far the player
// got ("4 of 6 bottles") where a finish's greeting stands, above the panel's reason. The stars:
//   1 for finishing;
//   +1 with at least 40% of the time limit left;
//   +1 with no more than half of the level's spare bullets (given minus needed) spent on misses.
// The best per level is kept in the preference store under "com.game.shardwick.stars_level_N"
// and never goes down. It watches the outcome from an object that stays active, notes the level
// and what was left the moment the level is decided, and fills the panel when it opens.
// Depends on: engine core, ui (Text, Image), prefs; GameOver, GameLoader, GameplayLoader,
// PlayerTendency (read only).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace game {

struct StarInput {
    float timeLimit = 0.0f; // seconds
    float timeLeft = 0.0f;
    int bulletsGiven = 0;
    int bulletsNeeded = 0;
    int bulletsUsed = 0;
};

class LevelStars : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;              // the result panel
    std::vector<engine::Ref<engine::GameObject>> stars; // three images, left to right
    engine::Ref<engine::GameObject> line;               // the friendly line (a Text)
    engine::Ref<engine::GameObject> progress;           // the bottles broken of a loss (a Text)

    void Update() override;

    // 1 to 3 for a finished level.
    static int StarsFor(const StarInput& in);
    // Keeps `stars` for `level` if it beats the stored best; returns the best.
    static int KeepBest(int level, int stars);
    static int Best(int level);
    static std::string KeyFor(int level);
    // Shows (or hides) three star images, gold for the `earned` first, dim for the rest.
    static void Paint(const std::vector<engine::Ref<engine::GameObject>>& images, int earned,
                      bool visible);
    // What the player reads under the result panel's text after a finish.
    static std::string FriendlyLine(int stars);
    // How far a lost level got: "4 of 6 bottles" (the count never passes the level's need).
    static std::string ProgressLine(int broken, int needed);

    static void Register();

private:
    void Note();
    void Fill();
    static void SetText(engine::GameObject* object, const std::string& text);

    bool decided_ = false;
    bool shown_ = false;
    int level_ = 0;
    int broken_ = 0; // bottles broken when the level was decided
    StarInput noted_;
};

} // namespace game
