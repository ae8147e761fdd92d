// Log: the diagnostic log. Every line has a level: error, warning, info or debug. Standard error
// shows info and above (debug too after SetStderrLevel(LogLevel::Debug)); the log file, when set,
// gets every line; test captures, info and above unless they ask for debug. The game's own
// diagnostic lines (Line(text)) are debug lines: the log file and captures get them, standard
// error only when verbose. Info is for the lines tools read from standard error (results, links
// opened). Lines are written
// exactly as given, one per line; a tagged line reads "[tag] text", a debug line "[tag] debug:
// text". Each module tags its lines with its own constant (LogTags.h). Depends on: FileRead (the
// kinds of file a log file cannot be).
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

    // Also appends every line to this file (truncated on open): a regular file, or a new one in
    // an existing folder. Returns false when it cannot open it or it is no regular file (a
    // FIFO, a device, a folder; never waiting for a FIFO's reader), with the reason in `why`
    // ("it is a FIFO", "No such file or directory").
    static bool OpenFile(const std::string& path, std::string* why = nullptr);
    static void CloseFile();
    // The platform's console, in place of standard error (the browser's console on the web): it
    // receives every line with its level, the game's own lines at debug level, and its own
    // filter decides what it shows. Empty: standard error.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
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
