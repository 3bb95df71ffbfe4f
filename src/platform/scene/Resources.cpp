/*
 * Finds the content folder and loads templates, JSON and text from it. The root is chosen once, on
 * first use, and paths are resolved against it. Load and LoadJsonShared look in their own cache
 * before reading a file, and store only successes, so a failed load is tried and logged again next
 * time. SetRoot empties both caches.
 */
#include "platform/scene/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/scene/Template.h"

namespace df {
namespace fs = std::filesystem;
namespace {

// An installed program finds its content beside it (bin/../share/dunefall/assets); a program
// run from its build folder uses the content of the checkout it was built from.
std::string DefaultRoot() {
    // A non-empty environment variable wins over both other places, and its folder is not checked.
    if (const char* env = std::getenv("DUNEFALL_ASSETS"); env && *env) return env;
    std::error_code ec;
    // If the link cannot be read, the error code is set instead of an exception thrown, and the
    // build-time folder is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = (exe.parent_path() / DUNEFALL_ASSETS_FROM_BIN).lexically_normal();
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return DUNEFALL_DEFAULT_ASSET_DIR;
}

std::string& RootPath() {
    static std::string root = DefaultRoot();
    return root;
}

// The caches live until the process ends and are never destroyed: taking the catalogue's
// hundred-odd parsed templates apart at exit cost a headless play more than a tenth of its frames.
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& Cache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<const Template>, std::less<>>;
    return *cache;
}

std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>>& JsonCache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>>;
    return *cache;
}

std::optional<std::string> ReadFile(const std::string& file) {
    std::string error;
    std::optional<std::string> text = ReadTextFile(file, error);
    // A file that cannot be read is left for the caller to report, as Load and LoadJson do. The
    // test relies on the exact wording ReadTextFile returns.
    if (!text && error != "cannot be read") Log::Error("Content file " + file + " " + error);
    return text;
}

}  // namespace

const std::string& Resources::Root() { return RootPath(); }

void Resources::SetRoot(std::string root) {
    RootPath() = std::move(root);
    // Cache keys do not include the root, so old entries would hide the new root's files. Content
    // already handed out survives through its shared pointers.
    ClearCache();
}

void Resources::ClearCache() {
    Cache().clear();
    JsonCache().clear();
}

// With root "/data", the path "ui/menu" gives "/data/ui/menu.json".
std::string Resources::FilePath(std::string_view path) { return RootPath() + "/" + std::string(path) + ".json"; }

bool Resources::Exists(std::string_view path) {
    // A cached template counts as existing even if its file has since gone.
    if (Cache().count(path)) return true;
    std::error_code ec;
    return fs::is_regular_file(FilePath(path), ec);
}

std::shared_ptr<const Template> Resources::Load(std::string_view path) {
    auto it = Cache().find(path);
    if (it != Cache().end()) return it->second;
    std::string file = FilePath(path);
    auto text = ReadFile(file);
    if (!text) {
        Log::Error("Resource not found: " + std::string(path) + " (" + file + ")");
        return nullptr;
    }
    std::string error;
    auto t = Template::FromText(*text, std::string(path), error);
    if (!t) {
        Log::Error("Broken template " + error);
        return nullptr;
    }
    Cache().emplace(std::string(path), t);
    return t;
}

// Parses the file anew on each call and gives the caller its own document; LoadJsonShared avoids
// the repeated work.
std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
    std::string file = FilePath(path);
    auto text = ReadFile(file);
    if (!text) {
        Log::Error("Resource not found: " + std::string(path) + " (" + file + ")");
        return std::nullopt;
    }
    std::string error;
    std::optional<nlohmann::json> doc = ParseJson(*text, error);
    if (!doc) Log::Error("Resource " + std::string(path) + " is not valid JSON: " + error);
    return doc;
}

std::shared_ptr<const nlohmann::json> Resources::LoadJsonShared(std::string_view path) {
    auto it = JsonCache().find(path);
    if (it != JsonCache().end()) return it->second;
    std::optional<nlohmann::json> doc = LoadJson(path);
    if (!doc) return nullptr;
    auto shared = std::make_shared<const nlohmann::json>(std::move(*doc));
    JsonCache().emplace(std::string(path), shared);
    return shared;
}

std::optional<std::string> Resources::LoadText(std::string_view relativeFile) {
    // Unlike the other loaders, the name must carry its own extension.
    return ReadFile(RootPath() + "/" + std::string(relativeFile));
}

std::vector<std::string> Resources::List(std::string_view folder) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path dir = fs::path(RootPath()) / std::string(folder);
    // A missing folder sets the error code and gives an empty list. Subfolders are not entered.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        out.push_back(std::string(folder) + "/" + e.path().stem().string());
    }
    // Directory order is unspecified, so sorting keeps the result the same between machines.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace df
