// A harness on the real main-menu scene with its own preference file, and the few questions the
// menu tests ask of it.
#pragma once

#include "engine/ads/AdNetwork.h"
#include "engine/scene/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace menutest {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("shardwick-menus-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        OpenPrefs();
    }
    void TearDown() override {
        h.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    engine::PrefStore& OpenPrefs() { return engine::Prefs::Open((dir_ / "prefs.json").string()); }

    // A new harness; the old one goes first (one engine is current at a time).
    // The same phone: the new run's screen is the old one's.
    void Fresh() {
        const int width = engine::Screen::width(), height = engine::Screen::height();
        h.reset();
        h = std::make_unique<testsupport::Harness>();
        engine::Screen::SetSize(width, height);
    }
    // A fresh run (a new harness, as after a restart) on the main menu, with these stored values.
    void Launch(const std::map<std::string, int>& stored = {}, bool advertsOnline = false) {
        Fresh();
        if (advertsOnline) {
            engine::AdNetworkConfig ads = engine::AdNetwork::FromSettings();
            ads.offline = false;
            ads.latencySeconds = 0.5f;
            engine::AdNetwork::Get().Configure(ads);
        }
        for (const auto& [key, value] : stored)
            engine::Prefs::SetInt(key, value);
        ASSERT_TRUE(h->LoadScene("Mainmenu"));
        h->Step();
    }
    // A fresh run that has waited out the loading screen.
    void LaunchPastLoading(const std::map<std::string, int>& stored = {}) {
        Launch(stored);
        h->StepSeconds(5.2f);
    }

    bool Showing(const char* root) const {
        engine::GameObject* r = h->world().FindRoot(root);
        return r && r->GetChild(0) && r->GetChild(0)->activeInHierarchy();
    }
    engine::Button* ButtonNamed(const char* name) const {
        engine::GameObject* o = FindAnywhere(name);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    engine::GameObject* FindAnywhere(const std::string& name) const {
        for (const auto& root : h->world().roots())
            if (engine::GameObject* o = Below(*root, name)) return o;
        return nullptr;
    }
    const std::string& Scene() const { return h->engine().scenes().activeSceneName(); }

    // Steps until the scene `name` has loaded (a background load reads its file on another
    // thread) or a minute of wall time has passed.
    void StepUntilScene(const char* name) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (Scene() != name && std::chrono::steady_clock::now() < end) {
            h->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::unique_ptr<testsupport::Harness> h;

private:
    static engine::GameObject* Below(engine::GameObject& o, const std::string& name) {
        if (o.name() == name) return &o;
        for (const auto& c : o.children())
            if (engine::GameObject* f = Below(*c, name)) return f;
        return nullptr;
    }
    std::filesystem::path dir_;
};

} // namespace menutest
