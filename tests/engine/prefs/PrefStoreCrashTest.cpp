// A saver process killed at random moments, hundreds of times: after every kill the store must
// load without complaint and hold at least the last value whose save had returned.
#include "engine/prefs/PrefStore.h"

#include "PrefsFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::Log;
using engine::PrefStore;

namespace {

constexpr int kKills = 300;

// The child: continues from the stored counter, saving ever larger values together with a
// dozen other keys, and reports each value once its save has returned.
[[noreturn]] void SaveForever(const std::string& path, int reportFd) {
    PrefStore store(path);
    store.Load();
    int value = store.GetInt("counter");
    for (int i = 0; i < 10; ++i)
        store.SetInt("com.game.shardwick.key" + std::to_string(i), i);
    store.SetString("IsCanShow", "No");
    const int ready = -1; // the parent starts its kill timer from here, however slow start-up is
    if (write(reportFd, &ready, sizeof ready) != sizeof ready) _exit(3);
    for (;;) {
        ++value;
        store.SetInt("counter", value);
        store.SetString("counter_text", std::to_string(value));
        if (!store.Save()) _exit(2);
        if (write(reportFd, &value, sizeof value) != sizeof value) _exit(3);
    }
}

// Every value the child reported before it died; the pipe keeps them after the kill.
int LastReported(int readFd, int fallback) {
    int last = fallback, value = 0;
    while (read(readFd, &value, sizeof value) == sizeof value)
        last = std::max(last, value);
    return last;
}

// Microseconds one save takes here: the middle of a few.
int64_t TimeOneSave(const std::string& path) {
    PrefStore store(path);
    for (int i = 0; i < 12; ++i)
        store.SetInt("key" + std::to_string(i), i);
    std::vector<int64_t> times;
    for (int i = 0; i < 5; ++i) {
        auto start = std::chrono::steady_clock::now();
        store.Save();
        times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

class PrefStoreCrashTest : public prefs_test::PrefsFixture {};

TEST_F(PrefStoreCrashTest, AKillAtAnyMomentLosesNoSavedValue) {
    // Kills spread over the first few saves of each child, however fast this disk is.
    const auto saveMicros = static_cast<int>(TimeOneSave(dir + "/timing.json"));
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 300 + 6 * saveMicros);
    int reported = 0; // highest value whose save returned, over all rounds
    int loaded = 0;   // what the last check found in the store
    int roundsWithReports = 0;

    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(path, fds[1]);
        }
        close(fds[1]);
        int ready = 0;
        ASSERT_EQ(read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
        ASSERT_EQ(ready, -1);
        // Every other round the kill waits for the child's first finished save, so that kills
        // land among saves even on a machine too busy to run the child within the delay.
        int first = reported;
        if (round % 2 == 1) ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself in round " << round;
        int reportedNow = LastReported(fds[0], std::max(reported, first));
        close(fds[0]);
        roundsWithReports += reportedNow > reported;

        Log::StartCapture();
        PrefStore store(path);
        store.Load();
        ASSERT_TRUE(Log::Captured().empty()) << "round " << round << ": " << Log::Captured()[0];
        int value = store.GetInt("counter");
        // At least the last reported value; at most one save beyond what the child started from
        // or reported, which is a save that finished but was not reported yet.
        ASSERT_GE(value, reportedNow) << "round " << round;
        ASSERT_LE(value, std::max(loaded, reportedNow) + 1) << "round " << round;
        ASSERT_EQ(store.GetString("counter_text"), value ? std::to_string(value) : "");
        reported = reportedNow;
        loaded = value;
    }
    // The kills must have landed among saves, not only before the first one.
    EXPECT_GT(roundsWithReports, kKills / 4);
}

} // namespace
