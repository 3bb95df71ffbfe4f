#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace df {

class Template;

/// Content under the asset folder, by resource path ("Levels/Level 2" is
/// assets/Levels/Level 2.json). Templates are cached after the first load.
class Resources {
public:
    /// A template, or nullptr after one error line naming the path and the fault.
    static std::shared_ptr<const Template> Load(std::string_view path);
    /// Whether a template file exists at the path (nothing is loaded).
    static bool Exists(std::string_view path);
    /// A JSON document at the path ("localization/en" -> assets/localization/en.json).
    static std::optional<nlohmann::json> LoadJson(std::string_view path);
    /// As LoadJson, read and parsed once and kept until ClearCache: many templates include the
    /// same few device files. nullptr (after the same error lines) when LoadJson has none.
    static std::shared_ptr<const nlohmann::json> LoadJsonShared(std::string_view path);
    /// Raw text of any file below the asset folder ("shaders/sand.frag").
    static std::optional<std::string> LoadText(std::string_view relativeFile);
    /// Resource paths of the templates in a folder ("Levels"), sorted.
    static std::vector<std::string> List(std::string_view folder);

    static const std::string& Root();
    static void SetRoot(std::string root);
    /// Full file path of a resource path.
    static std::string FilePath(std::string_view path);
    static void ClearCache();
};

}  // namespace df
