/*
 * Exercises a store of int and string values kept in a JSON file, mostly by saving through one
 * PrefStore and reading back through a second one or from the raw bytes. The tests follow the file
 * through a first run, saves that keep the previous file as a backup, damage with and without a
 * usable backup, and entries of the wrong type. Log lines are counted as well as matched, so a
 * problem reported twice fails too. The fixture supplies the directory and path; the last two
 * tests cover the default path and the process-wide store.
 */
#include "engine/prefs/PrefStore.h"

#include "PrefsFixture.h"

#include <climits>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

using engine::Log;
using engine::Prefs;
using engine::PrefStore;
using prefs_test::ReadBytes;
using prefs_test::WriteBytes;

namespace {

class PrefStoreTest : public prefs_test::PrefsFixture {
protected:
    // Saves a store holding `level` under "level" and its text form under "name".
    void SaveLevel(int level) {
        // Loading first makes a save build on the file already there, as a new run of the game
        // would. A failed assertion here leaves this helper but not the test that called it.
        PrefStore store(path);
        store.Load();
        store.SetInt("level", level);
        store.SetString("name", "level " + std::to_string(level));
        ASSERT_TRUE(store.Save());
    }
};

TEST_F(PrefStoreTest, SavedValuesLoadBackInTheDocumentedFormat) {
    PrefStore store(path);
    store.Load();
    store.SetInt("com.game.shardwick.curr_level", 7);
    // Both ends of the int range must survive the trip through JSON text.
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetInt("zero", 0);
    store.SetString("IsCanShow", "Yes");
    store.SetString("empty", "");
    // Mixes characters that JSON must escape with non-ASCII text.
    store.SetString("awkward", "quote \" backslash \\ newline \n ünïcödé");
    ASSERT_TRUE(store.Save());
    // Nothing changed since the first save, yet this one counts as well, hence the 2 below. It
    // also replaces an existing file, which the first save did not.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 2);

    PrefStore loaded(path);
    loaded.Load();
    EXPECT_EQ(loaded.GetInt("com.game.shardwick.curr_level"), 7);
    EXPECT_EQ(loaded.GetInt("min"), INT_MIN);
    EXPECT_EQ(loaded.GetInt("max"), INT_MAX);
    // HasKey is asked because GetInt gives 0 for a missing key too, so reading 0 would prove
    // nothing.
    EXPECT_TRUE(loaded.HasKey("zero"));
    EXPECT_EQ(loaded.GetString("IsCanShow"), "Yes");
    EXPECT_TRUE(loaded.HasKey("empty"));
    EXPECT_EQ(loaded.GetString("awkward"), "quote \" backslash \\ newline \n ünïcödé");
    EXPECT_TRUE(Log::Captured().empty());

    // Parsing the bytes directly pins the format itself; a round trip alone would still pass if
    // saving and loading changed together.
    nlohmann::json doc = nlohmann::json::parse(ReadBytes(path));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["int"]["com.game.shardwick.curr_level"], 7);
    EXPECT_EQ(doc["text"]["IsCanShow"], "Yes");
    // The three members are version, int and text.
    EXPECT_EQ(doc.size(), 3u);
    EXPECT_TRUE(FilesStartingWith("prefs.json.tmp").empty());
}

TEST_F(PrefStoreTest, MissingKeysReadAsDefaultsAndAKeyHoldsOneValue) {
    PrefStore store(path);
    store.Load(); // no file yet: a first run, which is not worth a log line
    EXPECT_TRUE(Log::Captured().empty());
    EXPECT_FALSE(store.HasKey("com.game.shardwickWeapons"));
    EXPECT_EQ(store.GetInt("com.game.shardwickWeapons"), 0);
    EXPECT_EQ(store.GetInt("com.game.shardwickWeapons", 3), 3);
    EXPECT_EQ(store.GetString("IsCanShow", "No"), "No");

    store.SetInt("key", 5);
    EXPECT_TRUE(store.HasKey("key"));
    // Reading a key as the other type gives the caller's default, not a conversion.
    EXPECT_EQ(store.GetString("key", "none"), "none");
    // Setting the string drops the int stored under the same key, so GetInt falls back to -1
    // below.
    store.SetString("key", "five");
    EXPECT_TRUE(store.HasKey("key"));
    EXPECT_EQ(store.GetInt("key", -1), -1);
    EXPECT_EQ(store.GetString("key"), "five");
    // Setters change memory alone; without a call to Save the count stays 0.
    EXPECT_EQ(store.SaveCount(), 0);
}

TEST_F(PrefStoreTest, EachSaveKeepsThePreviousFileAsTheLastGoodCopy) {
    SaveLevel(1);
    // The first save had no previous file to keep.
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    SaveLevel(2);
    SaveLevel(3);

    // A backup has the same format as the main file, so a second store can open it directly. After
    // saves of 1, 2 and 3 the main file holds 3 and the backup 2.
    PrefStore backup(path + ".bak");
    backup.Load();
    EXPECT_EQ(backup.GetInt("level"), 2);
    EXPECT_EQ(backup.GetString("name"), "level 2");
    PrefStore main(path);
    main.Load();
    EXPECT_EQ(main.GetInt("level"), 3);
    EXPECT_TRUE(FilesStartingWith("prefs.json.bak.tmp").empty());
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(PrefStoreTest, SaveCreatesMissingDirectories) {
    PrefStore store(dir + "/data/shardwick/prefs.json");
    // No Load comes first: a new store can be filled and saved straight away.
    store.SetInt("level", 4);
    ASSERT_TRUE(store.Save());
    PrefStore loaded(store.Path());
    loaded.Load();
    EXPECT_EQ(loaded.GetInt("level"), 4);
}

TEST_F(PrefStoreTest, AFailedSaveReportsFalseAndLogsOnce) {
    // A plain file stands where the save needs a directory, so the save cannot succeed whatever
    // the user's permissions.
    WriteBytes(dir + "/file", "not a directory");
    PrefStore store(dir + "/file/prefs.json");
    store.SetInt("level", 4);
    EXPECT_FALSE(store.Save());
    // Failed saves are not counted.
    EXPECT_EQ(store.SaveCount(), 0);
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_TRUE(Log::CapturedContains("[prefs] saving " + dir + "/file/prefs.json failed"));
}

// Ways a main file can be damaged; each must be recovered from the last good copy.
std::vector<std::pair<std::string, std::string>> DamagedVariants(const std::string& good) {
    // Where a level appears in these it is 9, a value the backup never holds, so a loader that
    // accepted the damaged file would be noticed.
    std::vector<std::pair<std::string, std::string>> variants = {
        {"garbage", "\x01\x02 not json at all"},
        {"array", "[1, 2, 3]"},
        {"no version", R"({"int": {"level": 9}, "text": {}})"},
        {"future version", R"({"version": 2, "int": {"level": 9}, "text": {}})"},
        {"int not an object", R"({"version": 1, "int": [9], "text": {}})"},
        {"no text section", R"({"version": 1, "int": {"level": 9}})"},
    };
    // Truncations, as a write cut short would leave them.
    size_t lastBrace = good.rfind('}');
    // The cuts run from an empty file to one that lacks just its closing brace: substr(0,
    // lastBrace) stops right before it.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{12}, good.size() / 2, lastBrace})
        variants.push_back({"cut at byte " + std::to_string(cut), good.substr(0, cut)});
    return variants;
}

TEST_F(PrefStoreTest, ADamagedFileIsRecoveredFromTheLastGoodCopy) {
    // Two saves leave level 2 in the main file and level 1 in the backup, so reading 1 later shows
    // that the value came from the backup.
    SaveLevel(1);
    SaveLevel(2);
    const std::string good = ReadBytes(path);
    const std::string goodBackup = ReadBytes(path + ".bak");

    for (const auto& [what, bytes] : DamagedVariants(good)) {
        SCOPED_TRACE(what);
        // Start from an empty directory, or the file moved aside for the previous variant would be
        // counted again below.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        WriteBytes(path, bytes);
        WriteBytes(path + ".bak", goodBackup);
        // Restarting the capture makes the count of one log line apply to this variant alone.
        Log::StartCapture();

        PrefStore store(path);
        store.Load();
        EXPECT_EQ(store.GetInt("level"), 1);
        ASSERT_EQ(Log::Captured().size(), 1u);
        EXPECT_TRUE(Log::CapturedContains("[prefs] " + path + " is damaged"));
        EXPECT_TRUE(Log::CapturedContains("recovered the values from " + path + ".bak"));

        // The damaged bytes are kept for inspection and the main file is sound again.
        std::vector<std::string> aside = FilesStartingWith("prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        PrefStore again(path);
        again.Load();
        EXPECT_EQ(again.GetInt("level"), 1);
        // Still one line: the second load found nothing to report, so the repair happened during
        // the first Load and did not wait for a save.
        EXPECT_EQ(Log::Captured().size(), 1u);

        // The next save must not turn the damaged file into the last good copy.
        store.SetInt("level", 3);
        ASSERT_TRUE(store.Save());
        PrefStore backup(path + ".bak");
        backup.Load();
        EXPECT_EQ(backup.GetInt("level"), 1);
    }
}

TEST_F(PrefStoreTest, WithNoGoodCopyTheDamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        // With nullopt no backup file is written at all.
        std::optional<std::string> backup;
    };
    const Case cases[] = {{"no backup", std::nullopt},
                          {"damaged backup", std::string("{\"version\": 1, \"int\": ")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        // The level is readable in the cut text, but a damaged file is rejected as a whole, so
        // HasKey must be false below.
        const std::string damaged = "{\"version\": 1, \"int\": {\"level\": 1";
        WriteBytes(path, damaged);
        if (c.backup) WriteBytes(path + ".bak", *c.backup);
        Log::StartCapture();

        PrefStore store(path);
        store.Load();
        EXPECT_FALSE(store.HasKey("level"));
        ASSERT_EQ(Log::Captured().size(), 1u);
        EXPECT_TRUE(Log::CapturedContains("moved aside"));
        EXPECT_TRUE(Log::CapturedContains("the store starts empty"));
        // The file was moved, not copied, and no empty one takes its place until the next save.
        EXPECT_FALSE(std::filesystem::exists(path));
        std::vector<std::string> aside = FilesStartingWith("prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damaged);

        store.SetInt("level", 1);
        EXPECT_TRUE(store.Save());
    }
}

TEST_F(PrefStoreTest, ValuesOfAWrongTypeAreReportedAndKeptUntouched) {
    // 3000000000 is above INT_MAX (2147483647) and 1.5 is not whole, so being a JSON number is not
    // enough to be read as an int.
    WriteBytes(path, R"({"version": 1,
        "int": {"level": 5, "big": 3000000000, "fraction": 1.5, "word": "x"},
        "text": {"IsCanShow": "Yes", "number": 7},
        "later": {"added": true}})");
    PrefStore store(path);
    store.Load();
    EXPECT_EQ(store.GetInt("level"), 5);
    EXPECT_EQ(store.GetString("IsCanShow"), "Yes");
    for (const char* key : {"big", "fraction", "word", "number"})
        EXPECT_FALSE(store.HasKey(key));
    ASSERT_EQ(Log::Captured().size(), 1u);
    // The five are big, fraction, word, number and the unknown section "later", all reported in a
    // single log line.
    EXPECT_TRUE(Log::CapturedContains("5 stored values"));
    EXPECT_TRUE(Log::CapturedContains("int \"big\""));
    EXPECT_TRUE(Log::CapturedContains("text \"number\""));

    // Later saves write them back as they were, until the game writes the key itself.
    store.SetInt("word", 2);
    ASSERT_TRUE(store.Save());
    nlohmann::json doc = nlohmann::json::parse(ReadBytes(path));
    EXPECT_EQ(doc["int"]["big"], 3000000000u);
    EXPECT_EQ(doc["int"]["fraction"], 1.5);
    EXPECT_EQ(doc["int"]["word"], 2);
    EXPECT_EQ(doc["text"]["number"], 7);
    EXPECT_EQ(doc["later"]["added"], true);
}

TEST(PrefStorePath, DefaultPathFollowsTheDataDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used; unset, empty and relative values fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/ana", "/data/xdg/shardwick/prefs.json"},
        {nullptr, "/home/ana", "/home/ana/.local/share/shardwick/prefs.json"},
        {"", "/home/ana", "/home/ana/.local/share/shardwick/prefs.json"},
        {"relative/dir", "/home/ana", "/home/ana/.local/share/shardwick/prefs.json"},
    };
    // Copies the text, since the pointer from getenv may not survive the setenv calls below. An
    // unset variable stays distinct from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    };
    std::optional<std::string> xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        // EXPECT lets the test go on after a mismatch and reach the restores, so later tests in
        // this process see the original environment.
        EXPECT_EQ(PrefStore::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

TEST_F(PrefStoreTest, TheProcessStoreIsTheOneOpened) {
    Prefs::Open(path);
    EXPECT_EQ(Prefs::Store().Path(), path);
    Prefs::SetInt("com.game.shardwick.max_level", 9);
    Prefs::SetString("IsCanShow", "No");
    ASSERT_TRUE(Prefs::Save());

    // Opening again replaces the store with one read from the file; its save count of 0 shows it
    // is not the earlier one, which had saved once.
    Prefs::Open(path);
    EXPECT_TRUE(Prefs::HasKey("com.game.shardwick.max_level"));
    EXPECT_EQ(Prefs::GetInt("com.game.shardwick.max_level"), 9);
    EXPECT_EQ(Prefs::GetString("IsCanShow"), "No");
    EXPECT_EQ(Prefs::Store().SaveCount(), 0);
}

} // namespace
