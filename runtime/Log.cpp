/*
 * Sends each log line to up to three independent places: stderr, an open file and an in-memory
 * list that Contains and CountOf search. The list is a pool of strings in which capturedCount_
 * marks how many hold captured text, so the pool may be larger than the count.
 */
#include "runtime/Log.h"

#include <algorithm>

namespace devour {

namespace {
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (echo_) {
        // A string_view need not end in a null character, so its length is passed along.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (file_) {
        std::fprintf(file_, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        // Flushed per line, so lines already written are not lost in the buffer if the process
        // dies.
        std::fflush(file_);
    }
    if (capture_) {
        // The pool grows only when every string is in use; otherwise the next one is overwritten
        // and its capacity reused.
        if (capturedCount_ == captured_.size()) {
            captured_.push_back({level, std::string()});
            captured_.back().text.reserve(kLineRoom);
        }
        LogLine& line = captured_[capturedCount_++];
        line.level = level;
        line.text.assign(text);
    }
}

void Log::SetCapture(bool capture) {
    capture_ = capture;
    if (!capture) return;
    captured_.reserve(kKeptLines);
    while (captured_.size() < kKeptLines) {
        captured_.push_back({LogLevel::Info, std::string()});
        captured_.back().text.reserve(kLineRoom);
    }
}

void Log::WriteFormatted(LogLevel level, std::string_view format,
                         std::initializer_list<FormatArg> args) {
    FormatInto(line_, format, args);
    Write(level, line_);
}

bool Log::OpenFile(const std::string& path) {
    if (file_) std::fclose(file_);
    // Append mode keeps what the file already holds. On failure file_ is null, so Write skips the
    // file.
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) std::fprintf(stderr, "[error] cannot open log file %s\n", path.c_str());
    return file_ != nullptr;
}

// Matches a whole line without its level prefix: "door" does not find "door open".
bool Log::Contains(std::string_view text) const {
    const std::span<const LogLine> lines = captured();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.text == text; });
}

int Log::CountOf(std::string_view text) const {
    const std::span<const LogLine> lines = captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace devour
