// RenderFixture: a headless engine plus a renderer drawing offscreen (SDL's offscreen driver,
// Mesa's software GL ES), for tests that look at the pixels of real frames. Skips the test when
// this machine cannot make a GL ES 3.0 context at all.
#pragma once

#include "engine/platform/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/internal/SceneRenderer.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace rendertest {

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 270;
    int width_ = kWidth; // a fixture may ask for a larger frame before SetUp
    int height_ = kHeight;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        h_ = std::make_unique<testsupport::Harness>();
        renderer_ = static_cast<engine::RenderSystem*>(
            &h_->engine().AddSystem(std::make_unique<engine::RenderSystem>(width_, height_)));
        engine::WindowSettings settings;
        settings.width = width_;
        settings.height = height_;
        settings.offscreen = true;
        if (renderer_->Open(settings)) return;
        // A machine without GL ES skips; a context that refuses our shaders is a failure.
        if (renderer_->error().rfind("shaders", 0) == 0) FAIL() << renderer_->error();
        GTEST_SKIP() << "no GL ES 3.0 context here: " << renderer_->error();
    }

    void TearDown() override {
        h_.reset();
        engine::Screen::SetSize(1280, 720);
    }

    // Loads a scene and returns the pixels of its first frame (after `frames` frames).
    engine::Bitmap Draw(std::string_view sceneJson, int frames = 1) {
        EXPECT_TRUE(h_->LoadText(sceneJson)) << (h_->Logs().empty() ? "" : h_->Logs().back());
        return Frame(frames);
    }

    // Steps `frames` frames and returns the last one's pixels.
    engine::Bitmap Frame(int frames = 1) {
        engine::Bitmap frame;
        if (frames > 1) h_->Step(frames - 1);
        renderer_->RequestCapture([&frame](const engine::Bitmap& b) { frame = b; });
        h_->Step(1);
        SaveForInspection(frame);
        return frame;
    }

    // With SHARDWICK_TEST_SHOTS=DIR set, every captured frame is also written there as a PNG,
    // named after the test, for a person to look at.
    static void SaveForInspection(const engine::Bitmap& frame) {
        const char* dir = std::getenv("SHARDWICK_TEST_SHOTS");
        if (!dir || frame.empty()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        static int counter = 0;
        std::string error;
        frame.SavePng(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + "-" +
                          std::to_string(counter++) + ".png",
                      error);
    }

    std::unique_ptr<testsupport::Harness> h_;
    engine::RenderSystem* renderer_ = nullptr;
};

// Where a world point lands on the screen (pixels, top-left origin) through the main camera.
inline glm::ivec2 Project(const glm::vec3& world, int width, int height) {
    const engine::View v = engine::MakeView(*engine::Camera::Main(), width, height);
    const glm::vec4 clip = v.viewProjection * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(width)),
            static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(height))};
}

// Colour helpers for robust pixel checks.
inline bool Near(glm::u8vec4 a, glm::vec3 expected, int tolerance) {
    const glm::ivec3 e = glm::ivec3(glm::round(expected * 255.0f));
    return std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
           std::abs(a.b - e.b) <= tolerance;
}

inline glm::vec3 Average(const engine::Bitmap& b, int x0, int y0, int x1, int y1) {
    glm::dvec3 sum(0.0);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::u8vec4 p = b.At(x, y);
            sum += glm::dvec3(p.r, p.g, p.b);
            ++n;
        }
    return n ? glm::vec3(sum / static_cast<double>(n) / 255.0) : glm::vec3(0.0f);
}

} // namespace rendertest
