#include "engine/core/JsonRead.h"

#include <cstring>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// Where the parser is, kept up to date from its callback so a fault can name its place.
class Position {
public:
    void Enter(bool array) { frames_.push_back(Frame{array, 0, {}}); }
    void Key(const std::string& key) {
        if (!frames_.empty()) frames_.back().key = key;
    }
    // A value of the innermost container is complete.
    void ValueDone() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    void Leave() {
        if (!frames_.empty()) frames_.pop_back();
        ValueDone();
    }
    int depth() const { return static_cast<int>(frames_.size()); }
    std::string Path() const {
        std::string out;
        for (const Frame& f : frames_) {
            if (f.array)
                out += "/" + std::to_string(f.index);
            else if (!f.key.empty())
                out += "/" + f.key;
        }
        return out;
    }

private:
    struct Frame {
        bool array;
        size_t index;
        std::string key;
    };
    std::vector<Frame> frames_;
};

struct TooDeep {};

} // namespace

std::string JsonReason(const std::exception& e) {
    std::string_view what = e.what();
    if (what.starts_with("[json.exception.")) {
        const size_t close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    return std::string(what);
}

// A text within the limit may go to the plain parser, which keeps no place and so reads several
// times faster.
bool JsonNestsWithinLimit(std::string_view text) {
    int depth = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char c = *p++;
        if (c == '"') {
            // On to the quote that closes the string: one after an even run of backslashes.
            for (;;) {
                const auto* q = static_cast<const char*>(std::memchr(p, '"', end - p));
                if (!q) return true; // cut short: the parser says so
                const char* escapes = q;
                while (escapes > p && escapes[-1] == '\\')
                    --escapes;
                p = q + 1;
                if ((q - escapes) % 2 == 0) break;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

namespace {

// Parses keeping its place, to name it in the error.
json ParseTracked(const std::string& file, std::string_view text) {
    Position at;
    auto track = [&at](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            if (at.depth() >= kMaxJsonDepth) throw TooDeep{};
            at.Enter(event == json::parse_event_t::array_start);
            break;
        case json::parse_event_t::key:
            at.Key(parsed.get<std::string>());
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            at.Leave();
            break;
        case json::parse_event_t::value:
            at.ValueDone();
            break;
        }
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), track);
    } catch (const TooDeep&) {
        throw LoadError(file, at.Path(),
                        "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } catch (const json::parse_error& e) {
        throw LoadError(file, "", "invalid JSON: " + JsonReason(e));
    } catch (const json::exception& e) {
        throw LoadError(file, at.Path(), JsonReason(e));
    } catch (const std::bad_alloc&) {
        throw LoadError(file, "", "too large to read");
    }
}

} // namespace

json ParseJson(const std::string& file, std::string_view text) {
    if (JsonNestsWithinLimit(text)) {
        try {
            return json::parse(text.begin(), text.end());
        } catch (const json::exception&) {
            // A fault: parsed again below, keeping the place to name it.
        } catch (const std::bad_alloc&) {
            throw LoadError(file, "", "too large to read");
        }
    }
    return ParseTracked(file, text);
}

} // namespace engine
