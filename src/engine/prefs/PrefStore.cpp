#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr int kFormatVersion = 1;
constexpr const char* kModule = "prefs";

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string ParentDirectory(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Reads a whole file. Returns the errno of the failure, 0 on success.
int ReadAll(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    out.clear();
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Writes `bytes` to a fresh file at `path` and flushes it to the device. On failure `error`
// names the step and the file is removed.
bool WriteDurably(const std::string& path, std::string_view bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path + ": " + ErrnoText(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = "cannot write " + path + ": " + ErrnoText(errno);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = "cannot flush " + path + ": " + ErrnoText(errno);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot close " + path + ": " + ErrnoText(errno);
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool SyncDirectory(const std::string& dir, std::string& error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        error = "cannot flush directory " + dir + ": " + ErrnoText(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool EnsureDirectory(const std::string& dir, std::string& error) {
    std::error_code ec;
    bool created = std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create directory " + dir + ": " + ec.message();
        return false;
    }
    // A new directory must itself be recorded in its parent before the store counts as saved.
    return !created || SyncDirectory(ParentDirectory(dir), error);
}

// Makes `to` a second name of the file `from`: a hard link where the file system has them, a
// flushed copy where it does not. Any stale `to` is replaced.
int LinkOrCopy(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return 0;
    if (errno == EEXIST) {
        ::unlink(to.c_str());
        if (::link(from.c_str(), to.c_str()) == 0) return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK && errno != ENOSYS)
        return errno;
    std::string bytes;
    if (int err = ReadAll(from, bytes)) return err;
    std::string ignored;
    return WriteDurably(to, bytes, ignored) ? 0 : EIO;
}

std::string DamagedName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

bool FitsInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned())
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (value.is_number_integer()) {
        int64_t v = value.get<int64_t>();
        return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    }
    return false;
}

} // namespace

PrefStore::PrefStore(std::string path) : path_(std::move(path)) {}

std::string PrefStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/shardwick/prefs.json";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/shardwick/prefs.json";
    return "shardwick/prefs.json";
}

PrefStore::Contents PrefStore::ReadFile(const std::string& path) {
    std::string bytes;
    if (int err = ReadAll(path, bytes)) {
        Contents contents;
        contents.missing = err == ENOENT;
        contents.problem = err == ENOENT ? "missing" : "cannot read: " + ErrnoText(err);
        return contents;
    }
    return ParseContents(bytes);
}

PrefStore::Contents PrefStore::ParseContents(const std::string& bytes) {
    Contents contents;
    nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_discarded()) {
        contents.problem = bytes.empty() ? "empty file" : "not valid JSON";
        return contents;
    }
    if (!doc.is_object()) {
        contents.problem = "the top level is not an object";
        return contents;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) {
        contents.problem = "\"version\" is missing or not an integer";
        return contents;
    }
    if (version->get<int64_t>() != kFormatVersion) {
        contents.problem = "unknown format version " + version->dump();
        return contents;
    }
    auto ints = doc.find("int");
    auto texts = doc.find("text");
    if (ints == doc.end() || !ints->is_object()) {
        contents.problem = "\"int\" is missing or not an object";
        return contents;
    }
    if (texts == doc.end() || !texts->is_object()) {
        contents.problem = "\"text\" is missing or not an object";
        return contents;
    }

    for (auto& [key, value] : ints->items()) {
        if (FitsInt32(value))
            contents.ints[key] = value.get<int>();
        else
            contents.keptInts[key] = value;
    }
    for (auto& [key, value] : texts->items()) {
        if (value.is_string())
            contents.texts[key] = value.get<std::string>();
        else
            contents.keptTexts[key] = value;
    }
    for (auto& [key, value] : doc.items())
        if (key != "version" && key != "int" && key != "text") contents.keptMembers[key] = value;
    contents.ok = true;
    return contents;
}

std::string PrefStore::KeptSummary(const Contents& contents) {
    std::string list;
    size_t count = 0;
    auto add = [&](const char* section, const nlohmann::json& entries) {
        for (auto& [key, value] : entries.items()) {
            list += count++ ? ", " : "";
            list += std::string(section) + " \"" + key + "\" (" + value.type_name() + ")";
        }
    };
    add("int", contents.keptInts);
    add("text", contents.keptTexts);
    add("member", contents.keptMembers);
    if (count == 0) return "";
    return std::to_string(count) + (count == 1 ? " stored value" : " stored values") +
           " cannot be read as this build expects and stay untouched in the file: " + list;
}

void PrefStore::Adopt(Contents contents) {
    ints_ = std::move(contents.ints);
    texts_ = std::move(contents.texts);
    keptInts_ = std::move(contents.keptInts);
    keptTexts_ = std::move(contents.keptTexts);
    keptMembers_ = std::move(contents.keptMembers);
}

void PrefStore::Load() {
    mainDamaged_ = false;
    Contents main = ReadFile(path_);
    if (main.missing) {
        Adopt(Contents{});
        return;
    }
    if (main.ok) {
        std::string kept = KeptSummary(main);
        if (!kept.empty()) Log::Warn(kModule, path_ + ": " + kept);
        Adopt(std::move(main));
        return;
    }
    Contents backup = ReadFile(BackupPath());
    if (backup.ok)
        RecoverFromBackup(main, std::move(backup));
    else
        ResetAfterDamage(main, backup);
}

// The main file is damaged and the last good copy is sound: take its values, keep the damaged
// file for inspection and write the main file afresh so the next save has a sound file to keep.
void PrefStore::RecoverFromBackup(const Contents& main, Contents backup) {
    std::string line =
        path_ + " is damaged (" + main.problem + "); recovered the values from " + BackupPath();
    std::string kept = KeptSummary(backup);
    Adopt(std::move(backup));

    std::string aside = DamagedName(path_);
    if (int err = LinkOrCopy(path_, aside))
        line += "; the damaged file could not be kept (" + ErrnoText(err) + ")";
    else
        line += "; the damaged file is kept as " + aside;

    std::string error;
    if (!WriteMain(false, error)) {
        mainDamaged_ = true;
        line += "; rewriting it failed (" + error + ")";
    }
    if (!kept.empty()) line += "; " + kept;
    Log::Warn(kModule, line);
}

// Neither file is sound: move the damaged main file aside, never delete it, and start empty.
void PrefStore::ResetAfterDamage(const Contents& main, const Contents& backup) {
    Adopt(Contents{});
    std::string line = path_ + " is damaged (" + main.problem + ") and so is the last good copy " +
                       BackupPath() + " (" + backup.problem + ")";
    std::string aside = DamagedName(path_);
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
        line += "; the damaged file is moved aside as " + aside;
    } else {
        mainDamaged_ = true;
        line += "; moving the damaged file aside failed (" + ErrnoText(errno) + ")";
    }
    Log::Warn(kModule, line + "; the store starts empty");
}

bool PrefStore::HasKey(const std::string& key) const {
    return ints_.count(key) != 0 || texts_.count(key) != 0;
}

int PrefStore::GetInt(const std::string& key, int def) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? def : it->second;
}

void PrefStore::SetInt(const std::string& key, int value) {
    texts_.erase(key);
    keptInts_.erase(key);
    keptTexts_.erase(key);
    ints_[key] = value;
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? def : it->second;
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
    ints_.erase(key);
    keptInts_.erase(key);
    keptTexts_.erase(key);
    texts_[key] = value;
}

std::string PrefStore::Serialize() const {
    nlohmann::json doc = keptMembers_;
    nlohmann::json ints = keptInts_;
    for (const auto& [key, value] : ints_)
        ints[key] = value;
    nlohmann::json texts = keptTexts_;
    for (const auto& [key, value] : texts_)
        texts[key] = value;
    doc["version"] = kFormatVersion;
    doc["int"] = std::move(ints);
    doc["text"] = std::move(texts);
    return doc.dump(2) + "\n";
}

// Replaces the main file with the store's contents. With `keepBackup` the file being replaced
// first becomes the last good copy, so at every instant one of the two holds the last values
// whose save returned: the main file until the rename, the copy after it.
bool PrefStore::WriteMain(bool keepBackup, std::string& error) {
    std::string bytes;
    try {
        bytes = Serialize();
    } catch (const std::exception& e) {
        error = std::string("cannot encode the store: ") + e.what();
        return false;
    }
    const std::string dir = ParentDirectory(path_);
    const std::string temp = TempPath();
    if (!EnsureDirectory(dir, error)) return false;
    if (!WriteDurably(temp, bytes, error)) return false;

    if (keepBackup && !mainDamaged_) {
        const std::string backupTemp = BackupPath() + ".tmp";
        // No main file yet (a first save) leaves nothing to keep.
        int err = LinkOrCopy(path_, backupTemp);
        if (err == ENOENT)
            err = 0;
        else if (err == 0 && ::rename(backupTemp.c_str(), BackupPath().c_str()) != 0)
            err = errno;
        if (err != 0) {
            error = "cannot keep the last good copy " + BackupPath() + ": " + ErrnoText(err);
            ::unlink(backupTemp.c_str());
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        error = "cannot replace " + path_ + ": " + ErrnoText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    mainDamaged_ = false;
    return SyncDirectory(dir, error);
}

bool PrefStore::Save() {
    std::string error;
    if (!WriteMain(true, error)) {
        Log::Warn(kModule, "saving " + path_ + " failed: " + error);
        return false;
    }
    ++saveCount_;
    return true;
}

std::unique_ptr<PrefStore>& Prefs::Current() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

PrefStore& Prefs::Open(const std::string& path) {
    Current() = std::make_unique<PrefStore>(path);
    Current()->Load();
    return *Current();
}

PrefStore& Prefs::Store() {
    if (!Current()) return Open(PrefStore::DefaultPath());
    return *Current();
}

} // namespace engine
