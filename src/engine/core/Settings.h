// Settings: the game's configuration outside the scenes — server and store addresses, advert
// unit identifiers, the simulated advert network. Defaults come from assets/settings.default.json;
// a file given with --config overrides them key by key. Both files are checked against one
// table of keys: an unknown key, a wrong type or a missing default is an error naming the file
// and the key. The keys are described in docs/prefs-and-settings.md.
// Settings::Text / Number / Bool read the process-wide settings.
// Depends on: core/Log, nlohmann-json.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Settings {
public:
    // The outcome of reading a settings file: ok, or the error text naming the file and key.
    struct Result {
        bool ok = true;
        std::string error;
        // The override file named on the command line could not be read as a file at all (a
        // folder, a FIFO, a device, too large, missing), as opposed to holding bad settings.
        bool overrideUnreadable = false;
        explicit operator bool() const { return ok; }
    };

    // The defaults file shipped with the game.
    static std::string DefaultsPath();

    // Reads the defaults (every key required) and then, when `overridePath` is not empty, the
    // override file. On an error the settings are left as they were.
    Result Load(const std::string& defaultsPath, const std::string& overridePath = "");
    // Overrides the keys present in `jsonText`; `source` names it in error texts. On an error
    // nothing changes.
    Result ApplyJson(std::string_view jsonText, const std::string& source);

    // Values by key; nested keys are written "ads.fill". Asking for a key that is not in the
    // table, or with the wrong type, is a programmer error.
    const std::string& GetText(std::string_view key) const;
    double GetNumber(std::string_view key) const;
    bool GetBool(std::string_view key) const;

    // The process-wide settings. Open() replaces them when both files are sound; until a
    // successful Open() or Install(), the first read loads the shipped defaults.
    static Result Open(const std::string& defaultsPath, const std::string& overridePath = "");
    static void Install(const Settings& settings);
    static const Settings& Global();
    static const std::string& Text(std::string_view key) { return Global().GetText(key); }
    static double Number(std::string_view key) { return Global().GetNumber(key); }
    static bool Bool(std::string_view key) { return Global().GetBool(key); }

private:
    using Value = std::variant<std::string, double, bool>;
    using Values = std::map<std::string, Value, std::less<>>;

    static Result ReadFile(const std::string& path, std::string& text);
    static Result Merge(std::string_view jsonText, const std::string& source, Values& values);
    static Result CheckComplete(const Values& values, const std::string& source);
    const Value* Find(std::string_view key) const;

    Values values_;
};

} // namespace engine
