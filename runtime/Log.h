#pragma once
// Log lines at three levels, to standard error and optionally a file, and kept in memory for
// tests (Capture). Texts are UTF-8 and are written exactly as given.
// Each engine owns its log, so two engines (on two threads) capture and file their lines apart;
// a line echoed to standard error is written in one call, so echoed lines never split.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace devour {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    void SetEcho(bool toStderr) { echo_ = toStderr; }
    // Also appends every line to this file. False (and a line on stderr) if it cannot be opened.
    bool OpenFile(const std::string& path);
    // Keeps lines in memory until ClearCaptured; used by tests and the headless tools.
    void SetCapture(bool capture) { capture_ = capture; }
    const std::vector<LogLine>& captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    bool Contains(std::string_view text) const;
    int CountOf(std::string_view text) const;

  private:
    bool echo_ = true;
    bool capture_ = false;
    std::FILE* file_ = nullptr;
    std::vector<LogLine> captured_;
};

}  // namespace devour
