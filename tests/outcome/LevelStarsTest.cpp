// Stars for a finished level: the rules as a table, the stored best that never goes down, and
// the friendly line under the result panel's own text.
#include "outcome/LevelStars.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using game::LevelStars;
using game::StarInput;

TEST(LevelStars, TheRules) {
    struct Case {
        const char* label;
        StarInput in; // limit, left, given, needed, used
        int stars;
    };
    // One star is for finishing, one for having at least 40% of the time left, and one for missing
    // at most half of the spare bullets. With 10 given and 6 needed there are 4 spare: 8 used is 2
    // missed and keeps the star, 9 used is 3 missed and loses it. For time, 12 of 30 is exactly
    // 40%. A limit of 0 earns no time star.
    for (const Case& c : {
             Case{"quick, no miss", {33, 20, 10, 6, 6}, 3},
             Case{"exactly 40% left", {30, 12, 10, 6, 6}, 3},
             Case{"just under 40% left", {30, 11.9f, 10, 6, 6}, 2},
             Case{"half the spare bullets missed", {33, 20, 10, 6, 8}, 3},
             Case{"more than half missed", {33, 20, 10, 6, 9}, 2},
             Case{"slow and wasteful", {33, 2, 10, 6, 10}, 1},
             Case{"no spare bullet, none missed", {15, 9, 4, 4, 4}, 3},
             Case{"one spare bullet, one missed", {28, 20, 7, 6, 7}, 2},
             Case{"no time limit known", {0, 0, 10, 6, 6}, 2},
         }) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LevelStars::StarsFor(c.in), c.stars);
    }
}

TEST(LevelStars, TheStoredBestNeverGoesDown) {
    // The process number in the name keeps test runs going on at the same time out of each other's
    // file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("shardwick-stars-" + std::to_string(::getpid()) + ".json");
    engine::Prefs::Open(file.string());
    EXPECT_EQ(LevelStars::KeyFor(4), "com.game.shardwick.stars_level_4");
    EXPECT_EQ(LevelStars::Best(4), 0);
    // The rows build on each other and must stay in this order: 1 after 2 leaves 2, then 3 raises
    // it, and 2 after that leaves 3.
    for (const auto& [earned, best] :
         {std::pair{2, 2}, std::pair{1, 2}, std::pair{3, 3}, std::pair{2, 3}}) {
        EXPECT_EQ(LevelStars::KeepBest(4, earned), best) << earned;
        EXPECT_EQ(LevelStars::Best(4), best);
    }
    EXPECT_EQ(LevelStars::Best(5), 0) << "other levels are their own";
    // Opening the same file again makes the value come from what was written to disk.
    engine::Prefs::Open(file.string()); // the next launch
    EXPECT_EQ(LevelStars::Best(4), 3);
    engine::Prefs::SetInt(LevelStars::KeyFor(6), 99); // a damaged value reads as the most there is
    EXPECT_EQ(LevelStars::Best(6), 3);
    std::error_code ec;
    // With an error code these calls do not throw, so a backup that was never made does not fail
    // the test.
    std::filesystem::remove(file, ec);
    std::filesystem::remove(file.string() + ".bak", ec);
}

TEST(LevelStars, TheFriendlyLineAndTheProgressOfALoss) {
    EXPECT_EQ(LevelStars::FriendlyLine(3), "Quick and clean: three stars");
    EXPECT_EQ(LevelStars::FriendlyLine(2), "Well shot: one more star to win");
    EXPECT_EQ(LevelStars::FriendlyLine(1), "Made it: go faster for more stars");
    // The number broken is held between 0 and the number needed: 9 of 6 reads as 6 and -2 reads as
    // 0. A single bottle in all takes the singular.
    const struct {
        int broken, needed;
        const char* line;
    } cases[] = {{4, 6, "4 of 6 bottles"},
                 {0, 7, "0 of 7 bottles"},
                 {1, 1, "1 of 1 bottle"},
                 {9, 6, "6 of 6 bottles"},
                 {-2, 6, "0 of 6 bottles"}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelStars::ProgressLine(c.broken, c.needed), c.line) << c.broken;
}

} // namespace
