// The one reader of whole files: a regular file within its kind's cap is read; anything else is
// refused before a byte is read, without waiting, and says what it is.
#include "engine/core/FileRead.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace {

TEST(FileRead, OnlyARegularFileWithinItsCapIsRead) {
    testsupport::TempFolder folder{"shardwick-fileread"};
    const std::filesystem::path dir = folder.path();
    const std::string small = (dir / "small.json").string();
    std::ofstream(small) << "{\"a\": 1}";
    const std::string fifo = (dir / "fifo").string();
    // A plain blocking open of a FIFO for reading waits until something opens it for writing.
    // Nothing here does, so a reader that did not look at the file's type first would hang the
    // test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Reading /dev/zero does not come to an end, so the reader has to follow the link and judge
    // its target, not the link itself.
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    std::filesystem::create_symlink(small, dir / "link");
    const std::string large = (dir / "large").string();
    std::ofstream(large) << "";
    // Extends the empty file without writing its contents. One byte past the cap of 1048576 must
    // be refused, while the file of exactly that length below must be read, which pins the limit
    // as inclusive.
    std::filesystem::resize_file(large, engine::FileCap(engine::FileKind::Settings) + 1);
    const std::string atCap = (dir / "at-cap").string();
    std::ofstream(atCap) << "";
    std::filesystem::resize_file(atCap, engine::FileCap(engine::FileKind::Settings));

    struct Case {
        const char* what;
        std::string path;
        std::string reason; // empty: read
        // The refused cases leave this out, so they also check that no bytes come back with the
        // reason.
        size_t size = 0;
    };
    const Case cases[] = {
        {"a small file", small, "", 8},
        {"a link to a regular file", (dir / "link").string(), "", 8},
        {"a file at its cap", atCap, "", engine::FileCap(engine::FileKind::Settings)},
        {"a file past its cap", large, "it is larger than 1048576 bytes"},
        {"a FIFO with no writer", fifo, "it is a FIFO"},
        {"a link to /dev/zero", (dir / "zero").string(), "it is a device"},
        {"a folder", dir.string(), "it is a folder"},
        {"nothing", (dir / "none").string(), "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::FileBytes f = engine::ReadBoundedFile(c.path, engine::FileKind::Settings);
        EXPECT_EQ(f.ok(), c.reason.empty());
        EXPECT_EQ(f.Reason(), c.reason);
        EXPECT_EQ(f.bytes.size(), c.size);
    }
    // This overload takes the cap as a number of bytes.
    EXPECT_TRUE(engine::ReadBoundedFile((dir / "none").string(), 10).missing());
}

} // namespace
