// Preference files as a hostile or careless hand leaves them, and two games sharing one file.
#include "engine/prefs/PrefStore.h"

#include "PrefsFixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::Log;
using engine::PrefStore;
using prefs_test::ReadBytes;
using prefs_test::WriteBytes;

namespace {

// The fixture supplies `path` inside `dir` and already captures the log, so tests read the
// captured lines at once and start a new capture only to count from zero again.
class PrefStoreHostileTest : public prefs_test::PrefsFixture {};

// What reads as an integer, what is kept as written, and that saving writes compact JSON with
// the kept values byte for byte.
TEST_F(PrefStoreHostileTest, EachValueIsReadOnItsOwnAndUnreadableOnesAreKeptAsWritten) {
    // 7.0, 1e2 and -0.0 are whole numbers in another spelling and must read as integers. 1e400 is
    // beyond a double and would fail a parse of the whole file, which is why values have to be
    // read one at a time. Five things here are unreadable: huge, deep, half, n and the member
    // later.
    WriteBytes(path, "{\"version\": 1, \"int\": {\"seven\": 7.0, \"hundred\": 1e2, \"minus\": -0.0,"
                     " \"huge\": 1e400, \"deep\": " +
                         std::string(100, '[') + std::string(100, ']') +
                         ", \"half\": 0.5, \"level\": 7},\n \"text\": {\"IsCanShow\": \"Yes\","
                         " \"n\": -1E+400}, \"later\": { \"a\" : [1, 2] }}");
    PrefStore store(path);
    store.Load();
    EXPECT_EQ(store.GetInt("seven"), 7);
    EXPECT_EQ(store.GetInt("hundred"), 100);
    // The default of 5 tells a stored zero from a missing key.
    EXPECT_EQ(store.GetInt("minus", 5), 0);
    EXPECT_EQ(store.GetInt("level"), 7);
    EXPECT_EQ(store.GetString("IsCanShow"), "Yes");
    for (const char* key : {"huge", "deep", "half", "n"}) {
        SCOPED_TRACE(key);
        // The two questions differ on purpose: HasKey asks for a value that can be read, HasEntry
        // for anything stored under the key. Code that fills in defaults needs the second, or it
        // would overwrite what another build wrote.
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_TRUE(store.HasEntry(key)) << "an unreadable value counts as present";
        EXPECT_EQ(store.GetInt(key, -3), -3);
    }
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_TRUE(Log::CapturedContains("5 stored values cannot be read as this build expects; each "
                                      "stays in the file as written and "
                                      "counts as present, so no default is stored over it, until "
                                      "the game itself writes that key: "
                                      "int \"deep\" (nested deeper than 64 levels), int \"half\" "
                                      "(a fraction), int \"huge\" (number "
                                      "overflow parsing '1e400'), text \"n\" (number overflow "
                                      "parsing '-1E+400'), member \"later\" "
                                      "(unknown member)"));

    // Writing a key replaces its kept text, so "half" becomes an ordinary value from here on.
    store.SetInt("half", 2);
    ASSERT_TRUE(store.Save());
    // Keys come out sorted within their section and readable numbers in plain form, so 1e2 turns
    // into 100. Kept values are copied as text, down to the spaces inside "later", and unknown
    // members follow the known ones.
    EXPECT_EQ(ReadBytes(path),
              "{\"version\":1,\"int\":{\"deep\":" + std::string(100, '[') + std::string(100, ']') +
                  ",\"half\":2,\"huge\":1e400,\"hundred\":100,\"level\":7,\"minus\":0,\"seven\":7},"
                  "\"text\":{\"IsCanShow\":\"Yes\",\"n\":-1E+400},\"later\":{ \"a\" : [1, 2] }}\n");

    Log::StartCapture();
    PrefStore again(path);
    again.Load();
    EXPECT_EQ(again.GetInt("half"), 2);
    EXPECT_EQ(again.GetInt("seven"), 7);
    EXPECT_TRUE(again.HasEntry("huge"));
    // One fewer than before, because "half" now holds an integer.
    EXPECT_TRUE(Log::CapturedContains("4 stored values"));
}

// What the store refuses to read at all is moved aside like a damaged file, with one line, and
// the last good copy gives the values back.
TEST_F(PrefStoreHostileTest, AFileTooLargeOrNotRegularIsMovedAsideAndTheCopyRecovers) {
    struct Case {
        const char* what;
        const char* problem;
    };
    const Case cases[] = {{"larger than 1 MiB", "larger than 1048576 bytes"},
                          {"a folder", "not a regular file but a folder"},
                          {"a FIFO", "not a regular file but a FIFO"},
                          {"a link to /dev/zero", "not a regular file but a device"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round leaves its own kind of file at the path and a damaged one beside it,
        // which would upset the count below.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        // The copy says 4 and the oversized file says 9, so the level shows which of them was
        // read.
        WriteBytes(path + ".bak", R"({"version": 1, "int": {"level": 4}, "text": {}})");
        const std::string what = c.what;
        if (what == "a folder") std::filesystem::create_directory(path);
        if (what == "a FIFO") {
            // An ordinary open for reading would block here, since nothing ever writes to the
            // FIFO.
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        // Reading this would never reach an end. The reported problem is the kind of the link's
        // target, not the link.
        if (what == "a link to /dev/zero") std::filesystem::create_symlink("/dev/zero", path);
        // Well-formed JSON whose padding alone fills the limit, so size is the sole reason to
        // refuse it.
        if (what == "larger than 1 MiB")
            WriteBytes(path, R"({"version": 1, "int": {"level": 9}, "text": {"pad": ")" +
                                 std::string(PrefStore::kMaxFileBytes, 'x') + "\"}}");
        Log::StartCapture();

        PrefStore store(path);
        store.Load();
        EXPECT_EQ(store.GetInt("level"), 4);
        ASSERT_EQ(Log::Captured().size(), 1u);
        EXPECT_TRUE(Log::CapturedContains(path + " is damaged (" + c.problem +
                                          "); recovered the values from " + path + ".bak"));
        EXPECT_EQ(FilesStartingWith("prefs.json.damaged-").size(), 1u);
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        // The check before this one follows links, so this one is needed to show that the link
        // itself was moved away.
        EXPECT_FALSE(std::filesystem::is_symlink(path));
    }
}

// A kept value near the size limit gives way when the game's own values need the room: the file
// must never grow beyond what the next load accepts.
TEST_F(PrefStoreHostileTest, KeptValuesGiveWayBeforeASaveOutgrowsTheLimit) {
    // The JSON around the text takes 60 bytes, so the file loads with 40 to spare and the
    // 200-character name cannot fit beside it.
    const std::string big(PrefStore::kMaxFileBytes - 100, 'x');
    WriteBytes(path, R"({"version": 1, "int": {"level": 6}, "text": {}, "later": ")" + big + "\"}");
    PrefStore store(path);
    store.Load();
    store.SetString("name", std::string(200, 'n'));
    ASSERT_TRUE(store.Save());
    EXPECT_LE(ReadBytes(path).size(), PrefStore::kMaxFileBytes);
    EXPECT_TRUE(Log::CapturedContains("unreadable values dropped to keep the file under 1048576 "
                                      "bytes: \"later\""));

    PrefStore again(path);
    again.Load();
    // The game's own values survive; just the unreadable member was given up.
    EXPECT_EQ(again.GetInt("level"), 6);
    EXPECT_EQ(again.GetString("name"), std::string(200, 'n'));
}

// Two games on one file: every save of both succeeds, and whenever the file is read it is one
// complete save of one of them, never a mixture or a fragment.
TEST_F(PrefStoreHostileTest, TwoGamesSavingOneFileBothKeepWorking) {
    constexpr int kSaves = 400;
    std::vector<pid_t> games;
    for (int game = 1; game <= 2; ++game) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefStore store(path);
            store.Load();
            for (int i = 1; i <= kSaves; ++i) {
                store.SetInt("game", game);
                store.SetInt("counter", i);
                // Ties the three values of one save together: save 17 of game 2 writes 200017. The
                // counter stays far below 100000, so it cannot run into the game's digit, and a
                // file mixed from two saves would not add up.
                store.SetString("check", std::to_string(game * 100000 + i));
                if (!store.Save()) _exit(1);
            }
            // Leaves at once, without the destructors and exit handlers copied from the parent;
            // returning would carry on the test run in the child.
            _exit(0);
        }
        games.push_back(child);
    }
    int reads = 0;
    for (bool running = true; running;) {
        running = false;
        // With WNOHANG the call returns 0 for a child that is still running. The body below runs
        // once more after both have ended, so the final file is checked too.
        for (pid_t g : games)
            running = running || waitpid(g, nullptr, WNOHANG) == 0;
        const std::string bytes = ReadBytes(path);
        if (bytes.empty()) continue; // before the first save
        ++reads;
        // Without exceptions, a fragment gives a discarded value that the next line can report
        // along with its bytes.
        nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << bytes;
        const int game = doc["int"]["game"], counter = doc["int"]["counter"];
        ASSERT_EQ(doc["text"]["check"], std::to_string(game * 100000 + counter)) << bytes;
    }
    for (pid_t g : games) {
        int status = 0;
        waitpid(g, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save of one game failed";
    }
    EXPECT_GT(reads, 0);
    PrefStore last(path);
    last.Load();
    // Whichever game saved last, that was its own final save, so the counter is 400 either way.
    EXPECT_EQ(last.GetInt("counter"), kSaves);
    EXPECT_TRUE(Log::Captured().empty());
    EXPECT_TRUE(FilesStartingWith("prefs.json.tmp").empty());
    EXPECT_TRUE(FilesStartingWith("prefs.json.bak.tmp").empty());
}

} // namespace
