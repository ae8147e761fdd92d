// The preference file: whatever bytes it holds, loading never crashes or hangs; a sound file
// survives load -> save -> load with every readable value and writes the same bytes again, and a
// damaged one is kept byte for byte beside the fresh store.
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path& Dir() {
    static const fs::path dir = [] {
        engine::Log::SetStderr(false);
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("shardwick-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The file moved or copied aside as damaged, if any.
fs::path Aside() {
    for (const auto& entry : fs::directory_iterator(Dir()))
        if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0)
            return entry.path();
    return {};
}

void Check(bool ok) {
    if (!ok) std::abort();
}

// Every value a strict reader sees as a 32-bit integer or a text must load as that (an integer
// given more than once: at least that).
void CheckReadableValues(const std::string& bytes, const engine::PrefStore& store) {
    nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return;
    if (auto ints = doc.find("int"); ints != doc.end() && ints->is_object())
        for (const auto& [key, value] : ints->items())
            if (value.is_number_integer() &&
                value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                value.get<int64_t>() <= std::numeric_limits<int>::max() &&
                !(value.is_number_unsigned() &&
                  value.get<uint64_t>() > std::numeric_limits<int>::max()))
                // A key given twice keeps its highest value; the strict reader sees the last.
                Check(store.HasKey(key) && store.GetInt(key, -7) >= value.get<int>());
    if (auto texts = doc.find("text"); texts != doc.end() && texts->is_object())
        for (const auto& [key, value] : texts->items())
            if (value.is_string()) Check(store.GetString(key, "\x01") == value.get<std::string>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = Dir();
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
    const fs::path path = dir / "prefs.json";
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary) << input;

    engine::PrefStore first(path.string());
    first.Load();
    if (const fs::path aside = Aside(); !aside.empty()) {
        Check(Read(aside) == input); // damaged: kept byte for byte
        return 0;
    }
    Check(Read(path) == input); // a sound file is not rewritten by loading it
    Check(first.Save());
    const std::string saved = Read(path);

    engine::PrefStore second(path.string());
    second.Load();
    Check(Aside().empty()); // what a save wrote always loads as sound
    CheckReadableValues(input, second);
    Check(second.Save());
    Check(Read(path) == saved);
    return 0;
}
