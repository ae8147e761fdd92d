// Progress is never lowered: a save never writes a file its own reader refuses, one bad byte
// damages one value, keys given twice keep the higher value, two games on one file merge their
// progress upward, and every step a save needs on the disk is taken and checked.
#include "engine/prefs/PrefStore.h"

#include "PrefsFixture.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using engine::Log;
using engine::PrefStore;
using prefs_test::ReadBytes;
using prefs_test::WriteBytes;

namespace {

class PrefStoreProgressTest : public prefs_test::PrefsFixture {};

bool OnlyGoesUp(const std::string& key, int) {
    return key.starts_with("best");
}

TEST_F(PrefStoreProgressTest, ASaveThatWouldPassTheLimitKeepsTheLastGoodFile) {
    PrefStore store(path);
    store.Load();
    store.SetInt("level", 9);
    store.SetString("notes", std::string(PrefStore::kMaxFileBytes - 200, 'n'));
    ASSERT_TRUE(store.Save());
    const std::string good = ReadBytes(path);
    ASSERT_LE(good.size(), PrefStore::kMaxFileBytes);

    store.SetString("more", std::string(400, 'm')); // no kept value to give way
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Log::CapturedContains("more than the file may hold (1048576); the last saved file "
                                      "is kept"));
    EXPECT_EQ(ReadBytes(path), good);
    PrefStore next(path);
    next.Load();
    EXPECT_EQ(next.GetInt("level"), 9) << "the next start still has the progress";
}

// One byte that is no UTF-8, wherever it stands, spoils only the value it is in: the rest reads,
// nothing is moved aside, and the bad value goes back into the file as it was written.
TEST_F(PrefStoreProgressTest, ABadByteDamagesOnlyItsOwnValue) {
    struct Case {
        const char* what;
        std::string member; // put in the file beside the level
        const char* section;
    };
    const std::vector<Case> cases = {
        {"in a text value", "\"name\": \"caf\xe9\"", "text"},
        {"in a text key", "\"caf\xe9\": \"x\"", "text"},
        {"in an int key", "\"caf\xe9\": 3", "int"},
        {"a cut sequence", "\"name\": \"\xe2\x82\"", "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Log::StopCapture();
        Log::StartCapture();
        const std::string ints = std::string(c.section) == "int" ? c.member + ", " : "";
        const std::string texts = std::string(c.section) == "text" ? c.member + ", " : "";
        WriteBytes(path, "{\"version\": 1, \"int\": {" + ints + "\"level\": 7}, \"text\": {" +
                             texts + "\"IsCanShow\": \"Yes\"}}");
        PrefStore store(path);
        store.Load();
        EXPECT_EQ(store.GetInt("level"), 7);
        EXPECT_EQ(store.GetString("IsCanShow"), "Yes");
        EXPECT_TRUE(FilesStartingWith("prefs.json.damaged").empty());
        EXPECT_TRUE(Log::CapturedContains("1 stored value cannot be read"));
        store.SetInt("level", 8);
        ASSERT_TRUE(store.Save());
        EXPECT_NE(ReadBytes(path).find(c.member.substr(c.member.find(':') + 2)), std::string::npos)
            << "the bad value is written back as it was";
        PrefStore again(path);
        again.Load();
        EXPECT_EQ(again.GetInt("level"), 8);
    }
}

TEST_F(PrefStoreProgressTest, AKeyGivenTwiceKeepsTheHigherValueAndIsReported) {
    for (const char* ints : {R"("max": 9, "max": 3)", R"("max": 3, "max": 9)",
                             R"("max": 9, "max": "x")", R"("max": "x", "max": 9)"}) {
        SCOPED_TRACE(ints);
        Log::StopCapture();
        Log::StartCapture();
        WriteBytes(path, std::string(R"({"version": 1, "int": {)") + ints + R"(}, "text": {}})");
        PrefStore store(path);
        store.Load();
        EXPECT_EQ(store.GetInt("max"), 9);
        EXPECT_TRUE(Log::CapturedContains("int \"max\" is given more than once; the highest is "
                                          "kept") ||
                    Log::CapturedContains("cannot be read"));
    }
    // Two "int" sections are both read, the higher value winning.
    WriteBytes(path, R"({"version": 1, "int": {"max": 9}, "text": {}, "int": {"max": 4, "b": 1}})");
    PrefStore store(path);
    store.Load();
    EXPECT_EQ(store.GetInt("max"), 9);
    EXPECT_EQ(store.GetInt("b"), 1);
    EXPECT_TRUE(Log::CapturedContains("\"int\" is given more than once"));
}

TEST_F(PrefStoreProgressTest, AVersionThatIsNoIntegerIsReportedAndReadAsTheCurrentOne) {
    for (const char* version : {"\"1\"", "1.5", "true", "null", "[1]"}) {
        SCOPED_TRACE(version);
        Log::StopCapture();
        Log::StartCapture();
        WriteBytes(path, std::string(R"({"version": )") + version +
                             R"(, "int": {"max": 9}, "text": {}})");
        PrefStore store(path);
        store.Load();
        EXPECT_EQ(store.GetInt("max"), 9);
        EXPECT_TRUE(Log::CapturedContains("not an integer; read as version 1"));
        EXPECT_TRUE(FilesStartingWith("prefs.json.damaged").empty());
    }
    WriteBytes(path, R"({"version": 2, "int": {"max": 9}, "text": {}})");
    PrefStore later(path);
    later.Load();
    EXPECT_FALSE(later.HasKey("max")) << "a later format is not read as this one";
}

// Each game raises its own progress and saves; neither ever lowers the other's, at any save.
TEST_F(PrefStoreProgressTest, TwoGamesOnOneFileNeverLowerEachOthersProgress) {
    constexpr int kSaves = 150;
    std::vector<pid_t> games;
    for (const char* own : {"best_a", "best_b"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefStore store(path);
            store.SetKeepHighest(OnlyGoesUp);
            store.Load();
            for (int i = 1; i <= kSaves; ++i) {
                store.SetInt(own, i);
                store.SetInt("last", i); // not progress: the last save wins
                if (!store.Save()) _exit(1);
                if (store.GetInt(own) != i) _exit(2);
            }
            _exit(0);
        }
        games.push_back(child);
    }
    for (pid_t g : games) {
        int status = 0;
        waitpid(g, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
    }
    PrefStore last(path);
    last.Load();
    EXPECT_EQ(last.GetInt("best_a"), kSaves);
    EXPECT_EQ(last.GetInt("best_b"), kSaves);
    EXPECT_EQ(last.GetInt("last"), kSaves);
    EXPECT_TRUE(FilesStartingWith("prefs.json.tmp").empty());
    EXPECT_TRUE(FilesStartingWith("prefs.json.bak.tmp").empty());

    // A value the game would not use (a level past the last) is not merged back over a good one.
    PrefStore mine(path);
    mine.SetKeepHighest(
        [](const std::string& key, int v) { return OnlyGoesUp(key, v) && v < 100; });
    mine.Load();
    PrefStore other(path);
    other.Load();
    other.SetInt("best_a", 5000);
    ASSERT_TRUE(other.Save());
    mine.SetInt("best_a", 3);
    ASSERT_TRUE(mine.Save());
    EXPECT_EQ(mine.GetInt("best_a"), 3);
}

// Every step of a save that must reach the disk: the new file is flushed before it is renamed
// over the old one, and the folder is flushed after the rename; a failure of any flush fails the
// save. The calls are seen through the store's disk seam.
struct DiskStep {
    std::string what; // "fsync FILE" or "rename FROM TO", file names only
};
std::vector<DiskStep>* steps = nullptr;
int failAt = -1; // the fsync to fail, counted from 0

std::string NameOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX] = {};
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    const std::string full(target, n > 0 ? static_cast<size_t>(n) : 0);
    return std::filesystem::path(full).filename().string();
}

int RecordedFsync(int fd) {
    const int index = static_cast<int>(std::count_if(
        steps->begin(), steps->end(), [](auto& s) { return s.what.starts_with("fsync"); }));
    steps->push_back({"fsync " + NameOf(fd)});
    if (index == failAt) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

int RecordedRename(const char* from, const char* to) {
    steps->push_back({"rename " + std::filesystem::path(from).filename().string() + " " +
                      std::filesystem::path(to).filename().string()});
    return ::rename(from, to);
}

TEST_F(PrefStoreProgressTest, EverySaveStepThatMustReachTheDiskIsTakenAndChecked) {
    std::vector<DiskStep> seen;
    steps = &seen;
    PrefStore::DiskCalls& disk = PrefStore::Disk();
    const PrefStore::DiskCalls real = disk;
    disk = {RecordedFsync, RecordedRename};
    const std::string nested = dir + "/new/prefs.json";
    PrefStore store(nested);
    store.Load();
    store.SetInt("max", 1);
    ASSERT_TRUE(store.Save()); // the first save: the folder is made and recorded in its parent
    store.SetInt("max", 2);
    seen.clear();
    ASSERT_TRUE(store.Save());

    auto at = [&](const std::string& what) {
        auto it = std::find_if(seen.begin(), seen.end(),
                               [&](auto& s) { return s.what.starts_with(what); });
        EXPECT_NE(it, seen.end()) << "missing step: " << what;
        return it - seen.begin();
    };
    const auto flushTemp = at("fsync prefs.json.tmp-");
    const auto renameBackup = at("rename prefs.json.bak.tmp-");
    const auto renameMain = at("rename prefs.json.tmp-");
    const auto flushFolder = at("fsync new");
    EXPECT_LT(flushTemp, renameMain) << "the new file is on the disk before it replaces the old";
    EXPECT_LT(renameBackup, renameMain) << "the last good copy is kept before the replacement";
    EXPECT_GT(flushFolder, renameMain) << "the rename itself is flushed";

    // A failure of each flush in turn fails the save; before the rename the file is untouched.
    const size_t flushes = static_cast<size_t>(std::count_if(
        seen.begin(), seen.end(), [](auto& s) { return s.what.starts_with("fsync"); }));
    for (failAt = 0; failAt < static_cast<int>(flushes); ++failAt) {
        SCOPED_TRACE(failAt);
        seen.clear();
        store.SetInt("max", 10 + failAt);
        EXPECT_FALSE(store.Save());
        PrefStore check(nested);
        check.Load();
        if (failAt == 0) {
            EXPECT_EQ(check.GetInt("max"), 2);
        }
    }
    failAt = -1;
    disk = real;
    steps = nullptr;
    EXPECT_TRUE(FilesStartingWith("new/prefs.json.tmp").empty());
}

} // namespace
