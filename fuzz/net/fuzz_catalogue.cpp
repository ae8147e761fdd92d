// The promotion catalogue as its three readers walk it: parse, "frontlink", every entry by the
// first entry's count of values, and the text form of each value. Any input must end in a value
// or a JsonError, never a crash, a leak or a hang.
#include "engine/net/JsonNode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::JsonNode doc = engine::JsonNode::Parse(text);
        const engine::JsonNode entries = doc["frontlink"];
        const size_t count = entries.Count();
        size_t total = 0;
        for (size_t i = 0; i < count; ++i) {
            const size_t positions = entries[0].Count();
            for (size_t p = 0; p < positions; ++p)
                total += entries[i][p].Text().size();
        }
        // The main-menu buttons read two links directly.
        total += entries[0][2].Text().size() + entries[1][2].Text().size();
        (void)total;
    } catch (const engine::JsonError&) {
    }
    return 0;
}
