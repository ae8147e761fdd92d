// Animation clips and controllers: any bytes either read as a clip (sampled over and past its
// length) or a controller, or end in one LoadError.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
    std::shared_ptr<engine::SceneFile> parsed;
    try {
        parsed = engine::SceneLoader::ParseText(
            "fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::LoadError&) {
        return 0;
    }
    try {
        engine::LoadContext ctx("fuzz.clip.json");
        const engine::AnimationClip clip = engine::AnimationClip::Parse(parsed->json, ctx);
        for (const engine::AnimationTrack& track : clip->tracks)
            for (float t : {-1.0f, 0.0f, 0.5f * clip.length(), clip.length(), 1e30f}) {
                // As the animator samples them: rotations as rotations, the rest as vectors.
                if (track.property == engine::AnimatedProperty::Rotation)
                    (void)track.SampleRotation(clip->LocalTime(t));
                else
                    (void)track.SampleVector(clip->LocalTime(t));
            }
    } catch (const engine::LoadError&) {
    }
    try {
        engine::LoadContext ctx("fuzz.controller.json");
        (void)engine::AnimatorController::Parse(parsed->json, ctx);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
