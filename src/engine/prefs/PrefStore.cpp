#include "engine/prefs/PrefStore.h"

#include "engine/core/FileRead.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefScan.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr int kFormatVersion = 1;
constexpr const char* kModule = "prefs";

PrefStore::DiskCalls& Disk() {
    return PrefStore::Disk();
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string ParentDirectory(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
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
    if (ok && Disk().fsync(fd) != 0) {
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
    if (fd < 0 || Disk().fsync(fd) != 0) {
        error = "cannot flush directory " + dir + ": " + ErrnoText(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// An exclusive lock on a folder for as long as it lives; none when the folder does not open.
class FolderLock {
public:
    explicit FolderLock(const std::string& dir)
        : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_); // closing lets the lock go
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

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
    FileBytes copy = ReadBoundedFile(from, PrefStore::kMaxFileBytes);
    if (copy.err) return copy.err;
    if (!copy.refused.empty()) return EINVAL;
    std::string ignored;
    return WriteDurably(to, copy.bytes, ignored) ? 0 : EIO;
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

// An integer of the "int" section: a JSON integer in range, or a number with an integral value
// in range (7.0 is 7, as a hand edit or another writer may put it).
std::optional<int> AsInt32(const nlohmann::json& value) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        return v <= static_cast<uint64_t>(kMax) ? std::optional<int>(static_cast<int>(v))
                                                : std::nullopt;
    }
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        return v >= kMin && v <= kMax ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (std::trunc(v) == v && v >= static_cast<double>(kMin) && v <= static_cast<double>(kMax))
            return static_cast<int>(v);
    }
    return std::nullopt;
}

std::string WhyNotInt(const nlohmann::json& value) {
    if (value.is_number_integer()) return "out of the 32-bit range";
    if (value.is_number()) return "a fraction";
    return std::string("a ") + value.type_name();
}

// A JSON text, as the file names keys and texts; bytes that are not UTF-8 become U+FFFD, so a
// save never fails on them.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A key as the file writes it, quotes and escapes included; none when it is not valid UTF-8.
std::optional<std::string> DecodeKey(std::string_view raw) {
    try {
        return nlohmann::json::parse(raw).get<std::string>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The store's name for a member whose key is not valid text: a byte no valid key holds, then the
// key as written, so it never meets a key the game uses.
std::string RawKeyName(std::string_view raw) {
    return "ÿ" + std::string(raw);
}

// Text from the file for a log line: control characters and bytes that are not UTF-8 escaped.
std::string LogSafe(std::string_view text) {
    std::string quoted = Quoted(std::string(text));
    return quoted.substr(1, quoted.size() - 2);
}

// Temporary names carry the process and a count, so saves of two games (or two stores of one)
// never write the same file: "prefs.json.tmp-1234-7".
std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    return "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

} // namespace

PrefStore::PrefStore(std::string path) : path_(std::move(path)) {}

PrefStore::DiskCalls& PrefStore::Disk() {
    static DiskCalls calls{::fsync, ::rename};
    return calls;
}

std::string PrefStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/shardwick/prefs.json";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/shardwick/prefs.json";
    return "shardwick/prefs.json";
}

std::string PrefStore::RefusalOfGivenPath(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return "cannot use " + path + ": " + ErrnoText(errno);
        // A missing name: the folders missing above it are made at the first save, below the
        // nearest one that exists, which must be a folder.
        std::filesystem::path dir = std::filesystem::path(path).parent_path();
        for (; !dir.empty(); dir = dir.parent_path()) {
            struct stat above {};
            if (::stat(dir.c_str(), &above) == 0) {
                if (S_ISDIR(above.st_mode)) return {};
                return "cannot use " + path + ": " + dir.string() + " is not a folder";
            }
            if (errno != ENOENT && errno != ENOTDIR)
                return "cannot use " + path + ": " + ErrnoText(errno);
            if (dir == dir.parent_path()) break;
        }
        return {};
    }
    if (S_ISLNK(info.st_mode)) return path + " is a symbolic link, not a preference file";
    if (!S_ISREG(info.st_mode))
        return path + " is " + KindOf(info.st_mode) + ", not a preference file";
    struct stat backup {};
    if (::lstat((path + ".bak").c_str(), &backup) == 0) return {};
    // Someone else's file: not the store's JSON object, with no last good copy of ours beside it.
    const FileBytes head = ReadBoundedFile(path, kMaxFileBytes);
    if (!head.ok()) return {}; // too large or unreadable: the store's own damage handling
    const size_t first = head.bytes.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || head.bytes[first] == '{') return {};
    return path + " is not a preference file (it does not hold a JSON object)";
}

PrefStore::Contents PrefStore::ReadFile(const std::string& path) {
    FileBytes file = ReadBoundedFile(path, kMaxFileBytes);
    if (file.err || !file.refused.empty()) {
        Contents contents;
        contents.missing = file.err == ENOENT;
        contents.irregular = !file.refused.empty();
        contents.problem = file.err == ENOENT ? "missing"
                           : file.err         ? "cannot read: " + ErrnoText(file.err)
                           : file.refused.starts_with("larger")
                               ? file.refused
                               : "not a regular file but " + file.refused;
        return contents;
    }
    return ParseContents(file.bytes);
}

// The file is read member by member from its raw text: a value this build cannot take (a number
// no double holds, nesting deeper than the JSON reader allows, a wrong type, bytes that are not
// UTF-8) is kept as written and the rest loads. Only bad syntax or a wrong shape of the format
// makes the file damaged.
PrefStore::Contents PrefStore::ParseContents(const std::string& bytes) {
    Contents contents;
    if (bytes.empty()) {
        contents.problem = "empty file";
        return contents;
    }
    bool isObject = false;
    std::vector<PrefMember> top;
    if (!ScanJson(bytes, isObject, top, contents.problem)) return contents;
    if (!isObject) {
        contents.problem = "the top level is not an object";
        return contents;
    }
    std::string_view version;
    bool haveVersion = false;
    std::vector<std::string_view> ints, texts; // a section given twice is read twice, in order
    for (const PrefMember& m : top) {
        const std::optional<std::string> key = DecodeKey(m.key);
        if (!key) {
            contents.keptMembers[RawKeyName(m.key)] =
                Kept{std::string(m.value), "a key that is not valid UTF-8", std::string(m.key)};
        } else if (*key == "version") {
            if (haveVersion) contents.notes.push_back("\"version\" is given more than once");
            version = m.value, haveVersion = true;
        } else if (*key == "int") {
            ints.push_back(m.value);
        } else if (*key == "text") {
            texts.push_back(m.value);
        } else {
            contents.keptMembers[*key] = Kept{std::string(m.value), "unknown member", {}};
        }
    }

    if (!haveVersion) {
        contents.problem = "\"version\" is missing";
        return contents;
    }
    std::optional<int> versionNumber;
    try {
        versionNumber = AsInt32(ParseJson("version", version));
    } catch (const LoadError&) {
    }
    if (!versionNumber) {
        // Only this build's writer puts a version here: anything but a number is a hand edit.
        contents.notes.push_back("\"version\" is " + LogSafe(version.substr(0, 40)) +
                                 ", not an integer; read as version " +
                                 std::to_string(kFormatVersion));
    } else if (*versionNumber != kFormatVersion) {
        contents.problem = "unknown format version " + std::string(version.substr(0, 40));
        return contents;
    }
    if (ints.empty() || texts.empty()) {
        contents.problem =
            std::string("\"") + (ints.empty() ? "int" : "text") + "\" is missing or not an object";
        return contents;
    }
    if (ints.size() > 1) contents.notes.push_back("\"int\" is given more than once");
    if (texts.size() > 1) contents.notes.push_back("\"text\" is given more than once");

    // Each member of a section on its own: an unreadable value never spoils its neighbours.
    std::map<std::string, int> seen;
    auto section = [&](std::string_view raw, const char* name, bool integers) {
        bool object = false;
        std::vector<PrefMember> members;
        std::string ignored;
        if (!ScanJson(raw, object, members, ignored) || !object) {
            contents.problem = std::string("\"") + name + "\" is missing or not an object";
            return false;
        }
        auto& kept = integers ? contents.keptInts : contents.keptTexts;
        for (const PrefMember& m : members) {
            const std::optional<std::string> decoded = DecodeKey(m.key);
            if (!decoded) {
                kept[RawKeyName(m.key)] =
                    Kept{std::string(m.value), "a key that is not valid UTF-8", std::string(m.key)};
                continue;
            }
            const std::string& key = *decoded;
            const bool again = ++seen[std::string(name) + key] > 1;
            if (again)
                contents.notes.push_back(std::string(name) + " " + Quoted(key) +
                                         (integers ? " is given more than once; the highest is kept"
                                                   : " is given more than once; the last readable "
                                                     "one is kept"));
            std::string why;
            try {
                const nlohmann::json value = ParseJson(key, m.value);
                if (integers) {
                    if (auto n = AsInt32(value)) {
                        // A key given twice keeps its higher value: progress is never lowered.
                        auto it = contents.ints.find(key);
                        if (again && it != contents.ints.end() && it->second >= *n) continue;
                        contents.keptInts.erase(key);
                        contents.ints[key] = *n;
                        continue;
                    }
                    why = WhyNotInt(value);
                } else {
                    if (value.is_string()) {
                        contents.keptTexts.erase(key);
                        contents.texts[key] = value.get<std::string>();
                        continue;
                    }
                    why = std::string("a ") + value.type_name();
                }
            } catch (const LoadError& e) {
                why = e.reason();
            }
            // A readable value given before wins over an unreadable repeat.
            if (again && (integers ? contents.ints.count(key) : contents.texts.count(key)))
                continue;
            kept[key] = Kept{std::string(m.value), why, {}};
        }
        return true;
    };
    for (std::string_view raw : ints)
        if (!section(raw, "int", true)) return contents;
    for (std::string_view raw : texts)
        if (!section(raw, "text", false)) return contents;
    contents.ok = true;
    return contents;
}

std::string PrefStore::KeptSummary(const Contents& contents) {
    std::string list;
    size_t count = 0;
    auto add = [&](const char* section, const KeptMap& entries) {
        for (const auto& [key, kept] : entries) {
            list += count++ ? ", " : "";
            list += std::string(section) + " " +
                    (kept.rawKey.empty() ? Quoted(key) : LogSafe(kept.rawKey)) + " (" + kept.why +
                    ")";
        }
    };
    add("int", contents.keptInts);
    add("text", contents.keptTexts);
    add("member", contents.keptMembers);
    if (count == 0) return "";
    return std::to_string(count) + (count == 1 ? " stored value" : " stored values") +
           " cannot be read as this build expects; each stays in the file as written and counts "
           "as present, so no default is stored over it, until the game itself writes that key: " +
           list;
}

std::string PrefStore::Notes(const Contents& contents) {
    std::string line;
    for (const std::string& note : contents.notes)
        if (line.find(note) == std::string::npos) line += (line.empty() ? "" : "; ") + note;
    return line;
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
    RemoveStaleTemporaries();
    Contents main = ReadFile(path_);
    if (main.missing) {
        Adopt(Contents{});
        return;
    }
    if (main.ok) {
        std::string kept = KeptSummary(main);
        if (!kept.empty()) Log::Warn(kModule, path_ + ": " + kept);
        if (!main.notes.empty()) Log::Warn(kModule, path_ + ": " + Notes(main));
        Adopt(std::move(main));
        return;
    }
    Contents backup = ReadFile(BackupPath());
    if (backup.ok)
        RecoverFromBackup(main, std::move(backup));
    else
        ResetAfterDamage(main, backup);
}

// A save killed between writing its temporary file and renaming it leaves the file behind; once
// its process is gone nothing will finish it.
void PrefStore::RemoveStaleTemporaries() const {
    const std::filesystem::path main(path_);
    const std::string name = main.filename().string();
    std::error_code ec;
    std::filesystem::directory_iterator it(ParentDirectory(path_), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        for (const std::string& prefix : {name + ".tmp-", name + ".bak.tmp-"}) {
            if (entry.rfind(prefix, 0) != 0) continue;
            const long pid = std::strtol(entry.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                ::unlink(it->path().c_str());
        }
    }
}

// The main file is damaged and the last good copy is sound: take its values, keep the damaged
// file for inspection and write the main file afresh so the next save has a sound file to keep.
void PrefStore::RecoverFromBackup(const Contents& main, Contents backup) {
    std::string line =
        path_ + " is damaged (" + main.problem + "); recovered the values from " + BackupPath();
    std::string kept = KeptSummary(backup);
    Adopt(std::move(backup));

    // What is no regular file (a FIFO, a link to a device) is moved aside, never read or copied.
    std::string aside = DamagedName(path_);
    int err = 0;
    if (main.irregular)
        err = ::rename(path_.c_str(), aside.c_str()) == 0 ? 0 : errno;
    else
        err = LinkOrCopy(path_, aside);
    if (err)
        line += "; the damaged file could not be kept (" + ErrnoText(err) + ")";
    else
        line += main.irregular ? "; the damaged file is moved aside as " + aside
                               : "; the damaged file is kept as " + aside;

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

bool PrefStore::HasEntry(const std::string& key) const {
    return HasKey(key) || keptInts_.count(key) != 0 || keptTexts_.count(key) != 0;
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

// Compact JSON, written by hand so that kept values go back exactly as they were read:
// {"version":1,"int":{...},"text":{...}} and then any members this build does not know.
std::string PrefStore::Serialize() const {
    auto section = [](const auto& readable, const KeptMap& kept, const auto& encode) {
        std::map<std::string, std::string> entries; // by key: "key":value as written
        for (const auto& [key, value] : kept)
            entries[key] = (value.rawKey.empty() ? Quoted(key) : value.rawKey) + ":" + value.raw;
        for (const auto& [key, value] : readable)
            entries[key] = Quoted(key) + ":" + encode(value);
        std::string out = "{";
        for (const auto& [key, entry] : entries) {
            if (out.size() > 1) out += ',';
            out += entry;
        }
        return out + "}";
    };
    std::string out = "{\"version\":" + std::to_string(kFormatVersion);
    out += ",\"int\":" + section(ints_, keptInts_, [](int v) { return std::to_string(v); });
    out += ",\"text\":" + section(texts_, keptTexts_, Quoted);
    for (const auto& [key, kept] : keptMembers_)
        out += "," + (kept.rawKey.empty() ? Quoted(key) : kept.rawKey) + ":" + kept.raw;
    return out + "}\n";
}

// A file beyond the size limit would be refused by the next load: kept values, largest first,
// give way to what the game writes, and one line names them.
void PrefStore::DropKeptToFit() {
    std::string dropped;
    while (Serialize().size() > kMaxFileBytes) {
        KeptMap* from = nullptr;
        KeptMap::iterator largest;
        for (KeptMap* map : {&keptInts_, &keptTexts_, &keptMembers_})
            for (auto it = map->begin(); it != map->end(); ++it)
                if (!from || it->second.raw.size() > largest->second.raw.size()) {
                    from = map;
                    largest = it;
                }
        if (!from) return;
        dropped += (dropped.empty() ? "" : ", ") + Quoted(largest->first);
        from->erase(largest);
    }
    if (!dropped.empty())
        Log::Warn(kModule, path_ + ": unreadable values dropped to keep the file under " +
                               std::to_string(kMaxFileBytes) + " bytes: " + dropped);
}

// Replaces the main file with the store's contents. With `keepBackup` the file being replaced
// first becomes the last good copy, so at every instant one of the two holds the last values
// whose save returned: the main file until the rename, the copy after it.
bool PrefStore::WriteMain(bool keepBackup, std::string& error) {
    const std::string dir = ParentDirectory(path_);
    if (!EnsureDirectory(dir, error)) return false;
    // Saves into one folder take turns (the lock is the folder's own, so no file is left for it):
    // what one game reads back from the file below is never overwritten by another meanwhile.
    FolderLock lock(dir);
    if (keepHighest_ && !mainDamaged_) MergeHighestFromDisk();
    DropKeptToFit();
    const std::string bytes = Serialize();
    // A file its own reader refuses would lose everything at the next start: keep the last one.
    if (bytes.size() > kMaxFileBytes) {
        error = "the store would take " + std::to_string(bytes.size()) +
                " bytes, more than the file may hold (" + std::to_string(kMaxFileBytes) +
                "); the last saved file is kept";
        return false;
    }
    const std::string temp = path_ + ".tmp" + UniqueSuffix();
    if (!WriteDurably(temp, bytes, error)) return false;

    if (keepBackup && !mainDamaged_) {
        const std::string backupTemp = BackupPath() + ".tmp" + UniqueSuffix();
        // No main file yet (a first save) leaves nothing to keep.
        int err = LinkOrCopy(path_, backupTemp);
        if (err == ENOENT)
            err = 0;
        else if (err == 0 && Disk().rename(backupTemp.c_str(), BackupPath().c_str()) != 0)
            err = errno;
        // Renaming a name onto another name of the same file (two saves side by side linked the
        // same main file) does nothing at all: the temporary name would stay behind.
        ::unlink(backupTemp.c_str());
        if (err != 0) {
            error = "cannot keep the last good copy " + BackupPath() + ": " + ErrnoText(err);
            ::unlink(backupTemp.c_str());
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (Disk().rename(temp.c_str(), path_.c_str()) != 0) {
        error = "cannot replace " + path_ + ": " + ErrnoText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    mainDamaged_ = false;
    return SyncDirectory(dir, error);
}

// The file's values of the keys that only go up replace the store's where they are larger.
void PrefStore::MergeHighestFromDisk() {
    Contents disk = ReadFile(path_);
    if (!disk.ok) return;
    for (const auto& [key, value] : disk.ints) {
        if (!keepHighest_(key, value) || keptInts_.count(key) || texts_.count(key)) continue;
        auto it = ints_.find(key);
        if (it == ints_.end() || it->second < value) ints_[key] = value;
    }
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
