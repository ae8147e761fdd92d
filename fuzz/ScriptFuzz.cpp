// Input scripts: any bytes parse to actions in time order or to one error naming file and line.
#include "app/InputScript.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::ScriptParse p = app::ParseScript(text, "fuzz.txt");
    if (!p.error.empty() && (p.error.rfind("fuzz.txt:", 0) != 0 || !p.script.actions.empty()))
        std::abort();
    double previous = 0.0;
    for (const app::ScriptAction& a : p.script.actions) {
        if (a.at < previous) std::abort();
        previous = a.at;
    }
    return 0;
}
