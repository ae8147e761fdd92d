// Log: the diagnostic log. Every line has a level: error, warning, info or debug. Standard error
// shows info and above (debug too after SetStderrLevel(LogLevel::Debug)); the log file, when set,
// gets every line; test captures, info and above unless they ask for debug. The game's own
// diagnostic lines (Line(text)) are debug lines: the log file and captures get them, standard
// error only when verbose. Info is for the lines tools read from standard error (results, links
// opened). Lines are written
// exactly as given, one per line; a tagged line reads "[tag] text", a debug line "[tag] debug:
// text". Each module tags its lines with its own constant (LogTags.h). Depends on: nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Error, Warning, Info, Debug };

class Log {
public:
    // Writes one of the game's own diagnostic lines exactly as given, at debug level.
    static void Line(std::string_view text);
    static void Line(LogLevel level, std::string_view text);
    // "[module] text" at each level: the engine's and the game's reports on bad data, missing
    // assets and the like.
    static void Error(std::string_view module, std::string_view text);
    static void Warn(std::string_view module, std::string_view text);
    static void Info(std::string_view module, std::string_view text);
    // "[module] debug: text": content faults that are stepped over (an object a behaviour looks
    // for is not in the scene). Only in the log file and captures unless standard error asks.
    static void Debug(std::string_view module, std::string_view text);

    // The least important level standard error shows (default Info).
    static void SetStderrLevel(LogLevel level);
    // Standard error also shows the game's own diagnostic lines (--verbose).
    static void SetVerbose(bool on);

    // Also appends every line to this file (truncated on open). Returns false when it cannot open.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Standard error is on by default; tests switch it off to keep their output quiet.
    static void SetStderr(bool on);

    // Lines written at `level` since the program started, wherever they went (a long run's
    // health: errors and warnings among thousands of lines).
    static long Count(LogLevel level);

    // Captures the lines written from now on, down to `level` (for tests; debug lines only when
    // asked for). Cleared by StopCapture.
    static void StartCapture(LogLevel level = LogLevel::Info);
    static void StopCapture();
    static const std::vector<std::string>& Captured();
    static bool CapturedContains(std::string_view fragment);
};

} // namespace engine
