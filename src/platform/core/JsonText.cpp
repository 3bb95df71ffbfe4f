#include "platform/core/JsonText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace df {
namespace {

struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

TextPosition PositionOf(std::string_view text, std::size_t offset) {
    TextPosition p;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// The offset where nesting first passes maxDepth, or npos. Strings are skipped with their
// escapes, so brackets inside them do not count.
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1, ...";
// the bracketed id means nothing to a designer.
std::string WithoutExceptionId(const char* what) {
    std::string text(what);
    if (!text.empty() && text[0] == '[') {
        std::size_t close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, int maxDepth) {
    if (std::size_t at = TooDeepAt(text, maxDepth); at != std::string_view::npos) {
        TextPosition p = PositionOf(text, at);
        error = "line " + std::to_string(p.line) + ", column " + std::to_string(p.column) +
                ": nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& ex) {
        error = WithoutExceptionId(ex.what());
        return std::nullopt;
    }
}

std::optional<std::string> ReadTextFile(const std::string& path, std::string& error, std::size_t maxBytes) {
    // Plain reads into a string of the file's size: a stream with its own buffers costs more
    // than parsing a small template, and the catalogue reads over a hundred of them at start.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::string text;
    struct stat info {};
    std::size_t expected = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        expected = std::min(static_cast<std::size_t>(info.st_size), maxBytes) + 1;  // + 1 sees the end at once
    text.resize(std::max<std::size_t>(expected, 4096));
    std::size_t size = 0;
    for (;;) {
        if (size == text.size()) text.resize(std::min(text.size() * 2, maxBytes + 1));
        ssize_t got = ::read(fd, text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            error = "cannot be read";
            return std::nullopt;
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
        if (size > maxBytes) {
            ::close(fd);
            error = "is larger than " + std::to_string(maxBytes / 1024) + " KiB";
            return std::nullopt;
        }
    }
    ::close(fd);
    text.resize(size);
    return text;
}

std::string JsonForMessage(const nlohmann::json& value, std::size_t maxChars) {
    std::string text;
    if (value.is_structured()) {
        // Only the first level: dumping a hostile value whole would recurse once per level.
        bool object = value.is_object();
        text = object ? "{" : "[";
        std::size_t n = 0;
        for (auto it = value.begin(); it != value.end() && text.size() <= maxChars; ++it, ++n) {
            if (n) text += ",";
            if (object) text += nlohmann::json(it.key()).dump() + ":";
            text += it->is_structured() ? (it->is_object() ? "{...}" : "[...]")
                                        : it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        text += object ? "}" : "]";
    } else {
        text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    if (text.size() > maxChars) text = text.substr(0, maxChars - 3) + "...";
    return text;
}

}  // namespace df
