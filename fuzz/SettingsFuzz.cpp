// The settings file (--config): any bytes are taken key by key or refused with one message that
// names the file, and a refused file changes nothing.
#include "engine/core/LoadContext.h"
#include "engine/core/Settings.h"
#include "engine/platform/AssetFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const engine::Settings defaults = [] {
        // The shipped defaults, from the asset folder the game would use.
        const engine::AssetFolder assets = engine::FindAssetFolder("");
        if (!assets) std::abort();
        engine::SetAssetRoot(assets.folder);
        engine::Settings s;
        if (!s.Load(engine::Settings::DefaultsPath())) std::abort();
        return s;
    }();
    engine::Settings settings = defaults;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Settings::Result r = settings.ApplyJson(text, "fuzz.json");
    if (!r && r.error.rfind("settings file fuzz.json: ", 0) != 0) std::abort();
    if (!r && settings.GetText("promotion_server") != defaults.GetText("promotion_server"))
        std::abort();
    return 0;
}
