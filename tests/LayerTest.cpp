#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Holds the include graph of the game to the layer table in src/layers.txt: a lower layer
// never includes a higher one, so a ball or a device can be built and tested without the game
// above it.
namespace {

namespace fs = std::filesystem;

struct LayerTable {
    std::map<std::string, int> rank;           // folder -> rank
    std::set<std::pair<std::string, std::string>> allowed;  // (folder, header)
    std::string error;
};

LayerTable ReadTable(const fs::path& file) {
    LayerTable t;
    std::ifstream in(file);
    if (!in) {
        t.error = "cannot read " + file.string();
        return t;
    }
    std::string line;
    int next = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "allow") {
            std::string folder, header;
            words >> folder >> header;
            if (!header.empty() && header.back() == ':') header.pop_back();
            t.allowed.insert({folder, header});
            continue;
        }
        for (std::string w = first; !w.empty(); w.clear(), words >> w) t.rank[w] = next;
        ++next;
    }
    return t;
}

// `#include "folder/rest"` -> {folder, rest}; false for other lines and <...> includes.
bool ParseInclude(const std::string& line, std::string& folder, std::string& rest) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    size_t open = line.find('"', i + 7);
    if (open == std::string::npos) return false;
    size_t close = line.find('"', open + 1), slash = line.find('/', open + 1);
    if (close == std::string::npos || slash == std::string::npos || slash > close) return false;
    folder = line.substr(open + 1, slash - open - 1);
    rest = line.substr(slash + 1, close - slash - 1);
    return true;
}

// The folder a source belongs to: its first directory under src/, or "app".
std::string FolderOf(const fs::path& root, const fs::path& file) {
    fs::path rel = fs::relative(file, root);
    auto it = rel.begin();
    if (*it == "app") return "app";
    ++it;  // "src"
    if (it == rel.end() || std::next(it) == rel.end()) return "";  // a file straight under src/
    return it->string();
}

TEST(LayerTest, NoFolderIncludesALayerAboveIt) {
    const fs::path root = DUNEFALL_SOURCE_DIR;
    LayerTable table = ReadTable(root / "src" / "layers.txt");
    ASSERT_TRUE(table.error.empty()) << table.error;
    ASSERT_GE(table.rank.size(), 10u) << "the table lost its layers";

    std::vector<std::string> faults;
    size_t checked = 0;
    for (const char* top : {"src", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& file = entry.path();
            if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) continue;
            std::string folder = FolderOf(root, file);
            if (folder.empty()) continue;  // src/GameModule.cpp anchors the library
            auto own = table.rank.find(folder);
            if (own == table.rank.end()) {
                faults.push_back(fs::relative(file, root).string() + ": folder \"" + folder + "\" is not in src/layers.txt");
                continue;
            }
            std::ifstream in(file);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::string target, rest;
                if (!ParseInclude(line, target, rest)) continue;
                ++checked;
                std::string header = target + "/" + rest;
                auto theirs = table.rank.find(target);
                std::string where = fs::relative(file, root).string() + ":" + std::to_string(number) + ": ";
                if (theirs == table.rank.end()) {
                    // A path relative to the file's own folder ("Foo.h" with a slash) is not a layer.
                    if (!fs::exists(file.parent_path() / header)) faults.push_back(where + "includes \"" + header + "\" of an unknown folder");
                } else if (theirs->second > own->second && !table.allowed.count({folder, header})) {
                    faults.push_back(where + folder + " includes \"" + header + "\" of the higher layer " + target);
                }
            }
        }
    EXPECT_GT(checked, 500u) << "the scan found too few includes: is DUNEFALL_SOURCE_DIR right?";
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " include(s) break the layer table:" << all;
}

}  // namespace
