/*
 * Changes scenes in two steps: requests are only noted in pending_ or background_, and
 * ApplyPending later carries out at most one of them per call. LoadNow and LoadText skip the wait,
 * but they too end in Switch, which announces the unload, removes the old objects, builds the new
 * ones and announces the result. Files are parsed before Switch, so a parse error leaves the
 * current objects standing. LoadError is caught here and handed to Fail, which logs it and asks
 * the engine to quit.
 */
#include "engine/scene/SceneManager.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
// Where the platform has no threads (the web build) a background load is parsed on the main
// thread, at the first frame that looks for it; the scene it gives is the same.
#ifdef __EMSCRIPTEN__
constexpr std::launch kBackground = std::launch::deferred;
#else
constexpr std::launch kBackground = std::launch::async;
#endif

// A deferred future never turns ready by waiting, so it counts as finished; the get() that follows
// then runs the parse on the calling thread.
template <class T> bool Finished(const std::future<T>& f) {
    const std::future_status s = f.wait_for(std::chrono::seconds(0));
    return s == std::future_status::ready || s == std::future_status::deferred;
}

bool SameName(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal with three iterators would read past a shorter
    // b. The casts are needed because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A scene file to build: the children of its inactive entries are kept as text while they are
// left for later (the loader's choice, read on the main thread).
std::shared_ptr<SceneFile> ParseToBuild(std::string file, std::string_view text, bool keep) {
    return keep ? SceneLoader::ParseSceneText(std::move(file), text)
                : SceneLoader::ParseText(std::move(file), text);
}
std::shared_ptr<SceneFile> ParseToBuild(std::string file, std::string_view text) {
    return ParseToBuild(std::move(file), text, SceneLoader::deferInactiveChildren());
}
} // namespace

SceneManager::~SceneManager() {
    // Waiting on a deferred future would run its parse just to throw the result away, so only real
    // threads are waited for.
    for (Background& b : background_)
        if (b.file.valid() && kBackground == std::launch::async) b.file.wait();
}

std::vector<BuildEntry> SceneManager::DefaultBuildList() {
    return {{"Mainmenu", "scenes/mainmenu.scene.json"}, {"GamePlay", "scenes/gameplay.scene.json"}};
}

SceneManager& SceneManager::Get() {
    return Engine::Current()->scenes();
}

// Created on first use. The downcast relies on scenes_ holding nothing but a SceneManager.
SceneManager& Engine::scenes() {
    if (!scenes_) scenes_ = std::make_unique<SceneManager>(*this);
    return static_cast<SceneManager&>(*scenes_);
}

std::optional<int> SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (SameName(buildList_[i].name, name)) return static_cast<int>(i);
    return std::nullopt;
}

void SceneManager::LoadScene(int index) {
    if (index < 0 || static_cast<size_t>(index) >= buildList_.size()) {
        Log::Warn(logtag::kScene, "no scene at build index " + std::to_string(index));
        return;
    }
    // Overwrites an earlier request that has not been applied yet: the last one in a frame wins.
    pending_ = index;
}

void SceneManager::LoadScene(std::string_view name) {
    const auto index = IndexOf(name);
    if (!index) {
        Log::Warn(logtag::kScene, "no scene named \"" + std::string(name) + "\" in the build");
        return;
    }
    pending_ = *index;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int index) {
    auto flag = std::make_shared<AsyncLoad>();
    if (index < 0 || static_cast<size_t>(index) >= buildList_.size()) {
        Log::Warn(logtag::kScene, "no scene at build index " + std::to_string(index));
        return flag; // never done: there is nothing to load
    }
    // Copied, since SetBuildList may replace the list while the thread is still reading.
    const std::string path = buildList_[static_cast<size_t>(index)].path;
    AsyncLoad* raw = flag.get();
    // Counted in frames, the progress moves only when the load is applied, never with the thread.
    const bool byClock = backgroundFrames_ <= 0;
    const bool keepInactive = SceneLoader::deferInactiveChildren();
    // The captured keep holds the flag alive for raw even if the caller drops its pointer. By the
    // clock, progress() goes from 0 to 0.9 once parsed and to 1 once applied; counted in frames,
    // it goes straight from 0 to 1.
    auto file = std::async(kBackground, [path, raw, byClock, keepInactive, keep = flag] {
        auto parsed = keepInactive ? SceneLoader::ParseScene(path) : SceneLoader::Parse(path);
        if (byClock) raw->parsed_ = 1.0f;
        return parsed;
    });
    background_.push_back(Background{index, flag, std::move(file), backgroundFrames_});
    return flag;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    const auto index = IndexOf(name);
    if (!index) {
        Log::Warn(logtag::kScene, "no scene named \"" + std::string(name) + "\" in the build");
        return std::make_shared<AsyncLoad>();
    }
    return LoadSceneAsync(*index);
}

bool SceneManager::Fail(const std::string& message) {
    Log::Line(LogLevel::Error, message);
    engine_.RequestQuit(3);
    return false;
}

bool SceneManager::Switch(const std::shared_ptr<SceneFile>& file, int index) {
    // With index -1 this refers to activeName_ itself, which LoadText has already set. Any other
    // index must still lie within the build list.
    const std::string& name =
        index >= 0 ? buildList_[static_cast<size_t>(index)].name : activeName_;
    // Systems hear of the unload while the old objects still exist, so they can let go of what
    // they hold on them.
    for (const auto& s : engine_.systems())
        s->SceneUnloading();
    engine_.RemoveSceneObjects();
    // Set before the build, so code that runs during it already sees the new scene's name and
    // index.
    activeName_ = name;
    activeIndex_ = index;
    try {
        SceneLoader::BuildScene(file, name);
    } catch (const LoadError& e) {
        // By now the old objects are gone, and SceneLoaded is not sent for the failed scene.
        return Fail(e.what());
    }
    for (const auto& s : engine_.systems())
        s->SceneLoaded(activeName_);
    return true;
}

bool SceneManager::LoadNow(int index) {
    if (index < 0 || static_cast<size_t>(index) >= buildList_.size())
        return Fail("[scene] no scene at build index " + std::to_string(index));
    try {
        auto file = ParseKept(buildList_[static_cast<size_t>(index)].path);
        return Switch(file, index);
    } catch (const LoadError& e) {
        return Fail(e.what());
    }
}

std::shared_ptr<SceneFile> SceneManager::ParseKept(const std::string& path) {
    // The file is read on each call, even when a parse is kept: only comparing the text shows
    // whether that parse still matches.
    FileBytes read = ReadBoundedFile(AssetRoot() + "/" + path, FileKind::Scene);
    if (!read.ok()) return SceneLoader::Parse(path); // it says what is wrong with the file
    std::string text = std::move(read.bytes);
    auto kept = std::find_if(parsed_.begin(), parsed_.end(),
                             [&](const Parsed& p) { return p.path == path; });
    if (kept != parsed_.end() && kept->text == text) return kept->file;
    // Parsed before the entry is touched; if this throws, the old text and its parse stay paired.
    auto file = ParseToBuild(path, text);
    if (kept == parsed_.end()) kept = parsed_.insert(parsed_.end(), Parsed{path, {}, nullptr});
    kept->text = std::move(text);
    kept->file = file;
    return file;
}

bool SceneManager::LoadText(std::string_view name, std::string_view json) {
    try {
        auto parsed = ParseToBuild(std::string(name) + " (inline)", json);
        // Only after a successful parse, so bad text leaves the old name, and before Switch, which
        // takes the name from here.
        activeName_ = std::string(name);
        return Switch(parsed, -1);
    } catch (const LoadError& e) {
        return Fail(e.what());
    }
}

void SceneManager::ApplyPending() {
    if (pending_) {
        const int index = *pending_;
        // Cleared before loading, so that a request made while the new scene is built survives for
        // the next call.
        pending_.reset();
        LoadNow(index);
        return;
    }
    for (size_t i = 0; i < background_.size(); ++i) {
        Background& b = background_[i];
        if (b.framesLeft > 0) {
            // Set to 3, the count goes to 2 and 1 on the first two calls and reaches 0 on the
            // third, which applies the load.
            if (--b.framesLeft > 0) continue; // at 0 it is due: get() waits for the thread
        } else if (!Finished(b.file)) {
            continue;
        }
        // Taken out of the list first: code run by Switch may start another background load, and
        // growing the vector would leave b dangling.
        Background done = std::move(b);
        background_.erase(background_.begin() + static_cast<long>(i));
        try {
            // Rethrows here, on the main thread, a LoadError raised while parsing in the
            // background.
            auto file = done.file.get();
            // A failed load leaves its flag unset, so isDone() stays false.
            if (Switch(file, done.index)) done.flag->done_ = true;
        } catch (const LoadError& e) {
            Fail(e.what());
        }
        return; // one scene change per frame
    }
}

} // namespace engine
