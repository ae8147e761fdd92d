// SceneManager: the build list of scenes and scene changes. A load replaces every object that
// does not survive scene loads; it takes effect at the end of the frame in which it was asked
// for. Names match without regard to letter case; the loaded scene reports the name it was built
// under. Background loads read and parse the file off the main thread and flag completion.
// Depends on: the scene loader (engine/assets), Engine and World (engine/core).
#pragma once

#include "engine/core/System.h"

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SceneFile;
class Engine;

struct BuildEntry {
    std::string name; // as built: "Mainmenu", "GamePlay"
    std::string path; // relative to the asset folder
};

// Completion flag of a background load: done once the new scene's objects are awake.
class AsyncLoad {
public:
    bool isDone() const { return done_.load(); }
    float progress() const { return isDone() ? 1.0f : 0.9f * parsed_.load(); }

private:
    friend class SceneManager;
    std::atomic<bool> done_{false};
    std::atomic<float> parsed_{0.0f};
};

class SceneManager final : public SceneHost {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}
    ~SceneManager() override;

    // The game's two scenes, in build order.
    static std::vector<BuildEntry> DefaultBuildList();
    void SetBuildList(std::vector<BuildEntry> list) { buildList_ = std::move(list); }
    const std::vector<BuildEntry>& buildList() const { return buildList_; }

    // Index in the build list of a scene name (any letter case), if built.
    std::optional<int> IndexOf(std::string_view name) const;

    // Requests a load at the end of this frame. Unknown scenes are reported and ignored.
    void LoadScene(int index);
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int index);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);

    // Loads a scene now (start-up, tests). Returns false (after logging the error and asking the
    // engine to quit with status 3) when the scene file is bad.
    bool LoadNow(int index);
    // Loads a scene from text now, under `name` (tests with small inline scenes).
    bool LoadText(std::string_view name, std::string_view json);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }

    // End of frame: applies a requested or finished background load.
    void ApplyPending() override;

    // A background load that finishes after exactly `frames` ends of frame (waiting for its
    // file if need be) instead of whenever its thread is done: runs that do not keep to the wall
    // clock stay the same from run to run. 0: when the thread is done (the default).
    void SetBackgroundLoadFrames(int frames) { backgroundFrames_ = frames; }
    int backgroundLoadFrames() const { return backgroundFrames_; }

    // Static access for behaviours, to the current engine's scene manager.
    static SceneManager& Get();

private:
    bool Switch(const std::shared_ptr<SceneFile>& file, int index);
    bool Fail(const std::string& message);

    Engine& engine_;
    std::vector<BuildEntry> buildList_ = DefaultBuildList();
    std::optional<int> pending_;
    struct Background {
        int index;
        std::shared_ptr<AsyncLoad> flag;
        std::future<std::shared_ptr<SceneFile>> file;
        int framesLeft = 0; // with SetBackgroundLoadFrames: ends of frame still to wait
    };
    std::vector<Background> background_;
    int backgroundFrames_ = 0;
    std::string activeName_;
    int activeIndex_ = -1;
    // The last parse of each scene file with the text it came from: loading the same text
    // again (every level replays the gameplay scene) builds from it instead of parsing anew.
    struct Parsed {
        std::string path, text;
        std::shared_ptr<SceneFile> file;
    };
    std::vector<Parsed> parsed_;
    std::shared_ptr<SceneFile> ParseKept(const std::string& path);
};

} // namespace engine
