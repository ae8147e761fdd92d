// Log levels: the log file gets every line, debug included; captures get info and above unless
// they ask for debug; tagged lines keep the "[tag] text" form; each line is counted at its level.
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using engine::Log;
using engine::LogLevel;

// One way of writing a line, with the exact text expected from it and the level it counts under.
struct LevelCase {
    const char* name;
    void (*write)();
    const char* line;
    bool inDefaultCapture;
    LogLevel level;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

class LogLevels : public ::testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override { Log::SetStderr(false); }
    // The log's settings are static and outlast a test, so they are put back here, where they are
    // restored even if an ASSERT ends the test early.
    void TearDown() override {
        Log::CloseFile();
        Log::StopCapture();
        Log::SetStderr(true);
    }

    // Reads the whole file; the test closes the log before calling it.
    std::string FileText() const {
        std::ifstream in(folder / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testsupport::TempFolder folder{"shardwick-log"};
};

TEST_P(LogLevels, TheFileGetsEveryLineCapturesDebugOnlyWhenAsked) {
    const LevelCase& c = GetParam();
    // The counters also hold lines logged by earlier tests, so only the differences from these
    // values are compared.
    long before[4];
    for (int l = 0; l < 4; ++l)
        before[l] = Log::Count(static_cast<LogLevel>(l));
    ASSERT_TRUE(Log::OpenFile(folder / "log.txt"));
    // With no argument the capture takes info and above, so the Debug case must be missing from
    // it.
    Log::StartCapture();
    c.write();
    EXPECT_EQ(Log::CapturedContains(c.line), c.inDefaultCapture);
    // Starts again with a lower threshold. The same line is then written a second time, which is
    // why the file and the counters expect two.
    Log::StartCapture(LogLevel::Debug);
    c.write();
    EXPECT_TRUE(Log::CapturedContains(c.line));
    Log::CloseFile();
    // An exact match: the file holds both lines, each ending in a newline, and nothing else. This
    // applies to Debug as well, whose first line the capture left out.
    EXPECT_EQ(FileText(), std::string(c.line) + "\n" + c.line + "\n");
    // Both lines are counted at their level, and at no other.
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ(Log::Count(static_cast<LogLevel>(l)) - before[l],
                  l == static_cast<int>(c.level) ? 2 : 0)
            << l;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LogLevels,
    ::testing::Values(LevelCase{"Error", [] { Log::Error("scene", "bad file"); },
                                "[scene] bad file", true, LogLevel::Error},
                      LevelCase{"Warning", [] { Log::Warn("physics", "no shape"); },
                                "[physics] no shape", true, LogLevel::Warning},
                      LevelCase{"Info", [] { Log::Info("audio", "device open"); },
                                "[audio] device open", true, LogLevel::Info},
                      // The game's own lines are debug lines that captures keep all the same.
                      LevelCase{"GameLine", [] { Log::Line("Bottle:::::::8"); }, "Bottle:::::::8",
                                true, LogLevel::Debug},
                      LevelCase{"Debug", [] { Log::Debug("weapon", "no muzzle"); },
                                "[weapon] debug: no muzzle", false, LogLevel::Debug}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

} // namespace
