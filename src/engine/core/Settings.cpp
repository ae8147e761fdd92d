#include "engine/core/Settings.h"

#include "engine/core/FileRead.h"
#include "engine/core/JsonRead.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

enum class Kind { Text, Number, Bool };

struct KeySpec {
    std::string_view key;
    Kind kind;
    // Texts only: the ending the game relies on when it appends to the address.
    std::string_view requiredEnding;
};

// Every key the game reads. A key with a dot lives in the nested object named before the dot.
constexpr KeySpec kKeys[] = {
    {"promotion_server", Kind::Text, "Moreapps/"},
    {"registration_address", Kind::Text, "gcm_server_php/customegcmusers1.php"},
    {"store_app_details", Kind::Text, "details?id="},
    {"store_developer_page", Kind::Text, "developer?id=Tessaline"},
    {"ads.banner_unit", Kind::Text, ""},
    {"ads.interstitial_unit", Kind::Text, ""},
    {"ads.rewarded_unit", Kind::Text, ""},
    {"ads.second_sdk_app_key", Kind::Text, ""},
    {"ads.latency_seconds", Kind::Number, ""},
    {"ads.fill", Kind::Bool, ""},
    {"ads.offline", Kind::Bool, ""},
    {"store_search", Kind::Text, "search?q=pub:"},
};

const KeySpec* FindSpec(std::string_view key) {
    for (const KeySpec& spec : kKeys)
        if (spec.key == key) return &spec;
    return nullptr;
}

// True when a key in the table continues the name with a dot: "ads" matches through "ads.fill",
// while "ad" does not, because the next character is "s".
bool IsGroup(std::string_view name) {
    for (const KeySpec& spec : kKeys)
        if (spec.key.size() > name.size() && spec.key.substr(0, name.size()) == name &&
            spec.key[name.size()] == '.')
            return true;
    return false;
}

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Text:
        return "a text";
    case Kind::Number:
        return "a number";
    case Kind::Bool:
        return "a boolean";
    }
    return "?";
}

bool EndsWith(std::string_view text, std::string_view ending) {
    // The size is tested first, because the unsigned subtraction would wrap around for a text
    // shorter than the ending.
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

Settings::Result Fail(const std::string& source, const std::string& what) {
    return {false, "settings file " + source + ": " + what};
}

} // namespace

std::string Settings::DefaultsPath() {
    return AssetRoot() + "/settings.default.json";
}

Settings::Result Settings::ReadFile(const std::string& path, std::string& text) {
    FileBytes file = ReadBoundedFile(path, FileKind::Settings);
    if (!file.ok()) return Fail(path, "cannot open: " + file.Reason());
    text = std::move(file.bytes);
    return {};
}

// Takes each member of the file into `values`, checking it against the key table; a nested
// object is merged member by member, so an override may name a single advert setting.
Settings::Result Settings::Merge(std::string_view jsonText, const std::string& source,
                                 Values& values) {
    nlohmann::json doc;
    try {
        doc = ParseJson(source, jsonText);
    } catch (const LoadError& e) {
        // A syntax fault has no JSON path yet; the parser's reason gives the line and column.
        constexpr std::string_view kSyntax = "invalid JSON: ";
        if (e.path().empty() && e.reason().starts_with(kSyntax))
            return Fail(source, "not valid JSON (" + e.reason().substr(kSyntax.size()) + ")");
        return Fail(source, e.path() + ": " + e.reason());
    }
    if (!doc.is_object()) return Fail(source, "the top level must be an object");

    auto take = [&](const std::string& key, const nlohmann::json& value) -> Result {
        const KeySpec* spec = FindSpec(key);
        if (!spec) return Fail(source, "unknown key \"" + key + "\"");
        bool typeOk = (spec->kind == Kind::Text && value.is_string()) ||
                      (spec->kind == Kind::Number && value.is_number()) ||
                      (spec->kind == Kind::Bool && value.is_boolean());
        if (!typeOk)
            return Fail(source, "key \"" + key + "\" must be " + KindName(spec->kind) + ", not " +
                                    value.type_name());
        if (spec->kind == Kind::Text) {
            std::string text = value.get<std::string>();
            if (!EndsWith(text, spec->requiredEnding))
                return Fail(source, "key \"" + key + "\" must end in \"" +
                                        std::string(spec->requiredEnding) + "\"");
            values[key] = std::move(text);
        } else if (spec->kind == Kind::Number) {
            double number = value.get<double>();
            if (number < 0) return Fail(source, "key \"" + key + "\" must not be negative");
            values[key] = number;
        } else {
            values[key] = value.get<bool>();
        }
        return {};
    };

    for (auto& [name, member] : doc.items()) {
        if (name.find('.') != std::string::npos)
            return Fail(source, "unknown key \"" + name + "\"");
        if (!IsGroup(name)) {
            if (Result r = take(name, member); !r) return r;
            continue;
        }
        if (!member.is_object())
            return Fail(source,
                        "key \"" + name + "\" must be an object, not " + member.type_name());
        for (auto& [inner, value] : member.items())
            if (Result r = take(name + "." + inner, value); !r) return r;
    }
    return {};
}

// Needed for the defaults only: an override may name just a few keys, and Merge never removes one,
// so the set stays complete.
Settings::Result Settings::CheckComplete(const Values& values, const std::string& source) {
    for (const KeySpec& spec : kKeys)
        if (values.find(spec.key) == values.end())
            return Fail(source, "missing key \"" + std::string(spec.key) + "\"");
    return {};
}

Settings::Result Settings::Load(const std::string& defaultsPath, const std::string& overridePath) {
    std::string text;
    Values values;
    if (Result r = ReadFile(defaultsPath, text); !r) return r;
    if (Result r = Merge(text, defaultsPath, values); !r) return r;
    if (Result r = CheckComplete(values, defaultsPath); !r) return r;
    if (!overridePath.empty()) {
        if (Result r = ReadFile(overridePath, text); !r) {
            r.overrideUnreadable = true;
            return r;
        }
        if (Result r = Merge(text, overridePath, values); !r) return r;
    }
    values_ = std::move(values);
    return {};
}

Settings::Result Settings::ApplyJson(std::string_view jsonText, const std::string& source) {
    // Works on a copy because Merge stores members as it goes: an error in the third would leave
    // the first two changed.
    Values values = values_;
    if (Result r = Merge(jsonText, source, values); !r) return r;
    values_ = std::move(values);
    return {};
}

// An unknown key trips the assert; with NDEBUG defined it gives null instead, which the getters
// turn into a fallback.
const Settings::Value* Settings::Find(std::string_view key) const {
    auto it = values_.find(key);
    assert(it != values_.end() && "no such setting");
    return it == values_.end() ? nullptr : &it->second;
}

// The reference points into the stored values, so don't keep it across a later change of these
// settings.
const std::string& Settings::GetText(std::string_view key) const {
    // Static so that the reference returned for a missing or mistyped key stays valid after the
    // call.
    static const std::string none;
    const Value* value = Find(key);
    assert(value && std::holds_alternative<std::string>(*value) && "setting is not a text");
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value)
                                                                : none;
}

double Settings::GetNumber(std::string_view key) const {
    const Value* value = Find(key);
    assert(value && std::holds_alternative<double>(*value) && "setting is not a number");
    return value && std::holds_alternative<double>(*value) ? std::get<double>(*value) : 0.0;
}

bool Settings::GetBool(std::string_view key) const {
    const Value* value = Find(key);
    assert(value && std::holds_alternative<bool>(*value) && "setting is not a boolean");
    return value && std::holds_alternative<bool>(*value) && std::get<bool>(*value);
}

namespace {

struct GlobalSettings {
    Settings settings;
    bool loaded = false;
};

GlobalSettings& GlobalState() {
    static GlobalSettings state;
    return state;
}

} // namespace

Settings::Result Settings::Open(const std::string& defaultsPath, const std::string& overridePath) {
    // Loaded into a separate object, so a failure leaves the shared settings and their loaded flag
    // as they were.
    Settings settings;
    Result result = settings.Load(defaultsPath, overridePath);
    if (result) Install(settings);
    return result;
}

void Settings::Install(const Settings& settings) {
    GlobalState().settings = settings;
    // Keeps Global from loading the defaults over the installed values.
    GlobalState().loaded = true;
}

const Settings& Settings::Global() {
    GlobalSettings& state = GlobalState();
    if (!state.loaded) {
        // Set before the attempt, so a failing load is tried and warned about once, not on every
        // call.
        state.loaded = true;
        if (Result r = state.settings.Load(DefaultsPath()); !r) Log::Warn("settings", r.error);
    }
    return state.settings;
}

} // namespace engine
