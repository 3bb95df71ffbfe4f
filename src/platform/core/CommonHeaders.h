#pragma once

// The standard and library headers most of our files include, compiled once per target as its
// precompiled header (see target_precompile_headers in the CMake files). Only outside headers
// belong here: a file must still name every header of ours it uses.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Json.h"
