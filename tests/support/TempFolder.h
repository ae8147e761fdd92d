// TempFolder: a fresh folder of its own under the system's temporary folder, removed with all it
// holds at the end. AssetOverlay is one that also serves as the asset folder while it lives (the
// previous asset folder comes back after), for tests that bring their own asset files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "shardwick-test");
    virtual ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // The full path of `relative` inside the folder.
    std::string operator/(std::string_view relative) const { return (path_ / relative).string(); }
    // Writes `bytes` to `relative`, making its folders; returns the file's full path.
    std::string Write(std::string_view relative, std::string_view bytes) const;
    // Makes the folder `relative` (and its parents); returns its full path.
    std::string MakeFolder(std::string_view relative) const;

private:
    std::filesystem::path path_;
};

class AssetOverlay : public TempFolder {
public:
    explicit AssetOverlay(std::string_view prefix = "shardwick-assets");
    ~AssetOverlay() override;

private:
    std::string previous_;
};

} // namespace testsupport
