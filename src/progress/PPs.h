// PPs: the names and constants of the game — the bundle identifier every stored key is built
// from, the preference keys themselves, the number of levels, the weapon chosen for the next
// level, and the fixed texts and server addresses of the online features. Everything here is
// class-wide; the behaviour itself does nothing.
// Depends on: engine core (Behaviour, Settings), LevelRules (the level count).
#pragma once

#include "engine/core/Component.h"
#include "progress/LevelRules.h"

#include <iterator>
#include <optional>
#include <string>

namespace game {

class PPs : public engine::Behaviour {
public:
    // Bundle identifier; every stored key but "IsCanShow" is this followed by a suffix.
    static inline const std::string BNDLID = "com.game.shardwick";
    static inline const std::string PPAUDIO_TOGGLE = BNDLID + ".auio_toggle"; // sound 1 on, 0 off
    static inline const std::string PPINPUT_TOGGLE =
        BNDLID + ".input_toggle"; // seeded 0; 1 inverts the drag
    static inline const std::string PPCURR_LEVEL = BNDLID + ".curr_level"; // level played next
    static inline const std::string PPMAX_LEVEL = BNDLID + ".max_level";   // highest unlocked
    static inline const std::string PPSHSCORECMN = BNDLID + ".hsl";        // seeded 1, unused
    static inline const std::string PPCAMERA_TOG = BNDLID + ".camtogl";    // never stored
    static inline const std::string PPINSTALLCOUNT = BNDLID + ".ppinstallcount"; // install sent
    static inline const std::string PPMORETHANPLAY = BNDLID + ".more_then_play"; // never stored
    // The weapon reward counts have no dot before their suffix, unlike every other key.
    static inline const std::string PPUNLOCK_WP_RIFLE1 = BNDLID + "Weapons";
    static inline const std::string PPUNLOCK_WP_RIFLE2 = BNDLID + "Weapons2";

    // The weapon the next level starts with: 0 the pistol, 1..3 the rifles (2x, 4x, 8x zoom).
    // Held in memory only, so every start of the application begins with the pistol.
    static inline int sttcSelectedWeaponNumber = 0;
    // Number of levels (15): size of the rule tables, last level of progression, level buttons.
    // One row of kLevelRules a level, so a new level's rules row is what raises it.
    static constexpr int TOTAL_LEVEL = static_cast<int>(std::size(kLevelRules));

    static inline const std::string ACC4GAME = "Korvanne";  // publisher, URL-encoded form
    static inline const std::string GAMENAME = "Shardwick"; // sent at install registration
    static inline const std::string MOREAPPS_CATEGORYNAME = "categoryName"; // catalogue form field
    static inline const std::string MOREAPPS_GAMENAME = "Korvanne";         // its value, plain form

    // The server addresses come from the settings ("registration_address", "promotion_server"),
    // read the first time they are asked for and then kept for the run.
    static const std::string& GCMLINK();
    static const std::string& SERVERLINK();
    static const std::string& MOREAPPSLINK(); // SERVERLINK() + "json.php?"

    // The stored integers that only go up: the highest unlocked level, the stars of each level,
    // the weapon reward counts and the registration mark. True when `value` is a usable value of
    // such a key; a save never lowers one below what the file holds (PrefStore::SetKeepHighest).
    static bool IsProgress(const std::string& key, int value);

    // Back to the values of a fresh start (the weapon choice; the addresses are read again).
    static void ResetShared();
    static void Register();

private:
    static inline std::optional<std::string> gcmLink_;
    static inline std::optional<std::string> serverLink_;
    static inline std::optional<std::string> moreAppsLink_;
};

} // namespace game
