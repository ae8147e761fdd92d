// A preference save of a realistic store (a dozen keys, as the game keeps) against the bare
// file-system work every durable save needs: write the same bytes, fsync, rename, fsync the
// directory (without the last the rename itself is not durable). Both run in the same directory
// in the same run; the program ends by printing the ratio (target: at most 1.3). The baseline
// without the directory fsync is printed for reference.
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string& BenchDir() {
    static std::string dir;
    return dir;
}

engine::PrefStore MakeRealisticStore(const std::string& path) {
    engine::PrefStore store(path);
    const std::string id = "com.game.shardwick";
    store.SetInt(id + ".auio_toggle", 1);
    store.SetInt(id + ".input_toggle", 0);
    store.SetInt(id + ".curr_level", 7);
    store.SetInt(id + ".max_level", 9);
    store.SetInt(id + ".hsl", 1);
    store.SetInt(id + ".ppinstallcount", 1);
    store.SetInt(id + "Weapons", 3);
    store.SetInt(id + "Weapons2", 1);
    store.SetInt(id + ".camtogl", 0);
    store.SetInt(id + ".more_then_play", 2);
    store.SetString("IsCanShow", "No");
    store.SetString(id + ".player_name", "Player One");
    return store;
}

void BareSave(const std::string& path, const std::string& bytes, bool syncDirectory) {
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        std::perror("bare save");
        std::exit(1);
    }
    if (syncDirectory) {
        int dirFd = ::open(BenchDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void BM_PrefSave(benchmark::State& state) {
    engine::PrefStore store = MakeRealisticStore(BenchDir() + "/prefs.json");
    int level = 0;
    for (auto _ : state) {
        store.SetInt("com.game.shardwick.curr_level", 1 + level++ % 15);
        if (!store.Save()) state.SkipWithError("save failed");
    }
}

// The same bytes a save writes, taken from a real save.
std::string SavedBytes() {
    engine::PrefStore store = MakeRealisticStore(BenchDir() + "/sample.json");
    store.Save();
    std::FILE* file = std::fopen(store.Path().c_str(), "rb");
    std::string bytes(4096, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

void BM_BareWriteFsyncRename(benchmark::State& state) {
    const std::string bytes = SavedBytes();
    const std::string path = BenchDir() + "/bare.json";
    for (auto _ : state)
        BareSave(path, bytes, false);
}

void BM_BareWriteFsyncRenameFsyncDir(benchmark::State& state) {
    const std::string bytes = SavedBytes();
    const std::string path = BenchDir() + "/bare-dir.json";
    for (auto _ : state)
        BareSave(path, bytes, true);
}

// Disk timings drift with whatever else the machine does; repetitions run interleaved (see
// main) and the ratios use their medians.
BENCHMARK(BM_PrefSave)->UseRealTime();
BENCHMARK(BM_BareWriteFsyncRename)->UseRealTime();
BENCHMARK(BM_BareWriteFsyncRenameFsyncDir)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    bench::UseAssetFolder();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "shardwick-bench-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    BenchDir() = pattern;
    engine::Log::SetStderr(true);

    bench::InitializeInterleaved(argc, argv, 7);
    bench::RatioReporter reporter(benchmark::ConsoleReporter::OO_Tabular,
                                  bench::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Wall time: a save is mostly waiting for the disk. Without the directory fsync the rename
    // itself is not durable, so that is the fair baseline; the other is shown for reference.
    bench::PrintRatio(reporter, {"pref save vs write+fsync+rename+directory fsync", "BM_PrefSave",
                                 "BM_BareWriteFsyncRenameFsyncDir", 1.3});
    bench::PrintRatio(reporter, {"pref save vs write+fsync+rename (reference, not durable)",
                                 "BM_PrefSave", "BM_BareWriteFsyncRename", 1.3});
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return 0;
}
