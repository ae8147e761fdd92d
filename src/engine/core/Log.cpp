#include "engine/core/Log.h"

#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    Log::Sink sink; // where the console lines go instead of standard error, when set
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
    bool verbose = false;
    bool capturing = false;
    LogLevel captureLevel = LogLevel::Info;
    std::vector<std::string> captured;
    // Indexed by the integer value of LogLevel, so a fifth level needs a fifth slot here.
    long counts[4] = {};
};

LogState& State() {
    static LogState state;
    return state;
}

std::string Tagged(std::string_view module, std::string_view marker, std::string_view text) {
    std::string line;
    line.reserve(module.size() + marker.size() + text.size() + 3);
    line += '[';
    line += module;
    line += "] ";
    line += marker;
    line += text;
    return line;
}

// `game`: one of the game's own diagnostic lines, which standard error shows only when verbose
// and captures always keep.
void Write(LogLevel level, std::string_view text, bool game) {
    LogState& s = State();
    ++s.counts[static_cast<int>(level)];
    if (s.toStderr && s.sink) {
        // The platform's console takes every line; its own level filter picks what it shows.
        s.sink(level, text);
    } else if (s.toStderr && (level <= s.stderrLevel || (game && s.verbose))) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    if (s.capturing && (level <= s.captureLevel || game)) s.captured.emplace_back(text);
}

} // namespace

void Log::Line(std::string_view text) {
    Write(LogLevel::Debug, text, true);
}

void Log::Line(LogLevel level, std::string_view text) {
    Write(level, text, false);
}

void Log::Error(std::string_view module, std::string_view text) {
    Line(LogLevel::Error, Tagged(module, "", text));
}
void Log::Warn(std::string_view module, std::string_view text) {
    Line(LogLevel::Warning, Tagged(module, "", text));
}
void Log::Info(std::string_view module, std::string_view text) {
    Line(LogLevel::Info, Tagged(module, "", text));
}
void Log::Debug(std::string_view module, std::string_view text) {
    Line(LogLevel::Debug, Tagged(module, "debug: ", text));
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

namespace {

std::string NotAFile(mode_t mode) {
    return std::string("it is ") + KindOfFile(mode);
}

} // namespace

// A regular file or a new one in an existing folder, and nothing else: a FIFO would hold the
// open (or every line) until someone reads it, a device would take the lines somewhere else. It
// is opened without waiting and judged by what was opened, and only then emptied.
bool Log::OpenFile(const std::string& path, std::string* why) {
    CloseFile();
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return fail(NotAFile(info.st_mode));
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int err = errno;
        if (err == ENXIO) return fail(NotAFile(S_IFIFO)); // a FIFO no one reads
        if (err == EISDIR) return fail(NotAFile(S_IFDIR));
        return fail(std::strerror(err));
    }
    std::string reason;
    if (::fstat(fd, &info) != 0)
        reason = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        reason = NotAFile(info.st_mode);
    else if (::ftruncate(fd, 0) != 0)
        reason = std::strerror(errno);
    std::FILE* file = reason.empty() ? ::fdopen(fd, "w") : nullptr;
    if (!file) {
        if (reason.empty()) reason = std::strerror(errno);
        ::close(fd);
        return fail(reason);
    }
    State().file = file;
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetSink(Sink sink) {
    State().sink = std::move(sink);
}

void Log::SetVerbose(bool on) {
    State().verbose = on;
}

void Log::SetStderr(bool on) {
    State().toStderr = on;
}

long Log::Count(LogLevel level) {
    return State().counts[static_cast<int>(level)];
}

void Log::StartCapture(LogLevel level) {
    State().capturing = true;
    State().captureLevel = level;
    State().captured.clear();
}

void Log::StopCapture() {
    State().capturing = false;
    State().captured.clear();
}

// Returns the live list: lines captured later show up in it, and StartCapture and StopCapture
// empty it.
const std::vector<std::string>& Log::Captured() {
    return State().captured;
}

bool Log::CapturedContains(std::string_view fragment) {
    for (const std::string& line : State().captured)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine
