/*
 * Sends log lines to stderr and to a linked stack of live captures. g_capture points at the
 * innermost one and _previous leads outward, so Write reaches them all before it decides whether
 * to print.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace df {
namespace {
LogCapture* g_capture = nullptr;
LogLevel g_printLevel = LogLevel::Info;
bool g_quiet = false;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    bool silent = false;
    for (LogCapture* c = g_capture; c; c = c->_previous) {
        c->_records.push_back({level, std::string(text)});
        silent = silent || c->_silent;
    }
    // Filters apply only to printing; the captures already hold the line.
    if (silent || g_quiet || level < g_printLevel) return;
    // A string_view need not end in a null, so its length goes in as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetPrintLevel(LogLevel level) { g_printLevel = level; }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

LogCapture::LogCapture() : _previous(g_capture) { g_capture = this; }
// Captures must die in reverse order of creation, or g_capture would point at the wrong one.
LogCapture::~LogCapture() { g_capture = _previous; }

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    for (const auto& r : _records)
        if (r.level == level && r.text.find(fragment) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& r : _records)
        if (r.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace df
