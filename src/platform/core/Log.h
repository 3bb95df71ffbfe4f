#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace df {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogRecord {
    LogLevel level;
    std::string text;
};

/// The game's log. Lines go to stderr; tests read them through a LogCapture.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Lines below this level are not printed (they still reach captures).
    static void SetPrintLevel(LogLevel level);
    /// Silences printing entirely (used by benchmarks).
    static void SetQuiet(bool quiet);
};

/// Collects every log line written while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return _records; }
    /// Number of lines of this level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _records.clear(); }
    /// When set, captured lines are not printed.
    void SetSilent(bool silent) { _silent = silent; }
    bool Silent() const { return _silent; }

private:
    friend class Log;
    std::vector<LogRecord> _records;
    LogCapture* _previous = nullptr;
    bool _silent = true;
};

}  // namespace df
