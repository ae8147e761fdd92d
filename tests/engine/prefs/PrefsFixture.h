// A fresh directory per test for preference files, and a quiet, captured log.
#pragma once

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace prefs_test {

// Gives each test its own temporary directory and a quiet, captured log, then undoes both. SetUp
// fixes dir and path before it touches the log, and TearDown restores the log before deleting the
// tree. The two free functions move raw bytes in binary mode, so a test can plant or compare exact
// file contents.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "shardwick-prefs-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so pattern holds the real directory name only
        // after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir + "/prefs.json";
        engine::Log::SetStderr(false);
        engine::Log::StartCapture();
    }

    void TearDown() override {
        engine::Log::StopCapture();
        engine::Log::SetStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Files in the test directory whose name starts with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            // Searching from position 0 matches only at the start: "prefs" finds "prefs.json" but
            // not "old-prefs".
            if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
        }
        return found;
    }

    std::string dir;
    std::string path;
};

} // namespace prefs_test
