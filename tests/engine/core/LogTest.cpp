// Log levels: the log file gets every line, debug included; captures get info and above unless
// they ask for debug; tagged lines keep the "[tag] text" form.
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using engine::Log;
using engine::LogLevel;

struct LevelCase {
    const char* name;
    void (*write)();
    const char* line;
    bool inDefaultCapture;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LogLevels : public ::testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override {
        Log::CloseFile();
        Log::StopCapture();
        Log::SetStderr(true);
    }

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
    ASSERT_TRUE(Log::OpenFile(folder / "log.txt"));
    Log::StartCapture();
    c.write();
    EXPECT_EQ(Log::CapturedContains(c.line), c.inDefaultCapture);
    Log::StartCapture(LogLevel::Debug);
    c.write();
    EXPECT_TRUE(Log::CapturedContains(c.line));
    Log::CloseFile();
    EXPECT_EQ(FileText(), std::string(c.line) + "\n" + c.line + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LogLevels,
    ::testing::Values(LevelCase{"Error", [] { Log::Error("scene", "bad file"); }, "[scene] bad file", true},
                      LevelCase{"Warning", [] { Log::Warn("physics", "no shape"); }, "[physics] no shape", true},
                      LevelCase{"Info", [] { Log::Info("audio", "device open"); }, "[audio] device open", true},
                      LevelCase{"GameLine", [] { Log::Line("Bottle:::::::8"); }, "Bottle:::::::8", true},
                      LevelCase{"Debug", [] { Log::Debug("weapon", "no muzzle"); }, "[weapon] debug: no muzzle",
                                false}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

} // namespace
