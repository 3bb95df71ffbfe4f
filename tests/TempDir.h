#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace df::test {

/// A fresh directory under the build tree, removed with everything in it at scope end.
class TempDir {
public:
    TempDir() {
        std::string pattern = std::string(DUNEFALL_BINARY_DIR) + "/tmp-test-XXXXXX";
        char* made = mkdtemp(pattern.data());
        _path = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

}  // namespace df::test
