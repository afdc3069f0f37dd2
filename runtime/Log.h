#pragma once
// Log lines at three levels, to standard error and optionally a file, and kept in memory for
// tests (Capture). Texts are UTF-8 and are written exactly as given.
// Each engine owns its log, so two engines (on two threads) capture and file their lines apart;
// a line echoed to standard error is written in one call, so echoed lines never split.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Text.h"

namespace devour {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    Log() { line_.reserve(kLineRoom); }
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);
    // The line `format` makes with these values (FormatTo's rules), built in a kept buffer.
    template <class First, class... Rest>
    void Info(std::string_view format, const First& first, const Rest&... rest) {
        WriteFormatted(LogLevel::Info, format, {FormatArg(first), FormatArg(rest)...});
    }
    template <class First, class... Rest>
    void Warning(std::string_view format, const First& first, const Rest&... rest) {
        WriteFormatted(LogLevel::Warning, format, {FormatArg(first), FormatArg(rest)...});
    }
    template <class First, class... Rest>
    void Error(std::string_view format, const First& first, const Rest&... rest) {
        WriteFormatted(LogLevel::Error, format, {FormatArg(first), FormatArg(rest)...});
    }

    void SetEcho(bool toStderr) { echo_ = toStderr; }
    // Also appends every line to this file. False (and a line on stderr) if it cannot be opened.
    bool OpenFile(const std::string& path);
    // Keeps lines in memory until ClearCaptured; used by tests and the headless tools.
    // Captured lines are kept in room made when capturing starts, so a reader that clears
    // them as it goes (the automatic player) never makes the log allocate.
    void SetCapture(bool capture);
    std::span<const LogLine> captured() const { return {captured_.data(), capturedCount_}; }
    // Forgets the captured lines; their storage serves the next ones.
    void ClearCaptured() { capturedCount_ = 0; }
    bool Contains(std::string_view text) const;
    int CountOf(std::string_view text) const;

  private:
    static constexpr size_t kLineRoom = 256;   // most lines fit: kept buffers start this large
    static constexpr size_t kKeptLines = 256;  // captured lines with room made up front
    void WriteFormatted(LogLevel level, std::string_view format,
                        std::initializer_list<FormatArg> args);

    bool echo_ = true;
    bool capture_ = false;
    std::FILE* file_ = nullptr;
    std::vector<LogLine> captured_;  // the first capturedCount_ are the lines; the rest spare
    size_t capturedCount_ = 0;
    std::string line_;  // a formatted line being written
};

}  // namespace devour
