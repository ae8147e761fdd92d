// Log: the diagnostic log. Every line goes to standard error and, when set, to a log file;
// tests can capture lines. Lines are written exactly as given, one per line.
// Depends on: nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    // Writes one diagnostic line exactly as given.
    static void Line(std::string_view text);
    // Writes "[module] text": the engine's own reports on bad data, missing assets and the like.
    static void Warn(std::string_view module, std::string_view text);

    // Also appends every line to this file (truncated on open). Returns false when it cannot open.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Standard error is on by default; tests switch it off to keep their output quiet.
    static void SetStderr(bool on);

    // Captures every line written from now on (for tests). Cleared by StopCapture.
    static void StartCapture();
    static void StopCapture();
    static const std::vector<std::string>& Captured();
    static bool CapturedContains(std::string_view fragment);
};

} // namespace engine
