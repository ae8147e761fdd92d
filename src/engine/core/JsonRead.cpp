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
        // Only arrays count values; in an object the next key replaces the old one.
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    void Leave() {
        if (!frames_.empty()) frames_.pop_back();
        // The container just closed is itself a value of the one around it, so that one moves on
        // too.
        ValueDone();
    }
    int depth() const { return static_cast<int>(frames_.size()); }
    // Names the value being read: in {"a": [1, {"b": the array's index is already 1, which gives
    // "/a/1/b". An object whose first key has not come yet adds nothing.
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

// A type of its own, outside the library's exceptions, so the handler below cannot mistake it for
// a syntax error.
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

size_t JsonStringEnd(std::string_view text, size_t quote) {
    for (size_t p = quote + 1;;) {
        const size_t q = text.find('"', p);
        if (q == std::string_view::npos) return q;
        size_t escapes = q;
        while (escapes > p && text[escapes - 1] == '\\')
            --escapes;
        p = q + 1;
        if ((q - escapes) % 2 == 0) return p;
    }
}

namespace {

// Brackets outside strings nest no deeper than the limit. Such a text may go to the plain
// parser, which keeps no place and so reads several times faster.
bool ShallowEnough(std::string_view text) {
    int depth = 0;
    for (size_t p = 0; p < text.size();) {
        const char c = text[p];
        if (c == '"') {
            p = JsonStringEnd(text, p);
            if (p == std::string_view::npos) return true; // cut short: the parser says so
            continue;
        }
        if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
        ++p;
    }
    return true;
}

} // namespace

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
    if (ShallowEnough(text)) {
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
