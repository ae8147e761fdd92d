#include "app/PlatformHooks.h"

#include "app/AimRig.h"
#include "app/Ballistics.h"
#include "app/SceneLookup.h"
#include "app/ViewTurn.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "promo/JsonStoreImg.h"
#include "weapon/Crosshairs.h"
#include "weapon/PlayerTendency.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>

// One line on the console with the method of its level, in LogLevel's order.
EM_JS(void, ConsoleLine, (int level, const char* text, int length), {
    const methods = [ "error", "warn", "log", "debug" ];
    console[methods[level]](UTF8ToString(text, length));
});

// A preference save reached MEMFS; the page copies the folder to IndexedDB.
EM_JS(void, PrefsSaved, (const char* path), {
    if (Module["shardwickPrefsSaved"]) Module["shardwickPrefsSaved"](UTF8ToString(path));
});

namespace app {
namespace {

void ToConsole(engine::LogLevel level, std::string_view text) {
    ConsoleLine(static_cast<int>(level), text.data(), static_cast<int>(text.size()));
}

void PushKey(SDL_Keycode key, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

std::string Point(glm::vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "[%.1f,%.1f]", static_cast<double>(p.x),
                  static_cast<double>(p.y));
    return text;
}

// Where to touch for `what`, as JSON in screen pixels from the lower left corner with the
// screen's size: a button by name ({"tap":[x,y]}), or "aim:TAG", the drag that turns the view
// so that a shot strikes the nearest standing object with that tag ({"from":[x,y],"to":[x,y]});
// null when there is no such thing now. "view" is what a touch changed in a level: the view's
// yaw and pitch in degrees, the bullets fired and whether the scope is up
// ({"view":[yaw,pitch],"shots":N,"scope":true|false}); "promo" is the promotion catalogue's
// progress: its entries, the pictures' holders made so far (one per entry once all came or
// failed) and the bytes of the pictures that arrived ({"view":"promo","entries":N,...}). For
// tests and tools driving the page by touch.
std::string Locate(std::string_view what) {
    engine::World* world = engine::World::Current();
    if (!world) return "null";
    const std::string screen =
        "\"screen\":" + Point(glm::vec2(engine::Screen::width(), engine::Screen::height()));
    if (what == "promo") {
        const game::JsonStoreImg* store = game::JsonStoreImg::json_store.Get();
        if (!store) return "null";
        // Child 0 is the store's own; entry i's holder is child i + 1.
        const size_t children = store->gameObject().childCount();
        return "{\"view\":\"promo\",\"entries\":" + std::to_string(store->totalDatafromJSON) +
               ",\"holders\":" + std::to_string(children > 0 ? children - 1 : 0) +
               ",\"pictureBytes\":" + std::to_string(store->pictureBytes) + "}";
    }
    if (what == "view") {
        const std::optional<AimRig> rig = AimRig::Find(*world);
        if (!rig) return "null";
        const ViewAngles a = rig->angles();
        return "{\"view\":" + Point(glm::vec2(a.yaw, a.pitch)) +
               ",\"shots\":" + std::to_string(game::PlayerTendency::playerBulletCount) +
               ",\"scope\":" + (game::Crosshairs::Scope_On ? "true" : "false") + "}";
    }
    if (what.substr(0, 4) == "aim:") {
        const std::optional<AimRig> rig = AimRig::Find(*world);
        if (!rig) return "null";
        // The weapon's bullet falls and takes time: aim where it will strike, as a player learns.
        const auto* weapon =
            rig->holder() ? rig->holder()->GetComponent<game::PlayerTendency>() : nullptr;
        const Ballistics ballistics =
            weapon ? Ballistics::ForBullet(weapon->bullet_shot) : Ballistics{};
        // Of the objects with the tag still standing, the one the view reaches with the least
        // turn.
        std::optional<ViewAngles> best;
        float bestTurn = 0.0f;
        for (engine::GameObject* target : world->FindGameObjectsWithTag(what.substr(4))) {
            if (target->isRemoving() || !target->activeInHierarchy()) continue;
            const ViewAngles want = AimBulletAt(*rig, ballistics, AimPointOf(*target)).angles;
            if (!WithinLimits(want)) continue;
            const float turn = TurnSize(Difference(want, rig->angles()));
            if (!best || turn < bestTurn) {
                best = want;
                bestTurn = turn;
            }
        }
        if (!best) return "null";
        const DragPlan plan = PlanTurn(rig->angles(), *best, engine::Screen::width(),
                                       engine::Screen::height(), world);
        return "{\"from\":" + Point(plan.from) + ",\"to\":" + Point(plan.to) + "," + screen + "}";
    }
    const engine::Button* button = FindActiveButton(*world, what);
    if (!button) return "null";
    return "{\"tap\":" + Point(CentreOf(*button)) + "," + screen + "}";
}

} // namespace

void InstallPlatformHooks() {
    engine::Log::SetSink(ToConsole);
    engine::Prefs::SetSavedHook([](const std::string& path) { PrefsSaved(path.c_str()); });
}

} // namespace app

// Called by the page (build/web/index.html).
extern "C" {

// The phone's back gesture or button: the back key, as the system back key arrives on a phone.
EMSCRIPTEN_KEEPALIVE void shardwick_web_back() {
    app::PushKey(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
}

// The page went to the background (the page stops the sound itself): it goes the way a phone
// app sent to the background goes, every finger lost. The browser stops calling frames, and the
// first one after comes with a clamped frame time.
EMSCRIPTEN_KEEPALIVE void shardwick_web_hidden() {
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e);
}

// Locate() for the page; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* shardwick_web_locate(const char* what) {
    static std::string answer;
    answer = app::Locate(what ? what : "");
    return answer.c_str();
}

// The safe area in screen pixels, origin at the lower left corner (as --safe-area takes it).
EMSCRIPTEN_KEEPALIVE void shardwick_web_safe_area(int x, int y, int width, int height) {
    engine::Screen::SetSafeArea(engine::Rect{static_cast<float>(x), static_cast<float>(y),
                                             static_cast<float>(width),
                                             static_cast<float>(height)});
}
}
