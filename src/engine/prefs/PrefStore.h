// PrefStore: the preference store, a persistent set of named 32-bit integers and texts kept in
// one JSON file. Every save is atomic and durable, and the previous good file is kept beside it,
// so a crash or a power cut at any moment leaves a store that loads with the last saved values.
// A damaged file is recovered from that copy or moved aside and reported, never silently reset.
// The file format and its location are described in docs/prefs-and-settings.md.
// Prefs is the process-wide store the game's behaviours use.
// Depends on: core/Log, core/JsonRead, PrefScan, nlohmann-json, POSIX file calls.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PrefStore {
public:
    // The store kept in the file at `path`; nothing is read until Load().
    explicit PrefStore(std::string path);

    // "$XDG_DATA_HOME/shardwick/prefs.json", or "$HOME/.local/share/shardwick/prefs.json" when
    // XDG_DATA_HOME is unset, empty or relative.
    static std::string DefaultPath();

    // Why a file named by the player (--prefs) must not be used as the store's file, or "" when
    // it may: only a regular file that holds a preference store (JSON, or empty, or with the
    // store's last good copy beside it) or a missing name (its missing folders are made at the
    // first save) is taken. A device, a FIFO, a folder, a link, someone else's file or a name
    // below something that is no folder is never renamed, written over or written below.
    static std::string RefusalOfGivenPath(const std::string& path);

    // Reads the file, replacing what the store holds. A missing file is an empty store. A damaged
    // file (bad JSON, not the shape of the format, not a regular file, larger than kMaxFileBytes)
    // is recovered from the last good copy, or moved aside when that is damaged too; either way one
    // log line tells what happened, as does one line listing values this build cannot read.
    void Load();

    // The file's size limit: a preference file holds a few hundred bytes.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // True when the key holds an integer or a text this build can read.
    bool HasKey(const std::string& key) const;
    // True when the file holds the key at all, also under a value this build cannot read (say a
    // fraction under "int"): such a value counts as present, so nothing seeds a default over it,
    // and it stays in the file as written until the game stores the key itself.
    bool HasEntry(const std::string& key) const;
    int GetInt(const std::string& key, int def = 0) const;
    // A key holds one value: storing an integer replaces a text under the same key and back.
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetString(const std::string& key, const std::string& value);

    // Writes the whole store to its file, compact JSON. Returns false and logs the reason when it
    // cannot; the file on disk then still holds what the last successful save wrote. Each save
    // writes its own temporary file, so games sharing one file never spoil each other's saves:
    // the file always holds one of their complete saves.
    bool Save();
    // Successful saves since construction.
    int SaveCount() const { return saveCount_; }
    const std::string& Path() const { return path_; }

    // The last good copy beside the main file.
    std::string BackupPath() const { return path_ + ".bak"; }

    // Integer keys that only ever go up (the highest level, stars, reward counts): at each save
    // the file's value is read again and, when `keepHighest(key, value)` takes it and it is larger
    // than the store's, it is saved and kept, so two games on one file never lower each other's
    // progress. Saves into one folder take turns.
    void SetKeepHighest(std::function<bool(const std::string& key, int value)> keepHighest) {
        keepHighest_ = std::move(keepHighest);
    }

    // The calls that must reach the disk for a save to count: every save flushes its file and
    // its folder through these. Tests replace them to see or fail each step.
    struct DiskCalls {
        int (*fsync)(int fd);
        int (*rename)(const char* from, const char* to);
    };
    static DiskCalls& Disk();

private:
    // A value kept as it was written: the file holds it, this build cannot read it.
    struct Kept {
        std::string raw;    // JSON text, written back byte for byte
        std::string why;    // for the log line
        std::string rawKey; // the key as written when it is not valid text, else empty
    };
    using KeptMap = std::map<std::string, Kept>;

    // What one file held, or why it could not be used.
    struct Contents {
        bool ok = false;
        bool missing = false;
        bool irregular = false; // not a regular file (a FIFO, a device, a folder)
        std::string problem;
        std::map<std::string, int> ints;
        std::map<std::string, std::string> texts;
        KeptMap keptInts, keptTexts, keptMembers;
        std::vector<std::string> notes; // what was read other than as written: keys given twice
    };

    static Contents ReadFile(const std::string& path);
    static Contents ParseContents(const std::string& bytes);
    static std::string KeptSummary(const Contents& contents);
    static std::string Notes(const Contents& contents);
    void Adopt(Contents contents);
    std::string Serialize() const;
    void DropKeptToFit();
    bool WriteMain(bool keepBackup, std::string& error);
    void RecoverFromBackup(const Contents& main, Contents backup);
    void ResetAfterDamage(const Contents& main, const Contents& backup);
    void RemoveStaleTemporaries() const;

    std::string path_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> texts_;
    KeptMap keptInts_, keptTexts_, keptMembers_;
    void MergeHighestFromDisk();

    std::function<bool(const std::string&, int)> keepHighest_;
    int saveCount_ = 0;
    // The main file on disk is known to be damaged: it must not become the last good copy.
    bool mainDamaged_ = false;
};

// The process's preference store. Open() chooses its file (--prefs); without it the first use
// opens the default path.
class Prefs {
public:
    // Makes the process store for `path` and loads it, replacing any store opened before.
    static PrefStore& Open(const std::string& path);
    static PrefStore& Store();

    // The game's "does the store have this key": a value the file holds counts even when this
    // build cannot read it, so start-up seeding never writes over it.
    static bool HasKey(const std::string& key) { return Store().HasEntry(key); }
    static int GetInt(const std::string& key, int def = 0) { return Store().GetInt(key, def); }
    static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
    static std::string GetString(const std::string& key, const std::string& def = "") {
        return Store().GetString(key, def);
    }
    static void SetString(const std::string& key, const std::string& value) {
        Store().SetString(key, value);
    }
    static bool Save() { return Store().Save(); }

private:
    static std::unique_ptr<PrefStore>& Current();
};

} // namespace engine
