#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>

namespace engine {
namespace {

struct LogState {
    std::ofstream file;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
    bool verbose = false;
    bool capturing = false;
    LogLevel captureLevel = LogLevel::Info;
    std::vector<std::string> captured;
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
    if (s.toStderr && (level <= s.stderrLevel || (game && s.verbose))) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file.is_open()) {
        s.file.write(text.data(), static_cast<std::streamsize>(text.size()));
        s.file.put('\n');
        s.file.flush();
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

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    s.file.close();
    s.file.open(path, std::ios::out | std::ios::trunc);
    return s.file.is_open();
}

void Log::CloseFile() {
    State().file.close();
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

const std::vector<std::string>& Log::Captured() {
    return State().captured;
}

bool Log::CapturedContains(std::string_view fragment) {
    for (const std::string& line : State().captured)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine
