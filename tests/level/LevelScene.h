// A small gameplay scene holding just what the level start and the referee rely on: the player's
// camera and weapon holder (referee, audio source, trigger volume, alarm), the play overlay, the
// result panel, "Scripts", the music, and Level1..Level15 with their inactive content L1..L15.
// Level n holds n % 4 bottles (tag "bullet") and a rock. Also the game start, on a tiny menu.
#pragma once

#include "engine/prefs/PrefStore.h"
#include "game/GameClasses.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "support/Harness.h"
#include "support/MiniScene.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace levelscene {

struct Options {
    bool volumeEnabled = false;       // the capsule trigger volume as the scene has it
    const char* firstRoot = "Player"; // "Player" or "CanvasInput": which one the scene lists first
};

inline int BottlesIn(int level) {
    return level % 4;
}

using testsupport::ButtonAt;
using testsupport::Label;
using testsupport::Obj;

inline std::string Text(const Options& o = {}) {
    using nlohmann::json;
    const json sky = {{"shader", "sky"}, {"sky_top", {0.1, 0.2, 0.3}}};
    const json suns = {{"shader", "sky"}, {"sky_top", {0.9, 0.8, 0.2}}};
    json holder =
        Obj("GunAndHands",
            {{{"type", "AudioSource"}, {"play_on_awake", false}},
             {{"type", "CapsuleCollider"}, {"trigger", true}, {"enabled", o.volumeEnabled}},
             {{"type", "GameOver"},
              {"levelfinishSound", "sounds/level_finish.wav"},
              {"playerDead", "sounds/level_lost.wav"},
              {"timeupsound", "@./Alarm#AudioSource"}}},
            {Obj("Alarm", {{{"type", "AudioSource"},
                            {"clip", "sounds/time_alarm.wav"},
                            {"loop", true},
                            {"play_on_awake", false}}})});
    json player =
        Obj("Player", json::array(),
            {Obj("Rig"),
             Obj("Main Camera", {{{"type", "Camera"}}, {{"type", "Skybox"}, {"material", sky}}},
                 {holder})});
    json input =
        testsupport::PlayOverlay({"@Player/Main Camera/GunAndHands#GameOver.OnClickOffAlarm"});
    json result = Obj("Result");
    result["active"] = false;

    json objects = json::array();
    if (std::string(o.firstRoot) == "CanvasInput") {
        objects.push_back(input);
        objects.push_back(player);
    } else {
        objects.push_back(player);
        objects.push_back(input);
    }
    objects.push_back(Obj("CanvasGameOver", json::array(), {result}));
    objects.push_back(Obj("Scripts", {{{"type", "GampPlayLoader"},
                                       {"maincam4sky", "@Player/Main Camera"},
                                       {"suns_sky", suns}}}));
    objects.push_back(Obj("Bakcground_musics", {{{"type", "AudioSource"},
                                                 {"clip", "sounds/music_loop.wav"},
                                                 {"loop", true},
                                                 {"play_on_awake", true}}}));
    for (int n = 1; n <= game::PPs::TOTAL_LEVEL; ++n) {
        json content = Obj("L" + std::to_string(n));
        content["active"] = false;
        for (int b = 0; b < BottlesIn(n); ++b) {
            json bottle = Obj("Bottle " + std::to_string(b + 1));
            bottle["tag"] = "bullet";
            content["children"].push_back(bottle);
        }
        content["children"].push_back(Obj("Rock"));
        objects.push_back(Obj("Level" + std::to_string(n), json::array(), {content}));
    }
    return testsupport::SceneText("GamePlay", objects, {{"fog_colour", {0.3, 0.26, 0.25, 1}}});
}

// A fresh run of the application: empty preference store, shared fields as at launch.
class Run {
public:
    Run() {
        engine::Prefs::Open((dir_ / "prefs.json").string());
        game::ResetSharedState();
    }

    testsupport::Harness h;

    // The game start, as the main-menu scene runs it.
    void StartGame() {
        h.LoadText(
            R"({"scene": "Mainmenu", "objects": [{"name": "GameStart", "components": [{"type": "GameLoader"}]}]})",
            "Mainmenu");
        h.Step();
    }
    // Level `n` chosen and its scene loaded (its objects awake, no frame run yet).
    bool LoadLevel(int n, const Options& o = {}) {
        game::GameLoader::CurrentLevel = n;
        return h.LoadText(Text(o), "GamePlay");
    }

private:
    testsupport::TempFolder folder_{"shardwick-level"};
    const std::filesystem::path dir_ = folder_.path();
};

} // namespace levelscene
